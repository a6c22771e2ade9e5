// Checking the log: each kind of finding at its line, column and severity, a clean log, and the
// findings on the file's bytes.
#include "log/log_lint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/log/log_lines.h"
#include "tests/support/expect_failure.h"
#include "tests/support/generated_file_system.h"
#include "tests/support/memory_file_system.h"

namespace pellastrovin {
namespace {

// Today in mid-December 2026: the window is July to December 2026.
const MonthWindow kDecember(dateText({2026, 12, 15}));

LintResult lintOf(const std::string& bytes) {
  MemoryFileSystem files(bytes);
  return lintLog(files, kDecember);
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
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t index = 0; index < expected.size(); ++index) {
    const LintFinding& f = found[index];
    const Expected& e = expected[index];
    SCOPED_TRACE(std::to_string(f.line) + ":" + std::to_string(f.column) + ": " + f.message);
    EXPECT_EQ(f.line, e.line);
    EXPECT_EQ(f.column, e.column);
    EXPECT_EQ(f.severity, e.severity);
    EXPECT_EQ(f.kind, e.kind);
    EXPECT_NE(f.message.find(e.fragment), std::string::npos) << e.fragment;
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

  const LintResult result = lintOf(bytes);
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
          {10, 10, kWarning, LintKind::kPointInColumn10, "the hours count 0"},
          {11, 10, kWarning, LintKind::kDigitsNotRead,
           "\"1\" before column 11 is not read: the hours count 2.5"},
          {12, 18, kWarning, LintKind::kNumberEndsEarly, "\"x\" ends the approaches: they count 2"},
          {13, 28, kWarning, LintKind::kTab, "a tab"},
          {14, 11, kWarning, LintKind::kNegative, "negative hours: -1.5"},
          {15, 3, kWarning, LintKind::kMonthReadsZero, "its date starts in column 3"},
          {16, 1, kWarning, LintKind::kMonthOutOfRange, "the month reads as 18"},
          {17, 7, kWarning, LintKind::kYearNotTwoDigits, "reads as 20 (a four-digit year?)"},
          {18, 1, kWarning, LintKind::kDateAfterThisMonth, "month 12 of 2062"},
          {19, 12, kWarning, LintKind::kNoHoursPoint,
           "does not stop the run today: the line is outside the window"},
          {20, 13, kWarning, LintKind::kByteZero, "1 byte 0 in the file"},
          {21, 1, kWarning, LintKind::kEndMarkBeforeEnd, "1 line after it is not read"},
      });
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
      // A line too long still holds the first byte 0 within its first 32,767 bytes.
      {tooLong,
       {{1, 11, kWarning, LintKind::kByteZero, "1 byte 0"},
        {1, kMaxTextLength + 1, kError, LintKind::kLineTooLong, "longer than 32,767 bytes"}}},
  };
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    SCOPED_TRACE("case " + std::to_string(index));
    expectFindings(lintOf(cases[index].bytes).findings, cases[index].expected);
  }
}

TEST(LogLint, KeepsNoMoreOfAHugeLogThanAFewBlocks) {
  // 8 MiB of bytes 0 inside an entry and 256 Ki lines after a byte 26, some 270 MB: the
  // findings count them all, while the heap stays within a bound far below the log's size.
  constexpr std::size_t kZeros = std::size_t{8} << 20;
  constexpr std::size_t kLinePairs = std::size_t{256} << 10;
  const Text entry = logLine("11-30-26", " 1.5", " 1", "GRT");
  GeneratedFileSystem files({
      // Enough lines before the bytes 0 that the file's start is no UTF-16 text.
      {crlf({logLine("12-01-26", " 1.5", " 2", "SIM", "C172")}), 10},
      {entry.substr(0, 12)},
      {std::string(1, '\0'), kZeros},
      {entry.substr(12) + "\r\n\x1a"},
      {std::string(1022, 'x') + "\r\n \t\r\n", kLinePairs},
  });
  expectFindings(lintLog(files, kDecember).findings,
                 {{11, 13, kWarning, LintKind::kByteZero, "8388608 bytes 0 in the file"},
                  {12, 1, kWarning, LintKind::kEndMarkBeforeEnd, "262144 lines after it"}});
  EXPECT_LT(files.mostHeapGrowth(), std::size_t{1} << 20);
}

TEST(LogLint, FailsAsTheRunFailsWhenTheLogCannotBeRead) {
  MemoryFileSystem none;
  expectFailure([&] { lintLog(none, kDecember); }, {53, "File not found", failure_site::kOpenLog});
  MemoryFileSystem unreadable("12-01-26   1.5  2  SIM\r\n");
  unreadable.readErrors.push_back(EIO);
  expectFailure([&] { lintLog(unreadable, kDecember); },
                {57, "Device I/O error", failure_site::kReadLogBlock});
}

}  // namespace
}  // namespace pellastrovin
