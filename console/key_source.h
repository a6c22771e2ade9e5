// Where a key prompt takes its keys from: the keyboard, or a script of keys in tests.
#pragma once

#include <exception>

#include "base/text.h"

namespace pellastrovin {

// Standard input ended: redirected input ran out, or the terminal went away. The run ends
// normally (exit status 0). It is not a RunFailure: no report is written.
class InputEnded : public std::exception {
 public:
  const char* what() const noexcept override { return "input ended"; }
};

// Another process sent SIGTERM, SIGHUP, SIGINT or SIGQUIT. The run ends, then the signal is
// raised again with its default action (reraiseSignal), so the sender sees how it ended.
class EndBySignal : public std::exception {
 public:
  explicit EndBySignal(int signalNumber) noexcept : signalNumber_(signalNumber) {}
  int signalNumber() const noexcept { return signalNumber_; }
  const char* what() const noexcept override { return "ended by a signal"; }

 private:
  int signalNumber_;
};

// Where a prompt polls its keys; poll() throws InputEnded or EndBySignal when the run must end.
class KeySource {
 public:
  virtual ~KeySource() = default;

  // One poll: the next key text, or the empty text when no key press is waiting.
  virtual Text poll() = 0;
  // Shows the frame and blocks until the next poll may have something to give.
  virtual void waitForKey() = 0;
};

}  // namespace pellastrovin
