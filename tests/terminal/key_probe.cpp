// A tiny program the key input tests run on a pseudo-terminal or a pipe: it starts key input,
// reports on standard output what it polls and what the wait asks of the screen, and ends.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/descriptor_output.h"
#include "terminal/keyboard_input.h"
#include "terminal/signal_watch.h"
#include "terminal/terminal_mode.h"

namespace pellastrovin {
namespace {

void say(std::string_view line) {
  std::string text(line);
  text += '\n';
  if (write(STDOUT_FILENO, text.data(), text.size()) < 0) {
    // The terminal has gone away; the tests then look only at how the probe ended.
  }
}

std::string hexOf(TextView key) {
  std::string hex;
  for (const char byte : key) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(byte));
    if (!hex.empty()) hex += ' ';
    hex += digits;
  }
  return hex;
}

class ReportingScreen final : public WaitingScreen {
 public:
  void presentFrame() override { say("present"); }
  void repaintFrame() override { say("repaint"); }
  void releaseScreen() override { say("release"); }
  void reclaimScreen() override { say("reclaim"); }
};

// Reports every key until q, or the end of the input.
void reportKeys(KeyboardInput& input) {
  for (;;) {
    const std::optional<Text> key = input.poll();
    if (!key) {
      say("ended");
      return;
    }
    if (key->empty()) {
      input.waitForKey();
      continue;
    }
    say("key=" + hexOf(*key));
    if (key == "q") return;
  }
}

// A FIFO in a scratch directory of its own, removed again however the scenario ends.
class ScratchFifo {
 public:
  ScratchFifo() {
    if (mkdtemp(directory_) != nullptr) path_ = std::string(directory_) + "/fifo";
    if (path_.empty() || mkfifo(path_.c_str(), 0600) != 0) say("no fifo");
  }
  ~ScratchFifo() {
    unlink(path_.c_str());
    rmdir(directory_);
  }
  ScratchFifo(const ScratchFifo&) = delete;
  ScratchFifo& operator=(const ScratchFifo&) = delete;

  // Opens the FIFO for reading, which waits for a writer that never comes, acting on the
  // signals each time one breaks the wait: only an end request (EndBySignal) gets out.
  void openWaiting(KeyboardInput& input) const {
    for (;;) {
      const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0 || errno != EINTR) break;
      input.actOnSignals();
    }
    say("opened");
  }

 private:
  char directory_[32] = "/tmp/pellastrovin-probe-XXXXXX";
  std::string path_;
};

// An end request that comes just before a blocking open begins still breaks it.
void signalJustBeforeOpen(KeyboardInput& input) {
  const ScratchFifo fifo;
  std::raise(SIGTERM);
  say("raised");
  fifo.openWaiting(input);
}

// The alarm breaks a blocking open and is called from the signal check; a cancelled one never.
void alarmDuringOpen(KeyboardInput& input) {
  const ScratchFifo fifo;
  input.setAlarm(std::chrono::milliseconds(20), [] { say("cancelled alarm"); });
  input.cancelAlarm();
  input.setAlarm(std::chrono::milliseconds(100), [] { say("alarm"); });
  fifo.openWaiting(input);
}

// Writes to a pipe nobody reads while key input runs: the write fails EPIPE, and the probe
// goes on with no SIGPIPE left to strike.
void writeToClosedPipe() {
  int ends[2];
  if (pipe(ends) != 0) say("no pipe");
  close(ends[0]);
  say(writeAllError(ends[1], "lost") == EPIPE ? "epipe" : "no epipe");
  close(ends[1]);
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  say(sigismember(&pending, SIGPIPE) == 1 ? "sigpipe pending" : "no sigpipe pending");
}

// A SIGPIPE from elsewhere while writes are guarded: it takes its course once the guard ends.
void pipeSignalWhileGuarded() {
  const SigpipeGuard guard;
  std::raise(SIGPIPE);
  say("raised while guarded");
}

// The end after a failure report: keys typed so far are dropped, the next one ends it.
void discardThenWait(KeyboardInput& input) {
  pollfd typed{STDIN_FILENO, POLLIN, 0};
  ::poll(&typed, 1, -1);
  input.discardQueued();
  say("discarded");
  const std::optional<Text> key = input.waitForAnyKey();
  say(key ? "key=" + hexOf(*key) : "ended");
}

int run(std::string_view scenario) {
  ReportingScreen screen;
  KeyboardInput input(screen);
  setScreenResetBytes("<reset>");
  try {
    input.start();
    say(input.inputIsTerminal() ? "ready terminal" : "ready redirected");
    if (scenario == "keys") {
      reportKeys(input);
    } else if (scenario == "any-key") {
      discardThenWait(input);
    } else if (scenario == "signal-before-open") {
      signalJustBeforeOpen(input);
    } else if (scenario == "alarm-during-open") {
      alarmDuringOpen(input);
    } else if (scenario == "closed-pipe") {
      writeToClosedPipe();
    } else if (scenario == "pipe-signal-while-guarded") {
      pipeSignalWhileGuarded();
    } else if (scenario == "crash") {
      std::abort();
    } else if (scenario == "restore-twice") {
      restoreTerminal();
      restoreTerminal();
    }
  } catch (const EndBySignal& end) {
    say("signal=" + std::to_string(end.signalNumber()));
    input.finish();
    reraiseSignal(end.signalNumber());
  }
  input.finish();
  say("done");
  return 0;
}

}  // namespace
}  // namespace pellastrovin

int main(int argc, char** argv) {
  return argc == 2 ? pellastrovin::run(argv[1]) : 2;
}
