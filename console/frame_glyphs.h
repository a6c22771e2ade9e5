// The code-page-437 frame characters of the summary box and the review table, and the rows
// built from them.
#pragma once

#include <initializer_list>

#include "base/text.h"

namespace pellastrovin::frame_glyph {

inline constexpr char kHorizontal = '\xCD';   // ═
inline constexpr char kVertical = '\xBA';     // ║
inline constexpr char kSeparator = '\xB3';    // │
inline constexpr char kTopLeft = '\xC9';      // ╔
inline constexpr char kTopRight = '\xBB';     // ╗
inline constexpr char kMiddleLeft = '\xCC';   // ╠
inline constexpr char kMiddleRight = '\xB9';  // ╣
inline constexpr char kBottomLeft = '\xC8';   // ╚
inline constexpr char kBottomRight = '\xBC';  // ╝
inline constexpr char kTopJoint = '\xD1';     // ╤
inline constexpr char kMiddleJoint = '\xD8';  // ╪
inline constexpr char kBottomJoint = '\xCF';  // ╧

// A frame row: `left`, then for each width that many horizontal edges, joined by `joint`,
// then `right`.
inline Text frameRow(char left, char joint, char right, std::initializer_list<int> widths) {
  Text row(1, left);
  bool first = true;
  for (int width : widths) {
    if (!first) row += joint;
    row.append(static_cast<std::size_t>(width), kHorizontal);
    first = false;
  }
  row += right;
  return row;
}

// The pieces of one row item, joined; the screens' rows stay far below the longest text.
inline Text joined(std::initializer_list<TextView> pieces) {
  Text text;
  for (TextView piece : pieces) text += piece;
  return text;
}

}  // namespace pellastrovin::frame_glyph
