// Tests of reading capabilities from terminfo and of the ANSI fallback.
#include "console/terminal/terminal_capabilities.h"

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

}  // namespace
}  // namespace pellastrovin
