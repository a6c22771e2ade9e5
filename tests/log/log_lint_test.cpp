// Checking the log: each kind of finding at its line, column and severity, a clean log, and the
// findings on the file's bytes.
#include "log/log_lint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/expect_failure.h"
#include "testkit/generated_file_system.h"
#include "testkit/memory_file_system.h"
#include "tests/log/log_lines.h"

namespace pellastrovin {
namespace {

// Today in mid-December 2026: the window is July to December 2026.
const MonthWindow kDecember(dateText({2026, 12, 15}));

// What a check found: the file's name and every finding, in the order they were given.
struct Checked {
  std::string logName;
  std::vector<LintFinding> findings;
};

Checked lintFiles(FileSystem& files, LineJudging judging = LineJudging::kUsual) {
  Checked checked;
  lintLog(
      files, kDecember,
      [&](std::string_view logName, const LintFinding& finding) {
        checked.logName = logName;
        checked.findings.push_back(finding);
        return true;
      },
      judging);
  return checked;
}

Checked lintOf(const std::string& bytes, LineJudging judging = LineJudging::kUsual) {
  MemoryFileSystem files(bytes);
  return lintFiles(files, judging);
}

std::string crlf(const std::vector<Text>& lines) {
  std::string bytes;
  for (const Text& line : lines) bytes += line + "\r\n";
  return bytes;
}

struct Expected {
  std::size_t line;
  std::size_t column;
  LintSeverity severity;
  LintKind kind;
  std::string fragment;  // a part of the message
};

void expectFindings(const std::vector<LintFinding>& found, const std::vector<Expected>& expected) {
  std::string all;
  for (const LintFinding& f : found) {
    all += "\n" + std::to_string(f.line) + ":" + std::to_string(f.column) + ": " + f.message();
  }
  ASSERT_EQ(found.size(), expected.size()) << all;
  for (std::size_t index = 0; index < expected.size(); ++index) {
    const LintFinding& f = found[index];
    const Expected& e = expected[index];
    SCOPED_TRACE(std::to_string(f.line) + ":" + std::to_string(f.column) + ": " + f.message());
    EXPECT_EQ(f.line, e.line);
    EXPECT_EQ(f.column, e.column);
    EXPECT_EQ(f.severity, e.severity);
    EXPECT_EQ(f.kind, e.kind);
    EXPECT_NE(f.message().find(e.fragment), std::string::npos) << e.fragment;
  }
}

constexpr auto kError = LintSeverity::kError;
constexpr auto kWarning = LintSeverity::kWarning;

TEST(LogLint, NamesEachKindOfFindingAtItsLineAndColumn) {
  const std::vector<Text> lines = {
      logLine("12-01-26", " 1.5", " 2", "SIM", "C172"),  // after the byte-order mark: clean
      "Date      Hours App Type    Aircraft",            // a header is left alone
      logLine("12-02-26", " 15", " 1", "SIM"),
      logLine("12.03.26", " 1.5", " 1", "SIM"),
      logLine("%2-04-26", " 1.5", " 1", "SIM"),
      logLine("12-05-26", " 1.5", " 1", "sim"),
      lineWithFields({{1, "12-06-26"}, {11, " 1.5"}, {16, " 1"}, {21, "SIM"}}),
      logLine("12-07-26", " 1.5", " 1", "XYZ"),
      logLine("12-08-26", " 1.45", " 1", "SIM"),
      lineWithFields({{1, "12-09-26"}, {10, ".5"}, {16, " 1"}, {20, "ACT"}}),
      lineWithFields({{1, "12-10-26"}, {10, "12.5"}, {16, " 1"}, {20, "ACT"}}),
      logLine("12-11-26", " 1.5", " 2x", "GRT"),
      logLine("12-12-26", " 1.5", " 1", "SIM") + "\tC172",
      logLine("12-13-26", "-1.5", " 1", "SIM"),
      "  " + logLine("12-14-26", " 1.5", " 1", "SIM"),
      logLine("18-10-26", " 1.5", " 1", "SIM"),
      lineWithFields({{1, "10-18-2026"}, {11, " 1.5"}, {16, " 1"}, {20, "SIM"}}),
      logLine("12-05-62", " 1.5", " 1", "SIM"),
      logLine("06-05-24", " 15", " 1", "SIM"),
      logLine("11-30-26", " 1.5", " 1", "GRT"),  // holds a byte 0 after column 12
  };
  std::string bytes = kByteOrderMark + crlf(lines);
  bytes.insert(bytes.find("11-30-26") + 12, 1, '\0');
  bytes += '\x1a' + crlf({logLine("12-15-26", " 1.5", " 1", "SIM"), ""});

  // The usual way past plain entries and every judgement on every line find the same.
  for (const LineJudging judging : {LineJudging::kUsual, LineJudging::kEveryJudgement}) {
    const Checked result = lintOf(bytes, judging);
    EXPECT_EQ(result.logName, "IFR.DAT");
    expectFindings(
        result.findings,
        {
            {1, 1, kWarning, LintKind::kSkippedByteOrderMark, "byte-order mark: it is skipped"},
            {3, 12, kError, LintKind::kNoHoursPoint,
             "the hours have no decimal point (write 1.0 for one hour); this entry stops the run "
             "with \"Illegal function call\""},
            {4, 3, kError, LintKind::kPointBeforeHours, "the first \".\" is in column 3"},
            {5, 1, kError, LintKind::kNumberFails,
             "the month in columns 1-2 cannot be read as a number; this line stops the run with "
             "\"Type mismatch\""},
            {6, 20, kWarning, LintKind::kTypeCodeCase,
             "type code \"sim\" is not \"SIM\": its hours count nowhere (its approaches count)"},
            {7, 21, kWarning, LintKind::kTypeCodeOffColumn, "stands in columns 21-23"},
            {8, 20, kWarning, LintKind::kTypeCodeUnknown, "its hours (1.5) count nowhere"},
            {9, 15, kWarning, LintKind::kHoursMoreDecimals, "the hours count 1.4"},
            {10, 10, kWarning, LintKind::kEmptyHoursField, "the hours count 0"},
            {11, 10, kWarning, LintKind::kDigitsNotRead,
             "\"1\" before column 11 is not read: the hours count 2.5"},
            {12, 18, kWarning, LintKind::kNumberEndsEarly,
             "\"x\" ends the approaches: they count 2"},
            {13, 28, kWarning, LintKind::kTab, "a tab"},
            {14, 11, kWarning, LintKind::kNegative, "negative hours: -1.5"},
            {15, 3, kWarning, LintKind::kMonthReadsZero, "its date starts in column 3"},
            {16, 1, kWarning, LintKind::kMonthOutOfRange, "the month reads as 18"},
            {17, 7, kWarning, LintKind::kYearNotTwoDigits, "reads as 20 (a four-digit year?)"},
            {18, 1, kWarning, LintKind::kDateAfterThisMonth, "month 12 of 2062"},
            {19, 12, kWarning, LintKind::kNoHoursPoint,
             "does not stop today's run (the line is outside the window), but stops --history and "
             "--on dates from 2024-06 to 2024-11 with \"Illegal function call\""},
            {20, 13, kWarning, LintKind::kByteZero, "1 byte 0 in the file"},
            {21, 1, kWarning, LintKind::kEndMarkBeforeEnd, "1 line after it is not read"},
        });
  }
}

TEST(LogLint, NamesWhatEachLineDoesInTheRunAndNothingElse) {
  using namespace std::string_literals;
  const Text hugeInFlight = "12-01-26  3E38.0   SIM";
  const struct {
    const char* name;
    std::vector<Text> lines;
    std::vector<Expected> expected;
  } cases[] = {
      // Counted lines go through the run's own tally, whose totals may overflow.
      {"in-flight total overflows",
       {hugeInFlight, "12-02-26  3E38.0   SIM"},
       {{1, 15, kWarning, LintKind::kNumberEndsEarly, "\".\" ends the hours: they count 3e+38"},
        {2, 11, kError, LintKind::kTotalOverflows,
         "this entry overflows the 32-bit in-flight total; this entry stops the run with "
         "\"Overflow\""},
        {2, 15, kWarning, LintKind::kNumberEndsEarly, "\".\" ends the hours"}}},
      {"total hours overflow once the log is read",
       {"12-01-26  3E38.    GRT", "12-02-26  3E38.    ACT", logLine("12-03-26", " 1.0", "", "GRT")},
       {{2, 11, kError, LintKind::kTotalOverflows,
         "this entry overflows the 32-bit total hours (ground trainer plus in flight); the run "
         "stops with \"Overflow\" once the log is read"}}},
      {"a total that comes back in range stops nothing",
       {"12-01-26  3E38.    GRT", "12-02-26  3E38.    ACT",
        lineWithFields({{1, "12-03-26"}, {11, "-3E38."}, {20, "ACT"}})},
       {{3, 11, kWarning, LintKind::kNegative, "negative hours: -3e+38 are taken off"}}},
      // The hours are read and stored before the approaches are read.
      {"hours that overflow the float before a stray type mark",
       {"12-01-26  1E39. %  SIM"},
       {{1, 11, kError, LintKind::kNumberFails,
         "the hours, 1e+39, overflow their 32-bit number; this entry stops the run with "
         "\"Overflow\""},
        {1, 17, kError, LintKind::kNumberFails,
         "the approaches cannot be read as a number; this entry stops the run with \"Type "
         "mismatch\""}}},
      {"the point after the exponent ends the hours before the type mark",
       {"12-01-26  1E39.%   SIM"},
       {{1, 11, kError, LintKind::kNumberFails, "the hours, 1e+39, overflow"},
        {1, 16, kError, LintKind::kNumberFails, "\"Type mismatch\""}}},
      {"a type mark right after the hours",
       {"12-01-26  1E39%.   SIM"},
       {{1, 11, kError, LintKind::kNumberFails,
         "the hours cannot be read as a number; this entry stops the run with \"Type "
         "mismatch\""}}},
      // Digits where nothing is read.
      {"a digit in column 19",
       {"10-14-26   1.0    1SIM"},
       {{1, 19, kWarning, LintKind::kDigitsNotRead,
         "\"1\" in column 19 is not read: the approaches count 0; write the approaches in "
         "columns 16-18"}}},
      {"a digit between the type code and the aircraft",
       {lineWithFields(
           {{1, "10-14-26"}, {11, " 1.0"}, {16, " 2"}, {20, "SIM"}, {24, "2"}, {28, "C172"}})},
       {{1, 24, kWarning, LintKind::kDigitsNotRead,
         "\"2\" in column 24 is not read: nothing is read from columns 23-27; the approaches "
         "count 2"}}},
      {"an aircraft written early is a word, not a count",
       {lineWithFields({{1, "10-14-26"}, {11, " 1.0"}, {16, " 2"}, {20, "SIM"}, {24, "C172"}})},
       {}},
      // A plain entry but for one byte far along its aircraft.
      {"a tab at the end of a long line",
       {logLine("10-14-26", " 1.0", " 2", "SIM", "C172 N12345 club aircraft") + "\t"},
       {{1, 53, kWarning, LintKind::kTab, "a tab"}}},
      // A point in column 14 leaves column 16 to the approaches, which count.
      {"hours 2. with the point in column 14", {"10-14-26    2. 3   SIM"}, {}},
      {"hours 10.", {"10-14-26   10. 3   SIM"}, {}},
      {"hours 1E0.", {"10-14-26  1E0. 3   SIM"}, {}},
      {"hours &H1.", {"10-14-26  &H1. 3   SIM"}, {}},
      {"a point that ends based hours early",
       {lineWithFields({{1, "10-14-26"}, {11, "&H1.5"}, {17, "3"}, {20, "SIM"}})},
       {{1, 14, kWarning, LintKind::kNumberEndsEarly, "\".\" ends the hours: they count 1"}}},
      // A line shifted one column dates nothing (its year reads as -2): named once, as not
      // counted, and never read for its fields.
      {"a shifted line",
       {" 12-01-26   1.5   1 ACT"},
       {{1, 7, kWarning, LintKind::kYearNotTwoDigits,
         "reads as -2; the date starts in column 2; write the date as MM-DD-YY in columns 1-8, "
         "the year as two digits in 7-8; the line is not counted"}}},
      // The run never reads the year of a month that dates nothing, so it cannot fail on it.
      {"a month out of range with a year that cannot be read",
       {"95   1E%39.  2  SIM"},
       {{1, 1, kWarning, LintKind::kMonthOutOfRange, "the month reads as 95"}}},
      {"a day-first date",
       {logLine("13-12-26", " 15", " 1", "SIM")},
       {{1, 1, kWarning, LintKind::kMonthOutOfRange,
         "the month reads as 13, which is no month 1-12 (a day-first date?); write the date as "
         "MM-DD-YY; the line is not counted"}}},
      // The day dates an entry: one later this month counts from its day; a day that is none of
      // its month counts by the month.
      {"a flight later this month",
       {logLine("12-28-26", " 1.5", " 1", "SIM")},
       {{1, 4, kWarning, LintKind::kDateAfterToday,
         "the date is 2026-12-28, after today: the entry is not counted until that day (--on "
         "2026-12-28 counts it ahead)"}}},
      {"days that are no days of their month",
       {logLine("11-31-26", " 1.5", " 1", "SIM"), logLine("12- 5-26", " 1.5", " 1", "SIM"),
        logLine("12-00-26", " 1.5", " 1", "SIM")},
       {{1, 4, kWarning, LintKind::kDayNotOfItsMonth,
         "the day in columns 4-5, \"31\", is no day of 2026-11: the entry counts by its month"},
        {2, 4, kWarning, LintKind::kDayNotOfItsMonth, "\" 5\", is no day of 2026-12"},
        {3, 4, kWarning, LintKind::kDayNotOfItsMonth, "\"00\", is no day of 2026-12"}}},
      // A line that holds no type code and does not start with a digit is a comment.
      {"comments with a date",
       {"; 10-14-26 simulator session", "REM 10-14-26 checkride prep", "  # 10-14-26"},
       {}},
      {"a line with a type code is no comment",
       {"; 10-14-26 SIM session"},
       {{1, 3, kWarning, LintKind::kMonthReadsZero, "its date starts in column 3"}}},
      // The column of hours written only in the last of their columns.
      {"hours in column 14 alone",
       {logLine("12-01-26", "   5", " 2", "SIM")},
       {{1, 14, kError, LintKind::kNoHoursPoint, "this entry stops the run"}}},
      // Both sides of the window's far end, and of the current month.
      {"five months back is counted",
       {logLine("07-01-26", " 15", " 1", "SIM")},
       {{1, 12, kError, LintKind::kNoHoursPoint, "this entry stops the run"}}},
      {"six months back is not",
       {logLine("06-30-26", " 15", " 1", "SIM")},
       {{1, 12, kWarning, LintKind::kNoHoursPoint, "does not stop today's run"}}},
      {"the current month is counted up to today",
       {logLine("12-15-26", " 15", " 1", "SIM")},
       {{1, 12, kError, LintKind::kNoHoursPoint, "this entry stops the run"}}},
      {"the next month is not",
       {logLine("01-01-27", " 15", " 1", "SIM")},
       {{1, 1, kWarning, LintKind::kDateAfterThisMonth, "month 1 of 2027"},
        {1, 12, kWarning, LintKind::kNoHoursPoint, "does not stop today's run"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The usual way past plain entries and every judgement on every line find the same.
    for (const LineJudging judging : {LineJudging::kUsual, LineJudging::kEveryJudgement}) {
      expectFindings(lintOf(crlf(c.lines), judging).findings, c.expected);
    }
  }
}

TEST(LogLint, PassesAPlainEntryTheUsualWayOnlyWhereEveryJudgementFindsNothing) {
  // Plain entries, short and long, with the hours' point in each column it may stand in.
  const std::vector<Text> entries = {
      lineWithFields({{1, "12-01-26"}, {11, ".5"}, {16, "1"}, {20, "SIM"}}),
      lineWithFields({{1, "11-02-26"}, {11, "1.5"}, {16, "12"}, {20, "GRT"}, {24, "x"}}),
      logLine("10-03-26", "12.5", "12", "ACT", "FRASCA 141"),
      logLine("09-04-26", "123.", "123", "SIM", "C172 N12345 club aircraft"),
      logLine("01-05-24", " 1.5", " 2", "SIM", "PA28"),  // outside the window
  };
  std::vector<Text> lines;
  for (const Text& entry : entries) {
    EXPECT_TRUE(lintOf(crlf({entry})).findings.empty()) << entry;
    // Each with one byte changed, in every column and one past its end, into each kind of
    // byte the quick way tells apart.
    for (std::size_t column = 1; column <= entry.size() + 1; ++column) {
      for (const char byte : std::string("0 .+-\tx\x80", 8)) {
        Text changed = entry;
        changed.resize(std::max(changed.size(), column), ' ');
        changed[column - 1] = byte;
        lines.push_back(changed);
      }
    }
  }
  const std::string log = crlf(lines);
  const std::vector<LintFinding> usual = lintOf(log, LineJudging::kUsual).findings;
  const std::vector<LintFinding> every = lintOf(log, LineJudging::kEveryJudgement).findings;
  ASSERT_EQ(usual.size(), every.size());
  for (std::size_t index = 0; index < usual.size(); ++index) {
    SCOPED_TRACE(lines[every[index].line - 1]);
    EXPECT_EQ(usual[index].line, every[index].line);
    EXPECT_EQ(usual[index].column, every[index].column);
    EXPECT_EQ(usual[index].message(), every[index].message());
  }
}

TEST(LogLint, PassesAPlainEntryButForOneUsualSlipWithItsOneFinding) {
  // Each usual slip in a plain entry, in the window and before it: its finding alone.
  const std::vector<Text> slips = {
      logLine("12-01-26", "1.55", " 2", "SIM", "C172"),
      lineWithFields({{1, "12-01-26"}, {10, "1 1.5"}, {16, " 2"}, {20, "SIM"}}),
      logLine("12-01-26", " 1.5", " 2", "sim", "C172"),
      logLine("03-01-25", "2.25", " 1", "ACT"),
      lineWithFields({{1, "03-01-25"}, {10, "7 2.5"}, {16, " 1"}, {20, "ACT"}}),
      logLine("03-01-25", " 2.5", " 1", "gRt"),
      logLine("12-01-26", "12.55", "2", "SIM"),
  };
  // A slip beside a second fault, or where it reads otherwise, left to every judgement.
  const std::vector<Text> others = {
      logLine("12-20-26", "1.55", " 2", "SIM"),
      logLine("02-30-26", " 1.5", " 2", "sim"),
      lineWithFields({{1, "12-01-26"}, {9, "-1 1.5"}, {16, " 2"}, {20, "SIM"}}),
      lineWithFields({{1, "12-01-26"}, {10, "1 1.55"}, {16, " 2"}, {20, "SIM"}}),
      logLine("12-01-26", "1.55", " 2", "sim"),
      logLine("12-01-26", "1.55", "-2", "SIM"),
      logLine("12-01-26", " 1.5", " 2", "xim"),
      logLine("12-01-26", "1.55", " 2", "SIM") + "\t",
  };
  const std::vector<Expected> expected = {
      {1, 14, kWarning, LintKind::kHoursMoreDecimals,
       "the digit in column 14 is not read: the hours count 1.5, as only one digit after the "
       "point is read"},
      {2, 10, kWarning, LintKind::kDigitsNotRead,
       "\"1\" before column 11 is not read: the hours count 1.5; write the hours in columns "
       "11-14"},
      {3, 20, kWarning, LintKind::kTypeCodeCase,
       "type code \"sim\" is not \"SIM\": its hours count nowhere (its approaches count)"},
      {4, 14, kWarning, LintKind::kHoursMoreDecimals, "the hours would count 2.2, as only"},
      {5, 10, kWarning, LintKind::kDigitsNotRead,
       "\"7\" before column 11 is not read: the hours would"},
      {6, 20, kWarning, LintKind::kTypeCodeCase,
       "type code \"gRt\" is not \"GRT\": its hours would count nowhere"},
      {7, 15, kWarning, LintKind::kHoursMoreDecimals, "the hours count 12.5"},
  };
  for (const LineJudging judging : {LineJudging::kUsual, LineJudging::kEveryJudgement}) {
    expectFindings(lintOf(crlf(slips), judging).findings, expected);
  }
  std::vector<Text> lines = slips;
  lines.insert(lines.end(), others.begin(), others.end());
  const std::string log = crlf(lines);
  const std::vector<LintFinding> usual = lintOf(log, LineJudging::kUsual).findings;
  const std::vector<LintFinding> every = lintOf(log, LineJudging::kEveryJudgement).findings;
  ASSERT_EQ(usual.size(), every.size());
  EXPECT_GT(every.size(), slips.size() + others.size());  // the others' second faults
  for (std::size_t index = 0; index < usual.size(); ++index) {
    SCOPED_TRACE(lines[every[index].line - 1]);
    EXPECT_EQ(usual[index].line, every[index].line);
    EXPECT_EQ(usual[index].column, every[index].column);
    EXPECT_EQ(usual[index].message(), every[index].message());
  }
}

TEST(LogLint, ALogOfBytes0AloneHasNoEntriesAndIsNoUtf16) {
  expectFindings(lintOf(std::string(4096, '\0')).findings,
                 {{1, 1, kWarning, LintKind::kOnlyBytesZero,
                   "the file holds bytes 0 only, no entries (4096 bytes)"}});
}

TEST(LogLint, FindsNothingInACleanLog) {
  // Entries in and out of the window, of every type, with the fields as wide as they go.
  const std::vector<Text> lines = {
      "IFR log of A. Pilot",
      "",
      logLine("05-02-26", " 2.0", " 3", "ACT", "PA28"),
      logLine("07-01-26", "12.5", "12", "GRT", "FRASCA 141"),
      lineWithFields({{1, "08-14-26"}, {12, "12.5"}, {17, "12"}, {20, "SIM"}, {28, "C172/PA28"}}),
      logLine("12-15-26", " 0.0", " 0", "XC", "C172"),  // no hours: the code adds nothing anyway
      logLine("12-15-26", " 1.5", "", "SIM"),
  };
  EXPECT_TRUE(lintOf(crlf(lines) + '\x1a').findings.empty());
  EXPECT_TRUE(lintOf(crlf(lines) + "\x1a\r\n").findings.empty());
}

TEST(LogLint, ReadsWhatTheRunReadsAfterAFaultOfTheFile) {
  // UTF-16 text: the bytes 0 drop out and the lines come out between empty ones.
  std::string utf16 = "\xFF\xFE";
  for (const char byte : crlf({logLine("12-01-26", " 1.5", " 2", "SIM")}) +
                             crlf({logLine("12-02-26", " 1.5", " 2", "SIM")})) {
    utf16 += byte;
    utf16 += '\0';
  }
  expectFindings(lintOf(utf16).findings,
                 {{1, 1, kWarning, LintKind::kUtf16Text, "UTF-16"},
                  {1, 3, kWarning, LintKind::kMonthReadsZero, "its date starts in column 3"}});
  // Without the mark, bytes 0 at every other place are taken for UTF-16 too.
  EXPECT_EQ(lintOf(utf16.substr(2)).findings.at(0).kind, LintKind::kUtf16Text);

  // A line too long stops the run and the check.
  const std::string tooLong(kMaxTextLength + 1, ' ');
  expectFindings(
      lintOf(crlf({logLine("12-01-26", " 1.5", " 2", "SIM"), tooLong, "12-01-26"})).findings,
      {{2, kMaxTextLength + 1, kError, LintKind::kLineTooLong,
        "stops the run with \"Out of string space\""}});
}

TEST(LogLint, PlacesTheBytesOfTheFileWhereTheReaderSplitsTheLines) {
  using namespace std::string_literals;
  const std::string tooLong = "12" + std::string(8, ' ') + '\0' + std::string(kMaxTextLength, ' ');
  const struct {
    std::string bytes;
    std::vector<Expected> expected;
  } cases[] = {
      // A carriage return alone ends a line; a byte-order mark is no column.
      {"ab\rde\0f"s, {{2, 3, kWarning, LintKind::kByteZero, "1 byte 0 in the file, the first"}}},
      {kByteOrderMark + "ab\0"s,
       {{1, 1, kWarning, LintKind::kSkippedByteOrderMark, "byte-order mark"},
        {1, 3, kWarning, LintKind::kByteZero, "1 byte 0"}}},
      // Columns after a byte 0 count without it, up to a mark that ends the line.
      {"ab\0c\0d\x1a\r\nx"s,
       {{1, 3, kWarning, LintKind::kByteZero, "2 bytes 0"},
        {1, 5, kWarning, LintKind::kEndMarkBeforeEnd, "1 line after it is not read"}}},
      {"ab\r\x1a x\n\n \t\ny", {{2, 1, kWarning, LintKind::kEndMarkBeforeEnd, "2 lines after"}}},
      // Bytes 0 after the mark are not read, so not counted; a blank line after it is no line.
      {"ab\x1a\0 \r\n"s, {}},
      // A line too long still holds the first byte 0 within its first 32,767 bytes; how many
      // bytes 0 the file holds is told once it has all been read.
      {tooLong,
       {{1, kMaxTextLength + 1, kError, LintKind::kLineTooLong, "longer than 32,767 bytes"},
        {1, 11, kWarning, LintKind::kByteZero, "1 byte 0"}}},
  };
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    SCOPED_TRACE("case " + std::to_string(index));
    expectFindings(lintOf(cases[index].bytes).findings, cases[index].expected);
  }
}

TEST(LogLint, KeepsNoMoreOfAHugeLogThanAFewBlocks) {
  // 8 MiB of bytes 0 inside entries (16 KiB in each of 512, within the line limit that every
  // byte a line takes counts towards) and 256 Ki lines after a byte 26, some 270 MB: the
  // findings count them all, while the heap stays within a bound far below the log's size.
  constexpr std::size_t kZerosInALine = std::size_t{16} << 10;
  constexpr std::size_t kLinesWithZeros = 512;
  constexpr std::size_t kLinePairs = std::size_t{256} << 10;
  const Text entry = logLine("11-30-26", " 1.5", " 1", "GRT");
  GeneratedFileSystem files({
      // Enough lines before the bytes 0 that the file's start is no UTF-16 text.
      {crlf({logLine("12-01-26", " 1.5", " 2", "SIM", "C172")}), 10},
      {entry.substr(0, 12) + std::string(kZerosInALine, '\0') + entry.substr(12) + "\r\n",
       kLinesWithZeros},
      {"\x1a"},
      {std::string(1022, 'x') + "\r\n \t\r\n", kLinePairs},
  });
  expectFindings(
      lintFiles(files).findings,
      {{11, 13, kWarning, LintKind::kByteZero, "8388608 bytes 0 in the file"},
       {11 + kLinesWithZeros, 1, kWarning, LintKind::kEndMarkBeforeEnd, "262144 lines after it"}});
  EXPECT_LT(files.mostHeapGrowth(), std::size_t{1} << 20);
}

TEST(LogLint, GivesTheFindingsAsFoundWithoutKeepingThem) {
  // A million findings, one on every line, written as they are found: the heap stays within
  // a bound far below what keeping them would take.
  constexpr std::size_t kLines = 1'000'000;
  GeneratedFileSystem files(
      {{crlf({logLine("12-01-26", " 1.5", " 2", "SIM") + "\tC172"}), kLines}});
  std::size_t count = 0;
  std::size_t lastLine = 0;
  const LintSummary summary =
      lintLog(files, kDecember, [&](std::string_view, const LintFinding& finding) {
        EXPECT_GT(finding.line, lastLine);
        lastLine = finding.line;
        ++count;
        return true;
      });
  EXPECT_EQ(count, kLines);
  EXPECT_EQ(summary.warnings, kLines);
  EXPECT_LT(files.mostHeapGrowth(), std::size_t{1} << 20);
}

TEST(LogLint, EndsWhenTheSinkSaysSo) {
  MemoryFileSystem files(
      crlf({logLine("12-01-26", " 1.5", " 2", "sim"), logLine("12-02-26", " 1.5", " 2", "sim")}));
  std::size_t count = 0;
  const LintSummary summary = lintLog(files, kDecember, [&](std::string_view, const LintFinding&) {
    ++count;
    return false;
  });
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(summary.warnings, 1u);
}

TEST(LogLint, NamesTheErrorOfARunsFailureOnItsLine) {
  const std::string bytes = crlf({
                                logLine("12-01-26", " 1.5", " 2", "sim"),
                                logLine("12-02-26", " 15", " 2", "SIM"),  // line 2: no point
                                "12-03-26  3E38.    GRT",
                                "12-04-26  3E38.    ACT",  // the total hours overflow with line 4
                            }) +
                            "12" + std::string(kMaxTextLength, ' ');  // line 5: too long
  struct Case {
    RunFailure failure;
    std::size_t linesRead;
    std::optional<std::size_t> line;  // none when no line gives the failure
    std::size_t column;
    std::string reason;
  };
  for (const Case& c : {
           Case{RunFailure(5, failure_site::kEntryHoursCut), 2, 2, 12,
                "the hours have no decimal point"},
           Case{RunFailure(6, failure_site::kTallyTotal), 5, 4, 11,
                "this entry overflows the 32-bit total hours"},
           Case{RunFailure(14, failure_site::kReadLineTooLong), 4, 5, kMaxTextLength + 1,
                "the line is longer than 32,767 bytes"},
           // The log changed since: line 1 gives no such failure now.
           Case{RunFailure(5, failure_site::kEntryHoursCut), 1, std::nullopt, 0, ""},
           Case{RunFailure(53, failure_site::kOpenLog), 0, std::nullopt, 0, ""},
       }) {
    SCOPED_TRACE(c.reason);
    MemoryFileSystem files(bytes);
    const std::optional<LintFinding> found =
        lintFindingForFailure(files, kDecember, c.failure, c.linesRead);
    ASSERT_EQ(found.has_value(), c.line.has_value());
    if (!found) continue;
    EXPECT_EQ(found->line, *c.line);
    EXPECT_EQ(found->column, c.column);
    EXPECT_EQ(found->reason, c.reason);
    EXPECT_EQ(found->severity, kError);
  }
}

TEST(LogLint, FailsAsTheRunFailsWhenTheLogCannotBeRead) {
  MemoryFileSystem none;
  expectFailure([&] { lintFiles(none); }, {53, "File not found", failure_site::kOpenLog});
  MemoryFileSystem unreadable("12-01-26   1.5  2  SIM\r\n");
  unreadable.readErrors.push_back(EIO);
  expectFailure([&] { lintFiles(unreadable); },
                {57, "Device I/O error", failure_site::kReadLogBlock});
}

}  // namespace
}  // namespace pellastrovin
