// The 80x25 grid of character cells that the screen writer draws on and a device shows.
#pragma once

#include <array>
#include <cstdint>

namespace pellastrovin {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kPrintWindowRows = 24;  // row 25 never receives text

inline constexpr std::uint8_t kNormalAttribute = 7;  // light grey on black

// One cell: a code-page-437 character code and a PC text attribute
// (bits 0-3 foreground 0-15, bits 4-6 background 0-7, bit 7 blink).
struct ScreenCell {
  std::uint8_t code = ' ';
  std::uint8_t attribute = kNormalAttribute;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

using ScreenRow = std::array<ScreenCell, kScreenColumns>;  // index 0 is column 1
using ScreenGrid = std::array<ScreenRow, kScreenRows>;     // index 0 is row 1

// The writer's cursor: row 1-24, column 1-81, where 81 is the pending wrap of a full row.
struct ScreenCursor {
  int row = 1;
  int column = 1;
  friend bool operator==(const ScreenCursor&, const ScreenCursor&) = default;
};

}  // namespace pellastrovin
