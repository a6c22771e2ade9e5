// From a failure with which the run stops on a line to what is wrong there, and in which column.
#include "log/lint_failure_column.h"

#include "log/lint_judgements.h"
#include "log/lint_texts.h"

namespace pellastrovin::lint {

// When the columns hold only blanks, or the line ends before them, this gives the first hours
// column, so a fault still has a column to point at.
std::size_t hoursColumn(TextView line) {
  return firstWrittenColumn(line, kHoursFirstColumn, kLastHoursPointColumn);
}

std::size_t approachesColumn(TextView line) {
  return firstWrittenColumn(line, kApproachesFirstColumn, kApproachesLastColumn);
}

// The place where the failure was thrown picks the fault; its number only chooses between two
// wordings for hours or approaches that cannot be read. `entry` must still hold the line that
// failed, as the columns and the hours shown are taken from it.
Fault faultOf(const RunFailure& failure, const LogEntry& entry) {
  const TextView line = entry.line();
  const FailureLocation where = failure.location();
  const bool overflow = failure.number() == failure_number::kOverflow;
  if (where == failure_site::kWindowLineMonth) {
    return {static_cast<std::size_t>(kMonthColumns.first), LintKind::kNumberFails,
            "the month in " + textOf(piece::columns(kMonthColumns)) + " cannot be read as a number",
            ""};
  }
  if (where == failure_site::kWindowLineYear) {
    return {static_cast<std::size_t>(kYearColumns.first), LintKind::kNumberFails,
            "the year in " + textOf(piece::columns(kYearColumns)) + " cannot be read as a number",
            ""};
  }
  if (where == failure_site::kEntryHoursCut) {
    const auto point = static_cast<std::size_t>(entry.pointColumn());
    // Column 0 stands for no point at all. Otherwise the point found comes too early: in a line
    // that starts with "01.05.24" it is in column 3, and the fault is put there, not at the hours.
    if (point == 0) {
      return {hoursColumn(line), LintKind::kNoHoursPoint, "the hours have no decimal point",
              " (write 1.0 for one hour)"};
    }
    return {point, LintKind::kPointBeforeHours,
            "the first \".\" is in column " + std::to_string(point) + ", before the hours",
            " (a date written with points?); write the date as MM-DD-YY and the hours in " +
                textOf(piece::columns(kHoursShownColumns))};
  }
  if (where == failure_site::kEntryHours) {
    return {hoursColumn(line), LintKind::kNumberFails,
            overflow ? "the hours are too large for a 64-bit number"
                     : "the hours cannot be read as a number",
            ""};
  }
  // Here the hours were read, so their value can be shown. For example, 1e39 fits a 64-bit number
  // but lies beyond the largest 32-bit one, about 3.4e38.
  if (where == failure_site::kTallyHours) {
    return {hoursColumn(line), LintKind::kNumberFails,
            "the hours, " + textOf(piece::number(entry.hours())) + ", overflow their 32-bit number",
            ""};
  }
  if (where == failure_site::kEntryApproaches) {
    return {approachesColumn(line), LintKind::kNumberFails,
            overflow ? "the approaches are too large for a 64-bit number"
                     : "the approaches cannot be read as a number",
            ""};
  }
  // The entry's own hours may be quite ordinary: it is the sum that no longer fits, so the fault
  // points at the entry that took it over the limit.
  if (where == failure_site::kTallyGroundTrainer || where == failure_site::kTallyInFlight) {
    return {hoursColumn(line), LintKind::kTotalOverflows,
            std::string("this entry overflows the 32-bit ") +
                (where == failure_site::kTallyInFlight ? "in-flight" : "ground-trainer") + " total",
            ""};
  }
  if (where == failure_site::kTallyApproaches) {
    return {approachesColumn(line), LintKind::kTotalOverflows,
            "this entry overflows the 32-bit approaches total", ""};
  }
  // The window's arithmetic, which two columns of digits cannot overflow.
  return {1, LintKind::kNumberFails, "the date cannot be placed in the window", ""};
}

// Goes by the place alone, whatever the failure's number. A new place where a line can fail has to
// be added here, and needs a branch in `faultOf` to get a wording of its own.
bool isLineFailure(const RunFailure& failure) {
  using namespace failure_site;
  for (const FailureLocation site :
       {kWindowLineMonth, kWindowLineYear, kWindowArithmetic, kEntryHoursCut, kEntryHours,
        kEntryApproaches, kTallyHours, kTallyGroundTrainer, kTallyInFlight, kTallyApproaches,
        kTallyTotal, kReadLineTooLong}) {
    if (failure.location() == site) return true;
  }
  return false;
}

}  // namespace pellastrovin::lint
