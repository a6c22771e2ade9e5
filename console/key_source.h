// Where a key prompt takes its keys from (the keyboard, or a script of keys in tests), and what
// waiting for a key asks of the screen (the screen writer provides it).
#pragma once

#include <optional>

#include "base/run_failure.h"  // EndBySignal
#include "base/text.h"

namespace pellastrovin {

// Where a prompt polls its keys; poll() throws EndBySignal when the run must end.
class KeySource {
 public:
  virtual ~KeySource() = default;

  // One poll: the next key text, the empty text when no key press is waiting, or none once
  // redirected input has run out. The run then ends normally (exit status 0), as after a
  // quit: the end of a script of keys is no failure. It is a value, not an exception, as
  // every run from a script ends this way.
  virtual std::optional<Text> poll() = 0;
  // Shows the frame and blocks until the next poll may have something to give: a key, or the
  // end of the input.
  virtual void waitForKey() = 0;
};

class WaitingScreen {
 public:
  virtual ~WaitingScreen() = default;

  // Shows what changed, just before the program blocks for a key.
  virtual void presentFrame() = 0;
  // Shows the whole grid again (the terminal was resized, or the process continued).
  virtual void repaintFrame() = 0;
  // Gives the terminal's look back before the process stops: default colours, cursor shown.
  virtual void releaseScreen() = 0;
  // Takes it again after the process continues; the next frame sends the whole grid.
  virtual void reclaimScreen() = 0;
};

}  // namespace pellastrovin
