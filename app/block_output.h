// Standard output gathered into blocks: what a run over many logs prints goes out as it is made,
// in few writes, and memory stays flat however many logs there are.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "terminal/descriptor_output.h"

namespace pellastrovin {

class BlockOutput {
 public:
  // The text is written once about this many bytes are gathered, or `blockSize`.
  static constexpr std::size_t kBlockSize = 64 * 1024;
  explicit BlockOutput(std::size_t blockSize = kBlockSize) noexcept : blockSize_(blockSize) {}

  // Gathers `text`, writing the block when it is full; false once a write has failed.
  bool add(std::string_view text) {
    char* const into = room(text.size());
    if (!text.empty()) std::memcpy(into, text.data(), text.size());
    wrote(into + text.size());
    return flushWhenFull();
  }

  // Room for `bytes` more after the text gathered, to be written in place (its bytes are not
  // set: no byte is written twice); `wrote` with the end of what was written, then
  // `flushWhenFull`.
  char* room(std::size_t bytes) {
    if (capacity_ - size_ < bytes) grow(bytes);
    return bytes_.get() + size_;
  }
  // What was written into the `room` given last ends at `end`.
  void wrote(const char* end) noexcept { size_ = static_cast<std::size_t>(end - bytes_.get()); }

  // Writes the block once it is full; false once a write has failed.
  bool flushWhenFull() { return size_ < blockSize_ || flush(); }

  // Writes what is gathered; false once a write has failed, when nothing more is written.
  bool flush() {
    if (error_ == 0 && size_ != 0) {
      error_ = writeAllError(STDOUT_FILENO, std::string_view(bytes_.get(), size_));
    }
    size_ = 0;
    return error_ == 0;
  }

  // The system's error of the write that failed; 0 while none has.
  int error() const noexcept { return error_; }

 private:
  // Room for `bytes` more: twice a block, or more when one text is longer.
  void grow(std::size_t bytes) {
    const std::size_t capacity = std::max(2 * blockSize_, 2 * (size_ + bytes));
    auto larger = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ != 0) std::memcpy(larger.get(), bytes_.get(), size_);
    bytes_ = std::move(larger);
    capacity_ = capacity;
  }

  std::size_t blockSize_;
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  int error_ = 0;
};

}  // namespace pellastrovin
