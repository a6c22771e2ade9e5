// The log's check of a line in the run's order: the window, the fields' readings and the tally,
// and what the check says where one of them stops the run.
#include "log/lint_line_checker.h"

#include <algorithm>
#include <cmath>

#include "log/lint_failure_column.h"
#include "log/lint_texts.h"

namespace pellastrovin::lint {

// After the last line: the error on the entry with which the total hours came to overflow,
// when they still do, so that the run stops on them once the log is read.
std::optional<LintFinding> LineChecker::totalHoursFinding() const {
  if (totalOverflow_.line == 0) return std::nullopt;
  try {
    static_cast<void>(tally_.finish());
  } catch (const RunFailure& failure) {
    return LintFinding{totalOverflow_.line,
                       totalOverflow_.column,
                       LintSeverity::kError,
                       LintKind::kTotalOverflows,
                       "this entry overflows the 32-bit total hours",
                       " (ground trainer plus in flight); the run stops with " +
                           textOf(piece::failure(failure)) + " once the log is read",
                       failure};
  }
  return std::nullopt;
}

// Every judgement on `line`, line `number` of the log: its findings, by column. The usual way
// first tries the line as a plain entry but for one usual slip.
std::span<const LintFinding> LineChecker::checkInFull(TextView line, std::size_t number) {
  count_ = 0;
  line_ = line;
  entry_ = LogEntry(line);
  number_ = number;
  if (judging_ == LineJudging::kUsual && findsOneUsualSlip()) return {findings_.data(), count_};
  checkLine();
  // The fields are checked in the run's order; a line's findings are given by column, each
  // moved back past those of later columns (a few: no sort's scratch room needed).
  for (std::size_t at = 1; at < count_; ++at) {
    for (std::size_t to = at; to > 0 && findings_[to - 1].column > findings_[to].column; --to) {
      std::swap(findings_[to - 1], findings_[to]);
    }
  }
  return {findings_.data(), count_};
}

void LineChecker::checkLine() {
  inWindow_ = false;
  int monthsBack = MonthWindow::kNotCounted;
  float back = 0;
  try {
    monthsBack = months_.monthsBack(line_);
    if (monthsBack == MonthWindow::kNotCounted) {
      // A line dated before the window is placed by the remembered answer; only a line that
      // is no entry or is dated after today needs it worked out. The run reads the month
      // first, and the year only of a month 1-12: a line of another month dates nothing.
      const int ago = months_.monthsAgo(line_);
      if (ago != MonthWindow::kNotCounted) {
        back = static_cast<float>(ago);
      } else if (const double month = entry_.month(failure_site::kWindowLineMonth); month == 0) {
        checkNotAnEntry();
        return;
      } else if (!(month >= 1 && month <= 12 && month == std::floor(month))) {
        checkTab();
        checkDate(0);
        return;
      } else {
        back = *window_.monthsBefore(line_);
      }
    }
  } catch (const RunFailure& failure) {
    // The window places every line first, so this line stops the run wherever it is dated.
    stopsEverywhere(failure);
    return;
  }
  inWindow_ = monthsBack != MonthWindow::kNotCounted;
  if (inWindow_) back = static_cast<float>(monthsBack);
  back_ = back;
  checkTab();
  // A line that dates no entry is never read for its fields.
  if (!checkDate(back)) return;
  const FieldReadings read = readFields(monthsBack);
  point_ = static_cast<std::size_t>(entry_.pointColumn());
  checkHours(read.hours());
  checkTypeCode(read);
  checkApproaches(read.approaches());
}

// A failure of the window, which stops the run on this line wherever it is dated.
void LineChecker::stopsEverywhere(const RunFailure& failure) {
  const Fault fault = faultOf(failure, entry_);
  LintFinding& finding = nextFinding(fault.column, LintSeverity::kError, fault.kind, failure);
  finding.reason = fault.reason;
  append(finding.detail, TextView(fault.detail), "; this line stops the run with ",
         piece::failure(failure));
}

// A failure that stops the run on an in-window entry, and only would on another line.
void LineChecker::stopsInWindow(const RunFailure& failure) {
  const Fault fault = faultOf(failure, entry_);
  LintFinding& finding = nextFinding(
      fault.column, inWindow_ ? LintSeverity::kError : LintSeverity::kWarning, fault.kind, failure);
  finding.reason = fault.reason;
  if (inWindow_) {
    append(finding.detail, TextView(fault.detail), "; this entry stops the run with ",
           piece::failure(failure));
  } else {
    append(finding.detail, TextView(fault.detail),
           "; it does not stop today's run (the line is outside the window), but stops ",
           TextView(answersStopped()), " with ", piece::failure(failure));
  }
}

// The answers that read this line, dated `back_` months before the current month but outside
// the window, as an entry: --history, which counts every month up to the current one, and
// --on a day whose window holds it.
std::string LineChecker::answersStopped() const {
  const auto back = static_cast<int>(back_);
  const auto isoMonth = [](const CalendarMonth& month) {
    return std::to_string(month.year) + (month.month < 10 ? "-0" : "-") +
           std::to_string(month.month);
  };
  // The months whose window holds the line: its own and the five after it.
  const CalendarMonth first = window_.monthBefore(back);
  const CalendarMonth last = window_.monthBefore(back - (MonthWindow::kMonths - 1));
  const std::string onDates = "--on dates from " + isoMonth(first) + " to " + isoMonth(last);
  // A line dated up to today counts in --history; one dated after today does not yet.
  const bool inHistory = back > 0 || (back == 0 && window_.flownByToday(line_));
  return inHistory ? "--history and " + onDates : onDates;
}

// Reads the hours and the approaches by the run's own steps, in its order, and feeds an
// in-window entry to the tally. The run stops on the first failure; the other field is read
// too, so that a second fault is named as well.
FieldReadings LineChecker::readFields(int monthsBack) {
  try {
    return readAllFields(monthsBack);
  } catch (const RunFailure& failure) {
    stopsInWindow(failure);
    return readFieldsAfter(failure);
  }
}

// All the fields of the line, read by the tally's own reading of an entry, and an in-window
// entry fed to the tally.
FieldReadings LineChecker::readAllFields(int monthsBack) {
  FieldReadings read(entry_, readings_);
  if (inWindow_ && tallies_) addToTally(monthsBack, read.terms);
  return read;
}

// The fields that can still be read once reading them failed with `failure`.
FieldReadings LineChecker::readFieldsAfter(const RunFailure& failure) {
  FieldReadings read;
  if (failure.location() == failure_site::kEntryApproaches) {
    read.terms.hours = entry_.hoursReading();  // read before the approaches failed
    read.hoursRead = true;
    return read;
  }
  try {
    read.terms.approaches = entry_.approachesReading();
    read.approachesRead = true;
  } catch (const RunFailure& approachesFailure) {
    stopsInWindow(approachesFailure);
  }
  return read;
}

void LineChecker::addToTally(int monthsBack, const EntryTerms& terms) {
  try {
    tally_.addEntry(entry_, monthsBack, terms, number_);
  } catch (const RunFailure& failure) {
    stopsInWindow(failure);
    return;
  }
  noteTotalHours();
}

// After an entry was added: the total hours are stored once the log is read, so where they
// last came to overflow is where the run will stop then. A plain entry changes nothing here,
// and the quick way does not ask: its hours, 0 to 999, change the float total of their kind
// only while it is below 2^35 (beyond, its steps are wider than twice the hours), and the sum
// of that total with the other fits whatever they are while the other is at most 2^127; a
// larger other is a whole number of 2^104, to which the double sum rounds, its steps being
// 2^75 wide.
void LineChecker::noteTotalHours() {
  if (tally_.totalHoursFit()) {
    if (totalOverflow_.line != 0) totalOverflow_ = {};
  } else if (totalOverflow_.line == 0) {
    totalOverflow_ = {number_, hoursColumn(line_)};
  }
}

}  // namespace pellastrovin::lint
