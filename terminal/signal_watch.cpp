// The signal handlers, the wake pipe and the timers; their state is in fixed storage, as
// handlers need.
#include "terminal/signal_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>

#include "base/run_failure.h"
#include "terminal/terminal_mode.h"

namespace pellastrovin {

namespace {

// Signals the key wait acts on: the handler records them and wakes the wait.
constexpr std::array<int, 9> kRecordedSignals{SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGTSTP,
                                              SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH};
// Signals whose default action ends the process: the terminal is restored first. The
// real-time signals (from SIGRTMIN to SIGRTMAX, a range the C library sets at run time) end it
// too.
constexpr std::array<int, 15> kDeadlySignals{SIGSEGV, SIGBUS,  SIGILL,    SIGFPE,  SIGABRT,
                                             SIGTRAP, SIGSYS,  SIGUSR1,   SIGUSR2, SIGXCPU,
                                             SIGXFSZ, SIGPROF, SIGVTALRM, SIGIO,   SIGPWR};
// Room for them all: the recorded and the deadly ones, SIGSTKFLT where the system has it, the
// real-time ones, and SIGPIPE (deadly too but while a write is guarded) and SIGALRM (which the
// timers send).
constexpr std::size_t kMostRealTimeSignals = 64;
constexpr std::size_t kHandledCapacity =
    kRecordedSignals.size() + kDeadlySignals.size() + 1 + kMostRealTimeSignals + 2;

// The deadly signals of this system: the fixed ones, SIGSTKFLT and the real-time range.
template <typename Each>
void forEachDeadlySignal(Each&& each) {
  for (const int signalNumber : kDeadlySignals) each(signalNumber);
#ifdef SIGSTKFLT
  each(SIGSTKFLT);
#endif
  const int realTimeCount = std::min<int>(SIGRTMAX - SIGRTMIN + 1, kMostRealTimeSignals);
  for (int offset = 0; offset < realTimeCount; ++offset) each(SIGRTMIN + offset);
}

constexpr unsigned kContinueBit = 1;
constexpr unsigned kResizeBit = 2;
constexpr unsigned kAlarmBit = 4;

std::atomic<unsigned> pendingBits{0};
std::atomic<int> pendingEndSignal{0};
std::atomic<int> pendingStopSignal{0};
std::atomic<int> wakeWriteEnd{-1};
int wakeReadEnd = -1;
// Set before a handler writes to the wake pipe, so that taking the signals reads the pipe only
// when it holds something: every key poll takes them.
std::atomic<bool> wakeWritten{false};

// Two timers send SIGALRM, told apart by the value they carry: the alarm of setAlarm, and the
// second look after a recorded signal. A signal that comes just before a blocking open or read
// begins does not break it; the second look, this much later, does. The second look's timer is
// made at install, as a handler arms it; the alarm's only when an alarm is first set, as most
// runs set none.
constexpr int kAlarmTimer = 1;
constexpr int kSecondLookTimer = 2;
constexpr long kSecondLookNanoseconds = 20'000'000;
timer_t alarmTimer{};
timer_t secondLookTimer{};
bool alarmTimerMade = false;
std::atomic<bool> secondLookTimerMade{false};
bool alarmHandled = false;  // SIGALRM has our handler, which the timers need
bool alarmInheritedIgnored = false;

// SIGPIPE while a SigpipeGuard lives is the guarded writes' broken pipe, which they report as
// EPIPE; the guard tells whether it was theirs. Whether the watch's handler does that: it is
// installed (or SIGPIPE is ignored, and never comes) and SIGPIPE was not blocked.
std::atomic<bool> pipeSignalTakenByWatch{false};
std::atomic<bool> writesGuarded{false};
std::atomic<bool> pipeSignalWhileGuarded{false};

// The actions found at install, put back at uninstall; a deadly signal's handler passes the
// signal on to the action it found.
struct Handled {
  int signalNumber = 0;
  bool replaced = false;
  struct sigaction previous {};
};
std::array<Handled, kHandledCapacity> handled{};
// How many entries of `handled` install filled: uninstall puts back only those, so that a run
// with only the recorded signals handled touches one page of the array, not all four.
std::size_t handledCount = 0;

// Room for the crash handler to run on when the stack itself overflowed.
alignas(16) std::array<char, 64 * 1024> alternateStack{};
bool alternateStackOurs = false;

void wakeTheWait() {
  const int wake = wakeWriteEnd.load();
  const char byte = 0;
  wakeWritten = true;
  if (wake >= 0 && write(wake, &byte, 1) < 0) {
    // A full pipe already wakes the wait; nothing else can be done in a handler.
  }
}

void armTimer(timer_t timer, long seconds, long nanoseconds, timespec interval = {}) {
  itimerspec when{};
  when.it_value.tv_sec = seconds;
  when.it_value.tv_nsec = nanoseconds;
  when.it_interval = interval;
  timer_settime(timer, 0, &when, nullptr);
}

timespec timespecOf(std::chrono::milliseconds duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(duration - seconds);
  return {static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

// Stops the process by `stopSignal`'s default action and returns once it is continued;
// async-signal-safe.
void stopByDefault(int stopSignal) noexcept {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  struct sigaction ours {};
  sigaction(stopSignal, &byDefault, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, stopSignal);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &stop, &before);
  raise(stopSignal);  // returns when continued (at once if the kernel drops the stop)
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(stopSignal, &ours, nullptr);
}

void recordSignal(int signalNumber, siginfo_t* info, void*) {
  const int savedErrno = errno;
  const bool terminalAccess = signalNumber == SIGTTIN || signalNumber == SIGTTOU;
  if (terminalAccess && info->si_code == SI_KERNEL) {
    // We read the terminal or set its mode from the background: the call fails until the job
    // is in the foreground, so it stops here, and the call is made again once continued.
    stopByDefault(signalNumber);
    errno = savedErrno;
    return;
  }
  switch (signalNumber) {
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU: {
      int none = 0;
      pendingStopSignal.compare_exchange_strong(none, signalNumber);
      break;
    }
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
  if (secondLookTimerMade.load()) armTimer(secondLookTimer, 0, kSecondLookNanoseconds);
  wakeTheWait();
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

// SIGPIPE: noted for the guard while one lives, else the deadly signal it is by default.
void onPipeSignal(int signalNumber) {
  if (writesGuarded.load()) {
    pipeSignalWhileGuarded = true;
    return;
  }
  restoreAndPassOn(signalNumber);
}

// A timer's SIGALRM breaks the blocked call and, for the alarm, is recorded; one that another
// process sent does what it would have done without us.
void onAlarm(int signalNumber, siginfo_t* info, void*) {
  if (info->si_code != SI_TIMER) {
    if (!alarmInheritedIgnored) restoreAndPassOn(signalNumber);
    return;
  }
  if (info->si_value.sival_int != kAlarmTimer) return;  // the second look only breaks the call
  const int savedErrno = errno;
  pendingBits.fetch_or(kAlarmBit);
  wakeTheWait();
  errno = savedErrno;
}

bool keptIgnored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

struct sigaction actionOf(void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  return action;
}

struct sigaction actionOf(void (*handler)(int, siginfo_t*, void*), int flags) {
  struct sigaction action {};
  action.sa_sigaction = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags | SA_SIGINFO;
  return action;
}

// Installs `action` for `signalNumber` and records the action it replaces, in one call; an
// action found ignoring the signal is put back when `keepIgnored`. The caller blocks the signal
// meanwhile, so that none comes to our action in between.
void installOne(Handled& entry, int signalNumber, const struct sigaction& action,
                bool keepIgnored) {
  entry = Handled{};
  entry.signalNumber = signalNumber;
  if (sigaction(signalNumber, &action, &entry.previous) != 0) return;
  entry.replaced = true;
  if (keepIgnored && keptIgnored(entry.previous)) {
    entry.replaced = sigaction(signalNumber, &entry.previous, nullptr) != 0;
  }
}

// A timer that sends SIGALRM with `value` into `timer`; false when the system refused one.
bool makeTimer(int value, timer_t& timer) {
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGALRM;
  event.sigev_value.sival_int = value;
  return timer_create(CLOCK_MONOTONIC, &event, &timer) == 0;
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
  pendingStopSignal = 0;
  // Only a terminal at standard input (its key mode) or at standard output (the screen's reset
  // bytes) can be owed a restore. Without one the last-resort restore would restore nothing
  // and pass the signal on, as no handler does: it is left out, and with it about a hundred
  // system calls of a run whose screens go to a file or a pipe.
  const bool restoreMayBeOwed = isatty(STDIN_FILENO) == 1 || isatty(STDOUT_FILENO) == 1;
  if (restoreMayBeOwed) useAlternateStack();
  // Every signal handled is blocked while the actions change, and comes once they are in place.
  sigset_t handledSignals;
  sigemptyset(&handledSignals);
  for (const int signalNumber : kRecordedSignals) sigaddset(&handledSignals, signalNumber);
  forEachDeadlySignal([&](int signalNumber) { sigaddset(&handledSignals, signalNumber); });
  sigaddset(&handledSignals, SIGPIPE);
  sigaddset(&handledSignals, SIGALRM);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &handledSignals, &before);
  std::size_t next = 0;
  for (const int signalNumber : kRecordedSignals) {
    const bool mayIgnore = signalNumber != SIGCONT && signalNumber != SIGWINCH;
    // No SA_RESTART: a blocked open or read (a FIFO without a writer) returns, so that the
    // reader looks at what came.
    installOne(handled[next++], signalNumber, actionOf(recordSignal, 0), mayIgnore);
  }
  if (restoreMayBeOwed) {
    forEachDeadlySignal([&](int signalNumber) {
      installOne(handled[next++], signalNumber, actionOf(restoreAndPassOn, SA_RESTART | SA_ONSTACK),
                 true);
    });
  }
  Handled& pipeSignal = handled[next++];
  installOne(pipeSignal, SIGPIPE, actionOf(onPipeSignal, SA_RESTART | SA_ONSTACK), true);
  // A SIGPIPE blocked before would wait instead of coming to the handler: the guards block it
  // then.
  pipeSignalTakenByWatch = (pipeSignal.replaced || keptIgnored(pipeSignal.previous)) &&
                           sigismember(&before, SIGPIPE) != 1;
  // The timers need the handler even where SIGALRM was inherited as ignored.
  Handled& alarm = handled[next++];
  installOne(alarm, SIGALRM, actionOf(onAlarm, 0), false);
  handledCount = next;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  alarmInheritedIgnored = alarm.replaced && keptIgnored(alarm.previous);
  alarmHandled = alarm.replaced;
  if (alarmHandled) secondLookTimerMade = makeTimer(kSecondLookTimer, secondLookTimer);
}

void SignalWatch::uninstall() noexcept {
  if (wakeReadEnd < 0) return;
  pipeSignalTakenByWatch = false;
  if (secondLookTimerMade.exchange(false)) timer_delete(secondLookTimer);
  if (alarmTimerMade) timer_delete(alarmTimer);
  alarmTimerMade = false;
  alarmHandled = false;
  for (std::size_t at = 0; at < handledCount; ++at) {
    Handled& entry = handled[at];
    if (entry.replaced) sigaction(entry.signalNumber, &entry.previous, nullptr);
    entry = Handled{};
  }
  handledCount = 0;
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
  // Each record looked at before it is taken: a plain load where an exchange is a locked
  // instruction, and nearly always nothing was recorded. One that a handler makes just after its
  // look is taken by the next take, as one just after the exchange would be.
  const auto taken = [](auto& recorded) {
    return recorded.load() != 0 ? recorded.exchange(0) : decltype(recorded.load()){};
  };
  if (wakeWritten.load() && wakeWritten.exchange(false)) {
    std::array<char, 64> drained{};
    while (read(wakeReadEnd, drained.data(), drained.size()) > 0) {
    }
  }
  const unsigned bits = taken(pendingBits);
  return {taken(pendingEndSignal), taken(pendingStopSignal), (bits & kContinueBit) != 0,
          (bits & kResizeBit) != 0, (bits & kAlarmBit) != 0};
}

void SignalWatch::waitForSignal(int timeoutMs) const noexcept {
  pollfd wake{wakeReadEnd, POLLIN, 0};
  ::poll(&wake, wakeReadEnd >= 0 ? 1 : 0, timeoutMs);
}

void SignalWatch::forgetContinue() noexcept {
  pendingBits.fetch_and(~kContinueBit);
}

void SignalWatch::stopProcess(int stopSignal) noexcept {
  pendingStopSignal = 0;
  stopByDefault(stopSignal);
}

void SignalWatch::setAlarm(std::chrono::milliseconds delay,
                           std::chrono::milliseconds interval) noexcept {
  if (!alarmTimerMade && alarmHandled) alarmTimerMade = makeTimer(kAlarmTimer, alarmTimer);
  if (!alarmTimerMade) return;
  pendingBits.fetch_and(~kAlarmBit);
  const timespec first = timespecOf(delay);
  // A time of zero would stop the timer instead: the shortest wait there is goes off at once.
  armTimer(alarmTimer, static_cast<long>(first.tv_sec), std::max(1L, first.tv_nsec),
           timespecOf(interval));
}

void SignalWatch::cancelAlarm() noexcept {
  if (!alarmTimerMade) return;
  armTimer(alarmTimer, 0, 0);  // a time of zero stops it
  pendingBits.fetch_and(~kAlarmBit);
}

SigpipeGuard::SigpipeGuard() noexcept {
  if (pipeSignalTakenByWatch.load()) {
    byWatch_ = true;
    pipeSignalWhileGuarded = false;
    writesGuarded = true;
    return;
  }
  sigset_t pipeOnly;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigset_t pending;
  sigemptyset(&pending);
  // A SIGPIPE that was already waiting is someone else's and is left alone.
  wasPending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  blocked_ = pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous_) == 0;
}

SigpipeGuard::~SigpipeGuard() {
  if (byWatch_) {
    writesGuarded = false;
    // One that came while no write failed with EPIPE was someone else's: it strikes now.
    if (pipeSignalWhileGuarded.exchange(false) && !brokenPipe_) raise(SIGPIPE);
    return;
  }
  if (!blocked_) return;
  if (brokenPipe_ && !wasPending_) {
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    const timespec noWait{0, 0};
    while (sigtimedwait(&pipeOnly, nullptr, &noWait) == -1 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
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
