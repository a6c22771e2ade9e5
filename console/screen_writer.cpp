// The screen writer's rules: characters, control codes, the fit rule, line ends and scrolling.
#include "console/screen_writer.h"

#include <algorithm>
#include <array>

#include "base/run_failure.h"
#include "console/number_picture.h"

namespace pellastrovin {
namespace {

constexpr int kPendingWrap = kScreenColumns + 1;
constexpr int kTabWidth = 8;  // tab stops at columns 9, 17, ... 73 and the pending wrap
constexpr std::uint8_t kBlank = ' ';
constexpr std::int16_t kNormalForeground = 7;
constexpr std::uint8_t kBackground = 0;  // this program never changes it

// Control codes that act instead of being shown.
enum ControlCode : std::uint8_t {
  kBell = 7,
  kTab = 9,
  kLineFeed = 10,
  kHome = 11,
  kClearScreen = 12,
  kCarriageReturn = 13,
  kCursorRight = 28,
  kCursorLeft = 29,
  kCursorUp = 30,
  kCursorDown = 31,
};

// Whether each code is one of the control codes above, which `writeCharacter` acts on.
constexpr std::array<bool, 256> kActsAsControl = [] {
  std::array<bool, 256> acts{};
  for (const ControlCode code : {kBell, kTab, kLineFeed, kHome, kClearScreen, kCarriageReturn,
                                 kCursorRight, kCursorLeft, kCursorUp, kCursorDown}) {
    acts[code] = true;
  }
  return acts;
}();

// The PC attribute of a foreground 0-31 on a background 0-15.
std::uint8_t attributeOf(std::int16_t foreground, std::uint8_t background) {
  const int blink = foreground >= 16 ? 128 : 0;
  return static_cast<std::uint8_t>((background & 7) * 16 + (foreground & 15) + blink);
}

ScreenRow blankRow(std::uint8_t attribute) {
  ScreenRow row;
  row.fill(ScreenCell{kBlank, attribute});
  return row;
}

}  // namespace

void ScreenWriter::start() {
  attribute_ = attributeOf(kNormalForeground, kBackground);
  handedOver_ = true;
  device_.takeOver();
}

void ScreenWriter::write(TextView item, Ending ending) {
  fitItem(item);
  // The characters up to the first control code and the end of the row are stored straight
  // into the row, as writing each would store them: none of them acts or wraps. The screens'
  // items are such characters; the rest of an item is written character by character.
  const auto room = static_cast<std::size_t>(kPendingWrap - cursor_.column);
  const std::size_t fitting = std::min(item.size(), room);
  ScreenCell* const cells = grid_[static_cast<std::size_t>(cursor_.row - 1)].data() +
                            static_cast<std::size_t>(cursor_.column - 1);
  std::size_t stored = 0;
  for (; stored < fitting; ++stored) {
    const auto code = static_cast<std::uint8_t>(item[stored]);
    if (kActsAsControl[code]) break;
    cells[stored] = ScreenCell{code, attribute_};
  }
  cursor_.column += static_cast<int>(stored);
  for (const char code : item.substr(stored)) writeCharacter(static_cast<std::uint8_t>(code));
  if (ending == Ending::EndLine) lineEnd();
}

void ScreenWriter::writeInFull(TextView item, Ending ending) {
  fitItem(item);
  for (const char code : item) writeCharacter(static_cast<std::uint8_t>(code));
  if (ending == Ending::EndLine) lineEnd();
}

// The fit rule: a line end first when `item` does not fit in the rest of the row and the
// cursor is not in column 1.
void ScreenWriter::fitItem(TextView item) {
  const auto room = static_cast<std::size_t>(kPendingWrap - cursor_.column);
  if (item.size() > room && cursor_.column != 1) lineEnd();
}

void ScreenWriter::writePicture(float value, TextView picture) {
  for (const char code : NumberPicture::format(value, picture)) {
    writeCharacter(static_cast<std::uint8_t>(code));
  }
}

void ScreenWriter::endLine() {
  lineEnd();
}

void ScreenWriter::clear() {
  device_.rowLeft(grid_[static_cast<std::size_t>(cursor_.row - 1)], cursor_.row);
  grid_.fill(blankRow(attribute_));
  cursor_ = ScreenCursor{1, 1};
  device_.cleared();
}

void ScreenWriter::setForeground(std::int16_t colour) {
  if (colour < 0 || colour > 31) {
    throw RunFailure(failure_number::kIllegalFunctionCall, failure_site::kSetForeground);
  }
  attribute_ = attributeOf(colour, kBackground);
}

void ScreenWriter::bell() {
  ++bellsOwed_;
}

Text ScreenWriter::blanks(std::int16_t count) {
  if (count < 0) throw RunFailure(failure_number::kIllegalFunctionCall, failure_site::kBlanks);
  return Text(static_cast<std::size_t>(count), ' ');
}

void ScreenWriter::finish() {
  if (!handedOver_) return;
  handedOver_ = false;
  attribute_ = attributeOf(kNormalForeground, kBackground);
  grid_[kScreenRows - 1] = blankRow(attribute_);
  device_.handBack(grid_, cursor_);
  ringOwedBells();
}

void ScreenWriter::presentFrame() {
  device_.present(grid_, cursor_);
  ringOwedBells();
}

void ScreenWriter::repaintFrame() {
  device_.invalidate();
  device_.present(grid_, cursor_);
  ringOwedBells();
}

void ScreenWriter::ringOwedBells() {
  for (; bellsOwed_ > 0; --bellsOwed_) device_.bell();
}

void ScreenWriter::releaseScreen() {
  device_.release();
}

void ScreenWriter::reclaimScreen() {
  device_.reclaim();
}

// One character of an item or a formatted number: a control acts, anything else is stored.
void ScreenWriter::writeCharacter(std::uint8_t code) {
  if (!kActsAsControl[code]) {
    storeGlyph(code);
    return;
  }
  switch (static_cast<ControlCode>(code)) {
    case kBell:
      bell();
      return;
    case kTab:
      writeTab();
      return;
    case kLineFeed:
    case kCarriageReturn:
      lineEnd();
      return;
    case kHome:
      moveTo(ScreenCursor{1, 1});
      return;
    case kClearScreen:
      clear();
      return;
    case kCursorRight:
      moveRight();
      return;
    case kCursorLeft:
      moveLeft();
      return;
    case kCursorUp:
      moveTo(ScreenCursor{std::max(cursor_.row - 1, 1), cursor_.column});
      return;
    case kCursorDown:
      moveTo(ScreenCursor{std::min(cursor_.row + 1, kPrintWindowRows), cursor_.column});
      return;
  }
}

// Stores a shown character at the cursor, first leaving a full row by a line end.
void ScreenWriter::storeGlyph(std::uint8_t code) {
  if (cursor_.column == kPendingWrap) lineEnd();
  grid_[static_cast<std::size_t>(cursor_.row - 1)][static_cast<std::size_t>(cursor_.column - 1)] =
      ScreenCell{code, attribute_};
  ++cursor_.column;
}

// Blanks, at least one, up to the next tab stop; from the pending wrap that is column 9 of the
// next row.
void ScreenWriter::writeTab() {
  do {
    storeGlyph(kBlank);
  } while ((cursor_.column - 1) % kTabWidth != 0);
}

// Column 1 of the next row, or of row 24 after scrolling the print window up by one row. The
// device hears of the row being left before it moves.
void ScreenWriter::lineEnd() {
  device_.rowEnded(grid_[static_cast<std::size_t>(cursor_.row - 1)], cursor_.row);
  cursor_.column = 1;
  if (cursor_.row < kPrintWindowRows) {
    ++cursor_.row;
    return;
  }
  std::copy(grid_.begin() + 1, grid_.begin() + kPrintWindowRows, grid_.begin());
  grid_[kPrintWindowRows - 1] = blankRow(attribute_);
}

// One column right; from column 80 or the pending wrap to column 1 of the next row, but not
// below row 24.
void ScreenWriter::moveRight() {
  if (cursor_.column < kScreenColumns) {
    ++cursor_.column;
  } else if (cursor_.row < kPrintWindowRows) {
    moveTo(ScreenCursor{cursor_.row + 1, 1});
  }
}

// One column left; from column 1 to column 80 of the row above, but not above row 1.
void ScreenWriter::moveLeft() {
  if (cursor_.column > 1) {
    --cursor_.column;
  } else if (cursor_.row > 1) {
    moveTo(ScreenCursor{cursor_.row - 1, kScreenColumns});
  }
}

void ScreenWriter::moveTo(ScreenCursor to) {
  if (to.row != cursor_.row) {
    device_.rowLeft(grid_[static_cast<std::size_t>(cursor_.row - 1)], cursor_.row);
  }
  cursor_ = to;
}

}  // namespace pellastrovin
