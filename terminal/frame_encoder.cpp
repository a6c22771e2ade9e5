// Frame encoding: front-buffer diffing, one cursor move per changed run, pen changes when needed.
#include "terminal/frame_encoder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pellastrovin {
namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to the ANSI order.
constexpr std::array<int, 8> kPcToAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr ScreenCell kClearedCell{' ', kNormalAttribute};

bool showsBlank(std::uint8_t code) {
  return code == ' ' || code == 0 || code == 255;
}

// The form a cell is compared in: a blank looks the same in any foreground or blink, so
// blanks keep only their background, and recolouring a blank sends nothing.
ScreenCell shownForm(ScreenCell cell) {
  if (!showsBlank(cell.code)) return cell;
  return ScreenCell{' ', static_cast<std::uint8_t>((cell.attribute & 0x70) | kNormalAttribute)};
}

using TerminalState = FrameEncoder::TerminalState;

// Builds the bytes of one frame, updating its own copy of what the terminal shows.
class FramePainter {
 public:
  FramePainter(const TerminalCapabilities& capabilities, GlyphSet glyphs, TerminalState state,
               TerminalSize size)
      : capabilities_(capabilities), glyphs_(glyphs), state_(std::move(state)), size_(size) {}

  // Default pen, then the terminal's clear: everything blank in its default colours.
  void clearScreen() {
    setPen(TerminalPen{});
    if (glyphs_ == GlyphSet::kLineDrawing) bytes_ += capabilities_.enableLineDrawing;
    bytes_ += capabilities_.clearAll;
    for (ScreenRow& row : state_.shown) row.fill(kClearedCell);
    state_.row = 0;
    state_.column = 0;
    state_.cursorKnown = true;
  }

  // Sends every visible cell of `grid` that the terminal does not show yet; the terminal's top
  // row shows the grid's row `firstRow` (counted from 0).
  void drawGrid(const ScreenGrid& grid, int firstRow) {
    const int rows = std::min(kScreenRows, size_.rows);
    for (int row = 0; row < rows; ++row) {
      drawRow(row, grid[static_cast<std::size_t>(firstRow + row)]);
    }
  }

  // Puts the terminal's cursor at the writer's cursor, kept inside the terminal.
  void placeCursor(ScreenCursor cursor, int firstRow) {
    const int row = std::clamp(cursor.row, 1, kScreenRows) - 1 - firstRow;
    const int column = std::clamp(cursor.column, 1, kScreenColumns) - 1;
    moveTo(std::min(row, size_.rows - 1), std::min(column, size_.columns - 1));
  }

  // Switches the terminal to `pen`, resetting first only when something must be turned off.
  void setPen(const TerminalPen& pen) {
    TerminalPen& current = state_.pen;
    if (state_.penKnown && current == pen) return;
    const bool mustReset = !state_.penKnown || (current.foreground != -1 && pen.foreground == -1) ||
                           (current.background != -1 && pen.background == -1) ||
                           (current.bold && !pen.bold) || (current.blink && !pen.blink) ||
                           (current.reverse && !pen.reverse);
    // Some resets leave the line-drawing set and some do not: after one, a terminal that was
    // in it is told again which set to use.
    bool lineDrawingUnsure = false;
    if (mustReset) {
      bytes_ += capabilities_.resetAttributes;
      lineDrawingUnsure = current.lineDrawing;
      current = TerminalPen{};
      state_.penKnown = true;
    }
    if (pen.bold && !current.bold) bytes_ += capabilities_.startBold;
    if (pen.blink && !current.blink) bytes_ += capabilities_.startBlink;
    if (pen.reverse && !current.reverse) bytes_ += capabilities_.startReverse;
    if (pen.lineDrawing != current.lineDrawing || lineDrawingUnsure) {
      bytes_ += pen.lineDrawing ? capabilities_.enterLineDrawing : capabilities_.exitLineDrawing;
    }
    if (pen.foreground != current.foreground) bytes_ += capabilities_.foreground(pen.foreground);
    if (pen.background != current.background) bytes_ += capabilities_.background(pen.background);
    current = pen;
  }

  std::string& bytes() { return bytes_; }
  TerminalState& state() { return state_; }

 private:
  ScreenCell& shownAt(int row, int column) {
    return state_.shown[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }

  // A terminal with automatic margins but no delayed wrap scrolls when its bottom-right cell
  // is written, so that cell is never written there.
  bool mustSkip(int row, int column) const {
    return capabilities_.lastCellScrolls && row == size_.rows - 1 && column == size_.columns - 1;
  }

  void drawRow(int row, const ScreenRow& wanted) {
    const int columns = std::min(kScreenColumns, size_.columns);
    auto wantedAt = [&](int column) { return shownForm(wanted[static_cast<std::size_t>(column)]); };

    // A blank tail over cells that show something is cheaper to erase than to overwrite.
    int tail = columns;
    while (tail > 0 && wantedAt(tail - 1) == kClearedCell) --tail;
    int changedInTail = 0;
    bool skippedCellChanged = false;
    for (int column = tail; column < columns; ++column) {
      if (shownAt(row, column) == kClearedCell) continue;
      ++changedInTail;
      skippedCellChanged = skippedCellChanged || mustSkip(row, column);
    }
    const bool eraseTail = !capabilities_.clearLineTail.empty() &&
                           (skippedCellChanged ||
                            changedInTail > static_cast<int>(capabilities_.clearLineTail.size()));

    const int drawnColumns = eraseTail ? tail : columns;
    for (int column = 0; column < drawnColumns; ++column) {
      if (shownAt(row, column) != wantedAt(column) && !mustSkip(row, column)) {
        drawCell(row, column, wanted[static_cast<std::size_t>(column)]);
      }
    }
    if (eraseTail) {
      moveTo(row, tail);
      setPen(TerminalPen{});
      bytes_ += capabilities_.clearLineTail;
      for (int column = tail; column < columns; ++column) shownAt(row, column) = kClearedCell;
    }
  }

  void drawCell(int row, int column, ScreenCell cell) {
    moveTo(row, column);
    TerminalPen pen = penFor(cell.attribute, capabilities_);
    const std::string lineDrawn = lineDrawingGlyph(cell.code);
    if (showsBlank(cell.code)) {
      // A blank shows only its background, unless reverse video or another character set
      // would make something else of it.
      pen.reverse = false;
      const TerminalPen& current = state_.pen;
      const bool blankFits = state_.penKnown && current.background == pen.background &&
                             !current.reverse && !current.lineDrawing;
      if (!blankFits) setPen(pen);
    } else {
      pen.lineDrawing = !lineDrawn.empty();
      setPen(pen);
    }
    bytes_ += lineDrawn.empty() ? glyphOf(cell.code, glyphs_) : std::string_view(lineDrawn);
    shownAt(row, column) = shownForm(cell);
    state_.column = column + 1;
    // After the last column the terminal's cursor waits to wrap, or has wrapped: unknown.
    if (state_.column >= size_.columns) state_.cursorKnown = false;
  }

  // The byte that shows `code` in the terminal's line-drawing set, when the frame is drawn
  // from it and the terminal has the symbol; empty otherwise.
  std::string lineDrawingGlyph(std::uint8_t code) const {
    if (glyphs_ != GlyphSet::kLineDrawing) return {};
    const std::optional<char> symbol = lineDrawingSymbol(code);
    return symbol ? capabilities_.lineDrawingCharacter(*symbol) : std::string();
  }

  // Addresses the cursor unless it is already there: a run of changed cells costs one move.
  void moveTo(int row, int column) {
    if (state_.cursorKnown && state_.row == row && state_.column == column) return;
    bytes_ += capabilities_.cursorTo(row, column);
    state_.row = row;
    state_.column = column;
    state_.cursorKnown = true;
  }

  const TerminalCapabilities& capabilities_;
  GlyphSet glyphs_;
  TerminalState state_;
  TerminalSize size_;
  std::string bytes_;
};

}  // namespace

TerminalPen penFor(std::uint8_t attribute, const TerminalCapabilities& capabilities) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  const bool bright = (foreground & 0x08) != 0;
  const int colour = kPcToAnsiColour[static_cast<std::size_t>(foreground & 0x07)];
  const bool hasColours = capabilities.colourCount >= 8;
  const bool hasBold = !capabilities.startBold.empty();

  TerminalPen pen;
  pen.blink = (attribute & 0x80) != 0 && !capabilities.startBlink.empty();
  if (capabilities.marksForColours) {
    // Without colours the meaning of a colour, light red on a short total, must not be lost.
    pen.reverse = (foreground != 7 || background != 0) && !capabilities.startReverse.empty();
    return pen;
  }
  if (background != 0 && hasColours && !capabilities.setBackgroundColour.empty()) {
    pen.background = kPcToAnsiColour[static_cast<std::size_t>(background)];
  }
  if (!hasColours) {
    pen.bold = bright && hasBold;  // without colours, the bright ones at least stand out
  } else if (foreground == 7 && pen.background == -1) {
    // The normal colour: the terminal's own, which suits light and dark themes alike.
  } else if (bright && capabilities.colourCount >= 16) {
    pen.foreground = colour + 8;
  } else {
    pen.foreground = colour;
    pen.bold = bright && hasBold;
  }
  return pen;
}

FrameEncoder::FrameEncoder(TerminalCapabilities capabilities, GlyphSet glyphs)
    : capabilities_(std::move(capabilities)), glyphs_(glyphs) {}

std::string FrameEncoder::encodeFrame(const ScreenGrid& grid, ScreenCursor cursor,
                                      TerminalSize size) {
  size.rows = std::max(size.rows, 1);
  size.columns = std::max(size.columns, 1);

  // A terminal with fewer rows than the grid shows the cursor's row and as many of the rows
  // above it as fit, so that the prompt being answered is in sight with what it asks about, and
  // a short page that follows a longer one is seen whole rather than the rows below it.
  const int shownRows = std::min(kScreenRows, size.rows);
  const int cursorRow = std::clamp(cursor.row, 1, kScreenRows) - 1;
  const int firstRow = std::clamp(cursorRow - shownRows + 1, 0, kScreenRows - shownRows);

  FramePainter painter(capabilities_, glyphs_, state_, size);
  if (!state_.screenKnown || state_.size != size || state_.firstRow != firstRow) {
    painter.clearScreen();
  }
  painter.drawGrid(grid, firstRow);
  painter.placeCursor(cursor, firstRow);

  state_ = std::move(painter.state());
  state_.screenKnown = true;
  state_.size = size;
  state_.firstRow = firstRow;
  return std::move(painter.bytes());
}

std::string FrameEncoder::encodeDefaultPen() {
  FramePainter painter(capabilities_, glyphs_, state_, state_.size);
  painter.setPen(TerminalPen{});
  state_ = std::move(painter.state());
  return std::move(painter.bytes());
}

void FrameEncoder::forget() noexcept {
  state_.screenKnown = false;
  state_.penKnown = false;
  state_.cursorKnown = false;
}

void FrameEncoder::cursorMoved() noexcept {
  state_.cursorKnown = false;
}

}  // namespace pellastrovin
