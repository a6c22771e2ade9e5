// Today's date text and the six-month window: the month table, two-digit years, lines that
// are no entries.
#include "log/month_window.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "testkit/expect_failure.h"

namespace pellastrovin {
namespace {

// A line dated on the 1st of `month` in the two-digit `year`, without hours.
Text datedLine(int month, int year) {
  const auto twoDigits = [](int value) {
    return std::string(1, static_cast<char>('0' + value / 10)) +
           static_cast<char>('0' + value % 10);
  };
  return twoDigits(month) + "-01-" + twoDigits(year) + "   no hours here";
}

TEST(MonthWindow, AdmitsTheMonthsOfTheTable) {
  struct Row {
    int currentMonth;
    int firstOfPreviousYear;  // 13: none
    int firstOfCurrentYear;
  };
  const Row table[] = {{1, 8, 1},  {2, 9, 1},  {3, 10, 1}, {4, 11, 1},  {5, 12, 1},  {6, 13, 1},
                       {7, 13, 2}, {8, 13, 3}, {9, 13, 4}, {10, 13, 5}, {11, 13, 6}, {12, 13, 7}};
  for (const Row& row : table) {
    const MonthWindow window(dateText({2026, row.currentMonth, 15}));
    for (int month = 1; month <= 12; ++month) {
      SCOPED_TRACE("today month " + std::to_string(row.currentMonth) + ", entry month " +
                   std::to_string(month));
      const bool lastYear = month >= row.firstOfPreviousYear;
      const bool thisYear = month >= row.firstOfCurrentYear && month <= row.currentMonth;
      EXPECT_EQ(window.monthsBack(datedLine(month, 25)),
                lastYear ? row.currentMonth + 12 - month : MonthWindow::kNotCounted);
      EXPECT_EQ(window.monthsBack(datedLine(month, 26)),
                thisYear ? row.currentMonth - month : MonthWindow::kNotCounted);
      EXPECT_FALSE(window.admits(datedLine(month, 24)));  // two years back: never
      EXPECT_FALSE(window.admits(datedLine(month, 27)));  // a later year: not flown yet
    }
  }
}

TEST(MonthWindow, ReadsTwoDigitYearsWithinFiftyYearsOfToday) {
  struct Case {
    TextView today;
    int entryMonth;
    int entryYear;
    bool admitted;
  };
  for (const Case& c : {
           Case{"06-15-2000", 6, 99, false},  // 1999, not a year ahead
           Case{"01-15-2000", 12, 99, true},  // December 1999 is last month
           Case{"01-15-2000", 7, 99, false}, Case{"06-15-2026", 6, 77, false},  // 49 years back
           Case{"06-15-2026", 6, 76, false},                                    // 1976, not 2076
           Case{"06-15-2026", 6, 62, false},  // 2062, a slip for 26: not flown yet
           Case{"06-15-2026", 6, 27, false}, Case{"06-15-2026", 1, 26, true},
           Case{"06-15-2026", 12, 25, false}, Case{"03-01-2099", 12, 98, true},
           Case{"03-01-2099", 3, 99, true},    // any day of the current month
           Case{"03-01-2099", 4, 99, false},   // next month
           Case{"03-01-2099", 12, 0, false},   // 2100
           Case{"03-01-2099", 12, 50, false},  // 2050, 49 years back
       }) {
    EXPECT_EQ(MonthWindow(c.today).admits(datedLine(c.entryMonth, c.entryYear)), c.admitted)
        << c.today << " entry " << c.entryMonth << "/" << c.entryYear;
  }
}

TEST(MonthWindow, TakesOnlyWholeMonths1To12AndYears0To99AsDates) {
  const MonthWindow june(dateText({2026, 6, 15}));
  struct Case {
    TextView line;
    bool admitted;
  };
  for (const Case& c : {
           Case{"", false},         Case{"  -01-26", false},
           Case{"00-01-26", false}, Case{"AB-01-26", false},
           Case{"& -01-26", false}, Case{" 3-01-26", true},  // a blank then a digit is that digit
           Case{"13-01-25", false},  // a day-first date is no date, not this January
           Case{"-6-01-27", false},  // nor is month -6 of next year this June
           Case{".5-01-26", false},  // nor a month with a fraction
           Case{"06-01--2", false},  // a year below 0: a line shifted one column
           Case{"06-01-.5", false},  // a year with a fraction
           Case{"5.-01-26", true},   // May, written with a point: a whole 5
           Case{"06-15-26", true},   // today
           Case{"06-16-26", false},  // later this month: not flown yet
           Case{"06-31-26", true},   // no day of June: counts by its month
           Case{"06- 9-26", true},   // a day that is not two digits: by its month too
           Case{"-1-01-26", false}, Case{"12", false},  // no year: year 0 is 26 years back
           Case{"03.01.26", true},  // the window never looks for the hours' point
       }) {
    EXPECT_EQ(june.admits(c.line), c.admitted) << '"' << c.line << '"';
  }
}

TEST(MonthWindow, SaysHowManyMonthsBackOrAheadAnEntryIs) {
  const MonthWindow june(dateText({2026, 6, 15}));
  EXPECT_EQ(june.monthsBefore(datedLine(6, 26)), 0.0f);
  EXPECT_EQ(june.monthsBefore(datedLine(12, 25)), 6.0f);    // lapsed
  EXPECT_EQ(june.monthsBefore(datedLine(7, 26)), -1.0f);    // not flown yet
  EXPECT_EQ(june.monthsBefore(datedLine(6, 62)), -432.0f);  // 2062, a slip for 26
  EXPECT_EQ(june.monthsBefore(datedLine(6, 76)), 600.0f);   // 1976: 50 years back
  EXPECT_EQ(june.monthsBefore("00-01-26"), std::nullopt);   // no entry
}

TEST(MonthWindow, DatesAnEntryByTheMonthItCountsInAndTheDayWritten) {
  const MonthWindow june(dateText({2026, 6, 15}));
  struct Case {
    TextView line;
    std::optional<std::string> date;  // as YYYY-MM-DD
  };
  for (const Case& c : {
           Case{"06-15-26", "2026-06-15"},
           Case{"01-31-26", "2026-01-31"},
           Case{"13-05-25", std::nullopt},  // a day-first date is no entry
           Case{"02-28-26", "2026-02-28"},
           Case{"02-29-26", std::nullopt},  // no leap day
           Case{"04-31-26", std::nullopt},
           Case{"06-00-26", std::nullopt},
           Case{"06- 5-26", std::nullopt},  // the day is not two digits
           Case{"06-xx-26", std::nullopt},
           Case{"06", std::nullopt},
           Case{"12-01-25", std::nullopt},  // outside the window
           Case{"07-01-26", std::nullopt},  // not flown yet
           Case{"06-16-26", std::nullopt},
       }) {
    const std::optional<CalendarDate> date = june.entryDate(c.line);
    const auto text = [](const CalendarDate& d) {
      char iso[16];
      std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", d.year, d.month, d.day);
      return std::string(iso);
    };
    EXPECT_EQ(date ? std::optional(text(*date)) : std::nullopt, c.date) << '"' << c.line << '"';
  }
}

// The answers for dates of digits and blanks are remembered by the four bytes of the month
// and the year: each is the rules' answer, whatever else the line holds and however often it
// is asked.
TEST(MonthWindow, RemembersEveryDateOfDigitsAndBlanksAsTheRulesAnswerIt) {
  constexpr TextView kBytes = " 0123456789";
  for (const TextView today : {"06-15-2026", "01-31-2000", "12-01-2099"}) {
    const MonthWindow window(today);
    RememberedMonths remembered(window);
    for (const char m1 : kBytes) {
      for (const char m2 : kBytes) {
        for (const char y1 : kBytes) {
          for (const char y2 : kBytes) {
            const Text line = Text{m1, m2} + "-15-" + Text{y1, y2} + "   1.5  2  SIM";
            const Text otherDay = Text{m1, m2} + "-30-" + Text{y1, y2} + "   0.5  0  GRT";
            const int rules = window.monthsAgo(line);
            ASSERT_EQ(remembered.monthsAgo(line), rules) << today << " \"" << line << '"';
            ASSERT_EQ(remembered.monthsAgo(otherDay), window.monthsAgo(otherDay))
                << today << " \"" << otherDay << '"';
            ASSERT_EQ(remembered.monthsBack(line), rules < MonthWindow::kMonths ? rules : -1);
          }
        }
      }
    }
  }
}

TEST(MonthWindow, FailsOnUnreadableMonthOrYearOfALine) {
  const MonthWindow june(dateText({2026, 6, 15}));
  expectFailure([&] { june.admits("%1-01-26"); },
                {13, "Type mismatch", failure_site::kWindowLineMonth});
  expectFailure([&] { june.admits("01-01-%6"); },
                {13, "Type mismatch", failure_site::kWindowLineYear});
  EXPECT_FALSE(june.admits("00-01-%6"));  // no entry: the year is never read
}

TEST(MonthWindow, GivesTheCountedMonthsWithFourDigitYears) {
  struct Case {
    TextView today;
    CalendarMonth first;
    CalendarMonth last;
  };
  for (const Case& c :
       {Case{"12-31-2026", {7, 2026}, {12, 2026}}, Case{"06-01-2026", {1, 2026}, {6, 2026}},
        Case{"05-20-2026", {12, 2025}, {5, 2026}}, Case{"01-01-2000", {8, 1999}, {1, 2000}}}) {
    const MonthWindow window(c.today);
    EXPECT_EQ(window.firstCountedMonth(), c.first) << c.today;
    EXPECT_EQ(window.lastCountedMonth(), c.last) << c.today;
  }
}

TEST(MonthWindow, ReadsTodayOnceForMonthAndYear) {
  // The clock passes midnight on New Year's Eve between two readings.
  int readings = 0;
  const DateSource clock = [&] {
    ++readings;
    return readings == 1 ? CalendarDate{2026, 12, 31} : CalendarDate{2027, 1, 1};
  };
  const MonthWindow window = MonthWindow::fromToday(clock);
  EXPECT_EQ(readings, 1);
  EXPECT_EQ(window.currentMonth(), 12.0f);
  EXPECT_EQ(window.currentYear(), 26.0f);
  EXPECT_TRUE(window.admits(datedLine(7, 26)));
  EXPECT_FALSE(window.admits(datedLine(6, 26)));
}

TEST(MonthWindow, RefusesADateTextThatIsNoCalendarDate) {
  for (const TextView text :
       {"13-01-2026", "00-01-2026", "AB-01-2026", "1.5-01-2026", "03-01-19 6", "03-01-"}) {
    SCOPED_TRACE(text);
    expectFailure([&] { MonthWindow window(text); },
                  {5, "Illegal function call", failure_site::kWindowDateText});
  }
  expectFailure([] { MonthWindow window("%3-01-2026"); },
                {13, "Type mismatch", failure_site::kTodayMonth});
  expectFailure([] { MonthWindow window("03-01-20%6"); },
                {13, "Type mismatch", failure_site::kTodayYear});
}

TEST(TodayText, IsMonthDayAndFourDigitYearWithLeadingZeros) {
  struct Case {
    CalendarDate date;
    TextView expected;
  };
  for (const Case& c : {Case{{1995, 3, 5}, "03-05-1995"}, Case{{2003, 1, 1}, "01-01-2003"},
                        Case{{2026, 12, 31}, "12-31-2026"}, Case{{987, 10, 9}, "10-09-0987"}}) {
    EXPECT_EQ(todayText([&] { return c.date; }), c.expected);
  }
}

TEST(TodayText, KeepsTenCharactersForAnyDate) {
  EXPECT_EQ(dateText({12345, 123, -4}), "23-04-2345");
}

TEST(TodayText, ReadsTheSystemsLocalDate) {
  const Text today = todayText();
  ASSERT_EQ(today.size(), 10u);
  for (const std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u}) {
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(today[i]))) << today;
  }
  EXPECT_EQ(today[2], '-');
  EXPECT_EQ(today[5], '-');
  const CalendarDate date = systemLocalDate();
  EXPECT_GE(date.month, 1);
  EXPECT_LE(date.month, 12);
  EXPECT_GE(date.day, 1);
  EXPECT_LE(date.day, 31);
}

}  // namespace
}  // namespace pellastrovin
