// The lint's count taken in the run's own first pass: the same counts as the check itself, each
// named line once, one read of the log, and a pass that fails as it does without the count.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "log/currency_tally.h"
#include "log/flight_log_reader.h"
#include "log/log_lint.h"
#include "log/routed_file_system.h"
#include "testkit/memory_file_system.h"
#include "tests/log/log_lines.h"

namespace pellastrovin {
namespace {

// Today in mid-December 2026: the window is July to December 2026.
const MonthWindow kDecember(dateText({2026, 12, 15}));

std::string crlf(const std::vector<Text>& lines) {
  std::string bytes;
  for (const Text& line : lines) bytes += line + "\r\n";
  return bytes;
}

const Text kPlain = logLine("12-01-26", " 1.5", " 2", "SIM", "C172");
const Text kLowerCase = logLine("12-02-26", " 1.5", " 2", "sim", "C172");
const Text kTab = logLine("12-03-26", " 1.5", " 2", "SIM") + "\tC172";
const Text kShifted = " " + logLine("12-14-26", " 1.1", " 1", "ACT");

// What the run's first pass over `files` gives: the status and the count, or the failure that
// stopped it.
struct Pass {
  std::optional<CurrencyStatus> status;
  std::optional<LintSummary> lint;
  std::optional<RunFailure> failure;
  std::size_t linesRead = 0;
};

// The first pass as the run makes it, with the count when `counted`.
Pass firstPass(FileSystem& fileSystem, bool counted) {
  RoutedFileSystem files(fileSystem);
  FlightLogReader log(files);
  Pass pass;
  try {
    CurrencyTally tally(kDecember);
    log.open();
    if (counted) {
      LintCount count(files, kDecember);
      count.addEveryLine(log, tally);
      log.closeAll();
      pass.lint = count.finish(log);
    } else {
      TextView line;
      while (log.readLineUnlessAtEnd(line)) tally.add(line);
      log.closeAll();
    }
    pass.status = tally.finish();
  } catch (const RunFailure& failure) {
    pass.failure = failure;
  }
  pass.linesRead = log.linesRead();
  // A count that went takes its route with it.
  EXPECT_EQ(&files.target(), &fileSystem);
  return pass;
}

LintSummary lintAlone(const std::string& bytes) {
  MemoryFileSystem files(bytes);
  return lintLog(files, kDecember, [](std::string_view, const LintFinding&) { return true; });
}

TEST(LintCount, CountsInTheRunsPassWhatTheCheckCounts) {
  std::string zeroOnTypoLine = crlf({kPlain, kLowerCase, kLowerCase});
  zeroOnTypoLine.insert(zeroOnTypoLine.find("12-02-26") + 30, 1, '\0');
  std::string utf16;  // the usual entry in UTF-16 without a byte-order mark
  for (const char byte : crlf({kPlain})) utf16 += std::string{byte, '\0'};
  const struct {
    const char* name;
    std::string bytes;
    std::size_t lines;  // named by the warnings, each once
  } cases[] = {
      {"clean", crlf({kPlain, kPlain}), 0},
      {"sim", crlf({kPlain, kLowerCase}), 1},
      {"a tab, named more than once on its line", crlf({kTab, kPlain}), 1},
      {"a shifted line", crlf({kPlain, kShifted}), 1},
      {"three typos", crlf({kLowerCase, kTab, kShifted, kPlain}), 3},
      {"a byte-order mark", kByteOrderMark + crlf({kPlain}), 1},
      {"a byte-order mark on a line named already", kByteOrderMark + crlf({kLowerCase}), 1},
      {"a byte 26 with lines after it", crlf({kPlain}) + "\x1a" + crlf({kPlain}), 1},
      {"a byte 26 on a named line", crlf({kPlain}) + kLowerCase + "\x1a" + crlf({kPlain}), 1},
      {"a byte 26 that ends the log", crlf({kPlain}) + "\x1a", 0},
      {"a byte 0 on a named line before the last", zeroOnTypoLine, 2},
      {"UTF-16 text", utf16, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files(c.bytes);
    const Pass pass = firstPass(files, true);
    ASSERT_FALSE(pass.failure) << pass.failure->message();
    const LintSummary alone = lintAlone(c.bytes);
    EXPECT_EQ(pass.lint->logName, "IFR.DAT");
    EXPECT_EQ(pass.lint->errors, 0u);
    EXPECT_EQ(pass.lint->warnings, alone.warnings);
    EXPECT_EQ(pass.lint->lines, c.lines);
    EXPECT_EQ(alone.errors, 0u);
    EXPECT_EQ(alone.lines, c.lines);
    EXPECT_GE(alone.warnings, c.lines);
    // One open and one close: the count reads no byte of the log again.
    EXPECT_EQ(files.closes, 1);
  }
}

// The count takes where the pass's tally placed each line only when both place by the same
// window: a tally of December places December's entries in its current month, where a count of
// June must find them dated after today.
TEST(LintCount, BesideATallyOfAnotherWindowPlacesTheLinesItself) {
  const MonthWindow june(dateText({2026, 6, 15}));
  const std::string bytes = crlf({kPlain, kPlain, logLine("06-01-26", " 1.5", " 2", "SIM")});
  MemoryFileSystem memory(bytes);
  RoutedFileSystem files(memory);
  FlightLogReader log(files);
  CurrencyTally tally(kDecember);
  LintCount count(files, june);
  log.open();
  count.addEveryLine(log, tally);
  log.closeAll();
  const LintSummary counted = count.finish(log);
  MemoryFileSystem again(bytes);
  const LintSummary alone =
      lintLog(again, june, [](std::string_view, const LintFinding&) { return true; });
  EXPECT_EQ(alone.lines, 2u);
  EXPECT_EQ(counted.warnings, alone.warnings);
  EXPECT_EQ(counted.lines, alone.lines);
}

TEST(LintCount, TheRunWithTheCountGivesTheSameAnswerAndStopsWhereItStopped) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a clean log", crlf({kPlain, kPlain, kLowerCase})},
      {"hours without a point", crlf({kPlain, logLine("12-02-26", " 15", " 1", "SIM"), kPlain})},
      {"a month that cannot be read", crlf({kPlain, logLine("%2-04-26", " 1.5", " 1", "SIM")})},
      {"a line too long", crlf({kPlain, Text(40'000, '1'), kPlain})},
      {"total hours that overflow once read",
       crlf({"12-01-26  3E38.    GRT", "12-02-26  3E38.    ACT", kPlain})},
      {"a byte 26 after a line that stops the run",
       crlf({logLine("12-02-26", " 15", " 1", "SIM")}) + "\x1a" + crlf({kPlain})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem plainFiles(c.bytes);
    MemoryFileSystem countedFiles(c.bytes);
    const Pass plain = firstPass(plainFiles, false);
    const Pass counted = firstPass(countedFiles, true);
    ASSERT_EQ(plain.failure.has_value(), counted.failure.has_value());
    EXPECT_EQ(plain.linesRead, counted.linesRead);
    if (plain.failure) {
      EXPECT_EQ(plain.failure->number(), counted.failure->number());
      EXPECT_EQ(plain.failure->location(), counted.failure->location());
      // The failure leaves the file as the run without the count left it, the rest unread.
      EXPECT_EQ(plainFiles.closes, countedFiles.closes);
      EXPECT_EQ(countedFiles.openCount(), 0u);
    } else {
      EXPECT_EQ(plain.status->qualifyingLine, counted.status->qualifyingLine);
      EXPECT_EQ(plain.status->verdict, counted.status->verdict);
      EXPECT_EQ(plain.status->totalHours, counted.status->totalHours);
    }
  }
}

}  // namespace
}  // namespace pellastrovin
