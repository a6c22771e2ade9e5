// The host's POSIX calls behind the seam of adding to the log.
#include "log/log_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace pellastrovin {
namespace {

// What a file that is not regular is, in a few words.
std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  // Holds only for facts taken by `lstat`; `stat` and `fstat` report the file a link leads to.
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

// Shared by the three lookups, so that facts taken by path and by descriptor can be compared field
// by field. It sets every field, leaving nothing from an earlier use of `into`.
void takeFacts(const struct stat& status, LogFiles::Facts& into) {
  into.regular = S_ISREG(status.st_mode);
  into.symbolicLink = S_ISLNK(status.st_mode);
  into.device = status.st_dev;
  into.inode = status.st_ino;
  // Drops the file type bits and keeps the rest: 0100644 becomes 0644.
  into.mode = status.st_mode & 07777;
  into.owner = status.st_uid;
  into.group = status.st_gid;
  into.size = static_cast<std::uint64_t>(status.st_size);
  into.kind = into.regular ? std::string() : kindOf(status.st_mode);
}

// SIGXFSZ ignored while it lives, so that a write past the file size limit fails with EFBIG
// instead of ending the process with the log half written.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The old action is put back only if this call succeeded; otherwise `previous_` was never
    // filled in, and restoring it would install a zeroed action.
    restore_ = ::sigaction(SIGXFSZ, &ignore, &previous_) == 0;
  }
  ~FileSizeSignalIgnored() {
    if (restore_) ::sigaction(SIGXFSZ, &previous_, nullptr);
  }
  // A copy would restore the old action a second time, perhaps while another guard still needs the
  // signal ignored.
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction previous_ {};
  bool restore_ = false;
};

// `errno` is read only after a failure, since a successful call may leave an older error in it.
// Nothing may run between the system call and this.
int errorOf(int result) {
  return result == 0 ? 0 : errno;
}

class HostLogFiles final : public LogFiles {
 public:
  int facts(const std::string& path, Facts& into) override {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return errno;
    takeFacts(status, into);
    return 0;
  }
  int linkFacts(const std::string& path, Facts& into) override {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return errno;
    takeFacts(status, into);
    return 0;
  }
  int openFacts(int descriptor, Facts& into) override {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return errno;
    takeFacts(status, into);
    return 0;
  }
  // Listed as the reader lists it, so that both choose the log's name from the same names.
  ListResult listCurrentDirectory() override { return hostFileSystem().listCurrentDirectory(); }
  int resolve(const std::string& path, std::string& into) override {
    // With a null buffer `realpath` allocates the result by `malloc`, so it is released by `free`,
    // also when the assignment below throws.
    const std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.c_str(), nullptr),
                                                          std::free);
    if (!resolved) return errno;
    into = resolved.get();
    return 0;
  }

  int openForUpdate(const std::string& path, int& descriptor) override {
    // O_APPEND puts each write at the file's current end, whatever was read before. Without
    // O_CREAT a missing file fails with ENOENT.
    descriptor = ::open(path.c_str(), O_RDWR | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return descriptor < 0 ? errno : 0;
  }
  int createNew(const std::string& path, unsigned mode, int& descriptor) override {
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                        static_cast<mode_t>(mode));
    return descriptor < 0 ? errno : 0;
  }
  // The lock belongs to the open file, not to its name: after a rename over the path, a waiter
  // gets the lock on the replaced file. A signal can end the wait with EINTR.
  int lock(int descriptor) override { return errorOf(::flock(descriptor, LOCK_EX)); }
  ReadResult readAt(int descriptor, std::uint64_t offset, char* into,
                    std::size_t capacity) override {
    const ssize_t count = ::pread(descriptor, into, capacity, static_cast<off_t>(offset));
    // Tested before the cast, which would turn -1 into a huge count.
    if (count < 0) return {0, errno};
    return {static_cast<std::size_t>(count), 0};
  }
  WriteResult write(int descriptor, std::string_view bytes) override {
    // Lives until the result has been built, so restoring the signal cannot disturb the `errno`
    // returned. With 10 bytes left under the limit, a write of 20 gives count 10, and the next one
    // fails with EFBIG.
    const FileSizeSignalIgnored ignored;
    const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
    if (count < 0) return {0, errno};
    return {static_cast<std::size_t>(count), 0};
  }
  int truncate(int descriptor, std::uint64_t size) override {
    // A size beyond the present end would lengthen the file with zero bytes.
    return errorOf(::ftruncate(descriptor, static_cast<off_t>(size)));
  }
  int sync(int descriptor) override { return errorOf(::fsync(descriptor)); }
  int setOwner(int descriptor, unsigned owner, unsigned group) override {
    return errorOf(::fchown(descriptor, owner, group));
  }
  int setMode(int descriptor, unsigned mode) override {
    return errorOf(::fchmod(descriptor, static_cast<mode_t>(mode)));
  }
  int close(int descriptor) override { return errorOf(::close(descriptor)); }

  int rename(const std::string& from, const std::string& to) override {
    return errorOf(::rename(from.c_str(), to.c_str()));
  }
  int link(const std::string& from, const std::string& to) override {
    return errorOf(::link(from.c_str(), to.c_str()));
  }
  int remove(const std::string& path) override { return errorOf(::unlink(path.c_str())); }
  int syncDirectory(const std::string& path) override {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return errno;
    // Taken before the close, which may overwrite `errno`.
    const int error = errorOf(::fsync(descriptor));
    ::close(descriptor);
    return error;
  }
};

}  // namespace

LogFiles& hostLogFiles() {
  // Made at the first call and shared by all callers, who must not delete it.
  static HostLogFiles host;
  return host;
}

}  // namespace pellastrovin
