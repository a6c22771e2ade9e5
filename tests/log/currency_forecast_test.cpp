// The forecast with today pinned: until when currency holds, and what is missing now and later.
#include "log/currency_forecast.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/log/log_lines.h"

namespace pellastrovin {
namespace {

// The forecast on `today` for `lines`, through the window, the tally and the forecast as a run
// makes it.
CurrencyForecast forecastOn(const CalendarDate& today, const std::vector<Text>& lines) {
  const MonthWindow window = MonthWindow::fromToday([&] { return today; });
  CurrencyTally tally(window);
  for (const Text& line : lines) tally.add(line);
  return forecastCurrency(window.lastCountedMonth(), tally.finish().sumsByMonth);
}

// The three missing amounts as doubles, to compare in one step.
struct Missing {
  double inFlightHours, anyHours, approaches;
  friend bool operator==(const Missing&, const Missing&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Missing& m) {
    return out << m.inFlightHours << "/" << m.anyHours << "/" << m.approaches;
  }
};
Missing missingOf(const MissingAmounts& amounts) {
  return {amounts.inFlightHours.nearestDouble(), amounts.anyHours.nearestDouble(),
          amounts.approaches.nearestDouble()};
}

Text dateOf(const CalendarDate& date) {
  return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" +
         std::to_string(date.day);
}

// An entry of `month`/`year` (two digits) on the 10th.
Text entry(int month, int year, TextView hours, TextView approaches, TextView typeCode) {
  const auto twoDigits = [](int value) {
    return Text{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
  };
  return logLine(twoDigits(month) + "-10-" + twoDigits(year), hours, approaches, typeCode);
}

TEST(CurrencyForecast, HoldsWhileTheWindowStillReachesTheNeededEntriesAcrossTheYear) {
  // 23 December 2026, with August's entry needed: the January window (August to January)
  // still holds it, the February one does not.
  const CurrencyForecast forecast = forecastOn(
      {2026, 12, 23}, {entry(8, 26, " 3.0", " 3", "GRT"), entry(12, 26, " 3.0", " 3", "ACT")});
  ASSERT_TRUE(forecast.current);
  EXPECT_EQ(dateOf(*forecast.currentThrough), "2027-1-31");
  EXPECT_EQ(missingOf(forecast.missingNow), (Missing{0, 0, 0}));
  ASSERT_TRUE(forecast.missingToStayCurrent);
  EXPECT_EQ(dateOf(forecast.missingToStayCurrent->from), "2027-2-1");
  // Entries of the February window logged before February count: September to January.
  EXPECT_EQ(dateOf(forecast.missingToStayCurrent->countFrom), "2026-9-1");
  EXPECT_EQ(dateOf(forecast.missingToStayCurrent->countThrough), "2027-1-31");
  EXPECT_EQ(missingOf(forecast.missingToStayCurrent->missing), (Missing{0, 3, 3}));
}

TEST(CurrencyForecast, LapsesInTheMonthAfterTheNeededEntriesLeaveTheWindow) {
  // Everything in one month; today 10 September 2027, so the lapses fall in each of the next
  // six months, across the year's end and the leap day of 2028.
  struct Case {
    int month, year;
    const char* through;
    const char* from;
  };
  for (const Case& c :
       {Case{4, 27, "2027-9-30", "2027-10-1"}, Case{5, 27, "2027-10-31", "2027-11-1"},
        Case{6, 27, "2027-11-30", "2027-12-1"}, Case{7, 27, "2027-12-31", "2028-1-1"},
        Case{8, 27, "2028-1-31", "2028-2-1"}, Case{9, 27, "2028-2-29", "2028-3-1"}}) {
    SCOPED_TRACE("entries of month " + std::to_string(c.month));
    const CurrencyForecast forecast = forecastOn(
        {2027, 9, 10},
        {entry(c.month, c.year, " 3.0", " 6", "SIM"), entry(c.month, c.year, " 3.0", "", "GRT")});
    ASSERT_TRUE(forecast.current);
    EXPECT_EQ(dateOf(*forecast.currentThrough), c.through);
    ASSERT_TRUE(forecast.missingToStayCurrent);
    EXPECT_EQ(dateOf(forecast.missingToStayCurrent->from), c.from);
    EXPECT_EQ(missingOf(forecast.missingToStayCurrent->missing), (Missing{3, 3, 6}));
  }
}

TEST(CurrencyForecast, CountsWhatIsMissingExactly) {
  struct Case {
    const char* name;
    std::vector<Text> lines;
    bool current;
    Missing missingNow;
  };
  const std::vector<Case> cases = {
      {"0.1 + 2.1 + 0.8 in flight is 3",
       {entry(6, 26, " 0.1", " 2", "SIM"), entry(5, 26, " 2.1", " 2", "ACT"),
        entry(4, 26, " 0.8", " 2", "SIM"), entry(3, 26, " 3.0", "", "GRT")},
       true,
       {0, 0, 0}},
      {"0.1 + 2.1 + 0.7 is 0.1 short in flight, which also makes six",
       {entry(6, 26, " 0.1", " 2", "SIM"), entry(5, 26, " 2.1", " 2", "ACT"),
        entry(4, 26, " 0.7", " 2", "SIM"), entry(3, 26, " 3.0", "", "GRT")},
       false,
       {0.1, 0, 0}},
      {"expired: the in-flight hours still short count toward the six",
       {entry(2, 26, " 1.0", " 1", "GRT"), entry(6, 26, " 2.5", " 3", "SIM")},
       false,
       {0.5, 2.0, 2}},
      {"in flight met, total short", {entry(6, 26, " 4.0", " 6", "ACT")}, false, {0, 2.0, 0}},
      {"an empty log", {}, false, {3, 3, 6}},
      {"negative entries deepen what is missing",
       {entry(6, 26, "-1.0", " -2", "SIM"), entry(6, 26, " 1.0", "", "GRT")},
       false,
       {4, 2, 8}},
      {"only entries after this month, one a slip of 62 for 26",
       {entry(7, 26, " 9.0", " 9", "SIM"), entry(6, 62, " 9.0", " 9", "ACT"),
        entry(1, 27, " 9.0", " 9", "GRT")},
       false,
       {3, 3, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CurrencyForecast forecast = forecastOn({2026, 6, 15}, c.lines);
    EXPECT_EQ(forecast.current, c.current);
    EXPECT_EQ(missingOf(forecast.missingNow), c.missingNow);
    EXPECT_EQ(forecast.currentThrough.has_value(), c.current);
    EXPECT_EQ(forecast.missingToStayCurrent.has_value(), c.current);
  }
}

TEST(CurrencyForecast, EndsAtTheFirstWindowThatFailsThoughALaterOneMeetsAgain) {
  // Today 15 June 2026. January's 5 hours in flight and February's -5 cancel while both are in
  // the window; July's window has lost January but still holds February, so it fails, and
  // August's meets again. Currency ends with June all the same.
  const CurrencyForecast forecast = forecastOn(
      {2026, 6, 15}, {entry(1, 26, " 5.0", "", "SIM"), entry(2, 26, "-5.0", "", "SIM"),
                      entry(6, 26, " 3.0", " 6", "ACT"), entry(6, 26, " 3.0", "", "GRT")});
  ASSERT_TRUE(forecast.current);
  EXPECT_EQ(dateOf(*forecast.currentThrough), "2026-6-30");
  ASSERT_TRUE(forecast.missingToStayCurrent);
  EXPECT_EQ(dateOf(forecast.missingToStayCurrent->from), "2026-7-1");
  // July's window: in flight 3 - 5 = -2, so 5 short; hours 3 - 2 = 1, and 1 + 5 meets six.
  EXPECT_EQ(missingOf(forecast.missingToStayCurrent->missing), (Missing{5, 0, 0}));
}

}  // namespace
}  // namespace pellastrovin
