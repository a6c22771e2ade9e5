// Signals while key input runs: handlers that only record, a pipe that wakes the key wait,
// and the last-resort restore of the terminal before a deadly signal ends the process.
#pragma once

namespace pellastrovin {

// What the handlers recorded since the last take().
struct RecordedSignals {
  int endSignal = 0;           // the first SIGTERM, SIGHUP, SIGINT or SIGQUIT; 0 when none
  bool stopRequested = false;  // SIGTSTP
  bool continued = false;      // SIGCONT
  bool resized = false;        // SIGWINCH
};

// The process's signal handling while key input runs. The handlers are process-wide: there
// is one watch installed at a time.
class SignalWatch {
 public:
  SignalWatch() = default;
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;
  ~SignalWatch() { uninstall(); }

  // Makes the wake pipe and installs the handlers (those of the end signals without
  // SA_RESTART, so that a blocked open or read returns EINTR): recording ones for the signals
  // above, the last-resort restore for crashes (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS)
  // and the other signals whose default ends the process. A signal the process inherited as ignored
  // stays ignored. Throws RunFailure when the pipe cannot be made.
  void install();
  // Puts back the actions install() found and closes the pipe; idempotent.
  void uninstall() noexcept;
  // The pipe end that becomes readable when a handler has run; -1 when not installed.
  int wakeDescriptor() const noexcept;
  // What was recorded since the last take, forgotten now; the pipe is emptied.
  RecordedSignals take() noexcept;
  // Blocks until a handler runs or `timeoutMs` milliseconds passed, spending no CPU.
  void waitForSignal(int timeoutMs) const noexcept;
  // Forgets a recorded SIGCONT (the one that ended our own stop).
  void forgetContinue() noexcept;
  // Stops the process as SIGTSTP's default action does, and returns once it is continued.
  void stopProcess() noexcept;
};

// Ends the process by `signalNumber` with the signal's default action (exit status 128 plus the
// number if that action does not end it).
[[noreturn]] void reraiseSignal(int signalNumber) noexcept;

}  // namespace pellastrovin
