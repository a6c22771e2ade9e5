// The system calls that adding to the log makes, behind a small interface so tests can inject
// errors at each step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log/file_system.h"

namespace pellastrovin {

// Looking up, locking, reading, writing, syncing and renaming files, by path relative to the
// current directory. Each call gives the system's error number (errno) on failure and 0 on
// success; none of them retries.
class LogFiles {
 public:
  // What the system says of a file.
  struct Facts {
    bool regular = false;
    bool symbolicLink = false;  // from `linkFacts` only
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    unsigned mode = 0;  // the permission bits, set-id and sticky bits
    unsigned owner = 0;
    unsigned group = 0;
    std::uint64_t size = 0;
    std::string kind;  // "a directory", "a FIFO", ... for a file that is not regular
  };
  struct ReadResult {
    std::size_t count = 0;  // 0 at the end of the file
    int error = 0;
  };
  struct WriteResult {
    std::size_t count = 0;  // the bytes written; fewer than given when the write fell short
    int error = 0;
  };
  // A listing as the reader's file system gives it.
  using ListResult = FileSystem::ListResult;

  virtual ~LogFiles() = default;

  // The file `path` names, following symbolic links (stat).
  virtual int facts(const std::string& path, Facts& into) = 0;
  // The name `path` itself, a symbolic link not followed (lstat).
  virtual int linkFacts(const std::string& path, Facts& into) = 0;
  // The open file `descriptor`.
  virtual int openFacts(int descriptor, Facts& into) = 0;
  // The names in the current directory, in no particular order.
  virtual ListResult listCurrentDirectory() = 0;
  // The file `path` names with every symbolic link resolved, as an absolute path.
  virtual int resolve(const std::string& path, std::string& into) = 0;

  // Opens the existing file `path` for reading and appending, without waiting for a FIFO's
  // other end and without becoming the controlling terminal.
  virtual int openForUpdate(const std::string& path, int& descriptor) = 0;
  // Creates the new file `path` (failing EEXIST when it exists) for writing, with `mode` less
  // the umask.
  virtual int createNew(const std::string& path, unsigned mode, int& descriptor) = 0;
  // Waits for the exclusive lock on the open file (flock), which adds take before they read.
  virtual int lock(int descriptor) = 0;
  // Reads up to `capacity` bytes at `offset` (pread).
  virtual ReadResult readAt(int descriptor, std::uint64_t offset, char* into,
                            std::size_t capacity) = 0;
  // One write of `bytes` at the file's end for a file opened for update, or at its offset for
  // a new one. A size limit makes it fail (EFBIG) or fall short; it never ends the process.
  virtual WriteResult write(int descriptor, std::string_view bytes) = 0;
  // Cuts the file to `size` bytes.
  virtual int truncate(int descriptor, std::uint64_t size) = 0;
  // Makes the file's data and size durable (fsync).
  virtual int sync(int descriptor) = 0;
  // Gives the file `owner` and `group` (fchown); an owner of -1 stays as it is.
  virtual int setOwner(int descriptor, unsigned owner, unsigned group) = 0;
  virtual int setMode(int descriptor, unsigned mode) = 0;
  virtual int close(int descriptor) = 0;

  // Renames `from` over `to`, replacing it at once.
  virtual int rename(const std::string& from, const std::string& to) = 0;
  // Gives the file `from` the name `to` too, failing EEXIST when `to` exists (link).
  virtual int link(const std::string& from, const std::string& to) = 0;
  virtual int remove(const std::string& path) = 0;
  // Makes the names in directory `path` durable (fsync of the directory).
  virtual int syncDirectory(const std::string& path) = 0;
};

// The host's POSIX calls.
LogFiles& hostLogFiles();

}  // namespace pellastrovin
