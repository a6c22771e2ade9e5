// The host's POSIX file system behind the reader's seam.
#include "log/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

namespace pellastrovin {

namespace {

// Passes the log reader's requests to POSIX calls and turns each outcome into a result that
// carries errno, or 0 on success. It holds no state, so the caller keeps each descriptor and
// closes it. Interrupted opens and reads of the log go back to the caller as EINTR, which lets the
// reader ask its interruption check before it tries again; the scratch file's append and readAt
// retry by themselves.
class HostFileSystem final : public FileSystem {
 public:
  OpenResult openForReading(const char* name) override {
    const int descriptor = ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return {-1, errno};
    // A file that cannot be told is not taken for a regular one.
    struct stat status {};
    return {descriptor, 0, ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)};
  }

  ReadResult read(int descriptor, char* into, std::size_t capacity) override {
    const ssize_t count = ::read(descriptor, into, capacity);
    if (count < 0) return {0, errno};
    return {static_cast<std::size_t>(count), 0};
  }

  int close(int descriptor) override { return ::close(descriptor) == 0 ? 0 : errno; }

  ListResult listCurrentDirectory() override {
    ListResult listing;
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir("."), ::closedir);
    if (!directory) {
      listing.error = errno;
      return listing;
    }
    for (;;) {
      // A null from readdir means either the end or an error, and only errno tells them apart, so
      // it is cleared before each call.
      errno = 0;
      const dirent* entry = ::readdir(directory.get());
      if (entry == nullptr) {
        listing.error = errno;
        return listing;
      }
      listing.names.emplace_back(entry->d_name);
    }
  }

  OpenResult openScratchFile() override {
    const char* const variable = std::getenv("TMPDIR");
    const std::string directory = variable != nullptr && *variable != '\0' ? variable : "/tmp";
    int descriptor = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor < 0 && (errno == EISDIR || errno == EOPNOTSUPP || errno == EINVAL)) {
      // A file system without unnamed files: a named one, its name removed at once.
      std::string name = directory + "/pellastrovin-XXXXXX";
      // mkostemp writes the chosen name over the X's in place, so the unlink below removes the
      // file really made.
      descriptor = ::mkostemp(name.data(), O_CLOEXEC);
      if (descriptor >= 0) ::unlink(name.c_str());
    }
    if (descriptor < 0) return {-1, errno, false};
    return {descriptor, 0, true};
  }

  int append(int descriptor, const char* bytes, std::size_t count) override {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return errno;
    rlimit limit{};
    // Checked before the first byte goes out: with a limit of 1000 and 900 bytes held, 100 more
    // pass, while 101 give EFBIG with nothing written.
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(status.st_size) + count > limit.rlim_cur) {
      return EFBIG;
    }
    // A short write goes on where it stopped: if 4 of 10 bytes are taken, the next pass writes 6
    // at an offset 4 higher.
    while (count > 0) {
      const ssize_t written = ::pwrite(descriptor, bytes, count, status.st_size);
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return errno;
      if (written == 0) return ENOSPC;
      bytes += written;
      count -= static_cast<std::size_t>(written);
      status.st_size += written;
    }
    return 0;
  }

  ReadResult readAt(int descriptor, std::size_t offset, char* into, std::size_t capacity) override {
    for (;;) {
      const ssize_t count = ::pread(descriptor, into, capacity, static_cast<off_t>(offset));
      if (count >= 0) return {static_cast<std::size_t>(count), 0};
      if (errno != EINTR) return {0, errno};
    }
  }
};

}  // namespace

FileSystem& hostFileSystem() {
  static HostFileSystem host;
  return host;
}

}  // namespace pellastrovin
