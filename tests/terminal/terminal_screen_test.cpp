// Tests of the terminal device through a port that records what it sends.
#include "console/terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include <vector>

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
  void resize(TerminalSize size) {
    size_ = size;
    terminal.resize(size.rows, size.columns);
  }

  std::vector<std::string> writes;
  VirtualTerminal terminal{kScreenRows, kScreenColumns};

 private:
  TerminalSize size_{};
};

class TerminalScreenTest : public ::testing::Test {
 protected:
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

  std::string differences() const {
    return testing::differences(port->terminal, grid, GlyphSet::kUnicode, capabilities);
  }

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

  EXPECT_EQ(writesDuring([&] { screen->present(grid, kSummaryCursor); }), 0u);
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
  for (TerminalSize size : {TerminalSize{20, 40}, TerminalSize{25, 80}}) {
    port->resize(size);
    screen->invalidate();
    EXPECT_EQ(writesDuring([&] { screen->present(grid, kSummaryCursor); }), 1u);
    EXPECT_EQ(differences(), "");
  }
}

TEST_F(TerminalScreenTest, HandBackShowsTheLastFrameAndTheCursorAtTheWriters) {
  screen->takeOver();
  screen->present(summaryLikeGrid(), kSummaryCursor);
  testing::put(grid, 17, 1, "last line", 12);
  EXPECT_EQ(writesDuring([&] { screen->handBack(grid, {17, 81}); }), 1u);
  EXPECT_EQ(differences(), "");
  EXPECT_TRUE(port->terminal.cursorVisible());
  EXPECT_EQ(port->terminal.cursorRow(), 17);
  EXPECT_EQ(port->terminal.cursorColumn(), 80);
  // What the shell writes next comes in the terminal's own colours.
  port->terminal.feed("$");
  EXPECT_EQ(port->terminal.at(17, 80).foreground, -1);
}

TEST_F(TerminalScreenTest, PlainTextGoesAtTheCursorInDefaultColoursAndStays) {
  screen->takeOver();
  testing::put(grid, 16, 21, "X", 12);  // the pen is light red when the frame ends
  screen->present(grid, {16, 22});
  EXPECT_EQ(writesDuring([&] { screen->writePlain("\r\nFile not found in module\r\n"); }), 1u);
  EXPECT_EQ(port->terminal.rowText(17), "File not found in module");
  EXPECT_EQ(port->terminal.at(17, 1).foreground, -1);

  // The report is not drawn over; a repaint of the whole screen writes it again after the grid.
  EXPECT_EQ(writesDuring([&] { screen->present(grid, {16, 22}); }), 0u);
  port->terminal.feed("\x1b[H\x1b[2J");  // the shell's lines while the program was stopped
  EXPECT_EQ(writesDuring([&] {
              screen->invalidate();
              screen->present(grid, {16, 22});
            }),
            1u);
  EXPECT_EQ(port->terminal.rowText(16).substr(20), "X");
  EXPECT_EQ(port->terminal.rowText(17), "File not found in module");
  screen->handBack(grid, {16, 22});
  EXPECT_EQ(port->terminal.rowText(17), "File not found in module");
  EXPECT_TRUE(port->terminal.cursorVisible());
  EXPECT_EQ(port->terminal.cursorRow(), 18);
  EXPECT_EQ(port->terminal.cursorColumn(), 1);
}

TEST_F(TerminalScreenTest, ReleaseGivesTheLookBackAndReclaimRepaintsAll) {
  screen->takeOver();
  testing::put(grid, 16, 21, "X", 12);
  screen->present(grid, {16, 22});
  screen->release();
  EXPECT_TRUE(port->terminal.cursorVisible());
  port->terminal.feed("$ fg");  // the shell, in whatever pen the device left
  EXPECT_EQ(port->terminal.at(16, 22).foreground, -1);

  screen->reclaim();
  EXPECT_FALSE(port->terminal.cursorVisible());
  port->terminal.resetCounters();
  screen->present(grid, {16, 22});
  EXPECT_EQ(port->terminal.counters().screenClears, 1);
  EXPECT_EQ(differences(), "");
}

}  // namespace
}  // namespace pellastrovin
