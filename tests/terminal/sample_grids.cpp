// Sample grids and the comparison of a virtual terminal with a grid.
#include "tests/terminal/sample_grids.h"

#include <algorithm>
#include <sstream>

namespace pellastrovin::testing {

// Tries codes 1 to 254 in ascending order at each position and keeps the first whose glyph the
// text starts with there. The position then moves on by the glyph's length in bytes, so "║", three
// bytes in UTF-8, becomes one code.
std::string codesOf(std::string_view glyphs) {
  std::string codes;
  std::size_t at = 0;
  while (at < glyphs.size()) {
    bool found = false;
    for (int code = 1; code < 255 && !found; ++code) {
      const std::string_view glyph = glyphOf(static_cast<std::uint8_t>(code), GlyphSet::kUnicode);
      if (glyphs.substr(at, glyph.size()) == glyph) {
        codes += static_cast<char>(code);
        at += glyph.size();
        found = true;
      }
    }
    // The marker stays in the result, so put() writes it into the grid as ordinary text and a
    // mistyped glyph shows up in the frame instead of vanishing.
    if (!found) return codes + "<no code for the rest>";
  }
  return codes;
}

// Nothing is clipped or wrapped here: the caller must keep `row` and the whole text inside the
// grid.
void put(ScreenGrid& grid, int row, int column, std::string_view glyphs, std::uint8_t attribute) {
  // Going through codes makes the column advance by one per glyph rather than per byte, which
  // keeps text after a frame character in its place.
  for (char code : codesOf(glyphs)) {
    grid[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] =
        ScreenCell{static_cast<std::uint8_t>(code), attribute};
    ++column;
  }
}

ScreenGrid summaryLikeGrid() {
  constexpr std::uint8_t kRed = 12;
  ScreenGrid grid{};
  put(grid, 1, 35, "Pellastrovin");
  put(grid, 2, 35, "Version 1.0");
  put(grid, 4, 29, "Instrument currency from");
  put(grid, 5, 29, "the flight log IFR.DAT");
  put(grid, 7, 16, "╔════════════════╤═══════════╤═══════╤════════════╗");
  put(grid, 8, 16, "║ Ground Trainer │ In Flight │ Total │ Approaches ║");
  put(grid, 9, 16, "╠════════════════╪═══════════╪═══════╪════════════╣");
  // An attribute covers a whole put(), so this row is laid in pieces that must join without gaps:
  // 11 cells from column 16 end at 26, the next piece starts at 27, and the last ends at 66 under
  // the frame's right edge.
  put(grid, 10, 16, "║       2.0");
  put(grid, 10, 27, "      │     1.5", kRed);
  put(grid, 10, 42, "   │  ");
  put(grid, 10, 48, " 3.5", kRed);
  put(grid, 10, 52, " │    ");
  put(grid, 10, 58, "  4", kRed);
  put(grid, 10, 61, "     ║");
  put(grid, 11, 16, "╚════════════════╧═══════════╧═══════╧════════════╝");
  put(grid, 13, 27, "Your IFR currency has EXPIRED");
  // The prompt is 20 cells long with its trailing blank, which is why kSummaryCursor stands at
  // column 21.
  put(grid, 16, 1, "(R)eview or (Q)uit? ");
  return grid;
}

namespace {

// What the virtual terminal shows for `code`: its glyph in `glyphs`, or, for a frame drawn
// from the terminal's line-drawing set, the single line that set shows.
std::string expectedGlyph(std::uint8_t code, GlyphSet glyphs,
                          const TerminalCapabilities& capabilities) {
  const std::optional<char> symbol = lineDrawingSymbol(code);
  // All three conditions are needed: a set may lack a symbol, as vt52's has no vertical line, and
  // such a code falls through to glyphOf().
  if (glyphs == GlyphSet::kLineDrawing && symbol &&
      !capabilities.lineDrawingCharacter(*symbol).empty()) {
    return lineDrawingGlyphOf(*symbol);
  }
  return std::string(glyphOf(code, glyphs));
}

}  // namespace

std::string differences(const VirtualTerminal& terminal, const ScreenGrid& grid, GlyphSet glyphs,
                        const TerminalCapabilities& capabilities) {
  std::ostringstream found;
  int count = 0;
  for (int row = 1; row <= terminal.rows(); ++row) {
    for (int column = 1; column <= terminal.columns(); ++column) {
      // Cells beyond the grid are expected to be normal blanks, so leftovers on a larger terminal
      // count as differences.
      ScreenCell wanted{' ', kNormalAttribute};
      if (row <= kScreenRows && column <= kScreenColumns) {
        wanted = grid[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
      }
      const VirtualCell& shown = terminal.at(row, column);
      const std::string glyph = expectedGlyph(wanted.code, glyphs, capabilities);
      TerminalPen pen = penFor(wanted.attribute, capabilities);
      bool same = shown.glyph == glyph && shown.background == pen.background;
      // A blank looks the same in any foreground; only its background shows, and it must not
      // be reversed into a block.
      if (glyph != " ") {
        same = same && shown.foreground == pen.foreground && shown.bold == pen.bold &&
               shown.blink == pen.blink && shown.reverse == pen.reverse;
      } else {
        // Cleared so that the report below prints the pen the check really asks for.
        pen.reverse = false;
        same = same && !shown.reverse;
      }
      // `count` rises for each differing cell but only the first five are described: seven
      // differences give five lines and then "... 7 cells differ".
      if (!same && count++ < 5) {
        found << "(" << row << "," << column << ") shows '" << shown.glyph << "' fg "
              << shown.foreground << " bg " << shown.background << (shown.bold ? " bold" : "")
              << (shown.blink ? " blink" : "") << (shown.reverse ? " reverse" : "") << ", wanted '"
              << glyph << "' fg " << pen.foreground << " bg " << pen.background
              << (pen.bold ? " bold" : "") << (pen.blink ? " blink" : "")
              << (pen.reverse ? " reverse" : "") << "\n";
      }
    }
  }
  if (count > 5) found << "... " << count << " cells differ\n";
  return found.str();
}

}  // namespace pellastrovin::testing
