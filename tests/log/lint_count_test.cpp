// The lint's count taken in the run's own first pass: the same counts as the check itself, each
// named line once, one read of the log, and a pass that fails as it does without the count.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "log/currency_history.h"
#include "log/currency_tally.h"
#include "log/flight_log_reader.h"
#include "log/log_lint.h"
#include "log/routed_file_system.h"
#include "log/usual_line.h"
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

// The status of a pass, to compare: the float totals bit for bit, the qualifying entry, and the
// exact sums of each month as they read.
std::string statusText(const CurrencyStatus& status) {
  std::string text = std::to_string(status.groundTrainerHours) + " " +
                     std::to_string(status.inFlightHours) + " " +
                     std::to_string(status.totalHours) + " " + std::to_string(status.approaches) +
                     " " + status.qualifyingDate + " " + std::to_string(status.qualifyingLine) +
                     (status.verdict == Verdict::kCurrent ? " current" : " expired");
  for (const CurrencySums& month : status.sumsByMonth) {
    text += " " + amountText(month.groundTrainerHours, true) + "/" +
            amountText(month.inFlightHours, true) + "/" + amountText(month.approaches, false);
  }
  return text;
}

// The status and every day's sums of a pass over `bytes` with a history, as --history makes
// it: with the count, or by the tally's own way.
std::string historyText(const std::string& bytes, bool counted) {
  MemoryFileSystem memory(bytes);
  RoutedFileSystem files(memory);
  FlightLogReader log(files);
  LogHistory history(kDecember.lastCountedMonth());
  CurrencyTally tally(kDecember, &history);
  log.open();
  if (counted) {
    LintCount count(files, kDecember);
    count.addEveryLine(log, tally);
  } else {
    TextView line;
    while (log.readLineUnlessAtEnd(line)) tally.add(line);
  }
  log.closeAll();
  std::string text = statusText(tally.finish());
  for (int month = 0; month < history.monthsSpanned(); ++month) {
    for (int day = 1; day <= LogHistory::kDaySlots; ++day) {
      const CurrencySums& sums = history.daySums(month, day);
      text += " " + amountText(sums.groundTrainerHours, true) + "/" +
              amountText(sums.inFlightHours, true) + "/" + amountText(sums.approaches, false);
    }
  }
  return text;
}

// The lines on the edge of the usual layout, which the pass reads in one look: each just
// outside it takes the rules' way, and every one gives the answers the rules give, the count's
// too. Each is written among plain entries, many times over, so that the look reaches it.
TEST(LintCount, LinesOnTheEdgeOfTheUsualLayoutAnswerAsTheRules) {
  const auto with = [](Text line, std::size_t at, TextView bytes) {
    return line.replace(at, bytes.size(), bytes);
  };
  const Text kUsual = logLine("12-01-26", " 1.5", " 2", "SIM", "C172");
  const struct {
    const char* name;
    Text line;
    bool usual;
  } cases[] = {
      {"the usual entry", kUsual, true},
      {"twelve hours and a half", logLine("11-30-26", "12.5", "12", "ACT", "C172"), true},
      {"the point in column 12", logLine("10-31-26", "0.7", "  3", "GRT", "AATD"), true},
      {"approaches with a blank between", logLine("12-01-26", " 1.5", "1 2", "SIM"), true},
      {"no aircraft: 22 bytes", logLine("12-01-26", " 1.5", " 2", "SIM"), true},
      {"a remark up to the look's end", kUsual + Text(46 - kUsual.size(), 'x'), true},
      {"before the window", logLine("01-15-25", " 1.5", " 2", "ACT", "C172"), true},
      {"today", logLine("12-15-26", " 1.5", " 2", "ACT", "C172"), true},
      {"a remark past the look", kUsual + Text(47 - kUsual.size(), 'x'), false},
      {"21 bytes", kUsual.substr(0, 21), false},
      {"tomorrow", logLine("12-16-26", " 1.5", " 2", "ACT", "C172"), false},
      {"next month", logLine("01-01-27", " 1.5", " 2", "ACT", "C172"), false},
      {"the 31st of a month of 30 days", logLine("11-31-26", " 1.5", " 2", "ACT"), false},
      {"the 29th of February", logLine("02-29-24", " 1.5", " 2", "ACT", "C172"), false},
      {"day 00", logLine("12-00-26", " 1.5", " 2", "ACT", "C172"), false},
      {"month 13", logLine("13-01-26", " 1.5", " 2", "ACT", "C172"), false},
      {"month 00", logLine("00-01-26", " 1.5", " 2", "ACT", "C172"), false},
      {"a slash in the date", with(kUsual, 2, "/"), false},
      {"a blank in the day", with(kUsual, 3, " "), false},
      {"a digit in column 10", with(kUsual, 9, "1"), false},
      {"the point in column 11", logLine("12-01-26", ".5", " 2", "SIM", "C172"), false},
      {"the point in column 14", logLine("12-01-26", "  1.5", " 2", "SIM", "C172"), false},
      {"two decimals", logLine("12-01-26", " 1.55", " 2", "SIM", "C172"), false},
      {"no decimal after the point", with(kUsual, 13, " "), false},
      {"a blank before the point", logLine("12-01-26", "1 .5", " 2", "SIM", "C172"), false},
      {"a sign before the approaches", logLine("12-01-26", " 1.5", "-2", "SIM", "C172"), false},
      {"a letter in the approaches", logLine("12-01-26", " 1.5", " 2a", "SIM", "C172"), false},
      {"a digit in column 19", with(kUsual, 18, "4"), false},
      {"sim", logLine("12-01-26", " 1.5", " 2", "sim", "C172"), false},
      {"another code", logLine("12-01-26", " 1.5", " 2", "PIC", "C172"), false},
      {"a digit in column 25", with(kUsual, 24, "7"), false},
      {"a tab in the aircraft", with(kUsual, 28, "\t"), false},
      {"a byte 127 in the aircraft", with(kUsual, 28, "\x7f"), true},
      {"a byte 200 in the aircraft", with(kUsual, 28, "\xc8"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string padded = c.line + "\r\n";
    padded.resize(usual_line::kLook, ' ');
    UsualLine usual;
    const bool read = readUsualLine(padded.data(), usual) &&
                      kDecember.monthsAgoOfPlainDate(usual.month, usual.day, usual.year) >= 0;
    EXPECT_EQ(read, c.usual);
    for (const char* end : {"\r\n", "\n", "\r"}) {
      std::string bytes;
      for (int copy = 0; copy < 40; ++copy) bytes += kUsual + end + c.line + end;
      MemoryFileSystem plain(bytes);
      MemoryFileSystem counted(bytes);
      const Pass byRules = firstPass(plain, false);
      const Pass withCount = firstPass(counted, true);
      ASSERT_FALSE(byRules.failure) << byRules.failure->message();
      ASSERT_FALSE(withCount.failure) << withCount.failure->message();
      EXPECT_EQ(statusText(*withCount.status), statusText(*byRules.status));
      EXPECT_EQ(withCount.linesRead, byRules.linesRead);
      const LintSummary alone = lintAlone(bytes);
      EXPECT_EQ(withCount.lint->errors, alone.errors);
      EXPECT_EQ(withCount.lint->warnings, alone.warnings);
      EXPECT_EQ(withCount.lint->lines, alone.lines);
      EXPECT_EQ(historyText(bytes, true), historyText(bytes, false));
    }
  }
}

}  // namespace
}  // namespace pellastrovin
