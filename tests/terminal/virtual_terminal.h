// A small terminal emulator for tests: replays emitted bytes and shows what a user would see.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pellastrovin::testing {

// One cell as a terminal shows it; colours are terminal colour numbers, -1 the default.
struct VirtualCell {
  std::string glyph = " ";
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

// The glyph the VT100 line-drawing set shows for `symbol` (q, x, l, k, m, j, t, u, w, v, n as
// single lines), or the symbol itself for the rest.
std::string lineDrawingGlyphOf(char symbol);

// Understands cursor addressing and movement, SGR colours and attributes (bold, blink, reverse),
// erase in line and display, cursor visibility, CR, LF, BEL, and the character sets: G0 and G1
// designated as ASCII or line drawing (ESC ( and ESC ) with B or 0), shift-out to G1 and
// shift-in to G0. G1 starts as ASCII, as it does on terminals that need enacs. Anything else is
// counted as unknown, and every other control byte as a raw control that reached the terminal.
class VirtualTerminal {
 public:
  // `delayedWrap`: writing the last column waits to wrap (xenl) instead of wrapping at once.
  VirtualTerminal(int rows, int columns, bool delayedWrap = true);

  void feed(std::string_view bytes);
  // Changes the size as a window would: content that still fits stays.
  void resize(int rows, int columns);

  // The cell at `row`, `column`, counted from 1.
  const VirtualCell& at(int row, int column) const;
  // The glyphs of `row` run together, trailing blanks removed.
  std::string rowText(int row) const;

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int cursorRow() const { return row_ + 1; }
  int cursorColumn() const { return column_ + 1; }
  bool cursorVisible() const { return cursorVisible_; }

  // What happened since the counters were last reset.
  struct Counters {
    int cellsWritten = 0;
    int screenClears = 0;
    int lineErases = 0;
    int scrolls = 0;
    int bells = 0;
    int rawControls = 0;
    int unknownSequences = 0;
  };
  const Counters& counters() const { return counters_; }
  void resetCounters() { counters_ = Counters{}; }

 private:
  void control(char byte);
  void escape(std::string_view sequence);
  void selectGraphicRendition(const std::vector<int>& parameters);
  void put(std::string glyph);
  void lineFeed();

  int rows_;
  int columns_;
  bool delayedWrap_;
  std::vector<std::vector<VirtualCell>> cells_;
  int row_ = 0;
  int column_ = 0;
  bool wrapPending_ = false;
  bool cursorVisible_ = true;
  VirtualCell pen_;
  bool g0LineDrawing_ = false;
  bool g1LineDrawing_ = false;
  bool shiftedOut_ = false;  // G1 in use
  Counters counters_;
  std::string partial_;  // an escape sequence or UTF-8 character cut by the end of a feed
};

}  // namespace pellastrovin::testing
