// Tests of the terminal device through a port that records what it sends.
#include "terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/screen_writer.h"
#include "console/summary_screen.h"
#include "log/month_window.h"

#include "tests/terminal/sample_grids.h"
#include "tests/terminal/virtual_terminal.h"

namespace pellastrovin {
namespace {

using testing::kSummaryCursor;
using testing::summaryLikeGrid;
using testing::VirtualTerminal;

// Records every send as one write, and feeds it to a virtual terminal of the port's size.
class RecordingPort final : public TerminalPort {
 public:
  TerminalSize size() override { return size_; }
  int send(std::string_view bytes) override {
    writes.emplace_back(bytes);
    terminal.feed(bytes);
    return 0;
  }
  // Both sizes change together, so the device asks about the same terminal it draws on. Nothing is
  // sent from here; the test itself has to call invalidate() and present().
  void resize(TerminalSize size) {
    size_ = size;
    terminal.resize(size.rows, size.columns);
  }

  // One entry per send(), with the boundaries kept, since the tests count writes and not bytes.
  std::vector<std::string> writes;
  VirtualTerminal terminal{kScreenRows, kScreenColumns};

 private:
  TerminalSize size_{};
};

// A cursor as the trace of a case names it.
std::string cursorName(ScreenCursor cursor) {
  return "cursor " + std::to_string(cursor.row) + ":" + std::to_string(cursor.column);
}

class TerminalScreenTest : public ::testing::Test {
 protected:
  // The raw pointer is taken before the port is moved into the device, which owns it from then on.
  // `port` is therefore valid only as long as `screen` lives.
  TerminalScreenTest() {
    auto owned = std::make_unique<RecordingPort>();
    port = owned.get();
    screen = std::make_unique<TerminalScreen>(std::move(owned), capabilities, GlyphSet::kUnicode);
  }

  // How many writes the device made while `action` ran.
  template <typename Action>
  std::size_t writesDuring(Action action) {
    const std::size_t before = port->writes.size();
    action();
    return port->writes.size() - before;
  }

  // Compares with the fixture's `grid` as it is now, not with what was last presented, so a test
  // has to change `grid` itself for its edits to be expected.
  std::string differences() const {
    return testing::differences(port->terminal, grid, GlyphSet::kUnicode, capabilities);
  }

  // Needs the terminfo entry on the machine running the tests; an unknown name gets the ANSI
  // fallback, whose sequences may differ.
  TerminalCapabilities capabilities = loadTerminalCapabilities("xterm-256color");
  RecordingPort* port = nullptr;
  std::unique_ptr<TerminalScreen> screen;
  ScreenGrid grid = summaryLikeGrid();
};

TEST_F(TerminalScreenTest, EachPresentIsOneWriteWithTheCursorHidden) {
  EXPECT_EQ(writesDuring([&] { screen->takeOver(); }), 1u);
  EXPECT_FALSE(port->terminal.cursorVisible());

  EXPECT_EQ(writesDuring([&] { screen->present(grid, kSummaryCursor); }), 1u);
  EXPECT_EQ(differences(), "");
  EXPECT_FALSE(port->terminal.cursorVisible());

  // An unchanged grid and cursor must cost no write at all.
  EXPECT_EQ(writesDuring([&] { screen->present(grid, kSummaryCursor); }), 0u);
  // The grid is indexed from 0, so this is row 13, column 1, a cell the sample leaves untouched.
  grid[12][0] = ScreenCell{'!', 12};
  EXPECT_EQ(writesDuring([&] { screen->present(grid, kSummaryCursor); }), 1u);
  EXPECT_EQ(differences(), "");
}

TEST_F(TerminalScreenTest, BellRingsAtOnce) {
  screen->takeOver();
  EXPECT_EQ(writesDuring([&] { screen->bell(); }), 1u);
  EXPECT_EQ(port->terminal.counters().bells, 1);
}

TEST_F(TerminalScreenTest, ResizedTerminalIsRepaintedAtItsNewSize) {
  screen->takeOver();
  screen->present(grid, kSummaryCursor);
  // At 20 by 40 the table, which spans columns 16 to 66, is cut at column 40 and differences()
  // looks only at the part that fits; going back to 25 by 80 must bring the rest back.
  for (TerminalSize size : {TerminalSize{20, 40}, TerminalSize{25, 80}}) {
    port->resize(size);
    screen->invalidate();
    EXPECT_EQ(writesDuring([&] { screen->present(grid, kSummaryCursor); }), 1u);
    EXPECT_EQ(differences(), "");
  }
}

TEST_F(TerminalScreenTest, HandBackShowsTheLastFrameAndLeavesTheCursorOnAFreshLine) {
  // Behind a full row, behind a prompt, and at the start of a row, where it stays.
  const struct {
    ScreenCursor cursor;
    int row;
  } cases[] = {{{17, 81}, 18}, {kSummaryCursor, kSummaryCursor.row + 1}, {{20, 1}, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(cursorName(c.cursor));
    auto owned = std::make_unique<RecordingPort>();
    port = owned.get();
    screen = std::make_unique<TerminalScreen>(std::move(owned), capabilities, GlyphSet::kUnicode);
    grid = summaryLikeGrid();
    screen->takeOver();
    screen->present(summaryLikeGrid(), kSummaryCursor);
    testing::put(grid, 17, 1, "last line", 12);
    EXPECT_EQ(writesDuring([&] { screen->handBack(grid, c.cursor); }), 1u);
    EXPECT_EQ(differences(), "");
    EXPECT_TRUE(port->terminal.cursorVisible());
    EXPECT_EQ(port->terminal.cursorRow(), c.row);
    EXPECT_EQ(port->terminal.cursorColumn(), 1);
    // What the shell writes next comes in the terminal's own colours.
    port->terminal.feed("$");
    EXPECT_EQ(port->terminal.at(c.row, 1).foreground, -1);
  }
}

TEST_F(TerminalScreenTest, PlainTextGoesAtTheCursorInDefaultColoursAndStays) {
  screen->takeOver();
  testing::put(grid, 16, 21, "X", 12);  // the pen is light red when the frame ends
  screen->present(grid, {16, 22});
  // The leading line break takes the report from row 16 to row 17, and the trailing one leaves the
  // cursor at the start of row 18.
  EXPECT_EQ(writesDuring([&] { screen->writePlain("\r\nFile not found in module\r\n"); }), 1u);
  EXPECT_EQ(port->terminal.rowText(17), "File not found in module");
  EXPECT_EQ(port->terminal.at(17, 1).foreground, -1);

  // The report is not drawn over; a repaint of the whole screen writes it again after the grid.
  EXPECT_EQ(writesDuring([&] { screen->present(grid, {16, 22}); }), 0u);
  port->terminal.feed("\x1b[H\x1b[2J");  // the shell's lines while the program was stopped
  // The invalidation and the repaint, grid and report together, must still go out as a single
  // write.
  EXPECT_EQ(writesDuring([&] {
              screen->invalidate();
              screen->present(grid, {16, 22});
            }),
            1u);
  // Index 20 is column 21, just behind the 20-cell prompt.
  EXPECT_EQ(port->terminal.rowText(16).substr(20), "X");
  EXPECT_EQ(port->terminal.rowText(17), "File not found in module");
  screen->handBack(grid, {16, 22});
  EXPECT_EQ(port->terminal.rowText(17), "File not found in module");
  EXPECT_TRUE(port->terminal.cursorVisible());
  // The cursor ends below the report and not at the {16, 22} passed in, so that the shell's next
  // output does not run into the report.
  EXPECT_EQ(port->terminal.cursorRow(), 18);
  EXPECT_EQ(port->terminal.cursorColumn(), 1);
}

TEST_F(TerminalScreenTest, ReleaseGivesTheLookBackAndReclaimRepaintsAll) {
  screen->takeOver();
  testing::put(grid, 16, 21, "X", 12);
  screen->present(grid, {16, 22});
  screen->release();
  EXPECT_TRUE(port->terminal.cursorVisible());
  // The "$" lands at the cursor, row 16, column 22, right after the light red X, so it would turn
  // red if release() left the pen set.
  port->terminal.feed("$ fg");  // the shell, in whatever pen the device left
  EXPECT_EQ(port->terminal.at(16, 22).foreground, -1);

  screen->reclaim();
  EXPECT_FALSE(port->terminal.cursorVisible());
  // Counting starts afresh here, so the one clear expected below cannot be one made by takeOver().
  port->terminal.resetCounters();
  // The grid is the same as before release(), yet it must be drawn in full: the shell has written
  // over the screen, and no invalidate() is called by the test.
  screen->present(grid, {16, 22});
  EXPECT_EQ(port->terminal.counters().screenClears, 1);
  EXPECT_EQ(differences(), "");
}

TEST(ScreenChoices, NoColourAsksForNoneWhenSetAndNotEmpty) {
  EXPECT_TRUE(coloursWanted(nullptr));
  EXPECT_TRUE(coloursWanted(""));
  // The wording of the value does not matter: even "0" and a single blank turn colours off.
  for (const char* value : {"1", "0", "no", " "}) EXPECT_FALSE(coloursWanted(value)) << value;
}

// The summary screen of `status` drawn by the writer through a terminal device with `capabilities`
// and shown on a virtual terminal.
VirtualTerminal summaryShown(const TerminalCapabilities& capabilities, GlyphSet glyphs,
                             const CurrencyStatus& status) {
  auto owned = std::make_unique<RecordingPort>();
  // Taken before the move, as the device owns the port afterwards.
  RecordingPort& port = *owned;
  TerminalScreen screen(std::move(owned), capabilities, glyphs);
  ScreenWriter writer(screen);
  writer.start();
  writer.clear();
  // A fixed date keeps the drawn screen independent of the day the tests run.
  const MonthWindow december("12-23-2026");
  const CurrencyForecast forecast =
      forecastCurrency(december.lastCountedMonth(), status.sumsByMonth);
  drawSummary(writer, SummaryFacts{status, forecast, december, "IFR.DAT"});
  writer.presentFrame();
  writer.finish();
  // Returned by value, because the port and its terminal are destroyed with `screen` when the
  // function ends.
  return port.terminal;
}

// Each case is drawn with and without colours. The text of both must agree row by row, while the
// plain one may mark short totals only by reversing the listed columns of row 10.
TEST(TerminalScreenSummary, WithoutColoursTheShortTotalsAreInReverseVideoInTheSameLayout) {
  // Ground trainer, in flight, total, approaches; and the columns reversed on the totals row.
  const struct {
    float ground, flight, total, approaches;
    std::vector<int> reversed;
  } cases[] = {
      {0, 0, 0, 0, {33, 39, 40, 41, 49, 50, 51, 60}},  // the blanks before stay plain
      {4, 2.5f, 6.5f, 8, {33, 39, 40, 41}},            // in flight only, with its separator
      {1, 5, 6, 4, {60}},
      {2, 4, 6, 6, {}},
  };
  const TerminalCapabilities xterm = loadTerminalCapabilities("xterm-256color");
  for (const auto& c : cases) {
    CurrencyStatus status;
    status.groundTrainerHours = c.ground;
    status.inFlightHours = c.flight;
    status.totalHours = c.total;
    status.approaches = c.approaches;
    // The flags are set by hand to agree with the totals. The limits are inclusive: 4 in flight, 6
    // in total and 6 approaches meet all three, so the last case reverses nothing, while 2.5 in
    // flight is short and reverses 39 to 41 and the separator at 33.
    status.inFlightHoursMet = c.flight >= 3;
    status.totalHoursMet = c.total >= 6;
    status.approachesMet = c.approaches >= 6;
    for (GlyphSet glyphs : {GlyphSet::kUnicode, GlyphSet::kLineDrawing}) {
      SCOPED_TRACE(std::to_string(c.flight) + (glyphs == GlyphSet::kUnicode ? " UTF-8" : " C"));
      const VirtualTerminal plain = summaryShown(withoutColours(xterm), glyphs, status);
      const VirtualTerminal coloured = summaryShown(xterm, glyphs, status);
      std::vector<int> reversed;
      for (int row = 1; row <= kScreenRows; ++row) {
        EXPECT_EQ(plain.rowText(row), coloured.rowText(row)) << "row " << row;
        for (int column = 1; column <= kScreenColumns; ++column) {
          const testing::VirtualCell& cell = plain.at(row, column);
          EXPECT_EQ(cell.foreground, -1) << row << "," << column;
          EXPECT_EQ(cell.background, -1) << row << "," << column;
          // A reversed cell outside the totals row is recorded as its negative row, say -13, which
          // can match no expected column and so fails the comparison while naming the row.
          if (cell.reverse) reversed.push_back(row == 10 ? column : -row);
        }
      }
      // Columns are collected from left to right, so the expected lists must be in ascending
      // order.
      EXPECT_EQ(reversed, c.reversed);
    }
  }
}

}  // namespace
}  // namespace pellastrovin
