// Today's date text from the local calendar, and the in-window test, in 32-bit float
// arithmetic as the log's numbers are kept.
#include "log/month_window.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "base/math_functions.h"
#include "log/log_entry.h"
#include "log/number_reading.h"

namespace pellastrovin {

namespace {

// Appends the lowest `width` decimal digits of `value`, with leading zeros.
void appendDigits(Text& into, int value, int width) {
  long long remaining = value < 0 ? -static_cast<long long>(value) : value;
  Text digits(static_cast<std::size_t>(width), '0');
  for (auto position = digits.rbegin(); position != digits.rend(); ++position) {
    *position = static_cast<char>('0' + remaining % 10);
    remaining /= 10;
  }
  into += digits;
}

constexpr float kMonthsPerYear = 12.0f;
// Two-digit years are taken within this many years either side of today.
constexpr float kCentury = 100.0f;
constexpr float kHalfCentury = 50.0f;

// `value`, or failure 6 when the arithmetic that produced it overflowed or was invalid.
float checkedArithmetic(float value) {
  if (!std::isfinite(value)) {
    throw RunFailure(failure_number::kOverflow, failure_site::kWindowArithmetic);
  }
  return value;
}

// The year difference brought into -49..50 by whole centuries (by arithmetic, so that any
// difference, however large, takes the same few steps): a year 50 years away is the past one.
float slideIntoCentury(float difference) {
  constexpr float kYearsAhead = kHalfCentury - 1.0f;
  float shifted = checkedArithmetic(difference + kYearsAhead);
  // The remainder of a value already less than a century from zero is the value itself, as it
  // is for nearly every line; only the others need the division.
  if (!(shifted > -kCentury && shifted < kCentury)) {
    // remainderOf is std::fmod's remainder (checked by the fuzz target month_window).
    shifted = checkedArithmetic(remainderOf(shifted, kCentury));
  }
  if (shifted < 0.0f) shifted += kCentury;
  return shifted - kYearsAhead;
}

// The month of a log line, as its entry reads it.
inline float lineMonth(const LogEntry& entry) {
  return storeAsFloat(entry.month(failure_site::kWindowLineMonth), failure_site::kWindowLineMonth);
}

// The two-digit year of a log line, as its entry reads it.
inline float lineYear(const LogEntry& entry) {
  return storeAsFloat(entry.year(failure_site::kWindowLineYear), failure_site::kWindowLineYear);
}

// How many months before the current month and year an entry of month `month` (not 0) and
// two-digit year `year` is dated.
inline float monthsBeforeNow(float currentMonth, float currentYear, float month, float year) {
  const float yearsBack = slideIntoCentury(checkedArithmetic(currentYear - year));
  // The line's month on the current year's scale: last year's months fall below 1.
  const float monthOnOurScale =
      checkedArithmetic(month - checkedArithmetic(kMonthsPerYear * yearsBack));
  return checkedArithmetic(currentMonth - monthOnOurScale);
}

bool isWholeWithin(double value, double lowest, double highest) {
  return value >= lowest && value <= highest && value == std::floor(value);
}

}  // namespace

CalendarDate systemLocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  tzset();  // localtime_r need not read the time zone itself
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
    throw RunFailure(failure_number::kDeviceUnavailable, failure_site::kTodayClock);
  }
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Text dateText(const CalendarDate& date) {
  Text text;
  text.reserve(10);
  appendDigits(text, date.month, 2);
  text += '-';
  appendDigits(text, date.day, 2);
  text += '-';
  appendDigits(text, date.year, 4);
  return text;
}

Text todayText(const DateSource& source) {
  return dateText(source());
}

MonthWindow::MonthWindow(TextView dateText)
    : currentMonth_(storeAsFloat(textToNumber(columns(dateText, 1, 2), failure_site::kTodayMonth),
                                 failure_site::kTodayMonth)),
      currentYear_(storeAsFloat(textToNumber(columns(dateText, 9, 10), failure_site::kTodayYear),
                                failure_site::kTodayYear)) {
  const double fullYear = textToNumber(columns(dateText, 7, 10), failure_site::kWindowDateText);
  // The year's last two digits by integer arithmetic: it is asked only of a whole year in 0..9999.
  if (dateText.size() != 10 || !isWholeWithin(currentMonth_, 1, 12) ||
      !isWholeWithin(fullYear, 0, 9999) ||
      static_cast<float>(static_cast<int>(fullYear) % 100) != currentYear_) {
    throw RunFailure(failure_number::kIllegalFunctionCall, failure_site::kWindowDateText);
  }
  const int month = static_cast<int>(currentMonth_);
  const int year = static_cast<int>(fullYear);
  lastCounted_ = {month, year};
  // Today's day, which decides whether an entry of this month has been flown yet; a date text
  // whose day is no day of its month leaves every day of the month flown.
  using namespace std::chrono;
  const year_month_day monthsEnd =
      std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) / last;
  daysInCurrentMonth_ = static_cast<int>(unsigned{monthsEnd.day()});
  const double day = textToNumber(columns(dateText, 4, 5), failure_site::kWindowDateText);
  today_ = isWholeWithin(day, 1, daysInCurrentMonth_) ? static_cast<int>(day) : daysInCurrentMonth_;
  firstCounted_ = month >= kMonths ? CalendarMonth{month - (kMonths - 1), year}
                                   : CalendarMonth{month + 12 - (kMonths - 1), year - 1};
}

CalendarMonth MonthWindow::monthBefore(int monthsBack) const noexcept {
  const int index = lastCounted_.year * 12 + (lastCounted_.month - 1) - monthsBack;
  // Floor division, for months before year 0 too.
  const int year = index >= 0 ? index / 12 : -((-index + 11) / 12);
  return {index - year * 12 + 1, year};
}

int MonthWindow::daysIn(const CalendarMonth& month) noexcept {
  using namespace std::chrono;
  const year_month_day_last end{std::chrono::year(month.year) /
                                std::chrono::month(static_cast<unsigned>(month.month)) / last};
  return static_cast<int>(unsigned{end.day()});
}

MonthWindow MonthWindow::fromToday(const DateSource& source) {
  return MonthWindow(todayText(source));
}

int MonthWindow::monthsAgoOfMonth(TextView line) const {
  const LogEntry entry(line);
  const float month = lineMonth(entry);
  // A month that is no whole number 1-12 dates nothing: the line is no entry, whether it is
  // empty or a comment (month 0) or a date written day first (13-01-26).
  if (!isWholeWithin(month, 1, 12)) return kNotCounted;
  const float year = lineYear(entry);
  if (!isWholeWithin(year, 0, 99)) return kNotCounted;
  const float back = monthsBeforeNow(currentMonth_, currentYear_, month, year);
  // A later month has not been flown yet. Two-digit years lie within 50 years of today, so
  // `back` is a few hundred months at most.
  if (back < 0.0f) return kNotCounted;
  return static_cast<int>(back);
}

bool MonthWindow::flownByToday(TextView line) const noexcept {
  // A day that cannot be read, or is no day of this month, leaves the entry to count by its
  // month, as the log check says.
  const std::optional<int> day = LogEntry(line).day();
  return !day || *day < 1 || *day > daysInCurrentMonth_ || *day <= today_;
}

std::optional<CalendarDate> MonthWindow::entryDate(TextView line) const {
  const int back = monthsBack(line);
  const std::optional<int> day = LogEntry(line).day();
  if (back == kNotCounted || !day) return std::nullopt;
  using namespace std::chrono;
  const year_month month =
      year(lastCounted_.year) / std::chrono::month(static_cast<unsigned>(lastCounted_.month)) -
      months(back);
  const year_month_day date = month / std::chrono::day(static_cast<unsigned>(*day));
  if (!date.ok()) return std::nullopt;
  return CalendarDate{static_cast<int>(date.year()), static_cast<int>(unsigned{date.month()}),
                      static_cast<int>(unsigned{date.day()})};
}

std::optional<float> MonthWindow::monthsBefore(TextView line) const {
  const LogEntry entry(line);
  const float month = lineMonth(entry);
  if (month == 0.0f) return std::nullopt;
  return monthsBeforeNow(currentMonth_, currentYear_, month, lineYear(entry));
}

RememberedMonths::RememberedMonths(const MonthWindow& window) noexcept : window_(window) {
  // Empty slots hold the bytes 0, which lead to one slot alone, and that one the bytes 1.
  static_assert(slotOf(0) != slotOf(1));
  answers_.fill({0, MonthWindow::kNotCounted});
  answers_[slotOf(0)] = {1, MonthWindow::kNotCounted};
}

}  // namespace pellastrovin
