// The screen writer: the program's only way to the screen, keeping its own 80x25 grid and cursor.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "base/text.h"
#include "console/key_source.h"
#include "console/screen_device.h"
#include "console/screen_grid.h"
#include "log/exact_decimal.h"

namespace pellastrovin {

// What follows a written item.
enum class Ending {
  StayOnLine,  // nothing: the cursor stays behind the item
  EndLine,     // a line end
};

// Writes items, numbers, clears and colours into its grid by the rules below, and tells its
// device only what the device cannot see in the grid: the takeover, each row the cursor leaves
// (by a line end, or by a control code's move or clear), each clear, the bell, and the
// handback. The grid never depends on the device.
//
// The cursor stays in the print window, rows 1-24; column 81 is the pending wrap of a full row.
// A line end goes to column 1 of the next row; on row 24 it scrolls rows 1-24 up instead and
// refills row 24 with blanks in the current attribute. Row 25 never moves and never receives
// text: only clear and finish blank it. Codes 7, 9, 10-13 and 28-31 in the program's own texts
// act as controls (bell, tab, line end, home, clear, cursor moves); every other code is stored
// as it is and shown as its glyph. Text from outside (the log's bytes, a file's name) is written
// verbatim: every code of it is stored and shown as its glyph, so that it can never move the
// cursor, clear the screen or ring the bell.
class ScreenWriter final : public WaitingScreen {
 public:
  explicit ScreenWriter(ScreenDevice& device) : device_(device) {}
  ScreenWriter(const ScreenWriter&) = delete;
  ScreenWriter& operator=(const ScreenWriter&) = delete;

  // Takes the screen over: colours 7 on 0, the device's visible cursor hidden.
  void start();
  // Writes `item` by the fit rule (it starts a new row first when it does not fit in the rest
  // of this one and the cursor is not in column 1), then applies `ending`.
  void write(TextView item, Ending ending);
  // Writes each of `items` in turn as `write` does, the last followed by `ending`: a row of
  // items in one call.
  void write(std::initializer_list<TextView> items, Ending ending);
  // `write` a character at a time, without its quick way for plain characters: what that way
  // is checked against.
  void writeInFull(TextView item, Ending ending);
  // Writes `item` by the fit rule with every code stored as its glyph, control codes too, then
  // applies `ending`: for text from the log, whose bytes are shown and never obeyed.
  void writeVerbatim(TextView item, Ending ending);
  // Writes each of `items` verbatim in turn, the last followed by `ending`: a row made of the
  // log's fields and the program's own texts without control codes.
  void writeVerbatim(std::initializer_list<TextView> items, Ending ending);
  // Writes `value` formatted by `picture` at the cursor, without the fit rule; the cursor stays
  // behind it. A malformed picture fails before anything is written.
  void writePicture(float value, TextView picture);
  // Writes the exact `value` formatted by `picture`, as `writePicture` writes a float.
  void writePicture(const ExactSum& value, TextView picture);
  // One line end.
  void endLine();
  // Blanks all 25 rows in the current attribute and homes the cursor.
  void clear();
  // Sets the foreground to `colour`, 0-15 or 16-31 for the same colours blinking; the
  // background is kept. Outside 0-31 it fails with "Illegal function call", changing nothing.
  void setForeground(std::int16_t colour);
  // Sounds the bell once what is written so far is presented (at the next present or the
  // finish), so that the screen shows it when the bell rings; the grid and the cursor do not
  // change.
  void bell();
  // A text of `count` blanks; a negative count fails with "Illegal function call".
  static Text blanks(std::int16_t count);
  // Hands the screen back: colours 7 on 0, row 25 blanked in them, the device's cursor shown
  // at the writer's cursor. Only the first finish after start reaches the device.
  void finish();

  const ScreenGrid& grid() const { return grid_; }
  ScreenCursor cursor() const { return cursor_; }
  // The attribute that cells written, cleared or scrolled in from now on receive.
  std::uint8_t attribute() const { return attribute_; }

  // Waiting for a key: these forward to the device with the grid and the cursor.
  void presentFrame() override;
  void repaintFrame() override;
  void releaseScreen() override;
  void reclaimScreen() override;

 private:
  // The fit rule: a line end first when `item` does not fit in the rest of the row and the
  // cursor is not in column 1.
  void fitItem(TextView item) {
    const auto room = static_cast<std::size_t>(kScreenColumns + 1 - cursor_.column);
    if (item.size() > room && cursor_.column != 1) lineEnd();
  }
  void writeItem(TextView item);
  // Where the cursor stands in its row's cells (one past the last at the pending wrap).
  ScreenCell* cellAtCursor() {
    return grid_[static_cast<std::size_t>(cursor_.row - 1)].data() +
           static_cast<std::size_t>(cursor_.column - 1);
  }
  void writeEach(TextView item);
  void storeVerbatim(TextView item);
  void writeCharacter(std::uint8_t code);
  void storeGlyph(std::uint8_t code);
  void writeTab();
  void lineEnd();
  // Moves the cursor to `to`, telling the device first when that leaves the cursor's row.
  void moveTo(ScreenCursor to);
  void moveRight();
  void moveLeft();
  void ringOwedBells();

  ScreenDevice& device_;
  ScreenGrid grid_{};
  ScreenCursor cursor_{};
  std::uint8_t attribute_ = kNormalAttribute;
  bool handedOver_ = false;  // between start and finish
  int bellsOwed_ = 0;        // bells that wait for the next present
};

}  // namespace pellastrovin

// The code-page-437 frame characters of the summary box and the review table, and the rows
// built from them.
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
