// The host's POSIX file system behind the reader's seam.
#include "log/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace pellastrovin {

namespace {

// Turns POSIX's -1 and errno convention into result values and keeps no state, so an open
// descriptor is the caller's until it passes it to close.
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
    // Tested before the cast, which would turn -1 into a huge count.
    if (count < 0) return {0, errno};
    return {static_cast<std::size_t>(count), 0};
  }

  int close(int descriptor) override { return ::close(descriptor) == 0 ? 0 : errno; }

  ListResult listCurrentDirectory() override {
    ListResult listing;
    // Closes the directory on every way out, including an exception while a name is stored.
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir("."), ::closedir);
    if (!directory) {
      listing.error = errno;
      return listing;
    }
    for (;;) {
      // readdir returns null both at the end and on failure; only an errno cleared before each
      // call tells them apart.
      errno = 0;
      const dirent* entry = ::readdir(directory.get());
      if (entry == nullptr) {
        listing.error = errno;
        return listing;
      }
      // Copied, as the next readdir may overwrite the entry.
      listing.names.emplace_back(entry->d_name);
    }
  }
};

}  // namespace

// Built on the first call and shared by all callers.
FileSystem& hostFileSystem() {
  static HostFileSystem host;
  return host;
}

}  // namespace pellastrovin
