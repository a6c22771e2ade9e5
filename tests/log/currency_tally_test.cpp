// The tally over a pass: totals, exact minimums, the qualifying date and the verdict.
#include "log/currency_tally.h"

#include <gtest/gtest.h>

#include <vector>

#include "testkit/expect_failure.h"
#include "tests/log/log_lines.h"

namespace pellastrovin {
namespace {

// A line of June 2026 with `hours` in columns 11-14 and `approaches` in 16-18.
Text juneLine(TextView hours, TextView approaches, TextView typeCode, TextView day = "06-10-26") {
  return logLine(day, hours, approaches, typeCode, "C172");
}

class CurrencyTallyTest : public ::testing::Test {
 protected:
  CurrencyStatus statusOf(const std::vector<Text>& lines) {
    CurrencyTally tally(window_);
    for (const Text& line : lines) tally.add(line);
    return tally.finish();
  }

  const MonthWindow window_{"06-15-2026"};
};

TEST_F(CurrencyTallyTest, AnEmptyLogIsExpiredWithNothingMet) {
  const CurrencyStatus status = statusOf({});
  EXPECT_EQ(status.groundTrainerHours, 0.0f);
  EXPECT_EQ(status.inFlightHours, 0.0f);
  EXPECT_EQ(status.totalHours, 0.0f);
  EXPECT_EQ(status.approaches, 0.0f);
  EXPECT_EQ(status.qualifyingDate, "");
  EXPECT_EQ(status.verdict, Verdict::kExpired);
  EXPECT_FALSE(status.totalHoursMet || status.inFlightHoursMet || status.approachesMet);
}

TEST_F(CurrencyTallyTest, DecidesTheVerdictFromTheThreeMinimums) {
  struct Case {
    const char* name;
    std::vector<Text> lines;
    bool totalMet, inFlightMet, approachesMet;
  };
  const std::vector<Case> cases = {
      {"all met", {juneLine(" 2.0", " 3", "GRT"), juneLine(" 4.0", " 3", "SIM")}, true, true, true},
      {"total 5.9",
       {juneLine(" 2.5", " 3", "GRT"), juneLine(" 3.4", " 3", "ACT")},
       false,
       true,
       true},
      {"5 approaches",
       {juneLine(" 2.0", " 2", "GRT"), juneLine(" 4.0", " 3", "SIM")},
       true,
       true,
       false},
      {"in flight 2.9",
       {juneLine(" 4.0", " 3", "GRT"), juneLine(" 2.9", " 3", "SIM")},
       true,
       false,
       true},
      // Entries of 0.1, 2.1 and 0.8 make 3 hours, though their float sum is just under 3.
      {"exact in-flight sum",
       {juneLine(" 0.1", " 2", "SIM"), juneLine(" 2.1", " 2", "ACT"), juneLine(" 0.8", " 2", "SIM"),
        juneLine(" 3.0", "", "GRT")},
       true,
       true,
       true},
      // 2.9 and 0.09 (written 9E-2.0, as the field ends one character after its point).
      {"2.99 in flight",
       {juneLine(" 2.9", " 6", "SIM"), juneLine("9E-2.0", "", "ACT"), juneLine(" 4.0", "", "GRT")},
       true,
       false,
       true},
      {"ground trainer 1.9 and in flight 4.1",
       {juneLine(" 1.9", " 6", "GRT"), juneLine(" 4.1", "", "SIM")},
       true,
       true,
       true},
      // Only GRT, SIM and ACT add hours; every entry adds its approaches.
      {"other codes",
       {juneLine(" 9.0", " 6", "sim"), juneLine(" 9.0", "", "XYZ")},
       false,
       false,
       true},
      // 10 approaches written 1E1, which the exact sums take by their general rules alone.
      {"approaches in an exponent form",
       {juneLine(" 3.0", "1E1", "SIM"), juneLine(" 3.0", "", "GRT")},
       true,
       true,
       true},
      // A tiny negative entry keeps the in-flight hours below 3 exactly.
      {"tiny negative",
       {lineWithFields({{1, "06-10-26"}, {11, "-1E-40.0"}, {20, "SIM"}}),
        juneLine(" 3.0", " 6", "SIM"), juneLine(" 3.1", "", "GRT")},
       true,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CurrencyStatus status = statusOf(c.lines);
    EXPECT_EQ(status.totalHoursMet, c.totalMet);
    EXPECT_EQ(status.inFlightHoursMet, c.inFlightMet);
    EXPECT_EQ(status.approachesMet, c.approachesMet);
    const bool current = c.totalMet && c.inFlightMet && c.approachesMet;
    EXPECT_EQ(status.verdict, current ? Verdict::kCurrent : Verdict::kExpired);
    EXPECT_EQ(status.qualifyingDate, current ? "06-10-26" : "");
  }
}

TEST_F(CurrencyTallyTest, KeepsTheTotalsAsFloatsRoundedAtEachStore) {
  const CurrencyStatus inFlight = statusOf(
      {juneLine(" 0.1", " 2", "SIM"), juneLine(" 2.1", " 1", "ACT"), juneLine(" 0.8", "", "SIM")});
  EXPECT_EQ(inFlight.inFlightHours, 2.99999976f);
  EXPECT_EQ(inFlight.approaches, 3.0f);
  const CurrencyStatus total = statusOf({juneLine(" 1.9", "", "GRT"), juneLine(" 4.1", "", "SIM")});
  EXPECT_EQ(total.groundTrainerHours, 1.9f);
  EXPECT_EQ(total.inFlightHours, 4.1f);
  EXPECT_EQ(total.totalHours, 6.0f);
}

TEST_F(CurrencyTallyTest, TheQualifyingDateIsTheFirstEntryThatMeetsAllThree) {
  const CurrencyStatus status = statusOf({
      "Date      Hours App Type",  // a heading and a lapsed entry count as lines too
      juneLine(" 9.0", " 9", "GRT", "12-01-25"),
      juneLine(" 1.0", " 1", "GRT", "06-01-26"),
      juneLine(" 1.0", " 1", "SIM", "06-02-26"),
      juneLine(" 1.0", " 1", "SIM", "06-03-26"),
      juneLine(" 1.0", " 1", "ACT", "06-04-26"),
      juneLine(" 2.0", " 2", "GRT", "06-05-26"),  // 6 hours, 3 in flight, 6 approaches
      juneLine(" 5.0", " 5", "SIM", "06-06-26"),
      // Negative entries take the totals down again; the date stays, the verdict follows.
      juneLine("-5.5", " 0", "SIM", "06-07-26"),
  });
  EXPECT_EQ(status.qualifyingDate, "06-05-26");
  EXPECT_EQ(status.qualifyingLine, 7u);
  ASSERT_TRUE(status.qualifyingDay);
  EXPECT_EQ(status.qualifyingDay->month * 100 + status.qualifyingDay->day, 605);
  EXPECT_EQ(status.qualifyingDay->year, 2026);
  EXPECT_EQ(status.inFlightHours, 2.5f);
  EXPECT_EQ(status.totalHours, 5.5f);
  EXPECT_EQ(status.verdict, Verdict::kExpired);
}

TEST_F(CurrencyTallyTest, ReadsHoursAndApproachesWhereTheReviewShowsThem) {
  const CurrencyStatus status = statusOf({
      juneLine("12.5", "12", "SIM"),                               // columns 11-14 and 16-17
      lineWithFields({{1, "06-10-26"}, {11, ".5"}, {20, "GRT"}}),  // half an hour
      lineWithFields({{1, "06-10-26"}, {12, "1.5"}, {17, "2"}, {20, "ACT"}}),
  });
  EXPECT_EQ(status.inFlightHours, 14.0f);
  EXPECT_EQ(status.groundTrainerHours, 0.5f);
  EXPECT_EQ(status.approaches, 14.0f);
}

TEST_F(CurrencyTallyTest, OnlyInWindowEntriesAreCutForHours) {
  const CurrencyStatus status = statusOf({
      "",
      "00-00-00 no point here",
      "12-10-25 no point here",
      "06.10.25 points before column 10",
      juneLine(" 1.0", " 1", "GRT"),
  });
  EXPECT_EQ(status.groundTrainerHours, 1.0f);
  EXPECT_EQ(status.approaches, 1.0f);
}

TEST_F(CurrencyTallyTest, EntriesDatedAfterThisMonthCountForNothing) {
  // Enough for currency, but not flown yet: next month, next year, a slip of 62 for 26.
  const CurrencyStatus future = statusOf({
      logLine("07-01-26", " 9.0", " 9", "SIM"), logLine("01-10-27", " 9.0", " 9", "ACT"),
      logLine("06-10-62", " 9.0", " 9", "GRT"),
      "07-02-26 no point here",  // never cut for hours
  });
  EXPECT_EQ(future.totalHours, 0.0f);
  EXPECT_EQ(future.approaches, 0.0f);
  EXPECT_EQ(future.qualifyingDate, "");
  EXPECT_EQ(future.verdict, Verdict::kExpired);
}

// A flight dated after today has not been flown: of the current month, only the days up to
// today's count, and a later one once its day has come (as --on a later date asks).
TEST_F(CurrencyTallyTest, EntriesLaterThisMonthCountFromTheirDayOn) {
  const std::vector<Text> lines = {logLine("06-16-26", " 3.0", " 3", "SIM"),
                                   logLine("06-30-26", " 3.0", " 3", "GRT")};
  const struct {
    const char* today;
    Verdict verdict;
    const char* qualifyingDate;
  } cases[] = {
      {"06-15-2026", Verdict::kExpired, ""},  // neither day has come
      {"06-16-2026", Verdict::kExpired, ""},  // the 16th counts on the 16th
      {"06-30-2026", Verdict::kCurrent, "06-30-26"},
  };
  for (const auto& c : cases) {
    const MonthWindow window(c.today);
    CurrencyTally tally(window);
    for (const Text& line : lines) tally.add(line);
    const CurrencyStatus status = tally.finish();
    EXPECT_EQ(status.verdict, c.verdict) << c.today;
    EXPECT_EQ(status.qualifyingDate, c.qualifyingDate) << c.today;
  }
  // A day that is no day of June, or that cannot be read, counts by its month.
  const CurrencyStatus byMonth = statusOf(
      {logLine("06-31-26", " 3.0", " 3", "SIM"), logLine("06-xx-26", " 3.0", " 3", "GRT")});
  EXPECT_EQ(byMonth.verdict, Verdict::kCurrent);
}

// A date that is no date counts for nothing: a month that is no whole number 1-12 (a day-first
// date) or a year that is no whole number 0-99 (a line shifted one column) makes no entry.
TEST_F(CurrencyTallyTest, AMonthOrYearOutOfRangeMakesNoEntry) {
  const MonthWindow january("01-04-2027");
  for (const Text& line :
       {logLine("13-01-26", " 9.0", " 9", "ACT"),  // not January 2027
        logLine("-6-01-27", " 9.0", " 9", "ACT"),  // nor June 2026
        logLine(".5-01-27", " 9.0", " 9", "ACT"), logLine("01-01--2", " 9.0", " 9", "ACT"),
        logLine("01-01-.5", " 9.0", " 9", "ACT"), Text(" 12-14-26  1.1   1 ACT")}) {
    CurrencyTally tally(january);
    tally.add(line);
    const CurrencyStatus status = tally.finish();
    EXPECT_EQ(status.verdict, Verdict::kExpired) << line;
    EXPECT_FALSE(minimumsMetBy(windowSums(status.sumsByMonth)).approaches) << line;
    EXPECT_EQ(windowSums(status.sumsByMonth).approaches.compareWith(0), 0) << line;
  }
}

TEST_F(CurrencyTallyTest, KeepsTheExactSumsOfEachMonthOfTheWindow) {
  const std::vector<Text> lines = {
      logLine("12-20-25", " 7.0", " 7", "SIM"),  // six months back: not counted
      logLine("01-05-26", " 0.1", " 1", "SIM"),  logLine("01-31-26", " 2.1", " 2", "ACT"),
      logLine("01-07-26", " 0.8", "", "ACT"),    logLine("03-03-26", " 1.5", " 4", "GRT"),
      logLine("03-04-26", " 9.9", " 1", "XYZ"),   // approaches only
      logLine("05-01-26", "-2.5", " -1", "GRT"),  // negative entries count with their sign
      logLine("06-14-26", "12.5", "10", "SIM"),
  };
  struct Month {
    double groundTrainer, inFlight, approaches;
  };
  const Month expected[] = {{0, 12.5, 10}, {-2.5, 0, -1}, {0, 0, 0},
                            {1.5, 0, 5},   {0, 0, 0},     {0, 3.0, 3}};
  const CurrencyStatus status = statusOf(lines);
  for (std::size_t back = 0; back < std::size(expected); ++back) {
    SCOPED_TRACE("months back " + std::to_string(back));
    const CurrencySums& sums = status.sumsByMonth[back];
    EXPECT_EQ(sums.groundTrainerHours.nearestDouble(), expected[back].groundTrainer);
    EXPECT_EQ(sums.inFlightHours.nearestDouble(), expected[back].inFlight);
    EXPECT_EQ(sums.approaches.nearestDouble(), expected[back].approaches);
  }
}

TEST_F(CurrencyTallyTest, AFailingLineStopsWithItsFailureAndAddsNothing) {
  const Text groundTrainerHuge = lineWithFields({{1, "06-10-26"}, {11, "3E38.0"}, {20, "GRT"}});
  const Text inFlightHuge = lineWithFields({{1, "06-10-26"}, {11, "3E38.0"}, {20, "SIM"}});
  struct Case {
    std::vector<Text> before;
    Text line;
    ExpectedFailure failure;
  };
  const std::vector<Case> cases = {
      {{}, "06-10-26   15  2  SIM", {5, "Illegal function call", failure_site::kEntryHoursCut}},
      {{}, "06.10.26   1.5  2  SIM", {5, "Illegal function call", failure_site::kEntryHoursCut}},
      {{}, "06-10-26 SIM", {5, "Illegal function call", failure_site::kEntryHoursCut}},
      {{juneLine(" 1.0", " 1", "SIM")},
       juneLine(" 1.5", "1.%", "SIM"),
       {13, "Type mismatch", failure_site::kEntryApproaches}},
      {{},
       lineWithFields({{1, "06-10-26"}, {11, "1E400.0"}, {20, "SIM"}}),
       {6, "Overflow", failure_site::kEntryHours}},
      {{},
       lineWithFields({{1, "06-10-26"}, {11, "1E39.0"}, {20, "XYZ"}}),
       {6, "Overflow", failure_site::kTallyHours}},
      // The hours are read and stored before the approaches are read: 1E39 overflows the
      // float first, though the "%" in column 17 stops the approaches. In column 16 it is the
      // hours field's last character too, but the point after the exponent ends their number
      // before it, so the hours overflow first there as well; a "%" right after the number is
      // the hours' own.
      {{}, "06-10-26  1E39. %  SIM", {6, "Overflow", failure_site::kTallyHours}},
      {{}, "06-10-26  1E39.%   SIM", {6, "Overflow", failure_site::kTallyHours}},
      {{}, "06-10-26  1E39%.   SIM", {13, "Type mismatch", failure_site::kEntryHours}},
      {{groundTrainerHuge}, groundTrainerHuge, {6, "Overflow", failure_site::kTallyGroundTrainer}},
      {{inFlightHuge, juneLine(" 1.0", " 1", "GRT")},
       inFlightHuge,
       {6, "Overflow", failure_site::kTallyInFlight}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CurrencyTally tally(window_);
    for (const Text& line : c.before) tally.add(line);
    const CurrencyStatus before = tally.finish();
    expectFailure([&] { tally.add(c.line); }, c.failure);
    const CurrencyStatus after = tally.finish();
    EXPECT_EQ(after.groundTrainerHours, before.groundTrainerHours);
    EXPECT_EQ(after.inFlightHours, before.inFlightHours);
    EXPECT_EQ(after.approaches, before.approaches);
    EXPECT_EQ(after.totalHoursMet, before.totalHoursMet);
  }
}

TEST_F(CurrencyTallyTest, TotalHoursBeyondTheFloatRangeOverflow) {
  CurrencyTally tally(window_);
  tally.add(lineWithFields({{1, "06-10-26"}, {11, "3E38.0"}, {20, "GRT"}}));
  tally.add(lineWithFields({{1, "06-10-26"}, {11, "3E38.0"}, {20, "ACT"}}));
  expectFailure([&] { tally.finish(); }, {6, "Overflow", failure_site::kTallyTotal});
}

}  // namespace
}  // namespace pellastrovin
