// The recorded input mode lives in fixed storage, so that a signal handler can put it back.
#include "console/terminal/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>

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
  tcsetattr(STDIN_FILENO, TCSANOW, &mode);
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

}  // namespace pellastrovin
