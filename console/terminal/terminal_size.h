// The size of the terminal window in character cells.
#pragma once

#include "console/screen_grid.h"

namespace pellastrovin {

struct TerminalSize {
  int rows = kScreenRows;
  int columns = kScreenColumns;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

}  // namespace pellastrovin
