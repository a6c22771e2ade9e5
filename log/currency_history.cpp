// The history of currency from the exact sums of every month, and the entries that start its
// current periods.
#include "log/currency_history.h"

#include <chrono>

#include "log/currency_forecast.h"
#include "log/log_entry.h"

namespace pellastrovin {
namespace {

std::chrono::year_month yearMonthOf(const CalendarMonth& month) {
  return std::chrono::year(month.year) / std::chrono::month(static_cast<unsigned>(month.month));
}

CalendarDate dateOf(const std::chrono::year_month_day& day) {
  return {static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
          static_cast<int>(static_cast<unsigned>(day.day()))};
}

int lastDayOf(const CalendarMonth& month) {
  using std::chrono::last;
  return static_cast<int>(static_cast<unsigned>((yearMonthOf(month) / last).day()));
}

CalendarDate dayOf(const CalendarMonth& month, int day) {
  return {month.year, month.month, day};
}

CalendarDate dayBefore(const CalendarDate& date) {
  const std::chrono::sys_days day = std::chrono::year(date.year) /
                                    std::chrono::month(static_cast<unsigned>(date.month)) /
                                    std::chrono::day(static_cast<unsigned>(date.day));
  return dateOf(std::chrono::year_month_day(day - std::chrono::days(1)));
}

// The sums of each month of `history`, by months back.
std::vector<CurrencySums> sumsByMonth(const LogHistory& history) {
  std::vector<CurrencySums> months(static_cast<std::size_t>(history.monthsSpanned()));
  for (int monthsAgo = 0; monthsAgo < history.monthsSpanned(); ++monthsAgo) {
    months[static_cast<std::size_t>(monthsAgo)] = history.monthSums(monthsAgo);
  }
  return months;
}

// A current period whose first month is `monthsAgo` months back: from the day on which that
// month's window first met the minimums.
CurrencyPeriod currentPeriodFrom(const LogHistory& history, const std::vector<CurrencySums>& months,
                                 int monthsAgo) {
  CurrencyPeriod period;
  period.state = CurrencyState::kCurrent;
  const CalendarMonth month = history.monthAgo(monthsAgo);
  // The window without this month's entries: the five months before it.
  CurrencySums window = sumOfMonths(months, monthsAgo + 1, monthsAgo + MonthWindow::kMonths - 1);
  if (minimumsMetBy(window).all()) {
    // The month before fell short only by the entries of the month that has now left.
    period.from = dayOf(month, 1);
    period.leftWindow = history.monthAgo(monthsAgo + MonthWindow::kMonths);
    return period;
  }
  // The days in date order: the whole month's window meets the minimums, so if no earlier
  // day's entries bring it there, the last day's do.
  int day = 1;
  for (;; ++day) {
    CurrencySums withDay = window;
    withDay.add(history.daySums(monthsAgo, day));
    if (day == LogHistory::kDaySlots || minimumsMetBy(withDay).all()) break;
    window = std::move(withDay);
  }
  period.from = dayOf(month, day);
  period.start = PeriodStart{monthsAgo, day, std::move(window)};
  return period;
}

}  // namespace

CalendarMonth LogHistory::monthAgo(int monthsAgo) const {
  const std::chrono::year_month month = yearMonthOf(currentMonth_) - std::chrono::months(monthsAgo);
  return {static_cast<int>(static_cast<unsigned>(month.month())), static_cast<int>(month.year())};
}

int LogHistory::daySlot(int monthsAgo, std::optional<int> day) const {
  const bool spanned = monthsAgo < monthsSpanned();
  return slotIn(spanned ? months_[static_cast<std::size_t>(monthsAgo)].lastDay
                        : lastDayOf(monthAgo(monthsAgo)),
                day);
}

void LogHistory::spanMonths(int count) {
  const int spanned = monthsSpanned();
  months_.resize(static_cast<std::size_t>(count));
  for (int monthsAgo = spanned; monthsAgo < count; ++monthsAgo) {
    months_[static_cast<std::size_t>(monthsAgo)].lastDay = lastDayOf(monthAgo(monthsAgo));
  }
}

const CurrencySums& LogHistory::daySums(int monthsAgo, int daySlot) const {
  static const CurrencySums kNothing;
  if (monthsAgo < 0 || monthsAgo >= monthsSpanned() || daySlot < 1 || daySlot > kDaySlots) {
    return kNothing;
  }
  return months_[static_cast<std::size_t>(monthsAgo)].days[static_cast<std::size_t>(daySlot - 1)];
}

CurrencySums LogHistory::monthSums(int monthsAgo) const {
  CurrencySums sums;
  for (int day = 1; day <= kDaySlots; ++day) sums.add(daySums(monthsAgo, day));
  return sums;
}

std::vector<MonthStanding> monthlyStanding(const LogHistory& history) {
  const std::vector<CurrencySums> months = sumsByMonth(history);
  std::vector<MonthStanding> standing;
  standing.reserve(months.size());
  for (int monthsAgo = history.monthsSpanned() - 1; monthsAgo >= 0; --monthsAgo) {
    MonthStanding month{history.monthAgo(monthsAgo),
                        sumOfMonths(months, monthsAgo, monthsAgo + MonthWindow::kMonths - 1)};
    month.current = minimumsMetBy(month.window).all();
    standing.push_back(std::move(month));
  }
  return standing;
}

std::vector<CurrencyPeriod> currencyPeriods(const LogHistory& history, const CalendarDate& today) {
  const std::vector<CurrencySums> months = sumsByMonth(history);
  std::vector<CurrencyPeriod> periods;
  for (int monthsAgo = history.monthsSpanned() - 1; monthsAgo >= 0; --monthsAgo) {
    const CurrencySums window =
        sumOfMonths(months, monthsAgo, monthsAgo + MonthWindow::kMonths - 1);
    const CurrencyState state =
        minimumsMetBy(window).all() ? CurrencyState::kCurrent : CurrencyState::kLapsed;
    if (!periods.empty() && periods.back().state == state) continue;  // the period goes on
    CurrencyPeriod period;
    if (state == CurrencyState::kCurrent) {
      period = currentPeriodFrom(history, months, monthsAgo);
    } else {
      period.from = dayOf(history.monthAgo(monthsAgo), 1);
    }
    if (!periods.empty()) periods.back().through = dayBefore(period.from);
    periods.push_back(std::move(period));
  }
  if (periods.empty()) return periods;

  CurrencyPeriod& last = periods.back();
  last.reachesToday = true;
  if (last.state == CurrencyState::kLapsed) {
    last.through = today;
  } else {
    MonthlySums window;
    for (int monthsAgo = 0; monthsAgo < MonthWindow::kMonths; ++monthsAgo) {
      window[static_cast<std::size_t>(monthsAgo)] = sumOfMonths(months, monthsAgo, monthsAgo);
    }
    // The same sums as the month's window above, so the forecast finds it current too.
    last.through = *forecastCurrency(history.currentMonth(), window).currentThrough;
  }
  return periods;
}

bool startsToFind(const std::vector<CurrencyPeriod>& periods) {
  for (const CurrencyPeriod& period : periods) {
    if (period.start && !period.entry) return true;
  }
  return false;
}

PeriodStartFinder::PeriodStartFinder(const MonthWindow& window, const LogHistory& history,
                                     std::vector<CurrencyPeriod>& periods)
    : months_(window),
      history_(history),
      periods_(periods),
      periodStartingIn_(static_cast<std::size_t>(history.monthsSpanned()), kNoPeriod) {
  for (std::size_t index = 0; index < periods_.size(); ++index) {
    const CurrencyPeriod& period = periods_[index];
    if (!period.start || period.entry) continue;
    periodStartingIn_[static_cast<std::size_t>(period.start->monthsAgo)] = index;
    ++waiting_;
    for (std::size_t day = 0; day < mayStartOnDay_.size(); ++day) {
      const std::optional<int> written =
          day == 0 ? std::nullopt : std::optional(static_cast<int>(day) - 1);
      if (LogHistory::maySortUnder(written, period.start->daySlot)) mayStartOnDay_[day] = true;
    }
  }
}

void PeriodStartFinder::add(TextView line, std::size_t lineNumber) {
  const LogEntry entry(line);
  const std::optional<int> day = entry.day();
  // The day first, as it needs no number reading: most lines are of other days.
  if (!mayStartOnDay_[day ? static_cast<std::size_t>(*day) + 1 : 0]) return;
  const int monthsAgo = months_.monthsAgo(line);
  // A line older than every entry of the first pass can only be one the log gained since.
  if (monthsAgo == MonthWindow::kNotCounted || monthsAgo >= history_.monthsSpanned()) return;
  const std::size_t index = periodStartingIn_[static_cast<std::size_t>(monthsAgo)];
  if (index == kNoPeriod) return;
  CurrencyPeriod& period = periods_[index];
  if (period.entry || history_.daySlot(monthsAgo, day) != period.start->daySlot) return;
  CurrencySums& window = period.start->window;
  window.add(readEntryTerms(entry), entry);  // as the first pass read this line
  if (minimumsMetBy(window).all()) {
    period.entry = PeriodEntry{lineNumber, Text(entry.dateText())};
    --waiting_;
  }
}

}  // namespace pellastrovin
