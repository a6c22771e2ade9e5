// One log line with its fields cut on demand: date, month, year, hours, approaches, type.
#pragma once

#include "log/number_reading.h"
#include "log/text.h"

namespace pellastrovin {

// A log line in fixed columns. It only views the line, so the line must outlive the entry;
// nothing is cut until a field is asked for, and every field but the hours cuts without fail.
class LogEntry {
 public:
  explicit LogEntry(TextView line) noexcept : line_(line) {}

  // The whole line, without its line end.
  TextView line() const noexcept { return line_; }

  // Columns 1-8: month, separator, day, separator, two-digit year.
  TextView dateText() const noexcept;
  // The number in columns 1-2.
  double month() const;
  // The number in columns 7-8, the two-digit year.
  double year() const;

  // Columns 11 up to and including the character after the line's first "."; empty when that
  // "." is in column 10. Fails 5 when the line has no "." or its first is in columns 1-9.
  TextView hoursField() const;
  // The hours read from the hours field, with their exact value; fails as `hoursField` and
  // as `readNumber`.
  NumberReading hoursReading() const;
  double hours() const { return hoursReading().value; }

  // The approaches read from columns 16-18, with their exact value.
  NumberReading approachesReading() const;
  double approaches() const { return approachesReading().value; }

  // Columns 20-22: "GRT", "SIM" or "ACT" for the entries that add hours.
  TextView typeCode() const noexcept;
  // Columns 28-38: the aircraft type or types, free text.
  TextView aircraft() const noexcept;
  // Columns 11-14: the hours as the review shows them.
  TextView hoursShown() const noexcept;
  // Columns 16-17: the approaches as the review shows them.
  TextView approachesShown() const noexcept;

 private:
  TextView line_;
};

}  // namespace pellastrovin
