// Today's date text.
#include "log/today.h"

#include <gtest/gtest.h>

#include <cctype>

namespace pellastrovin {
namespace {

TEST(TodayText, IsMonthDayAndFourDigitYearWithLeadingZeros) {
  struct Case {
    CalendarDate date;
    TextView expected;
  };
  for (const Case& c : {Case{{1995, 3, 5}, "03-05-1995"}, Case{{2003, 1, 1}, "01-01-2003"},
                        Case{{2026, 12, 31}, "12-31-2026"}, Case{{987, 10, 9}, "10-09-0987"}}) {
    // The lambda replaces the system clock, so the result does not depend on the day of the run.
    EXPECT_EQ(todayText([&] { return c.date; }), c.expected);
  }
}

TEST(TodayText, KeepsTenCharactersForAnyDate) {
  // Each field keeps its last digits and drops its sign: month 123 gives 23, day -4 gives 04, year
  // 12345 gives 2345.
  EXPECT_EQ(dateText({12345, 123, -4}), "23-04-2345");
}

TEST(TodayText, ReadsTheSystemsLocalDate) {
  const Text today = todayText();
  // A wrong length must end the test here, as the indexes below reach 9.
  ASSERT_EQ(today.size(), 10u);
  for (const std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u}) {
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(today[i]))) << today;
  }
  EXPECT_EQ(today[2], '-');
  EXPECT_EQ(today[5], '-');
  // This second clock reading can fall past midnight, so it need not match `today`.
  const CalendarDate date = systemLocalDate();
  EXPECT_GE(date.month, 1);
  EXPECT_LE(date.month, 12);
  EXPECT_GE(date.day, 1);
  EXPECT_LE(date.day, 31);
}

}  // namespace
}  // namespace pellastrovin
