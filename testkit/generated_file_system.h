// A file system for tests whose one log is generated as it is read, so that it can be far
// larger than the memory a test may take, and that notes how much heap the reading took.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLASTROVIN_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PELLASTROVIN_TEST_ASAN 1
#endif

#ifdef PELLASTROVIN_TEST_ASAN
// The sanitizer's own count of the heap in use, declared here as not every compiler installs
// the header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "log/file_system.h"

namespace pellastrovin {

// The bytes the program holds on the heap now, as the allocator counts them.
inline std::size_t heapInUse() {
#ifdef PELLASTROVIN_TEST_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// The log "IFR.DAT" made of pieces, each a text written a number of times in a row. Each read
// notes the heap in use, so that `mostHeapGrowth` tells how far it grew past what it was when
// the log was opened, while the log was read.
class GeneratedFileSystem final : public FileSystem {
 public:
  struct Piece {
    std::string text;
    std::size_t times = 1;
  };

  explicit GeneratedFileSystem(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {}

  std::size_t mostHeapGrowth() const noexcept { return mostHeapGrowth_; }

  OpenResult openForReading(const char* name) override {
    if (std::string(name) != "IFR.DAT") return {-1, ENOENT};
    piece_ = repeat_ = at_ = 0;
    heapAtOpen_ = heapInUse();
    return {3, 0};
  }

  ReadResult read(int, char* into, std::size_t capacity) override {
    const std::size_t heap = heapInUse();
    if (heap > heapAtOpen_) mostHeapGrowth_ = std::max(mostHeapGrowth_, heap - heapAtOpen_);
    std::size_t count = 0;
    while (count < capacity && piece_ < pieces_.size()) {
      const Piece& piece = pieces_[piece_];
      const std::size_t part = std::min(capacity - count, piece.text.size() - at_);
      std::memcpy(into + count, piece.text.data() + at_, part);
      count += part;
      at_ += part;
      if (at_ < piece.text.size()) continue;
      at_ = 0;
      if (++repeat_ >= piece.times) {
        repeat_ = 0;
        ++piece_;
      }
    }
    return {count, 0};
  }

  int close(int descriptor) override {
    return descriptor == 3 ? 0 : hostFileSystem().close(descriptor);
  }
  ListResult listCurrentDirectory() override { return {{"IFR.DAT"}, 0}; }
  // The log is a regular file, which the reader keeps no copy of: scratch files are the host's.
  OpenResult openScratchFile() override { return hostFileSystem().openScratchFile(); }
  int append(int descriptor, const char* bytes, std::size_t count) override {
    return hostFileSystem().append(descriptor, bytes, count);
  }
  ReadResult readAt(int descriptor, std::size_t offset, char* into, std::size_t capacity) override {
    return hostFileSystem().readAt(descriptor, offset, into, capacity);
  }

 private:
  std::vector<Piece> pieces_;
  std::size_t piece_ = 0;   // the piece the next byte comes from
  std::size_t repeat_ = 0;  // how many times that piece has been written
  std::size_t at_ = 0;      // the next byte's offset in its text
  std::size_t heapAtOpen_ = 0;
  std::size_t mostHeapGrowth_ = 0;
};

}  // namespace pellastrovin
