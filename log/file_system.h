// The system calls the log reader makes, behind a small interface so tests can inject errors.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pellastrovin {

// Opening, reading and closing files and listing the current directory. Each call gives the
// system's error number (errno) on failure and 0 on success; none of them retries.
class FileSystem {
 public:
  struct OpenResult {
    int descriptor = -1;
    int error = 0;
    // Whether the file is a regular one, which reads the same when opened again: not a FIFO,
    // a terminal or another device.
    bool regular = true;
  };
  struct ReadResult {
    std::size_t count = 0;  // 0 at the end of the file
    int error = 0;
  };
  struct ListResult {
    std::vector<std::string> names;
    int error = 0;
  };

  virtual ~FileSystem() = default;

  // Opens `name`, relative to the current directory, for reading only, without locks.
  virtual OpenResult openForReading(const char* name) = 0;
  // Reads up to `capacity` bytes of the open file into `into`.
  virtual ReadResult read(int descriptor, char* into, std::size_t capacity) = 0;
  // Closes the file; returns 0 or the error number.
  virtual int close(int descriptor) = 0;
  // The names in the current directory, in no particular order.
  virtual ListResult listCurrentDirectory() = 0;

  // Makes a scratch file of the program's own, for reading and writing: anonymous (it has no
  // name in any directory and is gone once closed), so nothing is left behind however the run
  // ends.
  virtual OpenResult openScratchFile() = 0;
  // Writes all `count` bytes of `bytes` at the end of the scratch file; 0 or the error number.
  virtual int append(int descriptor, const char* bytes, std::size_t count) = 0;
  // Reads up to `capacity` bytes of the scratch file from `offset` on.
  virtual ReadResult readAt(int descriptor, std::size_t offset, char* into,
                            std::size_t capacity) = 0;
  // How the file opened as `name` is named to the pilot: the path as given on the command line
  // when the log was named there ("pilots/ann/IFR.DAT"), else `name` itself.
  virtual std::string shownName(const std::string& name) const { return name; }
};

// A file system that passes every call on to another: the base of the decorators, each of which
// changes a few calls of the file system it wraps and leaves the rest, the name shown included,
// as that one answers them.
class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& inner) noexcept : inner_(&inner) {}

  OpenResult openForReading(const char* name) override { return inner_->openForReading(name); }
  ReadResult read(int descriptor, char* into, std::size_t capacity) override {
    return inner_->read(descriptor, into, capacity);
  }
  int close(int descriptor) override { return inner_->close(descriptor); }
  ListResult listCurrentDirectory() override { return inner_->listCurrentDirectory(); }
  OpenResult openScratchFile() override { return inner_->openScratchFile(); }
  int append(int descriptor, const char* bytes, std::size_t count) override {
    return inner_->append(descriptor, bytes, count);
  }
  ReadResult readAt(int descriptor, std::size_t offset, char* into, std::size_t capacity) override {
    return inner_->readAt(descriptor, offset, into, capacity);
  }
  std::string shownName(const std::string& name) const override { return inner_->shownName(name); }

 protected:
  FileSystem& inner() const noexcept { return *inner_; }
  void forwardTo(FileSystem& inner) noexcept { inner_ = &inner; }

 private:
  FileSystem* inner_;
};

// The host's POSIX file system; open uses O_RDONLY | O_CLOEXEC | O_NOCTTY. A scratch file is
// made in $TMPDIR, or /tmp when that is not set, and takes no more than the file size limit
// (ulimit -f) allows: a write beyond it fails with EFBIG rather than raise SIGXFSZ.
FileSystem& hostFileSystem();

}  // namespace pellastrovin
