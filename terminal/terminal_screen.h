// The screen device for a terminal: shows the grid at the top left, sending only what changed.
#pragma once

#include <memory>
#include <string_view>

#include "console/screen_device.h"
#include "terminal/frame_encoder.h"

namespace pellastrovin {

// The size of the terminal on descriptor `fd`; 80 by 25 when the system cannot tell it.
TerminalSize terminalSizeOf(int fd) noexcept;

// What the terminal device needs of the system: the terminal's size and a way to send bytes.
class TerminalPort {
 public:
  virtual ~TerminalPort() = default;

  // The terminal's size now; 80 by 25 when the system cannot tell it.
  virtual TerminalSize size() = 0;
  // Sends `bytes` to the terminal in one write; returns 0, or the system's error number when
  // they could not all be written.
  virtual int send(std::string_view bytes) = 0;
};

class TerminalScreen final : public ScreenDevice {
 public:
  TerminalScreen(std::unique_ptr<TerminalPort> port, TerminalCapabilities capabilities,
                 GlyphSet glyphs);

  int shownRows() override { return port_->size().rows; }
  void takeOver() override;
  void rowEnded(const ScreenRow& row, int rowNumber) override;
  void rowLeft(const ScreenRow& row, int rowNumber) override;
  void cleared() override;
  void bell() override;
  void present(const ScreenGrid& grid, ScreenCursor cursor) override;
  void invalidate() override;
  void writePlain(std::string_view text) override;
  void release() override;
  void reclaim() override;
  void handBack(const ScreenGrid& grid, ScreenCursor cursor) override;
  bool replacesRows() const noexcept override { return true; }
  int outputError() const noexcept override { return error_; }

 private:
  // Sends `bytes` in one write; nothing at all when there are none, or after a failed write.
  void send(std::string_view bytes);

  std::unique_ptr<TerminalPort> port_;
  FrameEncoder encoder_;
  bool plainWritten_ = false;  // plain text stands at the cursor and must not be drawn over
  std::string plainText_;      // that text, written again when the whole screen is repainted
  bool repaintOwed_ = false;   // the terminal's content is unknown: the next present sends all
  int error_ = 0;              // the first failed write, other than a terminal gone away
};

// What the user's environment asks of the screen, read once at start.
struct ScreenChoices {
  GlyphSet glyphs = GlyphSet::kUnicode;  // what the locale's character set can show
  bool colours = true;                   // false when NO_COLOR asks for none
};

// False when NO_COLOR's value `noColour` (null when unset) asks for no colour: set, not empty.
bool coloursWanted(const char* noColour) noexcept;

// The choices of this process's locale and NO_COLOR.
ScreenChoices choicesOfEnvironment();

// The terminal device when standard output is a terminal that can address its cursor, the
// transcript device otherwise (a file, a pipe, or a terminal such as TERM=dumb). On a terminal,
// refused colours become reverse video, and an ASCII locale draws the frame from the
// terminal's line-drawing set where it has one.
std::unique_ptr<ScreenDevice> makeScreenDevice(const ScreenChoices& choices);

// The device for the choices of the environment.
std::unique_ptr<ScreenDevice> makeScreenDevice();

}  // namespace pellastrovin
