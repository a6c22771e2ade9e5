// Signals while key input runs: handlers that only record, a pipe that wakes the key wait, an
// alarm, and the last-resort restore of the terminal before a deadly signal ends the process.
#pragma once

#include <signal.h>

#include <chrono>

namespace pellastrovin {

// What the handlers recorded since the last take().
struct RecordedSignals {
  int endSignal = 0;       // the first SIGTERM, SIGHUP, SIGINT or SIGQUIT; 0 when none
  int stopSignal = 0;      // the first SIGTSTP, SIGTTIN or SIGTTOU; 0 when none
  bool continued = false;  // SIGCONT
  bool resized = false;    // SIGWINCH
  bool alarmed = false;    // the alarm of setAlarm went off
};

// The process's signal handling while key input runs. The handlers are process-wide: there
// is one watch installed at a time.
class SignalWatch {
 public:
  SignalWatch() = default;
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;
  ~SignalWatch() { uninstall(); }

  // Makes the wake pipe and the second look's timer and installs the handlers: recording ones for
  // the signals above, without SA_RESTART, so that a blocked open or read returns EINTR and the
  // caller looks at what came; the last-resort restore for crashes (SIGSEGV, SIGBUS, SIGILL,
  // SIGFPE, SIGABRT, SIGTRAP, SIGSYS) and every other signal whose default ends the process
  // (SIGPROF, SIGIO, SIGPWR, the real-time signals and the rest; SIGALRM too, when another
  // process sends it, and SIGPIPE but while a SigpipeGuard lives), where standard input or
  // output is a terminal (without one, nothing is owed a restore). A signal the
  // process inherited as ignored stays ignored. Every recorded signal also breaks, about 20 ms
  // later, a blocking call that began just after it came, so that no request waits for the call to
  // end. A SIGTTIN or SIGTTOU that the kernel sends because the process touched the terminal from
  // the background stops it at once, as without a handler: the terminal is then the foreground
  // job's, with nothing of ours to give back, and the call that touched it fails with EINTR once
  // continued. Throws RunFailure when the pipe cannot be made.
  void install();
  // Puts back the actions install() found, stops the timers and closes the pipe; idempotent.
  void uninstall() noexcept;
  // The pipe end that becomes readable when a handler has run; -1 when not installed.
  int wakeDescriptor() const noexcept;
  // What was recorded since the last take, forgotten now; the pipe is emptied.
  RecordedSignals take() noexcept;
  // Blocks until a handler runs or `timeoutMs` milliseconds passed, spending no CPU.
  void waitForSignal(int timeoutMs) const noexcept;
  // Forgets a recorded SIGCONT (the one that ended our own stop).
  void forgetContinue() noexcept;
  // Stops the process as the default action of `stopSignal` (SIGTSTP, SIGTTIN or SIGTTOU) does,
  // and returns once it is continued. A stop recorded before is forgotten: this one serves it.
  void stopProcess(int stopSignal) noexcept;
  // Sets the alarm to go off `delay` from now, and then every `interval` when that is not zero,
  // replacing one set before: its signal breaks a blocked open or read, and take() tells it.
  // Nothing happens when the system gave no timer.
  void setAlarm(std::chrono::milliseconds delay,
                std::chrono::milliseconds interval = std::chrono::milliseconds::zero()) noexcept;
  // Stops the alarm and forgets that it went off.
  void cancelAlarm() noexcept;
};

// Guards the writes made while it lives against SIGPIPE: a closed pipe fails them with EPIPE
// instead of ending the process. While the watch is installed, its SIGPIPE handler takes a
// SIGPIPE that comes while a guard lives as the guarded writes' own, so that a guard costs no
// system call; without the watch (or with SIGPIPE blocked when it was installed) SIGPIPE is
// blocked while the guard lives, and one that the writes raised is taken back before the old
// mask returns. Either way a SIGPIPE that came from elsewhere meanwhile is not lost: it takes
// its course once the guard ends.
class SigpipeGuard {
 public:
  SigpipeGuard() noexcept;
  ~SigpipeGuard();
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

  // A guarded write failed with EPIPE: the SIGPIPE it raised was its own.
  void noteBrokenPipe() noexcept { brokenPipe_ = true; }

 private:
  bool byWatch_ = false;  // the watch's handler guards the writes
  bool blocked_ = false;  // SIGPIPE is blocked by the guard until `previous_` is set back
  bool wasPending_ = false;
  bool brokenPipe_ = false;
  sigset_t previous_{};
};

// Ends the process by `signalNumber` with the signal's default action (exit status 128 plus the
// number if that action does not end it).
[[noreturn]] void reraiseSignal(int signalNumber) noexcept;

}  // namespace pellastrovin
