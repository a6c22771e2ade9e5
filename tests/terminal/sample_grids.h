// Grids for the terminal tests and the frame-size tool, and a check of what a terminal shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen_grid.h"
#include "terminal/frame_encoder.h"
#include "terminal/glyphs.h"
#include "tests/terminal/virtual_terminal.h"

namespace pellastrovin::testing {

// The codes of UTF-8 text made of code-page-437 glyphs (ASCII and box drawing alike).
std::string codesOf(std::string_view glyphs);

// Writes `glyphs` into `grid` from `row`, `column` (from 1) in `attribute`.
void put(ScreenGrid& grid, int row, int column, std::string_view glyphs,
         std::uint8_t attribute = kNormalAttribute);

// A grid laid out like the summary screen, with three totals in light red; its writer's
// cursor stands behind the prompt on row 16.
ScreenGrid summaryLikeGrid();
inline constexpr ScreenCursor kSummaryCursor{16, 21};

// Where `terminal` does not show `grid` (glyphs, and pens through `capabilities`) in the part
// that fits, or shows anything beyond the grid; empty when it shows it exactly.
std::string differences(const VirtualTerminal& terminal, const ScreenGrid& grid, GlyphSet glyphs,
                        const TerminalCapabilities& capabilities);

}  // namespace pellastrovin::testing
