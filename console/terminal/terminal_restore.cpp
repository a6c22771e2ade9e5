// The one restore of the terminal: the recorded input mode, then the screen's reset bytes.
#include "console/terminal/terminal_restore.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "console/terminal/terminal_mode.h"

namespace pellastrovin {

namespace {

std::array<char, 255> resetBytes{};
std::atomic<std::size_t> resetLength{0};
std::atomic<bool> resetOwed{false};  // the reset bytes were set and not written since

}  // namespace

void setScreenResetBytes(std::string_view bytes) noexcept {
  resetOwed = false;  // a restore running meanwhile must not send half-copied bytes
  const std::size_t length = std::min(bytes.size(), resetBytes.size());
  std::memcpy(resetBytes.data(), bytes.data(), length);
  resetLength = length;
  resetOwed = length > 0;
}

void restoreTerminal() noexcept {
  restoreInputMode();
  if (!resetOwed.exchange(false)) return;
  const char* next = resetBytes.data();
  std::size_t left = resetLength;
  while (left > 0) {
    const ssize_t written = write(STDOUT_FILENO, next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // a terminal that has gone away takes nothing more
    next += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace pellastrovin
