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
  std::string originalColours;      // op, the tail of resetAttributes
  std::string hideCursor;           // civis
  std::string showCursor;           // cnorm
  std::string ringBell;             // bel
  std::string startBlink;           // blink
  std::string startBold;            // bold
  std::string startReverse;         // rev, or smso where there is no rev
  std::string setForegroundColour;  // setaf: takes a colour number
  std::string setBackgroundColour;  // setab: takes a colour number
  int colourCount = 0;              // colors: 0 when the terminal has no colours we can set
  bool lastCellScrolls = true;      // am without xenl: a write to the bottom-right cell scrolls
  std::string lineDrawingPairs;     // acsc: pairs of a VT100 symbol and the byte that shows it
  std::string enterLineDrawing;     // smacs
  std::string exitLineDrawing;      // rmacs
  std::string enableLineDrawing;    // enacs: sent once before the line-drawing set is used
  // The user asked for no colour (NO_COLOR): colourCount is 0, no colour sequence is kept,
  // and cells in any colour but the normal one are marked with startReverse instead.
  bool marksForColours = false;

  // True when the terminal can address its cursor and clear its screen, as drawing needs.
  bool canDrawScreen() const;
  // The sequence that moves the cursor to `row`, `column` (from 0).
  std::string cursorTo(int row, int column) const;
  // The sequence that sets terminal colour `colour` as the foreground.
  std::string foreground(int colour) const;
  // The sequence that sets terminal colour `colour` as the background.
  std::string background(int colour) const;
  // True when the terminal has a line-drawing set it can enter and leave.
  bool hasLineDrawing() const;
  // The byte that shows VT100 line-drawing symbol `symbol` in that set; empty when the
  // terminal has no such symbol.
  std::string lineDrawingCharacter(char symbol) const;
};

// The same terminal without its colours, for a user who set NO_COLOR: nothing that sets or
// resets a colour is sent, and reverse video marks what colour would have.
TerminalCapabilities withoutColours(TerminalCapabilities capabilities);

// Plain VT100/ANSI sequences with eight colours, for a terminal that terminfo does not know.
TerminalCapabilities ansiCapabilities();

// The capabilities of terminal type `terminalName` (as in TERM) from the terminfo database.
// An unset or empty name or a type the database lacks gives the ANSI set; this never fails.
// A known type may lack what drawing needs (see canDrawScreen), as "dumb" does, and so does
// every type when the terminfo library, opened by the first call, cannot be opened.
TerminalCapabilities loadTerminalCapabilities(const char* terminalName);

}  // namespace pellastrovin
