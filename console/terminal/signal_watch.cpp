// The signal handlers and the wake pipe; their state is in fixed storage, as handlers need.
#include "console/terminal/signal_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>

#include "base/run_failure.h"
#include "console/terminal/terminal_mode.h"

namespace pellastrovin {

namespace {

// Signals the key wait acts on: the handler records them and wakes the wait.
constexpr std::array<int, 7> kRecordedSignals{SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,
                                              SIGTSTP, SIGCONT, SIGWINCH};
// Signals whose default action ends the process: the terminal is restored first.
constexpr std::array<int, 12> kDeadlySignals{SIGSEGV, SIGBUS,  SIGILL,  SIGFPE,  SIGABRT, SIGSYS,
                                             SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ};
constexpr std::size_t kHandledCount = kRecordedSignals.size() + kDeadlySignals.size();

constexpr unsigned kStopBit = 1;
constexpr unsigned kContinueBit = 2;
constexpr unsigned kResizeBit = 4;

std::atomic<unsigned> pendingBits{0};
std::atomic<int> pendingEndSignal{0};
std::atomic<int> wakeWriteEnd{-1};
int wakeReadEnd = -1;

// The actions found at install, put back at uninstall; a deadly signal's handler passes the
// signal on to the action it found.
struct Handled {
  int signalNumber = 0;
  bool replaced = false;
  struct sigaction previous {};
};
std::array<Handled, kHandledCount> handled{};

// Room for the crash handler to run on when the stack itself overflowed.
alignas(16) std::array<char, 64 * 1024> alternateStack{};
bool alternateStackOurs = false;

void recordSignal(int signalNumber) {
  const int savedErrno = errno;
  switch (signalNumber) {
    case SIGTSTP:
      pendingBits.fetch_or(kStopBit);
      break;
    case SIGCONT:
      pendingBits.fetch_or(kContinueBit);
      break;
    case SIGWINCH:
      pendingBits.fetch_or(kResizeBit);
      break;
    default: {
      int none = 0;
      pendingEndSignal.compare_exchange_strong(none, signalNumber);
    }
  }
  const int wake = wakeWriteEnd.load();
  const char byte = 0;
  if (wake >= 0 && write(wake, &byte, 1) < 0) {
    // A full pipe already wakes the wait; nothing else can be done in a handler.
  }
  errno = savedErrno;
}

// Restores the terminal, then lets the signal take the course it would have taken without us.
// The signal stays blocked while this runs, so raising it again delivers it on return (and a
// fault inside the restore ends the process by the default action).
void restoreAndPassOn(int signalNumber) {
  restoreTerminal();
  for (const Handled& entry : handled) {
    if (entry.signalNumber == signalNumber && entry.replaced) {
      sigaction(signalNumber, &entry.previous, nullptr);
    }
  }
  raise(signalNumber);
}

bool keptIgnored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

void installOne(Handled& entry, int signalNumber, void (*handler)(int), int flags,
                bool keepIgnored) {
  entry = Handled{};
  entry.signalNumber = signalNumber;
  if (sigaction(signalNumber, nullptr, &entry.previous) != 0) return;
  if (keepIgnored && keptIgnored(entry.previous)) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  entry.replaced = sigaction(signalNumber, &action, nullptr) == 0;
}

void useAlternateStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t ours{};
  ours.ss_sp = alternateStack.data();
  ours.ss_size = alternateStack.size();
  alternateStackOurs = sigaltstack(&ours, nullptr) == 0;
}

}  // namespace

void SignalWatch::install() {
  if (wakeReadEnd >= 0) return;
  std::array<int, 2> ends{-1, -1};
  if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    throw RunFailure(failure_number::kOutOfMemory, failure_site::kKeyInputWakePipe);
  }
  wakeReadEnd = ends[0];
  wakeWriteEnd = ends[1];
  pendingBits = 0;
  pendingEndSignal = 0;
  useAlternateStack();
  std::size_t next = 0;
  for (const int signalNumber : kRecordedSignals) {
    const bool mayIgnore = signalNumber != SIGCONT && signalNumber != SIGWINCH;
    // An end request must break a blocked open or read (a FIFO without a writer) so that the
    // reader looks at it; the other signals can wait for the call to finish.
    const bool endsRun = mayIgnore && signalNumber != SIGTSTP;
    installOne(handled[next++], signalNumber, recordSignal, endsRun ? 0 : SA_RESTART, mayIgnore);
  }
  for (const int signalNumber : kDeadlySignals) {
    installOne(handled[next++], signalNumber, restoreAndPassOn, SA_RESTART | SA_ONSTACK, true);
  }
}

void SignalWatch::uninstall() noexcept {
  if (wakeReadEnd < 0) return;
  for (Handled& entry : handled) {
    if (entry.replaced) sigaction(entry.signalNumber, &entry.previous, nullptr);
    entry = Handled{};
  }
  if (alternateStackOurs) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    alternateStackOurs = false;
  }
  const int writeEnd = wakeWriteEnd.exchange(-1);
  close(writeEnd);
  close(wakeReadEnd);
  wakeReadEnd = -1;
}

int SignalWatch::wakeDescriptor() const noexcept {
  return wakeReadEnd;
}

RecordedSignals SignalWatch::take() noexcept {
  if (wakeReadEnd < 0) return {};
  std::array<char, 64> drained{};
  while (read(wakeReadEnd, drained.data(), drained.size()) > 0) {
  }
  const unsigned bits = pendingBits.exchange(0);
  return {pendingEndSignal.exchange(0), (bits & kStopBit) != 0, (bits & kContinueBit) != 0,
          (bits & kResizeBit) != 0};
}

void SignalWatch::waitForSignal(int timeoutMs) const noexcept {
  pollfd wake{wakeReadEnd, POLLIN, 0};
  ::poll(&wake, wakeReadEnd >= 0 ? 1 : 0, timeoutMs);
}

void SignalWatch::forgetContinue() noexcept {
  pendingBits.fetch_and(~kContinueBit);
}

void SignalWatch::stopProcess() noexcept {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &byDefault, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &stop, &before);
  raise(SIGTSTP);  // returns when continued (at once if the kernel drops the stop)
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
}

void reraiseSignal(int signalNumber) noexcept {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signalNumber, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signalNumber);
  _exit(128 + signalNumber);
}

}  // namespace pellastrovin
