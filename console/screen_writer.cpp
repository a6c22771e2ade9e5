// The screen writer's rules: characters, control codes, the fit rule, line ends and scrolling.
#include "console/screen_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>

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

// Every code that acts lies below this one.
constexpr std::uint8_t kNoneActsFrom = 32;
static_assert([] {
  for (std::size_t code = kNoneActsFrom; code < kActsAsControl.size(); ++code) {
    if (kActsAsControl[code]) return false;
  }
  return true;
}());

// Stores the characters of `item` up to its first control code at `cells` onwards, each as
// writing it would store it in `attribute`; returns how many it stored. The caller knows they
// fit in the row: none of them acts or wraps. Always inline: a row of the review is a dozen
// short items.
[[gnu::always_inline]] inline std::size_t storePlain(TextView item, ScreenCell* cells,
                                                     std::uint8_t attribute) {
  const auto* const codes = reinterpret_cast<const std::uint8_t*>(item.data());
  const std::size_t length = item.size();
  // Nearly every item holds no code below 32, so none of its codes acts: told by one loop and
  // stored by another, neither with a branch inside, which the optimiser is free to widen. The
  // screen_writer fuzz target checks this against writeInFull.
  bool anyCanAct = false;
  for (std::size_t at = 0; at < length; ++at) anyCanAct |= codes[at] < kNoneActsFrom;
  if (!anyCanAct) {
    for (std::size_t at = 0; at < length; ++at) cells[at] = ScreenCell{codes[at], attribute};
    return length;
  }
  std::size_t stored = 0;
  for (; stored < length && !kActsAsControl[codes[stored]]; ++stored) {
    cells[stored] = ScreenCell{codes[stored], attribute};
  }
  return stored;
}

}  // namespace

void ScreenWriter::start() {
  attribute_ = attributeOf(kNormalForeground, kBackground);
  handedOver_ = true;
  device_.takeOver();
}

// One item by the fit rule. The characters up to the first control code and the end of the row
// are stored straight into the row; the screens' items are such characters, and the rest of an
// item is written character by character.
[[gnu::always_inline]] inline void ScreenWriter::writeItem(TextView item) {
  fitItem(item);
  const auto room = static_cast<std::size_t>(kPendingWrap - cursor_.column);
  const std::size_t stored = storePlain(item.substr(0, room), cellAtCursor(), attribute_);
  cursor_.column += static_cast<int>(stored);
  if (stored < item.size()) writeEach(item.substr(stored));
}

// The characters of `item`, one at a time.
void ScreenWriter::writeEach(TextView item) {
  for (const char code : item) writeCharacter(static_cast<std::uint8_t>(code));
}

void ScreenWriter::write(TextView item, Ending ending) {
  writeItem(item);
  if (ending == Ending::EndLine) lineEnd();
}

void ScreenWriter::write(std::initializer_list<TextView> items, Ending ending) {
  // Items that fit in the rest of the row together each start where the one before ends, by
  // the fit rule, until one holds a control code: up to it they are stored as one run, with
  // nothing asked of each item but its characters. The screen_writer fuzz target checks this
  // against writeInFull of each item.
  std::size_t total = 0;
  for (const TextView item : items) total += item.size();
  const TextView* next = items.begin();
  if (total <= static_cast<std::size_t>(kPendingWrap - cursor_.column)) {
    ScreenCell* const cells = cellAtCursor();
    // A copy of the attribute, as the cells stored could otherwise be taken to change it.
    const std::uint8_t attribute = attribute_;
    std::size_t run = 0;
    bool acted = false;
    for (; next != items.end() && !acted; ++next) {
      const std::size_t stored = storePlain(*next, cells + run, attribute);
      run += stored;
      if (stored < next->size()) {
        cursor_.column += static_cast<int>(run);
        writeEach(next->substr(stored));
        acted = true;
      }
    }
    if (!acted) cursor_.column += static_cast<int>(run);
  }
  for (; next != items.end(); ++next) writeItem(*next);
  if (ending == Ending::EndLine) lineEnd();
}

void ScreenWriter::writeInFull(TextView item, Ending ending) {
  fitItem(item);
  writeEach(item);
  if (ending == Ending::EndLine) lineEnd();
}

void ScreenWriter::writeVerbatim(TextView item, Ending ending) {
  fitItem(item);
  storeVerbatim(item);
  if (ending == Ending::EndLine) lineEnd();
}

void ScreenWriter::writeVerbatim(std::initializer_list<TextView> items, Ending ending) {
  for (const TextView item : items) {
    fitItem(item);
    storeVerbatim(item);
  }
  if (ending == Ending::EndLine) lineEnd();
}

// Stores every code of `item` as a glyph from the cursor on, as far as each row has room,
// leaving a full row by a line end as a shown character does.
void ScreenWriter::storeVerbatim(TextView item) {
  // A copy of the attribute, as the cells stored could otherwise be taken to change it.
  const std::uint8_t attribute = attribute_;
  while (!item.empty()) {
    if (cursor_.column == kPendingWrap) lineEnd();
    const std::size_t count =
        std::min(static_cast<std::size_t>(kPendingWrap - cursor_.column), item.size());
    ScreenCell* const cells = cellAtCursor();
    for (std::size_t at = 0; at < count; ++at) {
      cells[at] = ScreenCell{static_cast<std::uint8_t>(item[at]), attribute};
    }
    cursor_.column += static_cast<int>(count);
    item.remove_prefix(count);
  }
}

void ScreenWriter::writePicture(float value, TextView picture) {
  for (const char code : NumberPicture::format(value, picture)) {
    writeCharacter(static_cast<std::uint8_t>(code));
  }
}

void ScreenWriter::writePicture(const ExactSum& value, TextView picture) {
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
