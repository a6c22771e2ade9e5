// The history with today pinned: the periods current and lapsed, the entries that start them,
// and every month's window.
#include "log/currency_history.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testkit/expect_failure.h"
#include "tests/log/log_lines.h"

namespace pellastrovin {
namespace {

// Runs short logs through the history code and compares the results, mostly as one-line texts, so
// that a mismatch prints readably. HistoryOf drives the calls in the order they need: a tally
// fills the history from the lines, the periods are derived from the full history, and a finder
// then goes over the same lines to fill in the entries that start current periods. The period
// tests read the outcome through described(), and the monthly test formats the standings itself.
// Two tests leave HistoryOf aside: one checks the day slots of a LogHistory directly, the other
// checks that a tally with a history fails on an old line.
std::string isoDate(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// A period in one line: "current 2025-02-14 2025-06-30 line 2 02-14-25", "left 2026-01" for a
// start without an entry, "today" when it reaches today.
std::string described(const CurrencyPeriod& period) {
  std::string text = period.state == CurrencyState::kCurrent ? "current " : "lapsed ";
  text += isoDate(period.from) + " " + isoDate(period.through);
  // Lapsed periods carry no entry, and neither does a current period that starts because a month
  // left the window, so a missing entry shows up in the compared text.
  if (period.entry)
    text += " line " + std::to_string(period.entry->line) + " " + period.entry->date;
  if (period.leftWindow) {
    char month[16];
    std::snprintf(month, sizeof month, "%04d-%02d", period.leftWindow->year,
                  period.leftWindow->month);
    text += std::string(" left ") + month;
  }
  if (period.reachesToday) text += " today";
  return text;
}

// The history of `lines` on `today`, as a run makes it.
class HistoryOf {
 public:
  // `today` goes through dateText because MonthWindow takes its date as text, while
  // currencyPeriods takes the CalendarDate itself.
  HistoryOf(const CalendarDate& today, const std::vector<Text>& lines)
      : window_(dateText(today)), history_(window_.lastCountedMonth()) {
    // The tally gets the history's address and records into it during add(); the window's own
    // totals are not used here, so finish() is not called.
    CurrencyTally tally(window_, &history_);
    for (const Text& line : lines) tally.add(line);
    // Needs the complete history, so it comes after the last add(). The file may be out of date
    // order, and a later line can still change an early month.
    periods_ = currencyPeriods(history_, today);
    // The second pass, in file order, for the entries that start the current periods.
    PeriodStartFinder finder(window_, history_, periods_);
    // Line numbers count from 1, hence index + 1. The loop ends early once the finder has nothing
    // left to look for.
    for (std::size_t index = 0; index < lines.size() && finder.searching(); ++index) {
      finder.add(lines[index], index + 1);
    }
  }

  std::vector<std::string> periods() const {
    std::vector<std::string> texts;
    for (const CurrencyPeriod& period : periods_) texts.push_back(described(period));
    return texts;
  }
  const LogHistory& history() const { return history_; }

 private:
  // Declared before history_, because members are initialised in declaration order and history_ is
  // built from window_.lastCountedMonth().
  MonthWindow window_;
  LogHistory history_;
  std::vector<CurrencyPeriod> periods_;
};

TEST(CurrencyHistory, FindsThePeriodsOldestFirst) {
  struct Case {
    const char* name;
    CalendarDate today;
    std::vector<Text> lines;
    std::vector<std::string> periods;
  };
  // A window is a month and the five before it. In the first case January and February 2025
  // together give 6 hours, 3 in flight and 6 approaches; July's window starts at February, so the
  // period runs through June 30. A current period's end may lie after today, as 2026-08-31 does,
  // while a lapsed one that reaches today ends on it.
  const std::vector<Case> cases = {
      {"becomes current, lapses when January leaves the window, comes back",
       {2026, 6, 15},
       {logLine("01-20-25", " 3.0", " 3", "GRT"), logLine("02-14-25", " 3.0", " 3", "ACT"),
        logLine("03-10-26", " 6.0", " 6", "SIM")},
       {"lapsed 2025-01-01 2025-02-13", "current 2025-02-14 2025-06-30 line 2 02-14-25",
        "lapsed 2025-07-01 2026-03-09", "current 2026-03-10 2026-08-31 line 3 03-10-26 today"}},
      {"never current: one lapsed period from the first month with an entry to today",
       {2026, 6, 15},
       {logLine("05-05-26", " 2.0", " 2", "GRT"), logLine("03-10-25", " 1.0", " 1", "ACT")},
       {"lapsed 2025-03-01 2026-06-15 today"}},
      {"a negative correction ends the period with the month before it",
       {2026, 6, 15},
       {logLine("01-10-26", " 6.0", " 6", "ACT"), logLine("04-22-26", "-4.0", "", "ACT")},
       {"current 2026-01-10 2026-03-31 line 1 01-10-26", "lapsed 2026-04-01 2026-06-15 today"}},
      {"a negative entry leaving the window starts a period on the month's first day",
       {2026, 7, 20},
       {logLine("01-10-26", "-3.0", "", "ACT"), logLine("03-10-26", " 8.0", " 6", "SIM")},
       {"lapsed 2026-01-01 2026-06-30", "current 2026-07-01 2026-08-31 left 2026-01 today"}},
      {"current through the year's end and across a century of two-digit years",
       {2000, 1, 31},
       {logLine("12-01-99", " 6.0", " 6", "ACT")},
       {"current 1999-12-01 2000-05-31 line 1 12-01-99 today"}},
      {"no entry up to today's month: no period",
       {2026, 6, 15},
       {logLine("07-01-26", " 9.0", " 9", "ACT"), logLine("00-00-00", " 9.0", " 9", "ACT")},
       {}},
      {"an empty log", {2026, 6, 15}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HistoryOf(c.today, c.lines).periods(), c.periods);
  }
}

// Only the first period is compared. When the first month with an entry already becomes current,
// the list opens with that current period, with no lapsed one for the days before.
TEST(CurrencyHistory, StartsOnTheEntryThatMetTheMinimumsInDateOrder) {
  struct Case {
    const char* name;
    std::vector<Text> lines;
    std::string firstPeriod;
    // Used by the cases that give no date; the leap day case sets its own.
    CalendarDate today = {2026, 6, 15};
  };
  const std::vector<Case> cases = {
      {"the file out of order: the 25th's entry, though first in the file, completes them last",
       {logLine("05-25-26", " 3.0", " 3", "ACT"), logLine("05-02-26", " 3.0", " 3", "GRT"),
        logLine("05-12-26", " 0.5", "", "SIM"), logLine("05-12-26", " 3.0", " 1", "SIM")},
       "current 2026-05-25 2026-10-31 line 1 05-25-26 today"},
      {"within a day the file's order decides",
       {logLine("05-12-26", " 3.0", " 3", "SIM"), logLine("05-12-26", " 5.0", " 6", "SIM"),
        logLine("05-02-26", " 3.0", " 3", "GRT")},
       "current 2026-05-12 2026-10-31 line 1 05-12-26 today"},
      {"a negative entry earlier in the day delays the start to a later entry of that day",
       {logLine("05-12-26", "-1.0", "", "GRT"), logLine("05-12-26", " 3.0", " 3", "SIM"),
        logLine("05-12-26", " 1.0", "", "GRT"), logLine("05-02-26", " 3.0", " 3", "GRT")},
       "current 2026-05-12 2026-10-31 line 3 05-12-26 today"},
      {"a day that cannot be a day sorts as the month's last",
       {logLine("02-30-26", " 3.0", " 3", "ACT"), logLine("02-27-26", " 3.0", " 3", "GRT")},
       "current 2026-02-28 2026-07-31 line 1 02-30-26 today"},
      {"so does a blank or a missing day",
       {logLine("02-  -26", " 3.0", " 3", "ACT"), logLine("02-27-26", " 3.0", " 3", "GRT")},
       "current 2026-02-28 2026-07-31 line 1 02-  -26 today"},
      {"and a day not written with two digits",
       {logLine("02- 3-26", " 3.0", " 3", "ACT"), logLine("02-27-26", " 3.0", " 3", "GRT")},
       "current 2026-02-28 2026-07-31 line 1 02- 3-26 today"},
      {"the leap day is a day of February 2028",
       {logLine("02-29-28", " 3.0", " 3", "ACT"), logLine("02-28-28", " 3.0", " 3", "GRT"),
        logLine("02-28-28", " 0.1", "", "GRT")},
       "current 2028-02-29 2028-07-31 line 1 02-29-28 today",
       {2028, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> periods = HistoryOf(c.today, c.lines).periods();
    // Stops the test here if there are no periods, since front() on an empty vector is undefined.
    ASSERT_FALSE(periods.empty());
    EXPECT_EQ(periods.front(), c.firstPeriod);
  }
}

TEST(CurrencyHistory, TheQuickDayTestPassesEveryDayThatSortsUnderTheSlotAndFewOthers) {
  // Today in March 2028: months of 31, 29, 30 and 28 days back.
  const LogHistory history({3, 2028});
  // Counted back from March 2028 these are March 2028, February 2028, November 2027 and February
  // 2027, which cover the four possible month lengths.
  for (const int monthsAgo : {0, 1, 4, 13}) {
    for (int written = -1; written <= 99; ++written) {
      // -1 stands for a day that could not be read; 0 and 32 to 99 are readable but are no day of
      // any month.
      const std::optional<int> day = written < 0 ? std::nullopt : std::optional(written);
      const int slot = history.daySlot(monthsAgo, day);
      SCOPED_TRACE(std::to_string(monthsAgo) + " months back, day " + std::to_string(written));
      // maySortUnder is not told the month, so it may accept too much, but it must not reject the
      // slot that daySlot gives, or an entry would be passed over.
      EXPECT_TRUE(LogHistory::maySortUnder(day, slot));
      // Stops at 27 because the slots from 28 up can be a month's last day. Day 30, for instance,
      // sorts under 28, 29 or 30 depending on the month, so the quick test cannot rule those out.
      for (int other = 1; other < 28; ++other) {
        if (other != slot) {
          EXPECT_FALSE(LogHistory::maySortUnder(day, other)) << other;
        }
      }
    }
  }
  // Days past the month's end fall back to its last day: 30 becomes 29 in February 2028, and 29
  // becomes 28 in February 2027. The 31st of March stays as it is.
  EXPECT_EQ(history.daySlot(1, 30), 29);
  EXPECT_EQ(history.daySlot(13, 29), 28);
  EXPECT_EQ(history.daySlot(4, 31), 30);
  EXPECT_EQ(history.daySlot(0, 31), 31);
}

// Months without entries are listed too, as January is. December's 2 ground trainer hours and 4
// approaches count through May; in June they have left the window, and 4.5 - 1.0 leaves 3.5 hours
// in flight and 2 approaches. The entry of June 16 adds nothing, being a day after today.
TEST(CurrencyHistory, ListsEveryMonthsWindowFromTheFirstEntryToToday) {
  const HistoryOf history({2026, 6, 15}, {logLine("12-03-25", " 2.0", " 4", "GRT"),
                                          logLine("02-14-26", " 4.5", " 2", "ACT"),
                                          logLine("06-15-26", "-1.0", "", "SIM"),
                                          logLine("06-16-26", " 9.0", "9", "SIM")});  // not yet
  std::vector<std::string> months;
  for (const MonthStanding& month : monthlyStanding(history.history())) {
    char text[96];
    // The numbers are ground trainer, in flight and total hours, then approaches. They come from
    // exact sums, so %g prints 6.5 without float residue.
    std::snprintf(text, sizeof text, "%04d-%02d %g %g %g %g %s", month.month.year,
                  month.month.month, month.window.groundTrainerHours.nearestDouble(),
                  month.window.inFlightHours.nearestDouble(),
                  month.window.totalHours().nearestDouble(),
                  month.window.approaches.nearestDouble(), month.current ? "current" : "lapsed");
    months.emplace_back(text);
  }
  EXPECT_EQ(months,
            (std::vector<std::string>{"2025-12 2 0 2 4 lapsed", "2026-01 2 0 2 4 lapsed",
                                      "2026-02 2 4.5 6.5 6 current", "2026-03 2 4.5 6.5 6 current",
                                      "2026-04 2 4.5 6.5 6 current", "2026-05 2 4.5 6.5 6 current",
                                      "2026-06 0 3.5 3.5 2 lapsed"}));
}

TEST(CurrencyHistory, ALineThatWouldStopTheRunInTheWindowStopsTheHistoryAnywhere) {
  const MonthWindow window("06-15-2026");
  const Text oldLine = logLine("01-10-20", "   1", " 2", "ACT");  // six years back, no point
  CurrencyTally withoutHistory(window);
  // Passes by not failing: without a history, a line outside the window is skipped before its
  // hours field is looked at.
  withoutHistory.add(oldLine);  // not in the window: never cut for hours
  // Declared before the tally that holds its address, so it outlives it.
  LogHistory history(window.lastCountedMonth());
  CurrencyTally tally(window, &history);
  // With a history attached, the same line has its hours cut although the window excludes it, and
  // the missing decimal point raises error 5.
  expectFailure([&] { tally.add(oldLine); },
                {5, "Illegal function call", failure_site::kEntryHoursCut});
}

}  // namespace
}  // namespace pellastrovin
