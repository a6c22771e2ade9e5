// The log's history of currency: every month's window up to today's, and the periods in which
// the pilot was current or lapsed.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "base/text.h"
#include "log/currency_tally.h"
#include "log/month_window.h"

namespace pellastrovin {

// What the entries of every month up to the current one add, day by day, from the current month
// back to the earliest with an entry. It keeps sums, not entries, so its memory grows with the
// months the log spans and not with its lines.
class LogHistory {
 public:
  // A slot for each day a month can have.
  static constexpr int kDaySlots = 31;

  // An empty history whose current month is `currentMonth`.
  explicit LogHistory(const CalendarMonth& currentMonth) noexcept : currentMonth_(currentMonth) {}

  // The calendar month `monthsAgo` months before the current one.
  CalendarMonth monthAgo(int monthsAgo) const;

  // The day of the month `monthsAgo` months back under which an entry written with `day`
  // sorts: `day` itself when it is a day of that month, else the month's last day.
  int daySlot(int monthsAgo, std::optional<int> day) const;

  // Whether an entry written with `day` can sort under `daySlot` in some month: `day` is that
  // day, or it is no day of a month that ends on it. A quick test that needs no month.
  static bool maySortUnder(std::optional<int> day, int daySlot) noexcept {
    if (day == daySlot) return true;
    constexpr int kShortestMonth = 28;
    return daySlot >= kShortestMonth && !(day && *day >= 1 && *day <= daySlot);
  }

  // Adds what `entry`, of `monthsAgo` months back (0 or more), adds: `terms`, read from it.
  // Inline, as the first pass adds nearly every line here.
  void add(int monthsAgo, const LogEntry& entry, const EntryTerms& terms) {
    if (monthsAgo >= monthsSpanned()) spanMonths(monthsAgo + 1);
    Month& month = months_[static_cast<std::size_t>(monthsAgo)];
    month.days[static_cast<std::size_t>(slotIn(month.lastDay, entry.day()) - 1)].add(terms, entry);
  }

  // The current month.
  const CalendarMonth& currentMonth() const noexcept { return currentMonth_; }
  // How many months the history spans: 1 + the months back of the earliest entry; 0 when it
  // holds no entry.
  int monthsSpanned() const noexcept { return static_cast<int>(months_.size()); }
  // The sums of the entries of day `daySlot` of the month `monthsAgo` months back.
  const CurrencySums& daySums(int monthsAgo, int daySlot) const;
  // The sums of the entries of the month `monthsAgo` months back.
  CurrencySums monthSums(int monthsAgo) const;

 private:
  struct Month {
    std::array<CurrencySums, kDaySlots> days;
    int lastDay = kDaySlots;  // the month's length, under which a day that is none sorts
  };

  // The slot of `day` in a month of `lastDay` days.
  static int slotIn(int lastDay, std::optional<int> day) noexcept {
    return day && *day >= 1 && *day <= lastDay ? *day : lastDay;
  }
  // Makes the history span `count` months, each new one knowing its length.
  void spanMonths(int count);

  CalendarMonth currentMonth_;
  std::vector<Month> months_;  // by months back, the current month first
};

// One month of the history: its window (it and the five months before) and whether that window
// meets the three minimums with every entry of those months.
struct MonthStanding {
  CalendarMonth month;
  CurrencySums window;
  bool current = false;
};

// Every month from the earliest with an entry to the current one, oldest first; empty when the
// history holds no entry.
std::vector<MonthStanding> monthlyStanding(const LogHistory& history);

// The entry with which a window first met the minimums: its line in the log (from 1) and its
// date text as written.
struct PeriodEntry {
  std::size_t line = 0;
  Text date;
};

// Where a current period starts, while the entry that starts it is not known: the day of the
// month whose entries, added in file order to `window`, first bring it to the minimums.
struct PeriodStart {
  int monthsAgo = 0;
  int daySlot = 1;
  // The window's sums before the entries of that day (and of the days after it); the finder
  // adds that day's entries to them as it meets them.
  CurrencySums window;
};

enum class CurrencyState { kCurrent, kLapsed };

// One period in which the log kept the pilot current, or left him lapsed, without a break.
struct CurrencyPeriod {
  CurrencyState state = CurrencyState::kLapsed;
  CalendarDate from;
  CalendarDate through;
  // A current period that starts with an entry: where to look for it, and once found, the entry.
  std::optional<PeriodStart> start;
  std::optional<PeriodEntry> entry;
  // A current period that starts because older entries left the window: the month they were of.
  std::optional<CalendarMonth> leftWindow;
  // The last period reaches today: a current one through the forecast's last day, a lapsed one
  // through today.
  bool reachesToday = false;
};

// The periods, oldest first, from the first day of the earliest month with an entry to today
// (which must lie in the history's current month); empty when the history holds no entry. A
// month is current when its window meets the minimums. A current period starts on the day of
// the entry, in date order within its first month, with which that month's window first met
// them (the entry itself is left for `PeriodStartFinder`), and ends on the last day of its
// last month, or on the forecast's last current day when it reaches today. A lapsed period
// fills the days between, and the days from the last current one to today. The earliest
// month starts a lapsed period on its first day unless it is current already.
std::vector<CurrencyPeriod> currencyPeriods(const LogHistory& history, const CalendarDate& today);

// Whether some period still waits for the entry that starts it.
bool startsToFind(const std::vector<CurrencyPeriod>& periods);

// Finds the entries that start the current periods from the log's lines, given again in file
// order: the history keeps sums, not entries, so it knows each start's day but not which entry
// of that day brought the window to the minimums. Keeps references to its arguments, which
// must outlive it.
class PeriodStartFinder {
 public:
  PeriodStartFinder(const MonthWindow& window, const LogHistory& history,
                    std::vector<CurrencyPeriod>& periods);

  // Whether some period still waits for its entry: once none does, the rest of the log can
  // change nothing.
  bool searching() const noexcept { return waiting_ > 0; }

  // Looks at `line`, line `lineNumber` of the log. Fails as the tally fails on the line.
  void add(TextView line, std::size_t lineNumber);

 private:
  RememberedMonths months_;  // the window's answers for the dates the log repeats
  const LogHistory& history_;
  std::vector<CurrencyPeriod>& periods_;
  // By months back: the period that starts in that month and still waits for its entry.
  static constexpr std::size_t kNoPeriod = static_cast<std::size_t>(-1);
  std::vector<std::size_t> periodStartingIn_;
  // By the day columns' value plus one, 0 for none: whether a line so written may be of the
  // day a waiting period starts on.
  std::array<bool, 101> mayStartOnDay_{};
  std::size_t waiting_ = 0;
};

}  // namespace pellastrovin
