// The six-month window: today's month and year, and whether a log line is an in-window entry.
#pragma once

#include <array>
#include <cstdint>

#include "base/text.h"
#include "log/today.h"

namespace pellastrovin {

// A calendar month with its four-digit year.
struct CalendarMonth {
  int month = 0;  // 1-12
  int year = 0;
  friend bool operator==(const CalendarMonth&, const CalendarMonth&) = default;
};

// Today's month and two-digit year, captured once, and the test that picks the log lines that
// count: the current month and the five before it. An entry dated after the current month has
// not been flown yet and is not counted, however its day falls in the current month. Two-digit
// years are read within 50 years of today; one exactly 50 years away is read as the past one.
class MonthWindow {
 public:
  static constexpr int kMonths = 6;
  // What `monthsBack` answers for a line that is no in-window entry.
  static constexpr int kNotCounted = -1;

  // The window for the date text "MM-DD-YYYY". Fails 5 at kWindowDateText unless the text has
  // ten characters, the month is a whole number 1-12 and the year one from 0 to 9999 whose
  // last two digits are characters 9-10; and as `readNumber` fails on the fields.
  explicit MonthWindow(TextView dateText);

  // The window for today, its date read once from `source`.
  static MonthWindow fromToday(const DateSource& source = systemLocalDate);

  // For an in-window entry, how many months before the current one it is dated: 0 to 5 (a
  // month written with a fraction counts in the month it begins in); kNotCounted for any other
  // line. Reads only its month (columns 1-2) and year (7-8). A month of 0 is no entry. Fails
  // as `readNumber` on those fields, and 6 should the window arithmetic overflow.
  int monthsBack(TextView line) const {
    // Inline, as the first pass asks it of every line; nearly every line is dated with two
    // digits each for month and year, which read as the whole numbers they say.
    if (line.size() >= 8 && isDigit(line[0]) && isDigit(line[1]) && isDigit(line[6]) &&
        isDigit(line[7])) {
      return monthsBackOfTwoDigitDate(twoDigitValue(line[0], line[1]),
                                      twoDigitValue(line[6], line[7]));
    }
    return monthsBackByRules(line);
  }

  // Whether `line` is an in-window entry.
  bool admits(TextView line) const { return monthsBack(line) != kNotCounted; }

  // What `monthsBack` answers for a line whose columns 1-2 and 7-8 are the two digits each of
  // `month` and `year`, both 0-99.
  int monthsBackOfTwoDigitDate(unsigned month, unsigned year) const {
    return twoDigitAnswers_[year * kTwoDigitValues + month];
  }

  // The same as `monthsBack` and `admits` by the full reading rules and the window arithmetic,
  // without the table kept for dates whose month and year are two digits each; tests hold one
  // to the other.
  int monthsBackByRules(TextView line) const;
  bool admitsByRules(TextView line) const { return monthsBackByRules(line) != kNotCounted; }

  // Today's month, as read into a 32-bit float.
  float currentMonth() const noexcept { return currentMonth_; }
  // Today's two-digit year, as read into a 32-bit float.
  float currentYear() const noexcept { return currentYear_; }

  // The earliest month of the past part of the window: five months before this one.
  CalendarMonth firstCountedMonth() const noexcept { return firstCounted_; }
  // The latest month of the past part of the window: this month.
  CalendarMonth lastCountedMonth() const noexcept { return lastCounted_; }

 private:
  // Month and year each written as two digits: every pair, 00 to 99.
  static constexpr unsigned kTwoDigitValues = 100;
  static constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static constexpr unsigned twoDigitValue(char tens, char units) {
    return static_cast<unsigned>((tens - '0') * 10 + (units - '0'));
  }

  // The line's year as years back from today, brought within 50 years either way.
  float yearsBackOf(float year) const;
  // What `monthsBack` answers for an entry `month` of the year `yearsBack` years back.
  int monthsBackOfMonth(float month, float yearsBack) const;

  float currentMonth_ = 0;
  float currentYear_ = 0;
  CalendarMonth firstCounted_;
  CalendarMonth lastCounted_;
  // The answer for each line whose columns 1-2 and 7-8 are two digits, worked out once by the
  // arithmetic above: entry year * 100 + month.
  std::array<std::int8_t, kTwoDigitValues * kTwoDigitValues> twoDigitAnswers_{};
};

}  // namespace pellastrovin
