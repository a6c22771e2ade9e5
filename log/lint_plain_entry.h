// The log check's quick way past a plain entry: a line laid out as usual, told by its bytes
// alone, sixteen at a time. Inside the lint only.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/byte_vectors.h"
#include "base/text.h"
#include "log/lint_judgements.h"
#include "log/log_entry.h"

namespace pellastrovin::lint {
namespace plain_entry {

// The quick way asks of each of a line's first columns what kind of byte it holds, of sixteen
// at once, as marks (base/byte_vectors.h); the columns a test is made on are the marked bytes
// of a mask.
using byte_vectors::Marks;
constexpr auto kVectorBytes = static_cast<std::size_t>(byte_vectors::kBytes);

// A mask of columns as it is kept, read into marks where it is used.
struct alignas(kVectorBytes) ColumnMask {
  std::array<std::uint8_t, kVectorBytes> bytes{};

  // The columns `first` to `last` that the vector from column `vector` holds, added.
  constexpr ColumnMask& add(std::size_t vector, std::size_t first, std::size_t last) {
    for (std::size_t column = std::max(first, vector);
         column <= last && column < vector + kVectorBytes; ++column) {
      bytes[column - vector] = 0xFF;
    }
    return *this;
  }
  constexpr ColumnMask& add(std::size_t vector, std::size_t column) {
    return add(vector, column, column);
  }
  Marks marks() const { return byte_vectors::vectorAt(bytes.data()); }
};

// The vectors the quick way reads, each by its first column: the line's first sixteen
// columns, with the date and the hours; the sixteen up to the type code's last, with the
// approaches; and one from the first unread column after the type code, or the line's last
// sixteen bytes when it is shorter.
constexpr std::size_t kFrontVector = 1;
constexpr std::size_t kBackVector = static_cast<std::size_t>(kTypeCodeColumns.last) - 15;
constexpr auto kTailVector = static_cast<std::size_t>(kUnreadAfterTypeCode.first);

// A plain entry holds its type code, so its columns up to the type code's last exist, and the
// quick way reads the front and the back vectors without asking.
constexpr auto kPlainEntryLength = static_cast<std::size_t>(kTypeCodeColumns.last);
static_assert(kYearColumns.last + 1 < kFrontVector + kVectorBytes &&
                  kApproachesFirstColumn < kFrontVector + kVectorBytes &&
                  kLastHoursPointColumn + 2 <= kApproachesFirstColumn,
              "the front vector holds the date and the columns up to the approaches' first");
static_assert(kBackVector <= kApproachesFirstColumn && kApproachesLastColumn + 1 < kTypeCodeColumn,
              "the back vector holds the approaches and the column after them");
static_assert(kPlainEntryLength >= kFrontVector - 1 + kVectorBytes &&
                  kPlainEntryLength >= kBackVector - 1 + kVectorBytes,
              "a plain entry holds the front and the back vectors");

// What a plain entry holds in the front vector when the line's first "." is in `point`: the
// day and the year of digits; the hours field, up to the byte after that ".", of digits and blanks
// but for it, and the approaches' first column likewise; no digit in the column after the year, in
// the one before the hours, in the one before the approaches, or in the second after the point
// where that is not the approaches' own (only one decimal is read); and no sign, with which a
// number may start too, before the hours or before the approaches: nothing reads them there.
struct FrontMasks {
  ColumnMask digit;
  ColumnMask digitOrBlank;
  ColumnMask notDigit;
  ColumnMask notSign;
};
constexpr std::size_t kHoursPoints = kLastHoursPointColumn - kHoursFirstColumn + 1;
constexpr std::array<FrontMasks, kHoursPoints> kFrontMasks = [] {
  std::array<FrontMasks, kHoursPoints> byPoint{};
  for (std::size_t at = 0; at < kHoursPoints; ++at) {
    const std::size_t point = kHoursFirstColumn + at;
    const std::size_t afterYear = static_cast<std::size_t>(kYearColumns.last) + 1;
    FrontMasks& masks = byPoint[at];
    masks.digit
        .add(kFrontVector, static_cast<std::size_t>(kDayColumns.first),
             static_cast<std::size_t>(kDayColumns.last))
        .add(kFrontVector, static_cast<std::size_t>(kYearColumns.first),
             static_cast<std::size_t>(kYearColumns.last));
    masks.digitOrBlank.add(kFrontVector, kHoursFirstColumn, point - 1)
        .add(kFrontVector, point + 1)
        .add(kFrontVector, kApproachesFirstColumn, kApproachesLastColumn);
    masks.notDigit.add(kFrontVector, afterYear)
        .add(kFrontVector, kHoursFirstColumn - 1)
        .add(kFrontVector, kApproachesFirstColumn - 1);
    if (point + 2 < kApproachesFirstColumn) masks.notDigit.add(kFrontVector, point + 2);
    masks.notSign.add(kFrontVector, kHoursFirstColumn - 1)
        .add(kFrontVector, kApproachesFirstColumn - 1);
  }
  return byPoint;
}();
// The approaches of digits and blanks, and no digit after them.
constexpr ColumnMask kBackDigitOrBlank =
    ColumnMask().add(kBackVector, kApproachesFirstColumn, kApproachesLastColumn);
constexpr ColumnMask kBackNotDigit = ColumnMask().add(kBackVector, kApproachesLastColumn + 1);
// No digit in the unread columns after the type code: the mask of the tail vector that starts
// `kTailVector - first` columns earlier is the one read this many bytes into the window.
constexpr std::size_t kTailWindowStart = kVectorBytes;
constexpr std::array<std::uint8_t, 2 * kVectorBytes> kTailNotDigitWindow = [] {
  std::array<std::uint8_t, 2 * kVectorBytes> window{};
  for (std::size_t column = static_cast<std::size_t>(kUnreadAfterTypeCode.first);
       kUnreadAfterTypeCode.holds(column); ++column) {
    window[kTailWindowStart + column - kTailVector] = 0xFF;
  }
  return window;
}();
static_assert(kUnreadAfterTypeCode.last < kTailVector + kVectorBytes &&
                  kTailVector - 1 - (kPlainEntryLength - kVectorBytes) <= kTailWindowStart,
              "the tail vector holds the unread columns, and its mask is in the window");

inline Marks digitMarks(Marks bytes) {
  return byte_vectors::betweenMarks(bytes, '0', '9');
}

}  // namespace plain_entry

// Whether `line`, dated `monthsAgo` months before the current month (as the window's
// `monthsAgo` places it), is a plain entry:
// - as long as one, without a tab or another control byte, with a plain month and a
//   two-digit year not followed by a digit, dated not later than this month: checkTab and
//   checkDate find nothing;
// - with two digits in the day's columns, whose day checkDay asks of the month
//   (MonthWindow::isDayOfItsMonth of LogEntry::dayOfDigits);
// - with a type code that counts the hours, the line's first "." where the hours are shown,
//   the hours' field and the approaches' columns of digits and blanks but for that ".", so
//   that both read whole, not negative and without fail, and no digit or sign around the
//   fields where nothing reads it: checkHours, checkTypeCode and checkApproaches find
//   nothing.
// It must judge as those checks do: on a plain entry, LineJudging::kEveryJudgement finds
// nothing, which the fuzz target lint_paths checks. The bytes are tested sixteen at a time,
// with no branch on them but on the first ".".
[[gnu::always_inline]] inline bool isPlainEntry(TextView line, int monthsAgo) {
  using namespace plain_entry;
  using namespace byte_vectors;
  const std::size_t size = line.size();
  if (size < kPlainEntryLength || monthsAgo < 0) return false;
  const char* const bytes = line.data();
  const Marks frontBytes = vectorAt(bytes + kFrontVector - 1);
  // The line's first "." is the lowest of the front vector's points, as a bit for each byte,
  // and picks what the front vector must hold. One in a column before the hours (which wraps
  // round), and none at all (the bit past the vector's last stands for it), pick nothing.
  const std::uint32_t points = bytesEqual(bytes + kFrontVector - 1, '.') | std::uint32_t{1}
                                                                               << kVectorBytes;
  const std::size_t pointAt =
      kFrontVector + static_cast<std::size_t>(std::countr_zero(points)) - kHoursFirstColumn;
  if (pointAt >= kHoursPoints) return false;
  const FrontMasks& masks = kFrontMasks[pointAt];
  const Marks backBytes = vectorAt(bytes + kBackVector - 1);
  // The tail vector from the first unread column, or the line's last sixteen bytes, whose
  // mask is read from as far into the window as the vector starts before that column. With
  // the front and the back vectors it holds every byte of a line up to 16 bytes longer.
  const std::size_t tailStart = std::min(kTailVector - 1, size - kVectorBytes);
  const Marks tailBytes = vectorAt(bytes + tailStart);
  const Marks tailNotDigit =
      vectorAt(kTailNotDigitWindow.data() + kTailWindowStart - (kTailVector - 1 - tailStart));
  // The line holds a control byte where the lowest of its bytes at some place of the
  // vectors is one.
  Marks lowest = lowerBytes(lowerBytes(frontBytes, backBytes), tailBytes);
  for (std::size_t at = kTailVector - 1 + kVectorBytes; at < size; at += kVectorBytes) {
    lowest = lowerBytes(lowest, vectorAt(bytes + std::min(at, size - kVectorBytes)));
  }
  const Marks frontDigits = digitMarks(frontBytes);
  const Marks backDigits = digitMarks(backBytes);
  const Marks misplaced =
      (masks.digit.marks() & ~frontDigits) |
      (masks.digitOrBlank.marks() & ~(frontDigits | equalMarks(frontBytes, ' '))) |
      (masks.notDigit.marks() & frontDigits) |
      (masks.notSign.marks() & (equalMarks(frontBytes, '+') | equalMarks(frontBytes, '-'))) |
      (kBackDigitOrBlank.marks() & ~(backDigits | equalMarks(backBytes, ' '))) |
      (kBackNotDigit.marks() & backDigits) | (tailNotDigit & digitMarks(tailBytes)) |
      belowMarks(lowest, 32);
  return !isAnyMarked(misplaced) &&
         isPlainMonth(bytes[kMonthColumns.first - 1], bytes[kMonthColumns.last - 1]) &&
         LogEntry(line).hoursKind() != HoursKind::kNone;
}

}  // namespace pellastrovin::lint
