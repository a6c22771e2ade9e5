// The escape sequences of the terminal in use, from terminfo, or plain ANSI when it is unknown.
#pragma once

#include <string>

namespace pellastrovin {

// Sequences are stored as terminfo strings (with %-parameters where they take some); an empty
// sequence means the terminal cannot do that.
struct TerminalCapabilities {
  std::string cursorAddress;        // cup: moves to a row and column counted from 0
  std::string clearAll;             // clear: blanks the screen and homes the cursor
  std::string clearLineTail;        // el: blanks from the cursor to the end of its line
  std::string resetAttributes;      // sgr0, then op: no attributes, default colours
  std::string hideCursor;           // civis
  std::string showCursor;           // cnorm
  std::string ringBell;             // bel
  std::string startBlink;           // blink
  std::string startBold;            // bold
  std::string setForegroundColour;  // setaf: takes a colour number
  std::string setBackgroundColour;  // setab: takes a colour number
  int colourCount = 0;              // colors: 0 when the terminal has no colours we can set
  bool lastCellScrolls = true;      // am without xenl: a write to the bottom-right cell scrolls

  // True when the terminal can address its cursor and clear its screen, as drawing needs.
  bool canDrawScreen() const;
  // The sequence that moves the cursor to `row`, `column` (from 0).
  std::string cursorTo(int row, int column) const;
  // The sequence that sets terminal colour `colour` as the foreground.
  std::string foreground(int colour) const;
  // The sequence that sets terminal colour `colour` as the background.
  std::string background(int colour) const;
};

// Plain VT100/ANSI sequences with eight colours, for a terminal that terminfo does not know.
TerminalCapabilities ansiCapabilities();

// The capabilities of terminal type `terminalName` (as in TERM) from the terminfo database.
// An unset or empty name or a type the database lacks gives the ANSI set; this never fails.
// A known type may lack what drawing needs (see canDrawScreen), as "dumb" does.
TerminalCapabilities loadTerminalCapabilities(const char* terminalName);

}  // namespace pellastrovin
