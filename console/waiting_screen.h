// What waiting for a key asks of the screen; the screen writer provides it.
#pragma once

namespace pellastrovin {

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
