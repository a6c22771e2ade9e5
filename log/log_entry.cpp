// Cutting the fields of one log line.
#include "log/log_entry.h"

namespace pellastrovin {

namespace {

constexpr TextCount kHoursFirstColumn = 11;
// A first "." in this column leaves the hours field empty; one further left is no field.
constexpr TextCount kEmptyHoursPointColumn = 10;

}  // namespace

TextView LogEntry::dateText() const noexcept {
  return columns(line_, 1, 8);
}

double LogEntry::month() const {
  return textToNumber(columns(line_, 1, 2), failure_site::kEntryMonth);
}

double LogEntry::year() const {
  return textToNumber(columns(line_, 7, 8), failure_site::kEntryYear);
}

TextView LogEntry::hoursField() const {
  const TextCount point = positionOf(line_, ".");
  const auto beyondEmpty = static_cast<TextCount>(point - kEmptyHoursPointColumn);
  // A negative count is the illegal cut of a line without a usable ".".
  const auto count = static_cast<TextCount>(beyondEmpty > 0 ? beyondEmpty + 1 : beyondEmpty);
  return middlePart(line_, kHoursFirstColumn, count, failure_site::kEntryHoursCut);
}

NumberReading LogEntry::hoursReading() const {
  return readNumber(hoursField(), failure_site::kEntryHours);
}

NumberReading LogEntry::approachesReading() const {
  return readNumber(columns(line_, 16, 18), failure_site::kEntryApproaches);
}

TextView LogEntry::typeCode() const noexcept {
  return columns(line_, 20, 22);
}

TextView LogEntry::aircraft() const noexcept {
  return columns(line_, 28, 38);
}

TextView LogEntry::hoursShown() const noexcept {
  return columns(line_, 11, 14);
}

TextView LogEntry::approachesShown() const noexcept {
  return columns(line_, 16, 17);
}

}  // namespace pellastrovin
