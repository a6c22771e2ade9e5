// The log's rules on a line that counts otherwise than it reads: one function for each field.
// A new rule on a line goes here, as a check of the field it is about.
#include "log/lint_line_checker.h"

#include <cmath>
#include <string>

#include "log/lint_failure_column.h"
#include "log/lint_judgements.h"
#include "log/lint_texts.h"

namespace pellastrovin::lint {
// ---- What counts otherwise than it reads. ----

// A line whose month reads as 0 is no entry; say so when it looks like one.
void LineChecker::checkNotAnEntry() {
  if (isComment(line_)) return;
  const std::size_t date = dateColumn(line_);
  const std::size_t code = typeCodeColumn(line_);
  if (date == 0 && code == 0) return;  // a blank line, or figures without a date
  checkTab();
  LintFinding& finding = warn(date != 0 ? date : code, LintKind::kMonthReadsZero,
                              texts("the month in ", piece::columns(kMonthColumns),
                                    " reads as 0, so this line is not read as an entry"));
  if (date > 1) {
    append(finding.detail, "; its date starts in column ", date, ": write it in ",
           piece::columns(kDateColumns));
  } else if (date == 1) {
    append(finding.detail, ": write a month 01-12");
  } else {
    append(finding.detail, "; write the date as MM-DD-YY in ", piece::columns(kDateColumns));
  }
}

void LineChecker::checkTab() {
  const std::size_t tab = line_.find('\t');
  if (tab == TextView::npos) return;
  warn(tab + 1, LintKind::kTab, texts("a tab"),
       texts(": columns are counted in bytes, so the fields after it stand in other columns; write "
             "blanks instead"));
}

// The month and the year of a line, placed `back` months before the current month; whether
// they date an entry (a whole month 1-12, a whole year 0-99), without which the line counts
// for nothing.
bool LineChecker::checkDate(float back) {
  const double month = hasPlainMonth(line_) ? 1 : entry_.month();
  const bool wholeMonth = month >= 1 && month <= 12 && month == std::floor(month);
  if (!wholeMonth) {
    warn(1, LintKind::kMonthOutOfRange,
         texts("the month reads as ", piece::number(month), ", which is no month 1-12"),
         texts(" (a day-first date?); write the date as MM-DD-YY; the line is not counted"));
    return false;
  }
  const auto yearFirst = static_cast<std::size_t>(kYearColumns.first);
  if (!hasTwoDigitYear(line_)) {
    const double year = entry_.year();
    const bool wholeYear = year >= 0 && year <= 99 && year == std::floor(year);
    const std::size_t date = dateColumn(line_);
    LintFinding& finding =
        warn(yearFirst, LintKind::kYearNotTwoDigits,
             texts("the year in ", piece::columns(kYearColumns), " reads as ", piece::number(year)),
             texts(digitsAt(line_, yearFirst - 1, 4) == 4 ? " (a four-digit year?)" : ""));
    if (date > 1) append(finding.detail, "; the date starts in column ", date);
    append(finding.detail, "; write the date as MM-DD-YY in ", piece::columns(kDateColumns),
           ", the year as two digits in ", piece::range(kYearColumns),
           wholeYear ? "" : "; the line is not counted");
    if (!wholeYear) return false;
  }
  if (back < 0) {
    const CalendarMonth when = window_.monthBefore(static_cast<int>(back));
    warn(1, LintKind::kDateAfterThisMonth,
         texts("the date reads as month ", when.month, " of ", when.year,
               ", after the current month"),
         texts(": the entry is not counted (a typo in the year?)"));
    return true;
  }
  checkDay(static_cast<int>(back));
  return true;
}

// The day of an entry dated `back` months before the current month (0 or more): it dates the
// entry when it is a day of its month, and an entry dated after today is not counted yet.
void LineChecker::checkDay(int back) {
  const bool dayOfItsMonth = window_.hasDayOfItsMonth(line_, back);
  // Nearly every entry: nothing to say, and no month to name.
  if (dayOfItsMonth && (back != 0 || window_.flownByToday(line_))) return;
  const auto dayFirst = static_cast<std::size_t>(LogEntry::kDayColumns.first);
  const CalendarMonth month = window_.monthBefore(back);
  const TextView zero = month.month < 10 ? TextView("0") : TextView();
  if (!dayOfItsMonth) {
    warn(dayFirst, LintKind::kDayNotOfItsMonth,
         texts("the day in ", piece::columns(LogEntry::kDayColumns), ", ",
               piece::quoted(LogEntry::kDayColumns.of(line_)), ", is no day of ", month.year, "-",
               zero, month.month),
         texts(": the entry counts by its month, as on its last day; write the day as two digits"));
    return;
  }
  // Dated later this month.
  const TextView day = LogEntry::kDayColumns.of(line_);
  warn(dayFirst, LintKind::kDateAfterToday,
       texts("the date is ", month.year, "-", zero, month.month, "-", day, ", after today"),
       texts(": the entry is not counted until that day (--on ", month.year, "-", zero, month.month,
             "-", day, " counts it ahead)"));
}

void LineChecker::checkHours(const NumberReading* hours) {
  if (!hours) return;  // their failure is named
  const std::size_t point = point_;
  const piece::Number value = piece::number(hours->value);
  // A first "." beyond where the hours are shown is theirs only when their number runs up to
  // it, as 1E39. does.
  if (point > kLastHoursPointColumn && hours->end < point - kHoursFirstColumn) {
    warn(hoursColumn(line_), LintKind::kNoHoursPoint, texts("the hours have no decimal point"),
         texts(": they are read up to the first \".\" in column ", point, " and ", counts(), " ",
               value, "; write the hours with a point, as 1.0"));
    return;
  }
  if (point == kEmptyHoursPointColumn) {
    warn(kEmptyHoursPointColumn, LintKind::kEmptyHoursField,
         texts("the first \".\" is in column ", kEmptyHoursPointColumn),
         texts(", so the hours ", counts(), " 0; write the hours in ",
               piece::columns(kHoursShownColumns), ", as \" 1.5\""));
    return;
  }
  // Digits between the date and the hours that run on from the date belong to it (a
  // four-digit year).
  const std::size_t beforeHours = kHoursFirstColumn - 1;
  const std::size_t afterDate = static_cast<std::size_t>(kDateColumns.last) + 1;
  std::size_t first = beforeHours;
  while (first > afterDate && isNumberStartAtColumn(line_, first - 1)) --first;
  if (isNumberStartAtColumn(line_, beforeHours) && !isDigitAtColumn(line_, first - 1)) {
    warnDigitsBeforeHours(first, value);
  }
  // Only one digit after the point is read; the column after it is the approaches' own.
  if (point + 2 < kApproachesFirstColumn && isDigitAtColumn(line_, point + 2)) {
    warnMoreDecimals(point + 2, value);
  }
  checkNumberEnd(entry_.hoursFieldTo(static_cast<TextCount>(point)), *hours, kHoursFirstColumn,
                 "hours", point);
  if (hours->value < 0) {
    warn(hoursColumn(line_), LintKind::kNegative, texts("negative hours"),
         texts(": ", value, inWindow_ ? " are" : " would be", " taken off the totals"));
  }
}

// Digits from column `first` up to the hours' first column, which nothing reads; the hours read
// as `value`.
void LineChecker::warnDigitsBeforeHours(std::size_t first, piece::Number value) {
  warn(first, LintKind::kDigitsNotRead,
       texts(piece::quoted(columns(line_, static_cast<TextCount>(first),
                                   static_cast<TextCount>(kHoursFirstColumn - 1))),
             " before column ", kHoursFirstColumn, " is not read"),
       texts(": the hours ", counts(), " ", value, "; write the hours in ",
             piece::columns(kHoursShownColumns)));
}

// A second decimal in `column`, which is not read; the hours read as `value`.
void LineChecker::warnMoreDecimals(std::size_t column, piece::Number value) {
  warn(column, LintKind::kHoursMoreDecimals, texts("the digit in column ", column, " is not read"),
       texts(": the hours ", counts(), " ", value, ", as only one digit after the point is read"));
}

// A character inside a field, from `firstColumn` on, that ends its number before the field
// ends. The line's first ".", which ends the hours field, may end their number too when only
// blanks follow it (`1E0.` and `&H1.` read as written).
void LineChecker::checkNumberEnd(TextView field, const NumberReading& reading,
                                 std::size_t firstColumn, TextView what, std::size_t pointColumn) {
  if (readsToFieldEnd(field, reading)) return;
  const std::size_t at = field.find_first_not_of(' ', reading.end);
  if (firstColumn + at == pointColumn && field.find_first_not_of(' ', at + 1) == TextView::npos) {
    return;
  }
  warn(firstColumn + at, LintKind::kNumberEndsEarly,
       texts(piece::quoted(field.substr(at, 1)), " ends the ", what),
       texts(": they ", counts(), " ", piece::number(reading.value)));
}

void LineChecker::checkTypeCode(const FieldReadings& read) {
  if (read.terms.kind != HoursKind::kNone) return;
  const NumberReading* const hours = read.hours();
  const TextView code = entry_.typeCode();
  if (isTypeCode(code)) return;  // a line whose hours failed
  if (const UpperCaseCode upper(code); isTypeCode(upper.view())) {
    warnTypeCodeCase(code, upper.view());
    return;
  }
  const TextView nowhere = countsNowhere();
  for (const std::size_t first : {kTypeCodeColumn - 1, kTypeCodeColumn + 1}) {
    const TextView shifted =
        columns(line_, static_cast<TextCount>(first), static_cast<TextCount>(first + 2));
    if (isTypeCode(UpperCaseCode(shifted).view())) {
      warn(first, LintKind::kTypeCodeOffColumn,
           texts("type code ", piece::quoted(shifted), " stands in columns ", first, "-", first + 2,
                 ", one column off"),
           texts(": its hours ", nowhere, "; write it in ", piece::columns(kTypeCodeColumns)));
      return;
    }
  }
  if (hours && hours->value != 0) {
    LintFinding& finding = warn(kTypeCodeColumn, LintKind::kTypeCodeUnknown, texts(),
                                texts(": its hours (", piece::number(hours->value), ") ", nowhere));
    if (code.empty()) {
      append(finding.reason, "no type code in ", piece::columns(kTypeCodeColumns));
    } else {
      append(finding.reason, "type code ", piece::quoted(code),
             " is not \"GRT\", \"SIM\" or \"ACT\"");
    }
  }
}

// The type code `code`, which counts its hours only written as `upper`.
void LineChecker::warnTypeCodeCase(TextView code, TextView upper) {
  warn(kTypeCodeColumn, LintKind::kTypeCodeCase,
       texts("type code ", piece::quoted(code), " is not ", piece::quoted(upper)),
       texts(": its hours ", countsNowhere()));
}

void LineChecker::checkApproaches(const NumberReading* approaches) {
  if (!approaches) return;  // their failure is named
  const piece::Number value = piece::number(approaches->value);
  // The column before them belongs to the hours when their field or their second decimal
  // reaches it.
  const std::size_t point = point_;
  const std::size_t beforeFirst = kApproachesFirstColumn - 1;
  if (point + 2 < beforeFirst && isNumberStartAtColumn(line_, beforeFirst) &&
      isDigitAtColumn(line_, kApproachesFirstColumn)) {
    warn(beforeFirst, LintKind::kDigitsNotRead,
         texts(piece::quoted(line_.substr(beforeFirst - 1, 1)), " before column ",
               kApproachesFirstColumn, " is not read"),
         texts(": the approaches ", counts(), " ", value, "; write the approaches in ",
               piece::columns(kApproachesColumns)));
  }
  // Between the approaches and the type code, and between the type code and the aircraft,
  // nothing is read: a digit there is lost, unless it belongs to a word (an aircraft name
  // written early).
  const std::size_t afterLast = kApproachesLastColumn + 1;
  if (isDigitAtColumn(line_, afterLast)) {
    warn(afterLast, LintKind::kDigitsNotRead,
         texts(piece::quoted(line_.substr(afterLast - 1, 1)), " in column ", afterLast,
               " is not read"),
         texts(": the approaches ", counts(), " ", value, "; write the approaches in ",
               piece::columns(kApproachesColumns)));
  }
  const ColumnRange unread = kUnreadAfterTypeCode;
  for (auto column = static_cast<std::size_t>(unread.first); unread.holds(column); ++column) {
    if (!isDigitAtColumn(line_, column) || isInWordOfLetters(line_, column)) continue;
    warn(column, LintKind::kDigitsNotRead,
         texts(piece::quoted(line_.substr(column - 1, 1)), " in column ", column, " is not read"),
         texts(": nothing is read from ", piece::columns(unread), "; the approaches ", counts(),
               " ", value, ", from ", piece::columns(kApproachesColumns)));
    break;
  }
  checkNumberEnd(kApproachesColumns.of(line_), *approaches, kApproachesFirstColumn, "approaches");
  if (approaches->value < 0) {
    warn(approachesColumn(line_), LintKind::kNegative, texts("negative approaches"),
         texts(": ", value, inWindow_ ? " are" : " would be", " taken off the total"));
  }
}

}  // namespace pellastrovin::lint
