// Tests of the frame encoder, replayed into a virtual terminal and compared with what it shows.
#include "terminal/frame_encoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "tests/terminal/sample_grids.h"
#include "tests/terminal/virtual_terminal.h"

namespace pellastrovin {
namespace {

using testing::differences;
using testing::kSummaryCursor;
using testing::put;
using testing::summaryLikeGrid;
using testing::VirtualTerminal;

// A terminal type the tests run against, with the virtual terminal that behaves like it.
struct TerminalKind {
  const char* name;
  TerminalCapabilities capabilities;
  bool delayedWrap;
};

std::vector<TerminalKind> terminalKinds() {
  return {
      {"xterm-256color", loadTerminalCapabilities("xterm-256color"), true},
      {"vt100", loadTerminalCapabilities("vt100"), true},
      // The fallback assumes the worst: a write to the bottom-right cell scrolls.
      {"ansi fallback", ansiCapabilities(), false},
  };
}

// Feeds a frame to the terminal and checks that nothing in it was raw or unknown.
void replay(VirtualTerminal& terminal, const std::string& bytes) {
  terminal.feed(bytes);
  EXPECT_EQ(terminal.counters().rawControls, 0);
  EXPECT_EQ(terminal.counters().unknownSequences, 0);
  EXPECT_EQ(terminal.counters().scrolls, 0);
}

TEST(FrameEncoder, FirstFrameClearsOnceAndShowsTheGrid) {
  for (const TerminalKind& kind : terminalKinds()) {
    for (GlyphSet glyphs : {GlyphSet::kUnicode, GlyphSet::kAscii}) {
      SCOPED_TRACE(kind.name);
      VirtualTerminal terminal(kScreenRows, kScreenColumns, kind.delayedWrap);
      terminal.feed("\033[3;3Hleft over from before\033[20;70Hand here");
      terminal.resetCounters();
      FrameEncoder encoder(kind.capabilities, glyphs);

      replay(terminal, encoder.encodeFrame(summaryLikeGrid(), kSummaryCursor, {}));

      EXPECT_EQ(differences(terminal, summaryLikeGrid(), glyphs, kind.capabilities), "");
      EXPECT_EQ(terminal.counters().screenClears, 1);
      EXPECT_EQ(terminal.cursorRow(), kSummaryCursor.row);
      EXPECT_EQ(terminal.cursorColumn(), kSummaryCursor.column);
    }
  }
}

struct PenCase {
  std::uint8_t attribute;
  testing::VirtualCell xterm, ansi, vt100;  // only the pen parts are compared
};

testing::VirtualCell pen(int foreground, int background, bool bold = false, bool blink = false) {
  return testing::VirtualCell{"", foreground, background, bold, blink};
}

TEST(FrameEncoder, ColoursFollowThePcPaletteOnEachKindOfTerminal) {
  const PenCase cases[] = {
      {0x07, pen(-1, -1), pen(-1, -1), pen(-1, -1)},  // normal: the terminal's own colours
      {0x0C, pen(9, -1), pen(1, -1, true), pen(-1, -1, true)},  // light red
      {0x04, pen(1, -1), pen(1, -1), pen(-1, -1)},
      {0x01, pen(4, -1), pen(4, -1), pen(-1, -1)},
      {0x06, pen(3, -1), pen(3, -1), pen(-1, -1)},
      {0x0E, pen(11, -1), pen(3, -1, true), pen(-1, -1, true)},
      {0x08, pen(8, -1), pen(0, -1, true), pen(-1, -1, true)},
      {0x0F, pen(15, -1), pen(7, -1, true), pen(-1, -1, true)},
      {0x17, pen(7, 4), pen(7, 4), pen(-1, -1)},
      {0x4F, pen(15, 1), pen(7, 1, true), pen(-1, -1, true)},
      {0x87, pen(-1, -1, false, true), pen(-1, -1, false, true), pen(-1, -1, false, true)},
      {0x8C, pen(9, -1, false, true), pen(1, -1, true, true), pen(-1, -1, true, true)},
  };
  std::vector<TerminalKind> kinds = terminalKinds();
  // A terminal of exactly 16 colours has the bright ones as colours of their own.
  TerminalCapabilities sixteen = loadTerminalCapabilities("xterm-256color");
  sixteen.colourCount = 16;
  kinds.push_back({"16 colours", sixteen, true});
  // Each attribute once in order, then in reverse, so every change is made both ways.
  ScreenGrid grid{};
  const int count = static_cast<int>(std::size(cases));
  for (int i = 0; i < count; ++i) {
    grid[0][static_cast<std::size_t>(i)] = ScreenCell{'A', cases[i].attribute};
    grid[0][static_cast<std::size_t>(2 * count - 1 - i)] = ScreenCell{'A', cases[i].attribute};
  }
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    SCOPED_TRACE(kinds[k].name);
    VirtualTerminal terminal(kScreenRows, kScreenColumns, kinds[k].delayedWrap);
    FrameEncoder encoder(kinds[k].capabilities, GlyphSet::kUnicode);
    replay(terminal, encoder.encodeFrame(grid, {2, 1}, {}));
    for (int i = 0; i < count; ++i) {
      // By the colours the terminal has: 16 or more, 8 (the fallback), none.
      const int colours = kinds[k].capabilities.colourCount;
      const testing::VirtualCell& want = colours >= 16  ? cases[i].xterm
                                         : colours == 0 ? cases[i].vt100
                                                        : cases[i].ansi;
      for (int column : {i + 1, 2 * count - i}) {
        const testing::VirtualCell& shown = terminal.at(1, column);
        EXPECT_EQ(shown.foreground, want.foreground) << "attribute " << int(cases[i].attribute);
        EXPECT_EQ(shown.background, want.background) << "attribute " << int(cases[i].attribute);
        EXPECT_EQ(shown.bold, want.bold) << "attribute " << int(cases[i].attribute);
        EXPECT_EQ(shown.blink, want.blink) << "attribute " << int(cases[i].attribute);
      }
    }
  }
}

struct EditCase {
  const char* name;
  void (*edit)(ScreenGrid&);
  int cellsSent;
};

TEST(FrameEncoder, LaterFramesSendOnlyTheCellsThatChanged) {
  const EditCase cases[] = {
      {"one letter", [](ScreenGrid& g) { put(g, 13, 40, "x"); }, 1},
      {"letters on three rows",
       [](ScreenGrid& g) {
         put(g, 1, 35, "p");
         put(g, 8, 20, "g");
         put(g, 24, 80, "z");
       },
       3},
      {"a run of five", [](ScreenGrid& g) { put(g, 13, 49, "valid"); }, 5},
      {"text turns red", [](ScreenGrid& g) { put(g, 13, 27, "Your", 12); }, 4},
      {"blanks turn red", [](ScreenGrid& g) { put(g, 20, 1, "          ", 12); }, 0},
      {"nothing", [](ScreenGrid&) {}, 0},
  };
  for (const TerminalKind& kind : terminalKinds()) {
    for (const EditCase& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
      VirtualTerminal terminal(kScreenRows, kScreenColumns, kind.delayedWrap);
      FrameEncoder encoder(kind.capabilities, GlyphSet::kUnicode);
      ScreenGrid grid = summaryLikeGrid();
      terminal.feed(encoder.encodeFrame(grid, kSummaryCursor, {}));
      terminal.resetCounters();

      c.edit(grid);
      replay(terminal, encoder.encodeFrame(grid, kSummaryCursor, {}));

      EXPECT_EQ(differences(terminal, grid, GlyphSet::kUnicode, kind.capabilities), "");
      EXPECT_EQ(terminal.counters().cellsWritten, c.cellsSent);
      EXPECT_EQ(terminal.counters().screenClears, 0);
      EXPECT_EQ(terminal.cursorRow(), kSummaryCursor.row);
      EXPECT_EQ(terminal.cursorColumn(), kSummaryCursor.column);
    }
  }
}

TEST(FrameEncoder, CursorFollowsTheWriterAndAPendingWrapShowsInColumn80) {
  const struct {
    ScreenCursor writer;
    int row, column;
  } cases[] = {{{16, 21}, 16, 21}, {{10, 81}, 10, 80}, {{24, 1}, 24, 1}, {{1, 80}, 1, 80}};
  FrameEncoder encoder(loadTerminalCapabilities("xterm-256color"), GlyphSet::kUnicode);
  VirtualTerminal terminal(kScreenRows, kScreenColumns);
  const ScreenGrid grid = summaryLikeGrid();
  terminal.feed(encoder.encodeFrame(grid, kSummaryCursor, {}));
  for (const auto& c : cases) {
    terminal.resetCounters();
    replay(terminal, encoder.encodeFrame(grid, c.writer, {}));
    EXPECT_EQ(terminal.counters().cellsWritten, 0);
    EXPECT_EQ(terminal.cursorRow(), c.row);
    EXPECT_EQ(terminal.cursorColumn(), c.column);
  }
  EXPECT_EQ(encoder.encodeFrame(grid, {1, 80}, {}), "");  // same grid, same cursor
}

// A grid with a letter in every cell, row 25 included, so that any cell lost or misplaced shows.
ScreenGrid fullGrid() {
  ScreenGrid grid{};
  for (std::size_t row = 0; row < grid.size(); ++row) {
    for (std::size_t column = 0; column < grid[row].size(); ++column) {
      grid[row][column] =
          ScreenCell{static_cast<std::uint8_t>('A' + (row * 7 + column) % 26),
                     static_cast<std::uint8_t>(column % 9 == 0 ? 12 : kNormalAttribute)};
    }
  }
  return grid;
}

// A terminal with fewer rows shows the cursor's row and every row above it that fits, whatever
// it showed before: a short page after a full one is seen from its top.
TEST(FrameEncoder, SmallerTerminalShowsTheCursorRowAndTheRowsAboveIt) {
  const TerminalSize small{20, 60};
  const struct {
    ScreenCursor cursor;
    int firstRow;  // the grid's row, from 0, on the terminal's top row
  } steps[] = {{{24, 81}, 4}, {{10, 1}, 0}, {{22, 5}, 2}, {{3, 5}, 0}, {{24, 1}, 4}, {{1, 1}, 0}};
  for (const TerminalKind& kind : terminalKinds()) {
    SCOPED_TRACE(kind.name);
    VirtualTerminal terminal(small.rows, small.columns, kind.delayedWrap);
    FrameEncoder encoder(kind.capabilities, GlyphSet::kUnicode);
    for (const auto& step : steps) {
      SCOPED_TRACE(step.cursor.row);
      replay(terminal, encoder.encodeFrame(fullGrid(), step.cursor, small));
      ScreenGrid expected{};
      for (int row = 0; row < small.rows; ++row) {
        expected[static_cast<std::size_t>(row)] =
            fullGrid()[static_cast<std::size_t>(step.firstRow + row)];
      }
      // Where writing the last cell would scroll, it stays blank rather than scroll the screen.
      if (kind.capabilities.lastCellScrolls) expected[19][59] = ScreenCell{};
      EXPECT_EQ(differences(terminal, expected, GlyphSet::kUnicode, kind.capabilities), "");
      EXPECT_EQ(terminal.cursorRow(), step.cursor.row - step.firstRow);
      EXPECT_EQ(terminal.cursorColumn(), std::min(step.cursor.column, 60));
    }
  }
}

TEST(FrameEncoder, ResizeAndForgetRepaintTheWhole) {
  const TerminalCapabilities capabilities = loadTerminalCapabilities("xterm-256color");
  FrameEncoder encoder(capabilities, GlyphSet::kUnicode);
  VirtualTerminal terminal(kScreenRows, kScreenColumns);
  const ScreenGrid grid = fullGrid();
  terminal.feed(encoder.encodeFrame(grid, kSummaryCursor, {}));

  const TerminalSize sizes[] = {{20, 60}, {25, 80}, {30, 100}, {25, 80}};
  for (const TerminalSize& size : sizes) {
    SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.columns));
    terminal.resize(size.rows, size.columns);
    terminal.feed("\033[2;2Hwhat a shell printed meanwhile");
    terminal.resetCounters();
    replay(terminal, encoder.encodeFrame(grid, kSummaryCursor, size));
    EXPECT_EQ(differences(terminal, grid, GlyphSet::kUnicode, capabilities), "");
  }

  // Something else drew over the screen; after forget() the next frame puts it all back.
  terminal.feed("\033[5;5Hjunk\033[25;1Hmore junk");
  encoder.forget();
  replay(terminal, encoder.encodeFrame(grid, kSummaryCursor, {}));
  EXPECT_EQ(differences(terminal, grid, GlyphSet::kUnicode, capabilities), "");
}

TEST(FrameEncoder, ControlAndEscapeCodesInCellsAreShownNotObeyed) {
  // A log line holding escape sequences, control codes and the 8-bit CSI.
  using namespace std::string_literals;
  const std::string codes = "\033[2J\033[31mX\a\b\t\r\n\0\x7f\x9b\x0e\0"s;
  ScreenGrid grid{};
  for (std::size_t i = 0; i < codes.size(); ++i) {
    grid[2][i] = ScreenCell{static_cast<std::uint8_t>(codes[i]), kNormalAttribute};
  }
  const struct {
    GlyphSet glyphs;
    const char* row;
  } cases[] = {{GlyphSet::kUnicode, "←[2J←[31mX•◘○♪◙ ⌂¢♫"},
               {GlyphSet::kAscii, "?[2J?[31mX????? ???"}};
  for (const auto& c : cases) {
    VirtualTerminal terminal(kScreenRows, kScreenColumns);
    FrameEncoder encoder(loadTerminalCapabilities("xterm-256color"), c.glyphs);
    replay(terminal, encoder.encodeFrame(grid, {1, 1}, {}));
    EXPECT_EQ(terminal.rowText(3), c.row);
    EXPECT_EQ(terminal.at(3, 10).foreground, -1);  // the X after "[31m" is not red
    EXPECT_EQ(terminal.counters().screenClears, 1);
    EXPECT_EQ(terminal.counters().bells, 0);
  }
}

// The kinds, one that enters its line-drawing set by a shift that needs enacs first, and one
// whose reset of attributes leaves the line-drawing set on.
std::vector<TerminalKind> withShiftedLineDrawing(std::vector<TerminalKind> kinds) {
  kinds.push_back({"screen", loadTerminalCapabilities("screen"), true});
  TerminalCapabilities sticky = ansiCapabilities();
  sticky.lineDrawingPairs = "jjkkllmmnnqqttuuvvwwxx";
  sticky.enterLineDrawing = "\033(0";
  sticky.exitLineDrawing = "\033(B";
  kinds.push_back({"reset keeps line drawing", sticky, false});
  return kinds;
}

// The ways a frame can be rendered: colours or not (NO_COLOR), Unicode or the terminal's line
// drawing (a locale that is not UTF-8).
struct Rendering {
  const char* name;
  bool colours;
  GlyphSet glyphs;
};
constexpr Rendering kRenderings[] = {
    {"colours, Unicode", true, GlyphSet::kUnicode},
    {"colours, line drawing", true, GlyphSet::kLineDrawing},
    {"no colours, Unicode", false, GlyphSet::kUnicode},
    {"no colours, line drawing", false, GlyphSet::kLineDrawing},
};

// The colour numbers in the SGR sequences of `bytes`: 30-49 and 90-107, 38 and 48 included.
std::vector<int> coloursSent(const std::string& bytes) {
  std::vector<int> colours;
  for (std::size_t at = bytes.find("\033["); at != std::string::npos;
       at = bytes.find("\033[", at + 1)) {
    const std::size_t end = bytes.find_first_of("ABCDEFGHJKlhm", at + 2);
    if (end == std::string::npos || bytes[end] != 'm') continue;
    std::size_t from = at + 2;
    while (from < end) {
      const std::size_t to = std::min(bytes.find(';', from), end);
      const int parameter = std::atoi(bytes.substr(from, to - from).c_str());
      if ((parameter >= 30 && parameter <= 49) || (parameter >= 90 && parameter <= 107)) {
        colours.push_back(parameter);
      }
      from = to + 1;
    }
  }
  return colours;
}

TEST(FrameEncoder, WithoutColoursNoColourIsSentAndTheShortTotalsAreReversed) {
  for (const TerminalKind& kind : withShiftedLineDrawing(terminalKinds())) {
    SCOPED_TRACE(kind.name);
    const TerminalCapabilities capabilities = withoutColours(kind.capabilities);
    VirtualTerminal terminal(kScreenRows, kScreenColumns, kind.delayedWrap);
    FrameEncoder encoder(capabilities, GlyphSet::kUnicode);
    ScreenGrid grid = summaryLikeGrid();
    const std::string first = encoder.encodeFrame(grid, kSummaryCursor, {});
    replay(terminal, first);
    EXPECT_EQ(differences(terminal, grid, GlyphSet::kUnicode, capabilities), "");

    // The in-flight separator and value, the total and the approaches: the red ones that show.
    std::vector<int> reversed;
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (terminal.at(10, column).reverse) reversed.push_back(column);
    }
    EXPECT_EQ(reversed, (std::vector<int>{33, 39, 40, 41, 49, 50, 51, 60}));
    // The layout is that of the coloured frame.
    VirtualTerminal coloured(kScreenRows, kScreenColumns, kind.delayedWrap);
    coloured.feed(
        FrameEncoder(kind.capabilities, GlyphSet::kUnicode).encodeFrame(grid, kSummaryCursor, {}));
    for (int row = 1; row <= kScreenRows; ++row) {
      EXPECT_EQ(terminal.rowText(row), coloured.rowText(row)) << "row " << row;
    }

    // The in-flight hours reach their minimum: the mark goes with the colour.
    put(grid, 10, 27, "      │     3.0");
    std::string later = encoder.encodeFrame(grid, kSummaryCursor, {});
    later += encoder.encodeDefaultPen();
    replay(terminal, later);
    EXPECT_FALSE(terminal.at(10, 33).reverse);
    EXPECT_FALSE(terminal.at(10, 41).reverse);
    EXPECT_TRUE(terminal.at(10, 49).reverse);

    EXPECT_EQ(coloursSent(first + later), std::vector<int>{});
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        EXPECT_EQ(terminal.at(row, column).foreground, -1) << row << "," << column;
        EXPECT_EQ(terminal.at(row, column).background, -1) << row << "," << column;
      }
    }
  }
}

TEST(FrameEncoder, AnAsciiLocaleDrawsTheFrameFromTheTerminalsLineDrawingSet) {
  const std::string indent(15, ' ');
  for (const TerminalKind& kind : withShiftedLineDrawing(terminalKinds())) {
    SCOPED_TRACE(kind.name);
    VirtualTerminal terminal(kScreenRows, kScreenColumns, kind.delayedWrap);
    FrameEncoder encoder(kind.capabilities, GlyphSet::kLineDrawing);
    ScreenGrid grid = summaryLikeGrid();
    replay(terminal, encoder.encodeFrame(grid, kSummaryCursor, {}));
    EXPECT_EQ(differences(terminal, grid, GlyphSet::kLineDrawing, kind.capabilities), "");

    // Double lines become the single ones of the set; where there is no set, ASCII stays.
    if (kind.capabilities.hasLineDrawing()) {
      EXPECT_EQ(terminal.rowText(7),
                indent + "┌────────────────┬───────────┬───────┬────────────┐");
      EXPECT_EQ(terminal.rowText(8),
                indent + "│ Ground Trainer │ In Flight │ Total │ Approaches │");
      EXPECT_EQ(terminal.rowText(10),
                indent + "│       2.0      │     1.5   │   3.5 │      4     │");
      EXPECT_EQ(terminal.rowText(11),
                indent + "└────────────────┴───────────┴───────┴────────────┘");
    } else {
      EXPECT_EQ(terminal.rowText(7),
                indent + "+================+===========+=======+============+");
      EXPECT_EQ(terminal.rowText(8),
                indent + "| Ground Trainer | In Flight | Total | Approaches |");
    }

    // A frame that ends in the set, and the default pen after it: text is text again.
    put(grid, 11, 66, "╗");
    replay(terminal, encoder.encodeFrame(grid, kSummaryCursor, {}));
    replay(terminal, encoder.encodeDefaultPen());
    terminal.feed("qx");
    EXPECT_EQ(terminal.rowText(kSummaryCursor.row), "(R)eview or (Q)uit? qx");
  }
}

TEST(FrameEncoder, AnySequenceOfFramesLeavesTheTerminalShowingTheLast) {
  const std::string palette = testing::codesOf("  AZaqxz09.#═║╔╤│─▒█") + "\033\a\r\n\x01\x7f\x82";
  const std::uint8_t attributes[] = {0x07, 0x0C, 0x17, 0x8C, 0x0F, 0x70};
  for (const TerminalKind& kind : withShiftedLineDrawing(terminalKinds())) {
    for (const Rendering& rendering : kRenderings) {
      SCOPED_TRACE(std::string(kind.name) + ", " + rendering.name);
      const TerminalCapabilities capabilities =
          rendering.colours ? kind.capabilities : withoutColours(kind.capabilities);
      std::mt19937 random(20240611);
      auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
      VirtualTerminal terminal(kScreenRows, kScreenColumns, kind.delayedWrap);
      FrameEncoder encoder(capabilities, rendering.glyphs);
      ScreenGrid grid{};
      for (int frame = 0; frame < 200; ++frame) {
        if (below(8) == 0) grid = ScreenGrid{};  // the writer cleared the screen
        for (int edit = below(30); edit > 0; --edit) {
          // The writer never writes row 25, so a cell there would never be sent anyway.
          const int row = below(kPrintWindowRows);
          const int column = below(kScreenColumns);
          // Mostly short runs, so that unchanged cells lie between changed ones on a row.
          const int longest =
              below(4) == 0 ? kScreenColumns - column : std::min(4, kScreenColumns - column);
          const int length = 1 + below(longest);
          const std::uint8_t attribute = attributes[below(static_cast<int>(std::size(attributes)))];
          for (int i = 0; i < length; ++i) {
            grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column + i)] = ScreenCell{
                static_cast<std::uint8_t>(
                    palette[static_cast<std::size_t>(below(static_cast<int>(palette.size())))]),
                attribute};
          }
        }
        const ScreenCursor cursor{1 + below(kPrintWindowRows), 1 + below(kScreenColumns + 1)};
        replay(terminal, encoder.encodeFrame(grid, cursor, {}));
        ASSERT_EQ(differences(terminal, grid, rendering.glyphs, capabilities), "")
            << "frame " << frame;
        ASSERT_EQ(terminal.cursorRow(), cursor.row) << "frame " << frame;
        ASSERT_EQ(terminal.cursorColumn(), std::min(cursor.column, kScreenColumns))
            << "frame " << frame;
      }
      // Whatever the last frame left switched on, the default pen switches off.
      terminal.feed(encoder.encodeDefaultPen() + "\033[1;1Hqx");
      EXPECT_EQ(terminal.rowText(1).substr(0, 2), "qx");
      EXPECT_FALSE(terminal.at(1, 1).reverse);
    }
  }
}

}  // namespace
}  // namespace pellastrovin
