// One log line with its fields cut on demand: the one place that knows the line's columns and
// what its type code means.
#pragma once

#include <cstdint>
#include <optional>

#include "base/byte_words.h"
#include "base/run_failure.h"
#include "base/text.h"
#include "log/number_reading.h"

namespace pellastrovin {

// Columns `first` to `last` of a line, 1-based and inclusive.
struct ColumnRange {
  TextCount first;
  TextCount last;

  // These columns of `line`: the part of them that exists, or the empty text.
  TextView of(TextView line) const noexcept { return columns(line, first, last); }
  constexpr bool holds(std::size_t column) const noexcept {
    return column >= static_cast<std::size_t>(first) && column <= static_cast<std::size_t>(last);
  }
};

// Where an entry's hours go, by its type code.
enum class HoursKind { kGroundTrainer = 0, kInFlight = 1, kNone = 2 };

// A log line in fixed columns. It only views the line, so the line must outlive the entry;
// nothing is cut until a field is asked for, and every field but the hours cuts without fail.
class LogEntry {
 public:
  // The columns of the fields. Everything that reads a line asks these, so moving a field is
  // one edit here.
  static constexpr ColumnRange kDateColumns{1, 8};  // month, separator, day, separator, year
  static constexpr ColumnRange kMonthColumns{1, 2};
  static constexpr ColumnRange kDayColumns{4, 5};
  static constexpr ColumnRange kYearColumns{7, 8};  // the two-digit year
  // The hours field starts here and runs to the character after the line's first ".".
  static constexpr TextCount kHoursFirstColumn = 11;
  // A first "." in this column leaves the hours field empty; one further left is no field.
  static constexpr TextCount kEmptyHoursPointColumn = 10;
  // Where the hours' "." usually stands: "12.5" and " 1.5" in columns 11-14.
  static constexpr TextCount kUsualHoursPointColumn = 13;
  static constexpr ColumnRange kApproachesColumns{16, 18};
  static constexpr ColumnRange kTypeCodeColumns{20, 22};
  static constexpr ColumnRange kAircraftColumns{28, 38};
  // The hours as the review shows them; it shows the approaches as they are read.
  static constexpr ColumnRange kHoursShownColumns{11, 14};

  explicit LogEntry(TextView line) noexcept : line_(line) {}

  // Where the hours of a line with type code `code` go: exactly "GRT" to the ground trainer,
  // exactly "SIM" or "ACT" to the hours in flight; any other code, in other case too, nowhere.
  static HoursKind hoursKindOf(TextView code) noexcept {
    if (code.size() != 3) return HoursKind::kNone;
    // All three compared, without a branch on each: the codes vary from line to line.
    const std::uint32_t number = codeNumber(code);
    const bool groundTrainer = number == codeNumber("GRT");
    const bool inFlight = (static_cast<unsigned>(number == codeNumber("SIM")) |
                           static_cast<unsigned>(number == codeNumber("ACT"))) != 0;
    // The kind by arithmetic on the two tests, of which one at most holds, so that no branch
    // on the code follows into what the kind decides.
    return static_cast<HoursKind>(static_cast<int>(HoursKind::kNone) -
                                  2 * static_cast<int>(groundTrainer) - static_cast<int>(inFlight));
  }

  // The whole line, without its line end.
  TextView line() const noexcept { return line_; }

  TextView dateText() const noexcept { return kDateColumns.of(line_); }
  // The day, when its columns hold two digits; none otherwise. Nothing counts by it: it dates
  // an entry within the month it counts in, and sorts it there.
  std::optional<int> day() const noexcept {
    const TextView field = kDayColumns.of(line_);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (field.size() != 2 || !digit(field[0]) || !digit(field[1])) return std::nullopt;
    return dayOfDigits();
  }
  // The day of a line whose day columns are known to hold two digits, as `day` reads it.
  int dayOfDigits() const noexcept {
    const char* const field = line_.data() + (kDayColumns.first - 1);
    return (field[0] - '0') * 10 + (field[1] - '0');
  }
  // The number in the month's columns; a failure is reported at `where`, the caller's step.
  double month(FailureLocation where = failure_site::kEntryMonth) const {
    return textToNumber(kMonthColumns.of(line_), where);
  }
  // The number in the year's columns, the two-digit year; fails as `month`.
  double year(FailureLocation where = failure_site::kEntryYear) const {
    return textToNumber(kYearColumns.of(line_), where);
  }

  // The column of the line's first ".", where its hours field ends; 0 when it has none.
  TextCount pointColumn() const noexcept { return positionOf(line_, "."); }

  // The hours field: from kHoursFirstColumn up to and including the character after the line's
  // first "."; empty when that "." is in kEmptyHoursPointColumn. Fails 5 when the line has no
  // "." or its first lies further left.
  TextView hoursField() const { return hoursFieldTo(pointColumn()); }
  // The hours field of the line, whose first "." is in column `point` (its `pointColumn`).
  TextView hoursFieldTo(TextCount point) const {
    // The usual point's field is cut at fixed places, behind a branch that the processor
    // foresees on a log that keeps its layout, so that reading the field need not wait for the
    // search for the point. It must cut what the general cut does; the fuzz target log_entry
    // checks the usual cuts below against plain cuts of the same columns.
    if (cutsAtUsualPoint(point)) [[likely]]
      return usualHoursField();
    return hoursFieldElsewhere(point);
  }
  // The hours read from the hours field, with their exact value; fails as `hoursField` and
  // as `readNumber`. With `readings`, read through the readings remembered there.
  NumberReading hoursReading() const { return readHours(readNumber); }
  NumberReading hoursReading(RememberedReadings& readings) const {
    return readHours(
        [&readings](TextView field, FailureLocation where) { return readings.read(field, where); });
  }
  double hours() const { return hoursReading().value; }

  // The approaches read from their columns, with their exact value; with `readings`, read
  // through the readings remembered there.
  NumberReading approachesReading() const { return readApproaches(readNumber); }
  NumberReading approachesReading(RememberedReadings& readings) const {
    return readApproaches(
        [&readings](TextView field, FailureLocation where) { return readings.read(field, where); });
  }
  double approaches() const { return approachesReading().value; }

  // "GRT", "SIM" or "ACT" for the entries that add hours.
  TextView typeCode() const noexcept { return kTypeCodeColumns.of(line_); }
  // Where this entry's hours go, by its type code.
  HoursKind hoursKind() const noexcept {
    // A line that holds the code's columns whole on a way of its own, where the code's length
    // is known; it must give what the plain cut gives (fuzz target log_entry).
    if (holdsWhole(kTypeCodeColumns)) [[likely]]
      return hoursKindOf(wholeColumns(kTypeCodeColumns));
    return hoursKindOf(typeCode());
  }
  // The aircraft type or types, free text.
  TextView aircraft() const noexcept { return kAircraftColumns.of(line_); }
  TextView hoursShown() const noexcept { return kHoursShownColumns.of(line_); }
  TextView approachesShown() const noexcept { return kApproachesColumns.of(line_); }

 private:
  // The hours field read by `read`, a number reading.
  template <typename Read>
  NumberReading readHours(const Read& read) const {
    // The usual field read on a way of its own, where its length is known to the reading; it
    // must read what the general cut gives (fuzz target log_entry).
    const TextCount point = pointColumn();
    if (cutsAtUsualPoint(point)) [[likely]]
      return read(usualHoursField(), failure_site::kEntryHours);
    return read(hoursFieldElsewhere(point), failure_site::kEntryHours);
  }
  // The approaches' columns read by `read`, a number reading.
  template <typename Read>
  NumberReading readApproaches(const Read& read) const {
    // A line that holds the columns whole, as nearly every line does, on a way of its own,
    // where the field's length is known to the reading; it must read what the plain cut gives
    // (fuzz target log_entry).
    if (holdsWhole(kApproachesColumns)) [[likely]]
      return read(wholeColumns(kApproachesColumns), failure_site::kEntryApproaches);
    return read(kApproachesColumns.of(line_), failure_site::kEntryApproaches);
  }

  // Whether a line whose first "." is in column `point` has its hours field cut at the usual
  // point's fixed places.
  bool cutsAtUsualPoint(TextCount point) const noexcept {
    return point == kUsualHoursPointColumn &&
           line_.size() > static_cast<std::size_t>(kUsualHoursPointColumn);
  }
  // The hours field of a line cut at the usual point.
  TextView usualHoursField() const noexcept {
    constexpr auto kUsualFieldLength =
        static_cast<std::size_t>(kUsualHoursPointColumn + 2 - kHoursFirstColumn);
    return {line_.data() + (kHoursFirstColumn - 1), kUsualFieldLength};
  }
  // The hours field of a line whose first "." is in column `point`, by the general cut, which
  // holds for any column and any length of line.
  TextView hoursFieldElsewhere(TextCount point) const {
    const auto beyondEmpty = static_cast<TextCount>(point - kEmptyHoursPointColumn);
    // A negative count is the illegal cut of a line without a usable ".".
    const auto count = static_cast<TextCount>(beyondEmpty > 0 ? beyondEmpty + 1 : beyondEmpty);
    return middlePart(line_, kHoursFirstColumn, count, failure_site::kEntryHoursCut);
  }

  // Whether the line holds all of `range`; then `wholeColumns` cuts it, as `range.of` would,
  // at places and of a length known where it is called.
  bool holdsWhole(ColumnRange range) const noexcept {
    return line_.size() >= static_cast<std::size_t>(range.last);
  }
  TextView wholeColumns(ColumnRange range) const noexcept {
    return {line_.data() + (range.first - 1),
            static_cast<std::size_t>(range.last - range.first + 1)};
  }

  // The three characters of a type code as one number, so that a code compares in one step.
  static std::uint32_t codeNumber(TextView code) noexcept {
    // The first two bytes in one load.
    return static_cast<std::uint32_t>(byte_words::wordAt<2>(code.data())) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 16;
  }

  TextView line_;
};

}  // namespace pellastrovin
