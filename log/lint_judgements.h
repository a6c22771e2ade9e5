// What the log's check judges a line to look like: a date, a type code, a comment, UTF-16 text;
// the only judgements the run's own rules do not make. Inside the lint only.
#pragma once

#include <algorithm>
#include <cstddef>

#include "base/text.h"
#include "log/log_entry.h"
#include "log/number_reading.h"

namespace pellastrovin::lint {

// The columns the check names, as LogEntry has them, in the check's own size type.
constexpr auto kMonthColumns = LogEntry::kMonthColumns;
constexpr auto kDayColumns = LogEntry::kDayColumns;
constexpr auto kYearColumns = LogEntry::kYearColumns;
constexpr auto kDateColumns = LogEntry::kDateColumns;
constexpr auto kHoursFirstColumn = static_cast<std::size_t>(LogEntry::kHoursFirstColumn);
constexpr auto kEmptyHoursPointColumn = static_cast<std::size_t>(LogEntry::kEmptyHoursPointColumn);
constexpr auto kHoursShownColumns = LogEntry::kHoursShownColumns;
// The hours "12.5" written one column right of where they are shown put their point furthest
// right; a first "." beyond it belongs to some other field.
constexpr auto kLastHoursPointColumn = static_cast<std::size_t>(kHoursShownColumns.last);
constexpr auto kApproachesColumns = LogEntry::kApproachesColumns;
constexpr auto kApproachesFirstColumn = static_cast<std::size_t>(kApproachesColumns.first);
constexpr auto kApproachesLastColumn = static_cast<std::size_t>(kApproachesColumns.last);
constexpr auto kTypeCodeColumns = LogEntry::kTypeCodeColumns;
constexpr auto kTypeCodeColumn = static_cast<std::size_t>(kTypeCodeColumns.first);
constexpr auto kAircraftFirstColumn = static_cast<std::size_t>(LogEntry::kAircraftColumns.first);
// Nothing is read between the type code and the aircraft.
constexpr ColumnRange kUnreadAfterTypeCode{static_cast<TextCount>(kTypeCodeColumns.last + 1),
                                           static_cast<TextCount>(kAircraftFirstColumn - 1)};

constexpr bool isDigitByte(char c) {
  return c >= '0' && c <= '9';
}

constexpr bool isLetterByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The digits that start at `at`; at most `most` of them.
std::size_t digitsAt(TextView text, std::size_t at, std::size_t most);

// The 1-based column where the first date in `line` starts, or 0: one or two digits, a
// separator, one or two digits, a separator and two to four digits, with no digit or letter
// right before or after it.
std::size_t dateColumn(TextView line);

// The text of a type code's columns, three bytes at most, in upper case, kept where it is made
// so that no string is made for it.
class UpperCaseCode {
 public:
  explicit UpperCaseCode(TextView code) noexcept : size_(std::min(code.size(), sizeof bytes_)) {
    for (std::size_t at = 0; at < size_; ++at) bytes_[at] = upperCaseByte(code[at]);
  }
  TextView view() const noexcept { return {bytes_, size_}; }

 private:
  char bytes_[3];
  std::size_t size_;
};

// Whether `text` is a type code whose hours count somewhere.
bool isTypeCode(TextView text);

// The 1-based column of the first type code, in any case, that stands as a word of its own in
// `line`, or 0.
std::size_t typeCodeColumn(TextView line);

// Whether `line`, whose month reads as 0, is a comment: its first byte that is not a blank or a
// tab is no digit, and it holds no type code. The check leaves such a line alone.
bool isComment(TextView line);

// Whether `bytes` are UTF-16 text: they start with its byte-order mark, or bytes 0 stand at
// nearly every other place of their start and hardly anywhere between, as ASCII text in UTF-16
// has them (a file of bytes 0 alone is none).
bool looksLikeUtf16(TextView bytes);

// The 1-based column of the first byte in columns `first` to `last` that is not a blank, or
// `first`.
std::size_t firstWrittenColumn(TextView line, std::size_t first, std::size_t last);

// Inline, as the rules ask these of several columns of every line they check.
inline bool isDigitAtColumn(TextView line, std::size_t column) {
  return column >= 1 && column <= line.size() && isDigitByte(line[column - 1]);
}

// Whether a digit or a sign stands in `column`: what a number written there may start with.
inline bool isNumberStartAtColumn(TextView line, std::size_t column) {
  if (column < 1 || column > line.size()) return false;
  const char byte = line[column - 1];
  return isDigitByte(byte) || byte == '-' || byte == '+';
}

// Whether the byte in `column` of `line` belongs to a word that starts with a letter.
bool isInWordOfLetters(TextView line, std::size_t column);

// Whether the month's two bytes `tens` and `ones` are a month as nearly every line writes
// it: two digits, 01 to 12, which need no reading to be known as a month. Always inline, as the
// quick way asks it of nearly every line.
[[gnu::always_inline]] inline bool isPlainMonth(char tens, char ones) {
  // Worked out without a branch on the digits, which vary from line to line.
  const unsigned tensDigit = static_cast<unsigned char>(tens) - unsigned{'0'};
  const unsigned onesDigit = static_cast<unsigned char>(ones) - unsigned{'0'};
  const unsigned number = tensDigit * 10 + onesDigit;
  return ((tensDigit <= 1) & (onesDigit <= 9) & (number >= 1) & (number <= 12)) != 0;
}

// Whether the month's columns of `line` hold a plain month (see isPlainMonth).
inline bool hasPlainMonth(TextView line) {
  const TextView month = kMonthColumns.of(line);
  return month.size() == 2 && isPlainMonth(month[0], month[1]);
}

// Whether the year of `line` fills its two columns with digits, and no digit follows them.
inline bool hasTwoDigitYear(TextView line) {
  const auto first = static_cast<std::size_t>(kYearColumns.first);
  const auto last = static_cast<std::size_t>(kYearColumns.last);
  return isDigitAtColumn(line, first) && isDigitAtColumn(line, last) &&
         !isDigitAtColumn(line, last + 1);
}

// Whether a reading of `field` took all of it but trailing blanks: nothing in the field ends
// its number early.
inline bool readsToFieldEnd(TextView field, const NumberReading& reading) {
  return field.find_first_not_of(' ', reading.end) == TextView::npos;
}

}  // namespace pellastrovin::lint
