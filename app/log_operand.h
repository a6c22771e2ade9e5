// The logs named on the command line: what each names, and the file system that reads it.
#pragma once

#include <string>

#include "log/file_system.h"

namespace pellastrovin {

// The file system of one operand's log: the host's, with the log's file opened whatever name the
// reader asks for when the operand is a file or standard input, and every name shown as the
// path given on the command line.
class OperandFileSystem final : public ForwardingFileSystem {
 public:
  explicit OperandFileSystem(FileSystem& host) : ForwardingFileSystem(host) {}

  // The log found in the current directory, shown with `prefix` before its name ("pilots/ann/").
  void readInDirectory(std::string prefix);
  // The file at `path`, shown as `path`.
  void readFile(std::string path);
  // A duplicate of `descriptor` from `offset` on at each open, shown as `shown`.
  void readDescriptor(int descriptor, long offset, std::string shown);
  // Every open fails with `error`, the log shown as `shown`.
  void failOpens(int error, std::string shown);

  OpenResult openForReading(const char* name) override;
  // A log named by its file has no directory of its own to look in for another spelling.
  ListResult listCurrentDirectory() override;
  std::string shownName(const std::string& name) const override;

 private:
  enum class Way { kInDirectory, kFile, kDescriptor, kFailing };

  Way way_ = Way::kInDirectory;
  std::string shown_;  // the prefix in a directory, else the whole name shown
  std::string path_;
  int descriptor_ = -1;
  long offset_ = 0;
  int error_ = 0;
};

// The logs of the command line read one after the other: a directory is entered, for its log
// to be found there as the run finds IFR.DAT in the current directory (another spelling too),
// and the run returns to the directory it started in before the next. Standard input is read
// once, the first time it is named: a regular file is read again from where it stood, anything
// else is copied as it is read into a scratch file that the later passes (and a second "-")
// read.
class OperandLogs {
 public:
  // Remembers the current directory; `host` must outlive it.
  explicit OperandLogs(FileSystem& host);
  ~OperandLogs();
  OperandLogs(const OperandLogs&) = delete;
  OperandLogs& operator=(const OperandLogs&) = delete;

  // The file system that reads the log of the LOG operand `given`, valid until the next
  // `enter`: a directory holding the log, a log's file, or "-" for standard input, the path
  // taken from the directory the run started in. Never fails: a log that cannot be reached
  // fails to open, with the system's error for it.
  FileSystem& enter(const std::string& given);

 private:
  // Takes standard input, once: its start when it is a regular file, else its copy.
  void takeStandardInput();

  FileSystem& host_;
  OperandFileSystem fileSystem_;
  int startDirectory_ = -1;
  int startError_ = 0;  // why the start directory could not be kept; 0 when it was
  bool standardInputTaken_ = false;
  int standardInput_ = -1;  // 0 itself for a regular file, else the copy
  long standardInputStart_ = 0;
  int standardInputError_ = 0;  // why standard input could not be taken; 0 when it was
};

}  // namespace pellastrovin
