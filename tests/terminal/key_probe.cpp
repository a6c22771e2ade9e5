// A tiny program the key input tests run on a pseudo-terminal or a pipe: it starts key input,
// reports on standard output what it polls and what the wait asks of the screen, and ends.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/terminal/keyboard_input.h"
#include "console/terminal/signal_watch.h"
#include "console/terminal/terminal_mode.h"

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

// Reports every key until q.
void reportKeys(KeyboardInput& input) {
  for (;;) {
    const Text key = input.poll();
    if (key.empty()) {
      input.waitForKey();
      continue;
    }
    say("key=" + hexOf(key));
    if (key == "q") return;
  }
}

// The end after a failure report: keys typed so far are dropped, the next one ends it.
void discardThenWait(KeyboardInput& input) {
  pollfd typed{STDIN_FILENO, POLLIN, 0};
  ::poll(&typed, 1, -1);
  input.discardQueued();
  say("discarded");
  say("key=" + hexOf(input.waitForAnyKey()));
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
    } else if (scenario == "crash") {
      std::abort();
    } else if (scenario == "restore-twice") {
      restoreTerminal();
      restoreTerminal();
    }
  } catch (const InputEnded&) {
    say("ended");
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
