// The in-window test, in 32-bit float arithmetic as the log's numbers are kept.
#include "log/month_window.h"

#include <cmath>

#include "log/float_store.h"
#include "log/number_reading.h"

namespace pellastrovin {

namespace {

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
  float shifted =
      checkedArithmetic(std::fmod(checkedArithmetic(difference + kYearsAhead), kCentury));
  if (shifted < 0.0f) shifted += kCentury;
  return shifted - kYearsAhead;
}

bool isWholeWithin(double value, double lowest, double highest) {
  return value >= lowest && value <= highest && value == std::floor(value);
}

}  // namespace

MonthWindow::MonthWindow(TextView dateText)
    : currentMonth_(storeAsFloat(textToNumber(columns(dateText, 1, 2), failure_site::kTodayMonth),
                                 failure_site::kTodayMonth)),
      currentYear_(storeAsFloat(textToNumber(columns(dateText, 9, 10), failure_site::kTodayYear),
                                failure_site::kTodayYear)) {
  const double fullYear = textToNumber(columns(dateText, 7, 10), failure_site::kWindowDateText);
  if (dateText.size() != 10 || !isWholeWithin(currentMonth_, 1, 12) ||
      !isWholeWithin(fullYear, 0, 9999) || std::fmod(fullYear, 100.0) != currentYear_) {
    throw RunFailure(failure_number::kIllegalFunctionCall, failure_site::kWindowDateText);
  }
  const int month = static_cast<int>(currentMonth_);
  const int year = static_cast<int>(fullYear);
  lastCounted_ = {month, year};
  firstCounted_ = month >= kMonths ? CalendarMonth{month - (kMonths - 1), year}
                                   : CalendarMonth{month + 12 - (kMonths - 1), year - 1};
  for (unsigned lineYear = 0; lineYear < kTwoDigitValues; ++lineYear) {
    const float yearsBack = yearsBackOf(static_cast<float>(lineYear));
    // Month 0 is no entry.
    twoDigitAnswers_[lineYear * kTwoDigitValues] = kNotCounted;
    for (unsigned lineMonth = 1; lineMonth < kTwoDigitValues; ++lineMonth) {
      twoDigitAnswers_[lineYear * kTwoDigitValues + lineMonth] =
          static_cast<std::int8_t>(monthsBackOfMonth(static_cast<float>(lineMonth), yearsBack));
    }
  }
}

MonthWindow MonthWindow::fromToday(const DateSource& source) {
  return MonthWindow(todayText(source));
}

float MonthWindow::yearsBackOf(float year) const {
  return slideIntoCentury(checkedArithmetic(currentYear_ - year));
}

int MonthWindow::monthsBackOfMonth(float month, float yearsBack) const {
  // The line's month on the current year's scale: last year's months fall below 1.
  const float monthOnOurScale =
      checkedArithmetic(month - checkedArithmetic(kMonthsPerYear * yearsBack));
  const float back = checkedArithmetic(currentMonth_ - monthOnOurScale);
  // A later month has not been flown yet; earlier than five months back has lapsed.
  if (back < 0.0f || back >= static_cast<float>(kMonths)) return kNotCounted;
  return static_cast<int>(back);
}

int MonthWindow::monthsBackByRules(TextView line) const {
  const float month =
      storeAsFloat(textToNumber(columns(line, 1, 2), failure_site::kWindowLineMonth),
                   failure_site::kWindowLineMonth);
  if (month == 0.0f) return kNotCounted;  // not an entry at all
  const float year = storeAsFloat(textToNumber(columns(line, 7, 8), failure_site::kWindowLineYear),
                                  failure_site::kWindowLineYear);
  return monthsBackOfMonth(month, yearsBackOf(year));
}

}  // namespace pellastrovin
