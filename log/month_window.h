// Today's date, and the six-month window: today's month and year, and whether a log line is an
// in-window entry.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "base/byte_words.h"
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
// count: the current month and the five before it. An entry dated after today has not been
// flown yet and is not counted: one of a later month, and one of the current month whose day
// is a later day of it. A line whose month is no whole number 1-12, or whose year is no whole
// number 0-99, is no entry. Two-digit years are read within 50 years of today; one exactly 50
// years away is read as the past one.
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

  // For an in-window entry, how many months before the current one it is dated: 0 to 5;
  // kNotCounted for any other line. Reads its month and year, and for the current month its
  // day, as its LogEntry cuts them.
  // Fails as `readNumber` on those fields, and 6 should the window arithmetic overflow.
  int monthsBack(TextView line) const {
    const int ago = monthsAgo(line);
    // Earlier than five months back has lapsed.
    return ago < kMonths ? ago : kNotCounted;
  }

  // For an entry dated today or before, however long ago: how many months before the current
  // one (0 on); kNotCounted for a line that is no entry or is dated after today. Reads and fails
  // as `monthsBack`. Of the current month, only the days up to today's have been flown.
  // RememberedMonths remembers its answers.
  int monthsAgo(TextView line) const { return monthsAgoOf(monthsAgoOfMonth(line), line); }

  // `monthsAgo` by the month and the year alone, before the day of an entry of the current
  // month is looked at: what RememberedMonths remembers.
  int monthsAgoOfMonth(TextView line) const;

  // `monthsAgo` of `line`, whose `monthsAgoOfMonth` is `agoOfMonth`.
  int monthsAgoOf(int agoOfMonth, TextView line) const noexcept {
    return agoOfMonth == 0 && !flownByToday(line) ? kNotCounted : agoOfMonth;
  }

  // Whether an entry of the current month has been flown by today: its day (columns 4-5) is
  // no later than today's, or is no day of this month, or cannot be read.
  bool flownByToday(TextView line) const noexcept;

  // The calendar month `monthsBack` months before the current one (after it when negative).
  CalendarMonth monthBefore(int monthsBack) const noexcept;

  // Whether the day columns of `line`, an entry of the month `monthsBack` months back, hold two
  // digits that give a day of that month.
  bool hasDayOfItsMonth(TextView line, int monthsBack) const noexcept {
    const std::optional<int> day = LogEntry(line).day();
    return day && isDayOfItsMonth(*day, monthsBack);
  }
  // Whether `day`, read from two digits, is a day of the month `monthsBack` months back.
  bool isDayOfItsMonth(int day, int monthsBack) const noexcept {
    // Every month has the days up to the 28th; only the later ones ask the month.
    constexpr int kDaysOfEveryMonth = 28;
    if (day < 1) return false;
    return day <= kDaysOfEveryMonth || day <= daysIn(monthBefore(monthsBack));
  }

  // `monthsAgo` of a line whose month's, day's and year's columns each hold two digits, which
  // read `month` (1-12), `day` and `year` (0-99), when that is 0 or more and the day is a day of
  // the month the line counts in (`isDayOfItsMonth`); kNotCounted for any other such line, which
  // the rules then read. Worked out in whole numbers, which the float rules give exactly for such
  // a date; a 29 February is left to them. The fuzz target log_pass checks it against
  // `monthsAgo` on every line in the usual layout (log/usual_line.h).
  int monthsAgoOfPlainDate(int month, int day, int year) const noexcept {
    const int back = monthsBackOfYear_[static_cast<std::size_t>(year)] - month;
    // The last day of the month that counts: today's in the current month. Picked by a mask,
    // not a branch, as the months vary from line to line.
    const int current = -static_cast<int>(back == 0);
    const int lastDay =
        (lastDayToday_ & current) | (kDaysOfPlainMonth[static_cast<std::size_t>(month)] & ~current);
    const bool notPlain =
        (back < 0) | (static_cast<unsigned>(day - 1) >= static_cast<unsigned>(lastDay));
    return notPlain ? kNotCounted : back;
  }

  // The days of `month`.
  static int daysIn(const CalendarMonth& month) noexcept;

  // For a line whose month is not 0: how many months before the current one it is dated, on
  // the window's scale (negative for a later month, 6 or more for one that has lapsed), by its
  // month and year as they read, whether or not they date an entry; none for a line whose
  // month is 0. Reads and fails as `monthsBack`.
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
  // For monthsAgoOfPlainDate: the days of each month, February's up to the 28th, which every
  // year's has; by two-digit year, the months back of its month 0 (the current month plus 12
  // for each year back, the year slid into -49..50 years back as slideIntoCentury slides it);
  // and the last day of the current month that counts today.
  static constexpr std::array<int, 13> kDaysOfPlainMonth = {0,  31, 28, 31, 30, 31, 30,
                                                            31, 31, 30, 31, 30, 31};
  std::array<std::int16_t, 100> monthsBackOfYear_{};
  int lastDayToday_ = 1;
  int today_ = 1;
  int daysInCurrentMonth_ = 31;
  CalendarMonth firstCounted_;
  CalendarMonth lastCounted_;
};

// The answers of a window's `monthsAgo`, remembered, for a reader of many log lines (the tally
// and the log's check each hold one): the answer depends only on the bytes of a line's month's
// and year's columns, and a log repeats a few dates on every line. A failure is not remembered:
// the rules raise it again. Answers exactly as the window does; the fuzz target month_window
// checks it. Keeps a reference to the window, which must outlive it.
class RememberedMonths {
 public:
  explicit RememberedMonths(const MonthWindow& window) noexcept : window_(window) {}

  const MonthWindow& window() const noexcept { return window_; }

  // `window().monthsAgo(line)`, its months by the month and the year remembered for a line
  // that holds the date's columns.
  int monthsAgo(TextView line) {
    if (line.size() < kDateColumnsEnd) return window_.monthsAgo(line);
    if (!emptied_) [[unlikely]]
      empty();
    const std::uint32_t dateBytes = dateBytesOf(line);
    Answer& remembered = answers_[slotOf(dateBytes)];
    if (remembered.dateBytes != dateBytes) {
      remembered = {dateBytes, window_.monthsAgoOfMonth(line)};
    }
    return window_.monthsAgoOf(remembered.monthsAgo, line);
  }

  // `window().monthsBack(line)`, from the remembered `monthsAgo`.
  int monthsBack(TextView line) {
    const int ago = monthsAgo(line);
    return ago < MonthWindow::kMonths ? ago : MonthWindow::kNotCounted;
  }

 private:
  static_assert(LogEntry::kMonthColumns.last - LogEntry::kMonthColumns.first == 1 &&
                    LogEntry::kYearColumns.last - LogEntry::kYearColumns.first == 1,
                "the remembered dates are two columns of month and two of year");
  static constexpr std::size_t kDateColumnsEnd =
      static_cast<std::size_t>(std::max(LogEntry::kMonthColumns.last, LogEntry::kYearColumns.last));
  static constexpr int kSlotBits = 9;

  // Empties every slot: they hold the bytes 0, which lead to one slot alone, and that one the
  // bytes 1, so that no line finds an answer there.
  [[gnu::cold]] void empty() noexcept;

  // The months back by the month and the year of a line whose month's and year's columns are
  // `dateBytes`.
  struct Answer {
    std::uint32_t dateBytes;
    std::int32_t monthsAgo;
  };

  // The month's and the year's bytes of `line` (long enough to hold them), as one number.
  static std::uint32_t dateBytesOf(TextView line) noexcept {
    const char* const bytes = line.data();
    return static_cast<std::uint32_t>(
        byte_words::wordAt<2>(bytes + (LogEntry::kMonthColumns.first - 1)) |
        byte_words::wordAt<2>(bytes + (LogEntry::kYearColumns.first - 1)) << 16);
  }
  // The slot of `dateBytes`, by Fibonacci hashing, which spreads dates a byte apart.
  static constexpr std::size_t slotOf(std::uint32_t dateBytes) noexcept {
    return (dateBytes * 0x9E3779B9u) >> (32 - kSlotBits);
  }

  const MonthWindow& window_;
  // Emptied at the first question, not before, so that a run that asks nothing here (its lines
  // placed the usual way) touches none of their memory.
  std::array<Answer, std::size_t{1} << kSlotBits> answers_;
  bool emptied_ = false;
};

}  // namespace pellastrovin
