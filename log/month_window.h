// Today's date, and the six-month window: today's month and year, and whether a log line is an
// in-window entry.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "base/text.h"
#include "log/log_entry.h"

namespace pellastrovin {

// A calendar date: the year in full, the month 1-12 and the day 1-31.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Where the calendar date comes from; tests give a fixed one.
using DateSource = std::function<CalendarDate()>;

// The system's local calendar date now; fails 68 "Device unavailable" when the clock cannot
// be read or converted.
CalendarDate systemLocalDate();

// `date` as ten characters "MM-DD-YYYY": the month and the day as two digits, the year as
// four, each joined by a hyphen. Fields wider than their digits keep their lowest digits.
Text dateText(const CalendarDate& date);

// Today's date text, read once from `source`.
Text todayText(const DateSource& source = systemLocalDate);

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
  // line. Reads only its month and year, as its LogEntry cuts them. A month of 0 is no entry.
  // Fails as `readNumber` on those fields, and 6 should the window arithmetic overflow.
  int monthsBack(TextView line) const {
    const int ago = monthsAgo(line);
    // Earlier than five months back has lapsed.
    return ago < kMonths ? ago : kNotCounted;
  }

  // For an entry dated in the current month or before it, however long ago: how many months
  // before the current one (0 on; a month written with a fraction counts in the month it
  // begins in); kNotCounted for a line whose month is 0 or that is dated after the current
  // month. Reads and fails as `monthsBack`.
  int monthsAgo(TextView line) const {
    // The answer depends only on the month's and the year's columns, so it is remembered by
    // their bytes, when they are digits and blanks: a log repeats a few dates on every line.
    const std::size_t slot = rememberedSlot(line);
    if (slot == kNotRemembered) return monthsAgoByRules(line);
    std::int16_t& answer = rememberedAnswers_[slot];
    if (answer == kNotAsked) answer = static_cast<std::int16_t>(monthsAgoByRules(line));
    return answer;
  }

  // `monthsAgo` worked out by the rules every time, never remembered: what the remembered
  // answers are checked against.
  int monthsAgoByRules(TextView line) const;

  // For a line whose month is not 0: how many months before the current one it is dated, on
  // the window's scale (negative for a later month, 6 or more for one that has lapsed); none
  // for a line whose month is 0. Reads and fails as `monthsBack`.
  std::optional<float> monthsBefore(TextView line) const;

  // Whether `line` is an in-window entry.
  bool admits(TextView line) const { return monthsBack(line) != kNotCounted; }

  // For an in-window entry: its calendar date, the month and year it counts in with the day of
  // columns 4-5 when those are two digits that give a day of that month; none otherwise, for
  // the day is never read to count. Reads and fails as `monthsBack`.
  std::optional<CalendarDate> entryDate(TextView line) const;

  // Today's month, as read into a 32-bit float.
  float currentMonth() const noexcept { return currentMonth_; }
  // Today's two-digit year, as read into a 32-bit float.
  float currentYear() const noexcept { return currentYear_; }

  // The earliest month of the past part of the window: five months before this one.
  CalendarMonth firstCountedMonth() const noexcept { return firstCounted_; }
  // The latest month of the past part of the window: this month.
  CalendarMonth lastCountedMonth() const noexcept { return lastCounted_; }

 private:
  float currentMonth_ = 0;
  float currentYear_ = 0;
  CalendarMonth firstCounted_;
  CalendarMonth lastCounted_;
  // The answers of `monthsAgo` for lines whose month and year columns hold digits and blanks
  // only, by those four bytes, each one of 11 kinds; kNotAsked until the rules first gave it.
  static constexpr std::int16_t kNotAsked = -2;
  static constexpr int kDateByteKinds = 11;  // ten digits and the blank
  static constexpr std::size_t kRememberedDates =
      kDateByteKinds * kDateByteKinds * kDateByteKinds * kDateByteKinds;
  static constexpr std::size_t kNotRemembered = kRememberedDates;
  mutable std::array<std::int16_t, kRememberedDates> rememberedAnswers_;

  // Each byte's kind among the remembered dates' bytes: 0-9 for a digit, 10 for a blank, and
  // for any other byte a number so far below 0 that no sum of four kinds reaches 0.
  static constexpr std::array<int, 256> kKindOfDateByte = [] {
    std::array<int, 256> kinds{};
    kinds.fill(-(1 << 20));
    for (int digit = 0; digit <= 9; ++digit) kinds[static_cast<std::size_t>('0' + digit)] = digit;
    kinds[' '] = 10;
    return kinds;
  }();

  // Where the answer for `line` is remembered: its month's and year's bytes, two each, as one
  // number of four kinds; kNotRemembered for a line without them or with another byte there.
  static std::size_t rememberedSlot(TextView line) noexcept {
    static_assert(LogEntry::kMonthColumns.last - LogEntry::kMonthColumns.first == 1 &&
                      LogEntry::kYearColumns.last - LogEntry::kYearColumns.first == 1,
                  "the remembered dates are two columns of month and two of year");
    if (line.size() < static_cast<std::size_t>(LogEntry::kYearColumns.last) ||
        line.size() < static_cast<std::size_t>(LogEntry::kMonthColumns.last)) {
      return kNotRemembered;
    }
    const auto kindAt = [line](TextCount column) {
      return kKindOfDateByte[static_cast<unsigned char>(
          line[static_cast<std::size_t>(column - 1)])];
    };
    constexpr int kKinds = kDateByteKinds;
    const int slot = kindAt(LogEntry::kMonthColumns.first) * (kKinds * kKinds * kKinds) +
                     kindAt(LogEntry::kMonthColumns.last) * (kKinds * kKinds) +
                     kindAt(LogEntry::kYearColumns.first) * kKinds +
                     kindAt(LogEntry::kYearColumns.last);
    return slot < 0 ? kNotRemembered : static_cast<std::size_t>(slot);
  }
};

}  // namespace pellastrovin
