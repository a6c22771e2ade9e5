// A new entry's line: laid out in the log's columns, read back by the run's own reading as the
// values given, with nothing for the log's check to find; and every operand refused.
#include "log/new_entry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "log/currency_tally.h"
#include "log/log_entry.h"
#include "log/log_lint.h"
#include "testkit/memory_file_system.h"

namespace pellastrovin {
namespace {

// Turns operands into a log line with readNewEntry and newEntryLine, then checks that line against
// the readers of the log: LogEntry, MonthWindow with CurrencyTally, and lintLog. A fixed table
// pins the exact text, a seeded random run covers many days and values, and a last table pins the
// refusal messages. The two accepting tests check each line alone, then lint the collected lines
// as one log. The current day is passed in throughout, so no result depends on the clock.
constexpr CalendarDate kToday{2027, 1, 5};

// A refusal is recorded as a non-fatal failure and a default entry is returned, because gtest's
// fatal ASSERT macros cannot be used in a function that returns a value. The caller therefore runs
// on, and its later mismatches may only follow from the refusal.
NewEntry entryOf(const std::vector<std::string>& operands, const CalendarDate& today = kToday) {
  const auto read = readNewEntry(operands, today);
  if (const auto* refused = std::get_if<OperandRefusal>(&read)) {
    ADD_FAILURE() << "refused: " << refused->message;
    return {};
  }
  return std::get<NewEntry>(read);
}

int monthIndex(const CalendarDate& date) {
  // Counting months from zero makes neighbours differ by one across a year's end: 2027-01 gives
  // 24324 and 2026-12 gives 24323.
  return date.year * 12 + date.month - 1;
}

// Reads `line` back as the run reads an entry on `today`: each field, the window, the tally.
void expectReadsBackAs(const Text& line, const NewEntry& entry, const CalendarDate& today) {
  SCOPED_TRACE("line '" + line + "'");
  // The last character is read next, so an empty line must stop here. ASSERT leaves only this
  // helper; the calling test goes on to its next line.
  ASSERT_FALSE(line.empty());
  EXPECT_NE(line.back(), ' ');
  const LogEntry read(line);
  EXPECT_EQ(read.month(), entry.date.month);
  // The line keeps two digits of the year, so 1977 is compared as 77 and 2000 as 0.
  EXPECT_EQ(read.year(), entry.date.year % 100);
  EXPECT_EQ(read.day(), entry.date.day);
  // Whole tenths divided by 10.0 give the double nearest to the decimal value, so exact equality
  // holds only if the reading rounds just as well: 999 must read as the double nearest 99.9.
  EXPECT_EQ(read.hours(), entry.hoursTenths / 10.0);
  EXPECT_EQ(read.approaches(), entry.approaches);
  EXPECT_EQ(read.typeCode(), entry.typeCode);
  EXPECT_NE(read.hoursKind(), HoursKind::kNone);
  EXPECT_EQ(read.aircraft(), entry.aircraft);
  // The review shows what the totals count.
  EXPECT_EQ(textToNumber(read.hoursShown(), {}), entry.hoursTenths / 10.0);
  EXPECT_EQ(textToNumber(read.approachesShown(), {}), entry.approaches);

  const MonthWindow window(dateText(today));
  const int monthsAgo = monthIndex(today) - monthIndex(entry.date);
  EXPECT_EQ(window.monthsAgo(line), monthsAgo);
  // The date and tally checks apply only to months inside the window; the field checks above hold
  // for entries of any age.
  if (monthsAgo >= MonthWindow::kMonths) return;
  const std::optional<CalendarDate> date = window.entryDate(line);
  ASSERT_TRUE(date);
  EXPECT_EQ(dateText(*date), dateText(entry.date));
  // A fresh tally is given this one line, so its sums must equal the entry's own values.
  CurrencyTally tally(window);
  tally.add(line);
  const CurrencyStatus status = tally.finish();
  // Narrowed before comparing, since a value such as 0.1 differs as a float and as a double.
  const auto hours = static_cast<float>(entry.hoursTenths / 10.0);
  // Only GRT counts as ground trainer hours. SIM and ACT both go to the in-flight hours, and the
  // other sum must stay zero.
  const bool groundTrainer = entry.typeCode == "GRT";
  EXPECT_EQ(status.groundTrainerHours, groundTrainer ? hours : 0.0f);
  EXPECT_EQ(status.inFlightHours, groundTrainer ? 0.0f : hours);
  EXPECT_EQ(status.approaches, static_cast<float>(entry.approaches));
}

// The findings of the log's check on `lines` as a log checked on `today`.
std::vector<std::string> lintFindings(const std::vector<Text>& lines, const CalendarDate& today) {
  std::string bytes;
  for (const Text& line : lines) bytes += line + "\r\n";
  MemoryFileSystem files(bytes);
  std::vector<std::string> found;
  lintLog(files, MonthWindow(dateText(today)), [&](std::string_view, const LintFinding& finding) {
    found.push_back(std::to_string(finding.line) + ":" + std::to_string(finding.column) + ": " +
                    finding.message());
    return true;
  });
  return found;
}

TEST(NewEntry, IsLaidOutInTheLogsColumnsAndReadsBackAsGiven) {
  struct Case {
    std::vector<std::string> operands;
    Text line;
  };
  // Hours end in column 14 whatever their width. Approaches take column 17 for one digit, 16-17
  // for two and 16-18 for three; the type starts in column 20 and the aircraft in 28. Operands are
  // normalised on the way: ".5" becomes 0.5, "007" becomes 7 and "act" becomes ACT.
  const std::vector<Case> cases = {
      {{"2027-01-04", "1.5", "2", "sim", "C172"}, "01-04-27   1.5  2  SIM     C172"},
      {{"2026-12-31", "0.0", "0", "GRT"}, "12-31-26   0.0  0  GRT"},
      {{"2026-08-01", "9.9", "9", "act", "PA28"}, "08-01-26   9.9  9  ACT     PA28"},
      {{"2026-11-15", "12.5", "12", "Sim"}, "11-15-26  12.5 12  SIM"},
      {{"2027-01-05", "99.9", "123", "GRT", "C172 / PA28"},
       "01-05-27  99.9 123 GRT     C172 / PA28"},
      {{"today", "3", "999", "ACT", "X"}, "01-05-27   3.0 999 ACT     X"},
      {{"2026-07-09", ".5", "007", "grt"}, "07-09-26   0.5  7  GRT"},
      {{"2000-02-29", "1.", "1", "SIM", "B737"}, "02-29-00   1.0  1  SIM     B737"},
      {{"1977-01-01", "09.0", "10", "SIM"}, "01-01-77   9.0 10  SIM"},
  };
  std::vector<Text> lines;
  for (const Case& c : cases) {
    const NewEntry entry = entryOf(c.operands);
    const Text line = newEntryLine(entry);
    EXPECT_EQ(line, c.line);
    expectReadsBackAs(line, entry, kToday);
    lines.push_back(line);
  }
  // The table is not in date order, so an empty result also requires the check to accept entries
  // out of order.
  EXPECT_EQ(lintFindings(lines, kToday), std::vector<std::string>{});
}

// Any valid operands, on any day the log's dates can be read on, give a line that reads back
// as them and that the check passes.
TEST(NewEntry, AnyValidOperandsReadBackAsGiven) {
  // The fixed seed repeats the same cases on each run with one standard library. Another library
  // may map the same engine output to other values.
  std::mt19937 random(20270105);
  const auto pick = [&random](int lowest, int highest) {
    return std::uniform_int_distribution<int>(lowest, highest)(random);
  };
  const std::string codes[] = {"GRT", "grt", "SIM", "sim", "ACT", "aCt"};
  for (int round = 0; round < 40; ++round) {
    // Days stop at 28 so that each drawn year and month gives a real date.
    const CalendarDate today{pick(1951, 2099), pick(1, 12), pick(1, 28)};
    std::vector<Text> lines;
    for (int count = 0; count < 50; ++count) {
      using namespace std::chrono;
      const sys_days last = year(today.year) / month(static_cast<unsigned>(today.month)) /
                            day(static_cast<unsigned>(today.day));
      // The earliest accepted day is 1 January fifty years back: for a today in 2027, 1977-01-01
      // is taken and 1976-12-31 is refused. Both ends of the range can be drawn.
      const sys_days first = year(today.year - 50) / January / 1;
      const year_month_day chosen{first + days(pick(0, static_cast<int>((last - first).count())))};
      char date[16];
      // The zero padding matters, because a date such as 2027-1-4 is refused.
      std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(chosen.year()),
                    unsigned{chosen.month()}, unsigned{chosen.day()});
      const int tenths = pick(0, 999);
      std::string hours = std::to_string(tenths / 10);
      // Whole hours are written both ways, 30 tenths as "3" or "3.0", while 25 tenths can only be
      // "2.5".
      if (tenths % 10 != 0 || pick(0, 1) == 0) hours += "." + std::to_string(tenths % 10);
      std::vector<std::string> operands = {date, hours, std::to_string(pick(0, 999)),
                                           codes[pick(0, 5)]};
      // About one entry in three has no aircraft, which covers lines that end at the type.
      if (pick(0, 2) != 0) {
        std::string aircraft;
        // Eleven characters fill columns 28-38, the longest aircraft accepted.
        const int length = pick(1, 11);
        for (int at = 0; at < length; ++at) aircraft += static_cast<char>(pick(' ', '~'));
        // Blanks at the ends and a leading '-' are refused; an inner one is kept.
        aircraft.front() = static_cast<char>(pick('A', 'Z'));
        // With a length of one this replaces the letter just set, leaving a single digit.
        aircraft.back() = static_cast<char>(pick('0', '9'));
        operands.push_back(aircraft);
      }
      const NewEntry entry = entryOf(operands, today);
      const Text line = newEntryLine(entry);
      expectReadsBackAs(line, entry, today);
      lines.push_back(line);
    }
    EXPECT_EQ(lintFindings(lines, today), std::vector<std::string>{});
  }
}

TEST(NewEntry, RefusesEachOperandThatCannotBeUsedAndSaysWhy) {
  struct Case {
    std::vector<std::string> operands;
    std::string message;
  };
  // Each case has a single thing wrong, so the table does not settle which refusal comes first
  // when several apply. Messages are compared whole, so a change of wording must be made here too.
  // Unprintable bytes are expected escaped one by one, which is why the two-byte é appears as
  // \xC3\xA9.
  const std::vector<Case> cases = {
      {{"01-04-27", "1.5", "2", "SIM"},
       "DATE '01-04-27' is not a day written YYYY-MM-DD, nor today"},
      {{"2027-1-4", "1.5", "2", "SIM"},
       "DATE '2027-1-4' is not a day written YYYY-MM-DD, nor today"},
      {{"Today", "1.5", "2", "SIM"}, "DATE 'Today' is not a day written YYYY-MM-DD, nor today"},
      {{"2026-02-29", "1.5", "2", "SIM"}, "DATE '2026-02-29' is not a real day"},
      {{"2026-13-01", "1.5", "2", "SIM"}, "DATE '2026-13-01' is not a real day"},
      {{"2027-01-06", "1.5", "2", "SIM"},
       "DATE '2027-01-06' is after today, 2027-01-05: log what was flown"},
      {{"1976-12-31", "1.5", "2", "SIM"},
       "DATE '1976-12-31' is more than 50 years back: its two-digit year would be read as 2076"},
      {{"today", "2.99", "2", "SIM"},
       "HOURS '2.99' has more than one decimal: the log holds tenths of an hour"},
      {{"today", "100", "2", "SIM"}, "HOURS '100' is more than 99.9"},
      {{"today", "1,5", "2", "SIM"}, "HOURS '1,5' is not a number of hours such as 1.5"},
      {{"today", "-1.5", "2", "SIM"}, "HOURS '-1.5' is not a number of hours such as 1.5"},
      {{"today", ".", "2", "SIM"}, "HOURS '.' is not a number of hours such as 1.5"},
      {{"today", "", "2", "SIM"}, "HOURS '' is not a number of hours such as 1.5"},
      {{"today", "1.5e1", "2", "SIM"}, "HOURS '1.5e1' is not a number of hours such as 1.5"},
      {{"today", "1.5", "1000", "SIM"}, "APPROACHES '1000' is more than 999"},
      {{"today", "1.5", "2.0", "SIM"}, "APPROACHES '2.0' is not a whole number 0 to 999"},
      {{"today", "1.5", "-2", "SIM"}, "APPROACHES '-2' is not a whole number 0 to 999"},
      {{"today", "1.5", "2", "SIMS"}, "TYPE 'SIMS' is not GRT, SIM or ACT"},
      {{"today", "1.5", "2", "FLT"}, "TYPE 'FLT' is not GRT, SIM or ACT"},
      {{"today", "1.5", "2", "SIM", "C172-SKYHAWK"},
       "AIRCRAFT 'C172-SKYHAWK' is longer than 11 characters, columns 28-38"},
      {{"today", "1.5", "2", "SIM", "C172\t"},
       "AIRCRAFT 'C172\\x09' holds a character that is not printable ASCII"},
      {{"today", "1.5", "2", "SIM", "Cessna\xC3\xA9"},
       "AIRCRAFT 'Cessna\\xC3\\xA9' holds a character that is not printable ASCII"},
      {{"today", "1.5", "2", "SIM", " C172"}, "AIRCRAFT ' C172' begins or ends with a blank"},
      {{"today", "1.5", "2", "SIM", "C172 "}, "AIRCRAFT 'C172 ' begins or ends with a blank"},
      {{"today", "1.5", "2", "SIM", "-n"},
       "AIRCRAFT '-n' begins with '-': give options before DATE"},
      {{"today", "1.5", "2"}, "--add needs DATE HOURS APPROACHES TYPE [AIRCRAFT]"},
  };
  for (const Case& c : cases) {
    const auto read = readNewEntry(c.operands, kToday);
    const auto* refused = std::get_if<OperandRefusal>(&read);
    // Stops the test before a null pointer is dereferenced, and prints the expected message to
    // show which case was accepted.
    ASSERT_NE(refused, nullptr) << c.message;
    EXPECT_EQ(refused->message, c.message);
  }
  // A day given with --on is today: the day after it is refused, it itself is not.
  EXPECT_EQ(newEntryLine(entryOf({"2026-06-30", "1.0", "1", "SIM"}, {2026, 6, 30})),
            "06-30-26   1.0  1  SIM");
  // This date lies before kToday, so the refusal must come from the day passed in.
  EXPECT_TRUE(std::holds_alternative<OperandRefusal>(
      readNewEntry({"2026-07-01", "1.0", "1", "SIM"}, {2026, 6, 30})));
}

}  // namespace
}  // namespace pellastrovin
