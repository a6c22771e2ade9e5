// Standard output gathered into blocks: what a run over many logs prints goes out as it is made,
// in few writes, and memory stays flat however many logs there are.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "terminal/descriptor_output.h"

namespace pellastrovin {

class BlockOutput {
 public:
  // The text is written once about this many bytes are gathered.
  static constexpr std::size_t kBlockSize = 64 * 1024;

  // Gathers `text`, writing the block when it is full; false once a write has failed.
  bool add(std::string_view text) {
    gathered_ += text;
    return flushWhenFull();
  }

  // The text gathered so far, to append to in place; `flushWhenFull` after.
  std::string& gathered() noexcept { return gathered_; }

  // Writes the block once it is full; false once a write has failed.
  bool flushWhenFull() { return gathered_.size() < kBlockSize || flush(); }

  // Writes what is gathered; false once a write has failed, when nothing more is written.
  bool flush() {
    if (error_ == 0 && !gathered_.empty()) error_ = writeAllError(STDOUT_FILENO, gathered_);
    gathered_.clear();
    return error_ == 0;
  }

  // The system's error of the write that failed; 0 while none has.
  int error() const noexcept { return error_; }

 private:
  std::string gathered_;
  int error_ = 0;
};

}  // namespace pellastrovin
