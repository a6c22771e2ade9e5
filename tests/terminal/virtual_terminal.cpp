// The test terminal: a byte parser over a grid of cells.
#include "tests/terminal/virtual_terminal.h"

#include <algorithm>

namespace pellastrovin::testing {
namespace {

// The length of the UTF-8 sequence that starts with `lead`; 1 for a byte that starts none.
std::size_t utf8Length(unsigned char lead) {
  // Tested from the largest lead down, because a four-byte lead also passes the lower bounds.
  // 0xE2, which starts "═", gives 3 and 0xC3, which starts "é", gives 2.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Splits the body of a CSI sequence at its semicolons; an empty field counts as 0 and other
// characters are skipped, so "?25" gives {25} and "5;" gives {5, 0}. An empty body still gives
// {0}, which is why escape() may read the first parameter unchecked.
std::vector<int> parametersOf(std::string_view body) {
  std::vector<int> parameters;
  int value = 0;
  bool any = false;
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      parameters.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  parameters.push_back(any ? value : 0);
  return parameters;
}

}  // namespace

// The two tables run in parallel: 'x' is found at index 1 and becomes "│". A symbol outside the
// table comes back as itself.
std::string lineDrawingGlyphOf(char symbol) {
  static constexpr std::string_view kSymbols = "qxlkmjtuwvn";
  static constexpr std::string_view kGlyphs[] = {"─", "│", "┌", "┐", "└", "┘",
                                                 "├", "┤", "┬", "┴", "┼"};
  const std::size_t at = kSymbols.find(symbol);
  return at == std::string_view::npos ? std::string(1, symbol) : std::string(kGlyphs[at]);
}

VirtualTerminal::VirtualTerminal(int rows, int columns, bool delayedWrap)
    : rows_(rows), columns_(columns), delayedWrap_(delayedWrap) {
  cells_.assign(static_cast<std::size_t>(rows),
                std::vector<VirtualCell>(static_cast<std::size_t>(columns)));
}

// Keeps the top left part of the grid; cells cut off are gone and cells gained are blank. The
// cursor is pulled inside the new bounds because put() indexes the grid with it unchecked.
void VirtualTerminal::resize(int rows, int columns) {
  cells_.resize(static_cast<std::size_t>(rows));
  for (auto& row : cells_) row.resize(static_cast<std::size_t>(columns));
  rows_ = rows;
  columns_ = columns;
  row_ = std::min(row_, rows - 1);
  column_ = std::min(column_, columns - 1);
  wrapPending_ = false;
}

// Rows and columns count from 1 here, from 0 inside. A position off the grid throws
// std::out_of_range; row 0 does too, since -1 turns into a huge index.
const VirtualCell& VirtualTerminal::at(int row, int column) const {
  return cells_.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

std::string VirtualTerminal::rowText(int row) const {
  std::string text;
  std::size_t kept = 0;
  for (const VirtualCell& cell : cells_.at(static_cast<std::size_t>(row - 1))) {
    text += cell.glyph;
    // A length in bytes, not columns, so the cut after the last non-blank glyph never splits a
    // UTF-8 sequence.
    if (cell.glyph != " ") kept = text.size();
  }
  text.resize(kept);
  return text;
}

// Input may be split anywhere, even inside an escape sequence or a glyph. An unfinished tail waits
// in partial_ and is put before the next input: "\033[3" followed by "1m" acts as one sequence.
void VirtualTerminal::feed(std::string_view input) {
  std::string bytes = partial_ + std::string(input);
  partial_.clear();
  std::size_t at = 0;
  while (at < bytes.size()) {
    const unsigned char byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0x1B) {
      // ESC ( and ESC ) designate a character set; CSI runs to its final byte.
      if (at + 1 >= bytes.size()) break;
      std::size_t end = at + 2;
      if (bytes[at + 1] == '[') {
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        // Steps past the final byte. If none has arrived, end lands one beyond the input, and the
        // check below leaves the sequence for the next call.
        ++end;
      } else if (bytes[at + 1] == '(' || bytes[at + 1] == ')') {
        ++end;
      }
      if (end > bytes.size()) break;
      escape(std::string_view(bytes).substr(at, end - at));
      at = end;
    } else if (byte < 0x20 || byte == 0x7F) {
      control(static_cast<char>(byte));
      ++at;
    } else {
      const std::size_t length = utf8Length(byte);
      if (at + length > bytes.size()) break;
      put(bytes.substr(at, length));
      at += length;
    }
  }
  partial_ = bytes.substr(at);
}

void VirtualTerminal::control(char byte) {
  switch (byte) {
    case '\r':
      // Also drops a pending wrap, so the next glyph overwrites the start of the same row.
      column_ = 0;
      wrapPending_ = false;
      break;
    case '\n':
      lineFeed();
      break;
    case '\a':
      ++counters_.bells;
      break;
    case '\x0e':  // shift out: G1
      shiftedOut_ = true;
      break;
    case '\x0f':  // shift in: G0, as some sgr0 strings send
      shiftedOut_ = false;
      break;
    default:
      ++counters_.rawControls;
  }
}

void VirtualTerminal::escape(std::string_view sequence) {
  // Handled before the CSI code, so switching sets leaves a pending wrap alone. Designating any
  // other set falls through and is counted as unknown.
  if (sequence.size() == 3 && (sequence[1] == '(' || sequence[1] == ')') &&
      (sequence[2] == 'B' || sequence[2] == '0')) {
    (sequence[1] == '(' ? g0LineDrawing_ : g1LineDrawing_) = sequence[2] == '0';
    return;
  }
  if (sequence.size() < 3 || sequence[1] != '[') {
    ++counters_.unknownSequences;
    return;
  }
  const char final = sequence.back();
  const std::string_view body = sequence.substr(2, sequence.size() - 3);
  const std::vector<int> parameters = parametersOf(body);
  const bool isPrivate = !body.empty() && body.front() == '?';
  // Colour changes keep a pending wrap, while other CSI sequences cancel it.
  wrapPending_ = wrapPending_ && final == 'm';
  if (isPrivate && (final == 'l' || final == 'h')) {
    if (parameters.front() == 25) cursorVisible_ = final == 'h';
    return;  // cursor blinking (12) and the like change nothing we compare
  }
  switch (final) {
    case 'H':
    case 'f':
      // Parameters count from 1, with 0 or a missing one meaning 1, and are held to the grid:
      // "5;200" on 25 by 80 gives row_ 4 and column_ 79.
      row_ = std::clamp(parameters.size() > 0 && parameters[0] > 0 ? parameters[0] - 1 : 0, 0,
                        rows_ - 1);
      column_ = std::clamp(parameters.size() > 1 && parameters[1] > 0 ? parameters[1] - 1 : 0, 0,
                           columns_ - 1);
      return;
    case 'C':
      column_ = std::min(column_ + std::max(parameters[0], 1), columns_ - 1);
      return;
    case 'm':
      selectGraphicRendition(parameters);
      return;
    case 'K':
      if (parameters[0] != 0) break;
      ++counters_.lineErases;
      // Erased cells take the pen's background but not its other attributes. The cursor stays put.
      for (int column = column_; column < columns_; ++column) {
        cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column)] =
            VirtualCell{" ", -1, pen_.background, false, false};
      }
      return;
    case 'J': {
      // 2 erases the whole screen, 0 from the cursor to the end (a clear after a home).
      if (parameters[0] != 2 && parameters[0] != 0) break;
      ++counters_.screenClears;
      // Cells are numbered row by row: from row_ 2 and column_ 5 at 80 columns, erasing starts at
      // 165, which divides back into row 2, column 5.
      const std::size_t from =
          parameters[0] == 2 ? 0 : static_cast<std::size_t>(row_ * columns_ + column_);
      for (std::size_t cell = from; cell < static_cast<std::size_t>(rows_ * columns_); ++cell) {
        cells_[cell / static_cast<std::size_t>(columns_)]
              [cell % static_cast<std::size_t>(columns_)] =
                  VirtualCell{" ", -1, pen_.background, false, false};
      }
      return;
    }
    default:
      break;
  }
  // Reached by a break out of the switch: an unhandled final byte, or an erase mode not modelled
  // above.
  ++counters_.unknownSequences;
}

void VirtualTerminal::selectGraphicRendition(const std::vector<int>& parameters) {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const int p = parameters[i];
    if (p == 0) {
      pen_ = VirtualCell{};
    } else if (p == 1) {
      pen_.bold = true;
    } else if (p == 5) {
      pen_.blink = true;
    } else if (p == 7) {
      pen_.reverse = true;
    } else if (p == 27) {
      pen_.reverse = false;
    } else if (p >= 30 && p <= 37) {
      pen_.foreground = p - 30;
    } else if (p == 39) {
      pen_.foreground = -1;
    } else if (p >= 40 && p <= 47) {
      pen_.background = p - 40;
    } else if (p == 49) {
      pen_.background = -1;
    } else if (p >= 90 && p <= 97) {
      // Bright colours follow the eight normal ones, so 91 gives 9, the same index as 38;5;9.
      pen_.foreground = p - 90 + 8;
    } else if (p >= 100 && p <= 107) {
      pen_.background = p - 100 + 8;
    } else if ((p == 38 || p == 48) && i + 2 < parameters.size() && parameters[i + 1] == 5) {
      (p == 38 ? pen_.foreground : pen_.background) = parameters[i + 2];
      // Skips the 5 and the index, which would otherwise be read as attributes of their own.
      i += 2;
    } else {
      ++counters_.unknownSequences;
    }
  }
}

void VirtualTerminal::put(std::string glyph) {
  // The wrap put off by the last column happens only now that another glyph follows, so filling
  // the bottom right cell does not scroll by itself.
  if (wrapPending_) {
    wrapPending_ = false;
    column_ = 0;
    lineFeed();
  }
  if ((shiftedOut_ ? g1LineDrawing_ : g0LineDrawing_) && glyph.size() == 1) {
    glyph = lineDrawingGlyphOf(glyph[0]);
  }
  VirtualCell& cell = cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)];
  // The pen supplies colours and attributes; its own glyph is replaced at once.
  cell = pen_;
  cell.glyph = std::move(glyph);
  ++counters_.cellsWritten;
  if (column_ + 1 < columns_) {
    ++column_;
  } else if (delayedWrap_) {
    wrapPending_ = true;
  } else {
    column_ = 0;
    lineFeed();
  }
}

// Moves down without touching the column. On the bottom row the grid scrolls instead: the top row
// is lost, a blank one joins below and row_ stays.
void VirtualTerminal::lineFeed() {
  wrapPending_ = false;
  if (row_ + 1 < rows_) {
    ++row_;
    return;
  }
  ++counters_.scrolls;
  cells_.erase(cells_.begin());
  cells_.emplace_back(static_cast<std::size_t>(columns_));
}

}  // namespace pellastrovin::testing
