// Turns the screen grid into the bytes that make a terminal show it, sending only what changed.
#pragma once

#include <cstdint>
#include <string>

#include "console/screen_grid.h"
#include "terminal/glyphs.h"
#include "terminal/terminal_capabilities.h"

namespace pellastrovin {

// The size of the terminal window in character cells.
struct TerminalSize {
  int rows = kScreenRows;
  int columns = kScreenColumns;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// How the terminal draws a cell; colours are terminal colour numbers, -1 its default colour.
struct TerminalPen {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool lineDrawing = false;  // in the terminal's line-drawing set
  friend bool operator==(const TerminalPen&, const TerminalPen&) = default;
};

// The pen that shows PC attribute `attribute` on a terminal with `capabilities`: light grey on
// black in the terminal's own colours, the other PC colours as the terminal's matching ones.
// Where colours stand refused (marksForColours), every other colour is reverse video instead.
TerminalPen penFor(std::uint8_t attribute, const TerminalCapabilities& capabilities);

// Remembers what the terminal shows (the front buffer), so that each frame sends only the cells
// that differ from the grid given (the back buffer).
class FrameEncoder {
 public:
  FrameEncoder(TerminalCapabilities capabilities, GlyphSet glyphs);

  // The bytes that make a terminal of `size` show the part of `grid` that fits, at its top
  // left, with its cursor at `cursor` (column 81 shows at 80). A terminal of fewer rows shows
  // the cursor's row at its bottom, or the grid's top rows when the cursor is among them.
  // The first frame, and the first
  // after forget() or a change of size, clears the terminal and draws everything; later ones
  // send only the runs of cells that changed.
  std::string encodeFrame(const ScreenGrid& grid, ScreenCursor cursor, TerminalSize size);

  // The bytes that give the terminal its default colours and no attributes; empty when set.
  std::string encodeDefaultPen();

  // Forgets what the terminal shows, its pen and its cursor position.
  void forget() noexcept;

  // Bytes the encoder did not make moved the terminal's cursor.
  void cursorMoved() noexcept;

  const TerminalCapabilities& capabilities() const noexcept { return capabilities_; }
  GlyphSet glyphs() const noexcept { return glyphs_; }

  // What the encoder knows of the terminal.
  struct TerminalState {
    bool screenKnown = false;  // `shown` holds what the terminal shows
    ScreenGrid shown{};        // blanks kept in one form, see the .cpp
    TerminalSize size{};
    int firstRow = 0;  // the grid's row, counted from 0, on the terminal's top row
    TerminalPen pen{};
    bool penKnown = false;
    int row = 0;  // the terminal's cursor, counted from 0
    int column = 0;
    bool cursorKnown = false;
  };

 private:
  TerminalCapabilities capabilities_;
  GlyphSet glyphs_;
  TerminalState state_;
};

}  // namespace pellastrovin
