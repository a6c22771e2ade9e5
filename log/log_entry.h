// One log line with its fields cut on demand: date, month, year, hours, approaches, type.
#pragma once

#include "base/text.h"
#include "log/number_reading.h"

namespace pellastrovin {

// A log line in fixed columns. It only views the line, so the line must outlive the entry;
// nothing is cut until a field is asked for, and every field but the hours cuts without fail.
class LogEntry {
 public:
  explicit LogEntry(TextView line) noexcept : line_(line) {}

  // The whole line, without its line end.
  TextView line() const noexcept { return line_; }

  // Columns 1-8: month, separator, day, separator, two-digit year.
  TextView dateText() const noexcept { return columns(line_, 1, 8); }
  // Columns 4-5: the day, which nothing counts by; the JSON answer names it in a date.
  TextView dayText() const noexcept { return columns(line_, 4, 5); }
  // The number in columns 1-2.
  double month() const { return textToNumber(columns(line_, 1, 2), failure_site::kEntryMonth); }
  // The number in columns 7-8, the two-digit year.
  double year() const { return textToNumber(columns(line_, 7, 8), failure_site::kEntryYear); }

  // Columns 11 up to and including the character after the line's first "."; empty when that
  // "." is in column 10. Fails 5 when the line has no "." or its first is in columns 1-9.
  TextView hoursField() const {
    const TextCount point = positionOf(line_, ".");
    const auto beyondEmpty = static_cast<TextCount>(point - kEmptyHoursPointColumn);
    // A negative count is the illegal cut of a line without a usable ".".
    const auto count = static_cast<TextCount>(beyondEmpty > 0 ? beyondEmpty + 1 : beyondEmpty);
    return middlePart(line_, kHoursFirstColumn, count, failure_site::kEntryHoursCut);
  }
  // The hours read from the hours field, with their exact value; fails as `hoursField` and
  // as `readNumber`.
  NumberReading hoursReading() const { return readNumber(hoursField(), failure_site::kEntryHours); }
  double hours() const { return hoursReading().value; }

  // The approaches read from columns 16-18, with their exact value.
  NumberReading approachesReading() const {
    return readNumber(columns(line_, 16, 18), failure_site::kEntryApproaches);
  }
  double approaches() const { return approachesReading().value; }

  // Columns 20-22: "GRT", "SIM" or "ACT" for the entries that add hours.
  TextView typeCode() const noexcept { return columns(line_, 20, 22); }
  // Columns 28-38: the aircraft type or types, free text.
  TextView aircraft() const noexcept { return columns(line_, 28, 38); }
  // Columns 11-14: the hours as the review shows them.
  TextView hoursShown() const noexcept { return columns(line_, 11, 14); }
  // Columns 16-17: the approaches as the review shows them.
  TextView approachesShown() const noexcept { return columns(line_, 16, 17); }

 private:
  static constexpr TextCount kHoursFirstColumn = 11;
  // A first "." in this column leaves the hours field empty; one further left is no field.
  static constexpr TextCount kEmptyHoursPointColumn = 10;

  TextView line_;
};

}  // namespace pellastrovin
