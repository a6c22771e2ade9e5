// Reads the terminal's sequences from terminfo and fills in their parameters.
#include "terminal/terminal_capabilities.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

// Last: it defines a macro for every capability name.
#include <term.h>

namespace pellastrovin {
namespace {

// terminfo's functions, from its library, which is opened when a terminal's capabilities are
// first asked for rather than loaded at every start: a run that draws no screen on a terminal
// (--status in a script, the screens into a file) neither maps the library nor binds its
// symbols, which took about a tenth of such a run.
struct Terminfo {
  decltype(&::setupterm) setUp = nullptr;
  decltype(&::set_curterm) makeCurrent = nullptr;
  decltype(&::del_curterm) drop = nullptr;
  decltype(&::tigetstr) stringOf = nullptr;
  decltype(&::tigetnum) numberOf = nullptr;
  decltype(&::tigetflag) flagOf = nullptr;
  decltype(&::tiparm) withParameters = nullptr;
};

// Sets `function` to the library's function `name`; false when it has none.
template <typename Function>
bool bindFunction(void* library, const char* name, Function& function) {
  void* const address = dlsym(library, name);
  static_assert(sizeof function == sizeof address);
  std::memcpy(&function, &address, sizeof function);
  return address != nullptr;
}

std::optional<Terminfo> openTerminfo() {
  void* const library = dlopen(PELLASTROVIN_TERMINFO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  Terminfo terminfo;
  const bool bound = bindFunction(library, "setupterm", terminfo.setUp) &&
                     bindFunction(library, "set_curterm", terminfo.makeCurrent) &&
                     bindFunction(library, "del_curterm", terminfo.drop) &&
                     bindFunction(library, "tigetstr", terminfo.stringOf) &&
                     bindFunction(library, "tigetnum", terminfo.numberOf) &&
                     bindFunction(library, "tigetflag", terminfo.flagOf) &&
                     bindFunction(library, "tiparm", terminfo.withParameters);
  if (!bound) {
    dlclose(library);
    return std::nullopt;
  }
  return terminfo;  // the library stays open for the rest of the run
}

// The functions, opened once; none when the library cannot be opened (the package depends on
// it), and then no terminal type is known.
const Terminfo* terminfo() {
  static const std::optional<Terminfo> opened = openTerminfo();
  return opened ? &*opened : nullptr;
}

// Drops terminfo padding ("$<5>", "$<2*/>"): a delay for real serial terminals that must
// not reach the terminal as text, and that no terminal emulator needs.
std::string withoutPadding(std::string_view sequence) {
  std::string result;
  std::size_t at = 0;
  while (at < sequence.size()) {
    if (sequence.compare(at, 2, "$<") == 0) {
      const std::size_t end = sequence.find('>', at + 2);
      if (end != std::string_view::npos &&
          sequence.substr(at + 2, end - at - 2).find_first_not_of("0123456789.*/") ==
              std::string_view::npos) {
        at = end + 1;
        continue;
      }
    }
    result += sequence[at++];
  }
  return result;
}

// Fills in up to two parameters of a terminfo string; empty when there is no such string.
std::string withParameters(const std::string& sequence, int first, int second = 0) {
  if (sequence.empty()) return {};
  // terminfo's rules fill in the parameters, of the ANSI set's sequences too.
  const Terminfo* const library = terminfo();
  if (library == nullptr) return {};
  const char* filled = library->withParameters(sequence.c_str(), first, second);
  return filled != nullptr ? std::string(filled) : std::string();
}

// A string capability of the terminal set up last; empty when it is absent or cancelled.
std::string stringCapability(const Terminfo& library, const char* name) {
  const char* value = library.stringOf(name);
  if (value == nullptr || value == reinterpret_cast<char*>(static_cast<std::intptr_t>(-1))) {
    return {};
  }
  return withoutPadding(value);
}

// Copies what the program uses out of the terminal set up last.
TerminalCapabilities capabilitiesOfCurrentTerminal(const Terminfo& library) {
  TerminalCapabilities capabilities;
  capabilities.cursorAddress = stringCapability(library, "cup");
  capabilities.clearAll = stringCapability(library, "clear");
  capabilities.clearLineTail = stringCapability(library, "el");
  const std::string exitAttributes = stringCapability(library, "sgr0");
  const std::string originalColours = stringCapability(library, "op");
  capabilities.resetAttributes = exitAttributes + originalColours;
  capabilities.originalColours = originalColours;
  capabilities.hideCursor = stringCapability(library, "civis");
  capabilities.showCursor = stringCapability(library, "cnorm");
  capabilities.ringBell = stringCapability(library, "bel");
  capabilities.setForegroundColour = stringCapability(library, "setaf");
  capabilities.setBackgroundColour = stringCapability(library, "setab");
  const int colours = library.numberOf("colors");
  capabilities.colourCount = colours > 0 ? colours : 0;
  // Attributes that could not be switched off again are never switched on.
  if (!exitAttributes.empty()) {
    capabilities.startBlink = stringCapability(library, "blink");
    capabilities.startBold = stringCapability(library, "bold");
    capabilities.startReverse = stringCapability(library, "rev");
    if (capabilities.startReverse.empty())
      capabilities.startReverse = stringCapability(library, "smso");
  }
  // The same for the line-drawing set: without a way out of it, it is never entered.
  const std::string exitLineDrawing = stringCapability(library, "rmacs");
  if (!exitLineDrawing.empty()) {
    capabilities.lineDrawingPairs = stringCapability(library, "acsc");
    capabilities.enterLineDrawing = stringCapability(library, "smacs");
    capabilities.exitLineDrawing = exitLineDrawing;
    capabilities.enableLineDrawing = stringCapability(library, "enacs");
  }
  if (capabilities.setForegroundColour.empty() || capabilities.resetAttributes.empty()) {
    capabilities.colourCount = 0;
  }
  capabilities.lastCellScrolls = library.flagOf("am") > 0 && library.flagOf("xenl") <= 0;
  return capabilities;
}

}  // namespace

bool TerminalCapabilities::canDrawScreen() const {
  return !cursorAddress.empty() && !clearAll.empty();
}

std::string TerminalCapabilities::cursorTo(int row, int column) const {
  return withParameters(cursorAddress, row, column);
}

std::string TerminalCapabilities::foreground(int colour) const {
  return withParameters(setForegroundColour, colour);
}

std::string TerminalCapabilities::background(int colour) const {
  return withParameters(setBackgroundColour, colour);
}

bool TerminalCapabilities::hasLineDrawing() const {
  return !lineDrawingPairs.empty() && !enterLineDrawing.empty() && !exitLineDrawing.empty();
}

std::string TerminalCapabilities::lineDrawingCharacter(char symbol) const {
  if (!hasLineDrawing()) return {};
  for (std::size_t at = 0; at + 1 < lineDrawingPairs.size(); at += 2) {
    if (lineDrawingPairs[at] == symbol) return lineDrawingPairs.substr(at + 1, 1);
  }
  return {};
}

TerminalCapabilities withoutColours(TerminalCapabilities capabilities) {
  std::string& reset = capabilities.resetAttributes;
  const std::string& colours = capabilities.originalColours;
  if (!colours.empty() && reset.ends_with(colours)) reset.erase(reset.size() - colours.size());
  capabilities.originalColours.clear();
  capabilities.setForegroundColour.clear();
  capabilities.setBackgroundColour.clear();
  capabilities.colourCount = 0;
  capabilities.marksForColours = true;
  return capabilities;
}

TerminalCapabilities ansiCapabilities() {
  TerminalCapabilities capabilities;
  capabilities.cursorAddress = "\033[%i%p1%d;%p2%dH";
  capabilities.clearAll = "\033[H\033[2J";
  capabilities.clearLineTail = "\033[K";
  capabilities.resetAttributes = "\033[0m";
  capabilities.hideCursor = "\033[?25l";
  capabilities.showCursor = "\033[?25h";
  capabilities.ringBell = "\a";
  capabilities.startBlink = "\033[5m";
  capabilities.startBold = "\033[1m";
  capabilities.startReverse = "\033[7m";
  capabilities.setForegroundColour = "\033[3%p1%dm";
  capabilities.setBackgroundColour = "\033[4%p1%dm";
  capabilities.colourCount = 8;
  capabilities.lastCellScrolls = true;  // the safe guess for a terminal we know nothing of
  return capabilities;
}

TerminalCapabilities loadTerminalCapabilities(const char* terminalName) {
  // Without the library no sequence's parameters can be filled in, the ANSI set's included:
  // a terminal that cannot draw, which gets plain lines.
  const Terminfo* const library = terminfo();
  if (library == nullptr) return TerminalCapabilities{};
  if (terminalName == nullptr || *terminalName == '\0') return ansiCapabilities();
  // Load the entry as a terminal of its own and drop it once copied, so that whatever terminal
  // was set up before stays the current one and nothing is left allocated.
  TERMINAL* previous = library->makeCurrent(nullptr);
  // With a status to fill in, setupterm reports a missing entry instead of ending the process;
  // it returns 0 (curses' OK) and sets the status to 1 when the entry was found.
  int status = 0;
  const bool loaded = library->setUp(terminalName, STDOUT_FILENO, &status) == 0 && status == 1;
  TerminalCapabilities capabilities =
      loaded ? capabilitiesOfCurrentTerminal(*library) : ansiCapabilities();
  TERMINAL* ours = library->makeCurrent(previous);
  if (ours != nullptr) library->drop(ours);
  return capabilities;
}

}  // namespace pellastrovin
