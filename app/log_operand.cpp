// Reading the logs named on the command line: directories entered, files and standard input
// opened for the reader whatever name it asks.
#include "app/log_operand.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "log/flight_log_reader.h"

namespace pellastrovin {
namespace {

constexpr char kStandardInputName[] = "-";

}  // namespace

void OperandFileSystem::readInDirectory(std::string prefix) {
  way_ = Way::kInDirectory;
  shown_ = std::move(prefix);
}

void OperandFileSystem::readFile(std::string path) {
  way_ = Way::kFile;
  shown_ = path_ = std::move(path);
}

void OperandFileSystem::readDescriptor(int descriptor, long offset, std::string shown) {
  way_ = Way::kDescriptor;
  descriptor_ = descriptor;
  offset_ = offset;
  shown_ = std::move(shown);
}

void OperandFileSystem::failOpens(int error, std::string shown) {
  way_ = Way::kFailing;
  error_ = error;
  shown_ = std::move(shown);
}

FileSystem::OpenResult OperandFileSystem::openForReading(const char* name) {
  switch (way_) {
    case Way::kInDirectory:
      return inner().openForReading(name);
    case Way::kFile:
      return inner().openForReading(path_.c_str());
    case Way::kDescriptor: {
      // Each open reads the log from its start again, through a descriptor of its own.
      const int descriptor = ::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
      if (descriptor < 0) return {-1, errno};
      if (::lseek(descriptor, offset_, SEEK_SET) < 0) {
        const int error = errno;
        ::close(descriptor);
        return {-1, error};
      }
      return {descriptor, 0, true};
    }
    case Way::kFailing:
      break;
  }
  return {-1, error_};
}

FileSystem::ListResult OperandFileSystem::listCurrentDirectory() {
  if (way_ == Way::kInDirectory) return inner().listCurrentDirectory();
  return {};
}

std::string OperandFileSystem::shownName(const std::string& name) const {
  return way_ == Way::kInDirectory ? shown_ + name : shown_;
}

OperandLogs::OperandLogs(FileSystem& host) : host_(host), fileSystem_(host) {
#ifdef O_PATH
  startDirectory_ = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
  startDirectory_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
  if (startDirectory_ < 0) startError_ = errno;
}

OperandLogs::~OperandLogs() {
  if (startDirectory_ >= 0) {
    // The run ends with the directory it started in, as it began (a destructor has no one to
    // tell if it cannot).
    [[maybe_unused]] const int returned = ::fchdir(startDirectory_);
    ::close(startDirectory_);
  }
  if (standardInput_ > STDIN_FILENO) host_.close(standardInput_);
}

FileSystem& OperandLogs::enter(const std::string& given) {
  if (given == kStandardInputName) {
    takeStandardInput();
    if (standardInputError_ != 0) {
      fileSystem_.failOpens(standardInputError_, given);
    } else {
      fileSystem_.readDescriptor(standardInput_, standardInputStart_, given);
    }
    return fileSystem_;
  }
  // Each path is taken from the directory the run started in, as the shell gave it.
  if (startError_ != 0 || ::fchdir(startDirectory_) != 0) {
    fileSystem_.failOpens(startError_ != 0 ? startError_ : errno, given);
    return fileSystem_;
  }
  struct stat status {};
  if (::stat(given.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    fileSystem_.readFile(given);  // a path that names nothing fails to open, as it should
  } else if (const std::string prefix = given.ends_with('/') ? given : given + "/";
             ::chdir(given.c_str()) == 0) {
    fileSystem_.readInDirectory(prefix);
  } else {
    // A directory that cannot be entered: the log's open says why.
    fileSystem_.readFile(prefix + kLogFileName);
  }
  return fileSystem_;
}

void OperandLogs::takeStandardInput() {
  if (standardInputTaken_) return;
  standardInputTaken_ = true;
  struct stat status {};
  if (::fstat(STDIN_FILENO, &status) != 0) {
    standardInputError_ = errno;
    return;
  }
  if (S_ISREG(status.st_mode)) {
    const off_t start = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (start >= 0) {
      standardInput_ = STDIN_FILENO;
      standardInputStart_ = static_cast<long>(start);
      return;
    }
  }
  // A pipe, a terminal or a device gives its bytes once: they are kept, block by block, in a
  // scratch file, so that memory stays flat however long the log.
  const FileSystem::OpenResult scratch = host_.openScratchFile();
  if (scratch.error != 0) {
    standardInputError_ = scratch.error;
    return;
  }
  const int copy = scratch.descriptor;
  const auto block = std::make_unique_for_overwrite<char[]>(FlightLogReader::kDefaultBlockSize);
  for (;;) {
    const ssize_t count = ::read(STDIN_FILENO, block.get(), FlightLogReader::kDefaultBlockSize);
    if (count == 0) break;
    if (count < 0 && errno == EINTR) continue;
    const int error =
        count < 0 ? errno : host_.append(copy, block.get(), static_cast<std::size_t>(count));
    if (error != 0) {
      standardInputError_ = error;
      host_.close(copy);
      return;
    }
  }
  standardInput_ = copy;
}

}  // namespace pellastrovin
