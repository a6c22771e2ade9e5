// The recorded input mode and the screen's reset bytes live in fixed storage, so that a signal
// handler can put them back.
#include "terminal/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace pellastrovin {

namespace {

termios recordedMode{};
std::atomic<bool> modeRecorded{false};
std::atomic<bool> keyModeSet{false};  // the terminal is in our mode and owes a restore

}  // namespace

bool recordInputMode() noexcept {
  termios mode{};
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &mode) != 0) return false;
  recordedMode = mode;
  modeRecorded = true;
  return true;
}

void setKeyMode() noexcept {
  if (!modeRecorded) return;
  termios mode = recordedMode;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  // No flow control, no line-end translation, all eight bits; a break condition is dropped.
  mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP |
                                         BRKINT | PARMRK | INPCK);
  mode.c_iflag |= IGNBRK;
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  keyModeSet = true;  // before the switch, so that a signal arriving right after it restores
  // From the background the kernel stops the job here (see the signal watch) and the call fails
  // with EINTR once the job is continued; it is made again, in the foreground by then.
  while (tcsetattr(STDIN_FILENO, TCSANOW, &mode) != 0 && errno == EINTR) {
  }
}

void restoreInputMode() noexcept {
  if (!keyModeSet.exchange(false)) return;
  // A job put in the background must still give the mode back rather than stop for SIGTTOU
  // (possibly inside a signal handler) with the terminal left in the key mode.
  sigset_t terminalOutput;
  sigemptyset(&terminalOutput);
  sigaddset(&terminalOutput, SIGTTOU);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &terminalOutput, &before);
  tcsetattr(STDIN_FILENO, TCSANOW, &recordedMode);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void discardTypeAhead() noexcept {
  if (modeRecorded) tcflush(STDIN_FILENO, TCIFLUSH);
}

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
