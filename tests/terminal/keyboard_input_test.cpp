// Key input on a real pseudo-terminal and on a pipe, through the key probe program: the input
// mode, type-ahead, decoded keys, signals from outside, stops, hang-ups and the crash restore.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pellastrovin {
namespace {

using Clock = std::chrono::steady_clock;

// Only so that a broken probe fails the test instead of hanging it; no speed is measured.
constexpr std::chrono::seconds kPatience{20};

bool inKeyMode(const termios& mode) {
  return (mode.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == 0 &&
         (mode.c_iflag & (IXON | IXOFF | ICRNL)) == 0 && mode.c_cc[VMIN] == 0 &&
         mode.c_cc[VTIME] == 0;
}

bool sameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// The key probe running as a child: on a pseudo-terminal, or with a pipe as standard input.
class Probe {
 public:
  // Starts the probe on a new pseudo-terminal; `typeAhead` is typed before the probe runs, and
  // `ignored` (when not 0) is a signal the probe inherits as ignored.
  static Probe onTerminal(const char* scenario, std::string_view typeAhead = {}, int ignored = 0) {
    Probe probe;
    int terminal = -1;
    if (openpty(&probe.master_, &terminal, nullptr, nullptr, nullptr) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return probe;
    }
    probe.slave_ = terminal;
    probe.output_ = probe.master_;
    tcgetattr(terminal, &probe.original_);
    probe.type(typeAhead);
    probe.spawn(scenario, terminal, terminal, ignored);
    return probe;
  }

  // Starts the probe reading `input` from a pipe, which stays open when `keepOpen`.
  static Probe onPipe(const char* scenario, std::string_view input, bool keepOpen = false) {
    Probe probe;
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) ADD_FAILURE() << "no pipe";
    probe.spawn(scenario, in[0], out[1], 0);
    close(in[0]);
    close(out[1]);
    probe.output_ = out[0];
    if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
      ADD_FAILURE() << "input not written";
    }
    if (keepOpen) {
      probe.input_ = in[1];
    } else {
      close(in[1]);
    }
    return probe;
  }

  Probe(Probe&& other) noexcept { *this = std::move(other); }
  Probe& operator=(Probe&& other) noexcept {
    std::swap(pid_, other.pid_);
    std::swap(master_, other.master_);
    std::swap(slave_, other.slave_);
    std::swap(input_, other.input_);
    std::swap(output_, other.output_);
    std::swap(original_, other.original_);
    std::swap(seen_, other.seen_);
    std::swap(cursor_, other.cursor_);
    return *this;
  }
  ~Probe() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (const int fd : {master_, slave_, input_, output_}) {
      if (fd >= 0) close(fd);
    }
  }

  pid_t pid() const { return pid_; }
  const std::string& seen() const { return seen_; }
  const termios& originalMode() const { return original_; }

  // The mode the probe's terminal is in now.
  termios mode() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now;
  }
  void setMode(const termios& mode) const { tcsetattr(slave_, TCSANOW, &mode); }

  // What was typed on the terminal and nobody has read (it switches off line editing to see).
  std::string unreadInput() const {
    termios raw = mode();
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    setMode(raw);
    char buffer[64];
    const ssize_t count = read(slave_, buffer, sizeof buffer);
    return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
  }

  void type(std::string_view bytes) const {
    if (!bytes.empty() && write(master_, bytes.data(), bytes.size()) < 0) ADD_FAILURE();
  }
  void send(int signalNumber) const { kill(pid_, signalNumber); }
  void hangUp() {
    close(master_);
    master_ = -1;
    output_ = -1;
  }

  // Reads the probe's output until `text` comes after what earlier expects found.
  bool expect(std::string_view text) {
    const Clock::time_point deadline = Clock::now() + kPatience;
    for (;;) {
      const std::size_t found = seen_.find(text, cursor_);
      if (found != std::string::npos) {
        cursor_ = found + text.size();
        return true;
      }
      if (!readSome(deadline)) return false;
    }
  }

  // Waits until the probe stops (WUNTRACED) or ends; returns the wait status.
  int waitChange(bool stopToo = false) {
    const Clock::time_point deadline = Clock::now() + kPatience;
    int status = 0;
    while (Clock::now() < deadline) {
      const pid_t changed = waitpid(pid_, &status, WNOHANG | (stopToo ? WUNTRACED : 0));
      if (changed == pid_) {
        if (!WIFSTOPPED(status)) pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "the probe neither stopped nor ended; output so far:\n" << seen_;
    return -1;
  }

  // The scheduler's state of the probe process ('S' when it sleeps, 'R' when it runs).
  char processState() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    return end == std::string::npos || end + 2 >= line.size() ? '?' : line[end + 2];
  }

 private:
  Probe() = default;

  void spawn(const char* scenario, int in, int out, int ignored) {
    pid_ = fork();
    if (pid_ != 0) return;
    // Start as from an interactive shell, whatever the test runner inherited (a background
    // job, for one, has SIGINT ignored).
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) signal(signalNumber, SIG_DFL);
    if (ignored != 0) signal(ignored, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setpgid(0, 0);  // a job of its own, so that a stop really stops it
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    for (int fd = 3; fd < 256; ++fd) close(fd);
    execl(PELLASTROVIN_KEY_PROBE, PELLASTROVIN_KEY_PROBE, scenario, nullptr);
    _exit(127);
  }

  bool readSome(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (output_ < 0 || left.count() <= 0) return false;
    pollfd readable{output_, POLLIN, 0};
    if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[512];
    const ssize_t count = read(output_, buffer, sizeof buffer);
    if (count <= 0) return false;
    seen_.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;
  int input_ = -1;
  int output_ = -1;
  termios original_{};
  std::string seen_;
  std::size_t cursor_ = 0;
};

bool endedBy(int status, int signalNumber) {
  return WIFSIGNALED(status) && WTERMSIG(status) == signalNumber;
}
bool exitedNormally(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(KeyboardInputOnTerminal, SetsTheKeyModeWhileRunningAndRestoresItAtTheEnd) {
  Probe probe = Probe::onTerminal("keys");
  ASSERT_FALSE(inKeyMode(probe.originalMode()));
  ASSERT_TRUE(probe.expect("ready terminal")) << probe.seen();
  ASSERT_TRUE(probe.expect("present")) << probe.seen();
  EXPECT_TRUE(inKeyMode(probe.mode()));
  // Waiting for a key sleeps in the kernel; a busy loop would be seen running.
  for (int sample = 0; sample < 5; ++sample) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(probe.processState(), 'S');
  }
  probe.send(SIGWINCH);
  EXPECT_TRUE(probe.expect("repaint")) << probe.seen();
  probe.type("q");
  EXPECT_TRUE(probe.expect("key=71\r\n<reset>done")) << probe.seen();
  EXPECT_TRUE(exitedNormally(probe.waitChange()));
  EXPECT_TRUE(sameMode(probe.mode(), probe.originalMode()));
}

TEST(KeyboardInputOnTerminal, DecodesKeysAndKeepsTypeAhead) {
  Probe probe = Probe::onTerminal("keys", "x");  // typed before the probe started
  ASSERT_TRUE(probe.expect("ready terminal")) << probe.seen();
  EXPECT_TRUE(probe.expect("key=78")) << probe.seen();
  struct Typed {
    const char* bytes;
    const char* report;
  };
  for (const Typed& typed : std::vector<Typed>{{"\x03", "key=03"},  // Ctrl-C is a key
                                               {"\x1a", "key=1a"},  // so is Ctrl-Z
                                               {"\x1c", "key=1c"},  // and Ctrl-backslash
                                               {"\x13", "key=13"},  // Ctrl-S stops no output
                                               {"\r", "key=0d"},
                                               {"\x1b[A", "key=00 48"},
                                               {"\x1bOP", "key=00 3b"},
                                               {"\xc3\xa9", "key=82"},
                                               {"\x1b", "key=1b"}}) {  // Esc, after the pause
    probe.type(typed.bytes);
    EXPECT_TRUE(probe.expect(typed.report)) << testing::PrintToString(typed.bytes) << "\n"
                                            << probe.seen();
  }
  probe.type("q");
  EXPECT_TRUE(probe.expect("key=71")) << probe.seen();
  EXPECT_TRUE(exitedNormally(probe.waitChange()));
}

TEST(KeyboardInputOnTerminal, AnEndSignalFromOutsideRestoresAndEndsByThatSignal) {
  for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
    Probe probe = Probe::onTerminal("keys");
    ASSERT_TRUE(probe.expect("present")) << probe.seen();
    probe.send(signalNumber);
    EXPECT_TRUE(probe.expect("signal=" + std::to_string(signalNumber))) << probe.seen();
    EXPECT_TRUE(endedBy(probe.waitChange(), signalNumber)) << signalNumber;
    EXPECT_TRUE(sameMode(probe.mode(), probe.originalMode())) << signalNumber;
  }
}

TEST(KeyboardInputOnTerminal, ASignalInheritedAsIgnoredStaysIgnored) {
  Probe probe = Probe::onTerminal("keys", {}, SIGHUP);  // as under nohup
  ASSERT_TRUE(probe.expect("present")) << probe.seen();
  probe.send(SIGHUP);
  probe.type("q");
  EXPECT_TRUE(probe.expect("key=71")) << probe.seen();
  EXPECT_TRUE(exitedNormally(probe.waitChange()));
}

// Each stop signal stops the process by itself, so that a shell names it as it came.
TEST(KeyboardInputOnTerminal, AStopGivesTheTerminalBackAndContinuingTakesItAgain) {
  for (const int stopSignal : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    Probe probe = Probe::onTerminal("keys");
    ASSERT_TRUE(probe.expect("present")) << probe.seen();
    probe.send(stopSignal);
    EXPECT_TRUE(probe.expect("release")) << stopSignal << "\n" << probe.seen();
    const int status = probe.waitChange(true);
    ASSERT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == stopSignal) << status;
    EXPECT_TRUE(sameMode(probe.mode(), probe.originalMode())) << stopSignal;
    probe.send(SIGCONT);
    EXPECT_TRUE(probe.expect("reclaim\r\nrepaint")) << probe.seen();
    EXPECT_TRUE(inKeyMode(probe.mode())) << stopSignal;
    probe.type("q");
    EXPECT_TRUE(probe.expect("key=71")) << probe.seen();
    EXPECT_TRUE(exitedNormally(probe.waitChange()));
  }
}

TEST(KeyboardInputOnTerminal, ContinuingAfterSigstopSetsTheKeyModeAgain) {
  Probe probe = Probe::onTerminal("keys");
  ASSERT_TRUE(probe.expect("present")) << probe.seen();
  probe.send(SIGSTOP);
  ASSERT_TRUE(WIFSTOPPED(probe.waitChange(true)));
  probe.setMode(probe.originalMode());  // as a shell does while the job is stopped
  probe.send(SIGCONT);
  EXPECT_TRUE(probe.expect("repaint")) << probe.seen();
  EXPECT_TRUE(inKeyMode(probe.mode()));
  EXPECT_EQ(probe.seen().find("release"), std::string::npos);
}

// A FIFO without a writer keeps open(2) waiting: the signal check still runs when it must.
TEST(KeyboardInputOnTerminal, ASignalJustBeforeABlockingOpenStillBreaksIt) {
  Probe probe = Probe::onTerminal("signal-before-open");
  ASSERT_TRUE(probe.expect("raised")) << probe.seen();
  EXPECT_TRUE(probe.expect("signal=15")) << probe.seen();
  EXPECT_TRUE(endedBy(probe.waitChange(), SIGTERM));
  EXPECT_TRUE(sameMode(probe.mode(), probe.originalMode()));
}

TEST(KeyboardInputOnTerminal, TheAlarmBreaksABlockingOpenAndACancelledOneNeverComes) {
  Probe probe = Probe::onTerminal("alarm-during-open");
  ASSERT_TRUE(probe.expect("ready terminal")) << probe.seen();
  EXPECT_TRUE(probe.expect("alarm")) << probe.seen();
  EXPECT_EQ(probe.seen().find("cancelled alarm"), std::string::npos) << probe.seen();
  probe.send(SIGTERM);
  EXPECT_TRUE(endedBy(probe.waitChange(), SIGTERM));
}

// The timers use SIGALRM; one that another process sends still ends the run as it would.
TEST(KeyboardInputOnTerminal, AnAlarmFromAnotherProcessStillEndsTheRun) {
  Probe probe = Probe::onTerminal("keys");
  ASSERT_TRUE(probe.expect("present")) << probe.seen();
  probe.send(SIGALRM);
  EXPECT_TRUE(endedBy(probe.waitChange(), SIGALRM));
  EXPECT_TRUE(probe.expect("<reset>")) << probe.seen();
  EXPECT_TRUE(sameMode(probe.mode(), probe.originalMode()));
}

TEST(KeyboardInputOnTerminal, ATerminalThatGoesAwayEndsAsAHangUp) {
  Probe probe = Probe::onTerminal("keys");
  ASSERT_TRUE(probe.expect("present")) << probe.seen();
  probe.hangUp();  // no SIGHUP reaches the probe: only the terminal's end tells
  EXPECT_TRUE(endedBy(probe.waitChange(), SIGHUP));  // not spinning, not a normal end
}

TEST(KeyboardInputOnTerminal, WaitForAnyKeyTakesOneWholeKeyAfterTheDiscard) {
  Probe probe = Probe::onTerminal("any-key");
  ASSERT_TRUE(probe.expect("ready terminal")) << probe.seen();
  probe.type("ab");
  ASSERT_TRUE(probe.expect("discarded")) << probe.seen();
  probe.type("\x1bOP");
  EXPECT_TRUE(probe.expect("key=00 3b")) << probe.seen();
  EXPECT_TRUE(probe.expect("done")) << probe.seen();
  EXPECT_TRUE(exitedNormally(probe.waitChange()));
  EXPECT_EQ(probe.seen().find("key=61"), std::string::npos);
  EXPECT_EQ(probe.unreadInput(), "");  // nothing of the F1 key is left for the shell
}

TEST(KeyboardInputOnTerminal, ACrashRestoresTheTerminalAndEndsByTheCrashSignal) {
  Probe probe = Probe::onTerminal("crash");
  ASSERT_TRUE(probe.expect("ready terminal")) << probe.seen();
  EXPECT_TRUE(endedBy(probe.waitChange(), SIGABRT));
  EXPECT_TRUE(probe.expect("<reset>")) << probe.seen();
  EXPECT_TRUE(sameMode(probe.mode(), probe.originalMode()));
}

// While key input runs its SIGPIPE handler tells a guarded write's own broken pipe, which is
// an error, from a SIGPIPE sent from elsewhere, which still ends the process.
TEST(KeyboardInputOnTerminal, AWriteToAClosedPipeFailsAndTheProbeGoesOn) {
  Probe probe = Probe::onTerminal("closed-pipe");
  ASSERT_TRUE(probe.expect("epipe")) << probe.seen();
  EXPECT_TRUE(probe.expect("no sigpipe pending")) << probe.seen();
  EXPECT_TRUE(probe.expect("done")) << probe.seen();
  EXPECT_TRUE(exitedNormally(probe.waitChange()));
}

TEST(KeyboardInputOnTerminal, ASigpipeFromElsewhereWhileWritesAreGuardedStillEndsTheRun) {
  Probe probe = Probe::onTerminal("pipe-signal-while-guarded");
  ASSERT_TRUE(probe.expect("raised while guarded")) << probe.seen();
  EXPECT_TRUE(endedBy(probe.waitChange(), SIGPIPE));
  EXPECT_TRUE(probe.expect("<reset>")) << probe.seen();
  EXPECT_TRUE(sameMode(probe.mode(), probe.originalMode()));
  EXPECT_EQ(probe.seen().find("done"), std::string::npos) << probe.seen();
}

TEST(KeyboardInputOnTerminal, TheRestoreIsIdempotent) {
  Probe probe = Probe::onTerminal("restore-twice");
  ASSERT_TRUE(probe.expect("done")) << probe.seen();
  EXPECT_TRUE(exitedNormally(probe.waitChange()));
  EXPECT_EQ(probe.seen().find("<reset>"), probe.seen().rfind("<reset>")) << probe.seen();
  EXPECT_NE(probe.seen().find("<reset>"), std::string::npos) << probe.seen();
  EXPECT_TRUE(sameMode(probe.mode(), probe.originalMode()));
}

TEST(KeyboardInputRedirected, TheBytesAreTheKeysUntilTheInputEnds) {
  struct Case {
    std::string input;
    std::vector<const char*> reports;
  };
  for (const Case& c : std::vector<Case>{
           {"x\r\nq", {"key=78", "key=0d", "key=0a", "key=71", "done"}},
           {"\x1b[Aq", {"key=1b", "key=5b", "key=41", "key=71", "done"}},  // not decoded
           {"x", {"key=78", "ended", "done"}},
           {"", {"ended", "done"}},
       }) {
    Probe probe = Probe::onPipe("keys", c.input);
    EXPECT_TRUE(probe.expect("ready redirected")) << probe.seen();
    for (const char* report : c.reports) {
      EXPECT_TRUE(probe.expect(report)) << testing::PrintToString(c.input) << "\n" << probe.seen();
    }
    EXPECT_TRUE(exitedNormally(probe.waitChange()));
  }
}

TEST(KeyboardInputRedirected, ASignalEndsTheWaitForTheNextByte) {
  Probe probe = Probe::onPipe("keys", "x", true);
  ASSERT_TRUE(probe.expect("key=78\npresent")) << probe.seen();
  probe.send(SIGTERM);
  EXPECT_TRUE(probe.expect("signal=15")) << probe.seen();
  EXPECT_TRUE(endedBy(probe.waitChange(), SIGTERM));
}

}  // namespace
}  // namespace pellastrovin
