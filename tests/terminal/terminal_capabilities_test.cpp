// Tests of reading capabilities from terminfo and of the ANSI fallback.
#include "terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

namespace pellastrovin {
namespace {

TEST(TerminalCapabilities, UnsetOrUnknownTerminalGetsAnsi) {
  const TerminalCapabilities ansi = ansiCapabilities();
  for (const char* name : {static_cast<const char*>(nullptr), "", "no-such-terminal-at-all"}) {
    const TerminalCapabilities loaded = loadTerminalCapabilities(name);
    EXPECT_EQ(loaded.cursorAddress, ansi.cursorAddress) << (name ? name : "(unset)");
    EXPECT_EQ(loaded.colourCount, ansi.colourCount) << (name ? name : "(unset)");
    EXPECT_TRUE(loaded.canDrawScreen());
  }
  EXPECT_EQ(ansi.cursorTo(0, 0), "\033[1;1H");
  EXPECT_EQ(ansi.cursorTo(24, 79), "\033[25;80H");
}

TEST(TerminalCapabilities, KnownEntriesGiveTheirOwnSequences) {
  const TerminalCapabilities xterm = loadTerminalCapabilities("xterm-256color");
  EXPECT_EQ(xterm.colourCount, 256);
  EXPECT_FALSE(xterm.lastCellScrolls);  // delayed wrap
  EXPECT_EQ(xterm.foreground(9), "\033[91m");
  EXPECT_EQ(xterm.cursorTo(4, 9), "\033[5;10H");

  // vt100 pads its sequences with delays; none of that may reach the terminal.
  const TerminalCapabilities vt100 = loadTerminalCapabilities("vt100");
  EXPECT_EQ(vt100.colourCount, 0);
  EXPECT_EQ(vt100.cursorTo(0, 0).find("$<"), std::string::npos) << vt100.cursorTo(0, 0);
  EXPECT_EQ(vt100.resetAttributes.find("$<"), std::string::npos) << vt100.resetAttributes;

  // A terminal that cannot address its cursor cannot show the grid.
  EXPECT_FALSE(loadTerminalCapabilities("dumb").canDrawScreen());
}

TEST(TerminalCapabilities, LineDrawingSetsAndReverseVideo) {
  const struct {
    const char* name;
    const char* horizontal;  // what shows the symbol q, a horizontal line
    const char* vertical;    // and x, a vertical one
    const char* enter;
    const char* enable;
  } cases[] = {
      {"xterm-256color", "q", "x", "\033(0", ""},
      {"screen", "q", "x", "\016", "\033(B\033)0"},
      {"ansi", "\304", "\263", "\033[11m", ""},  // the PC's own codes for them
      {"vt52", "p", "", "\033F", ""},            // a set without a vertical line
  };
  for (const auto& c : cases) {
    const TerminalCapabilities loaded = loadTerminalCapabilities(c.name);
    EXPECT_TRUE(loaded.hasLineDrawing()) << c.name;
    EXPECT_EQ(loaded.lineDrawingCharacter('q'), c.horizontal) << c.name;
    EXPECT_EQ(loaded.lineDrawingCharacter('x'), c.vertical) << c.name;
    EXPECT_EQ(loaded.enterLineDrawing, c.enter) << c.name;
    EXPECT_EQ(loaded.enableLineDrawing, c.enable) << c.name;
  }
  EXPECT_FALSE(ansiCapabilities().hasLineDrawing());  // nothing is assumed of an unknown one
  EXPECT_EQ(ansiCapabilities().lineDrawingCharacter('q'), "");
  EXPECT_EQ(loadTerminalCapabilities("xterm-256color").startReverse, "\033[7m");
}

TEST(TerminalCapabilities, WithoutColoursKeepsNothingThatSetsOrResetsAColour) {
  const TerminalCapabilities xterm = withoutColours(loadTerminalCapabilities("xterm-256color"));
  EXPECT_EQ(xterm.resetAttributes, "\033(B\033[m");  // sgr0 without op's \033[39;49m
  EXPECT_EQ(xterm.foreground(1), "");
  EXPECT_EQ(xterm.background(1), "");
  EXPECT_EQ(xterm.colourCount, 0);
  EXPECT_TRUE(xterm.marksForColours);
  EXPECT_EQ(xterm.startReverse, "\033[7m");
  EXPECT_EQ(withoutColours(ansiCapabilities()).resetAttributes, "\033[0m");
}

}  // namespace
}  // namespace pellastrovin
