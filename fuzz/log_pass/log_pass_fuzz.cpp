// Fuzz target: any bytes as the flight log, read and totalled as one pass of the program.
//
// Input: four header bytes, then the log's content.
//   byte 0  a second block size, 1 to 64 (the pass also runs with the usual 512, and with 1
//           for a log of up to 4096 bytes)
//   byte 1  from 0x80 on, the file system hands out at most 1 + (byte & 15) bytes per read
//           in one more pass of 512-byte blocks
//   byte 2  from 0xF8 on, the content is repeated 2^(byte - 0xF8) times, while shorter than
//           40,000 bytes (so that a line past the longest text needs no long input)
//   byte 3  today: 0 and 1 a fixed date; 2 a date from the next four bytes; 3 ten raw bytes
// Checks: only the failures the reader, the fields and the tally may raise, each with its own
// message; the same lines, failure and totals whatever the block size and read size; a second
// pass after closing reads the same lines again; a status whose verdict and qualifying date
// agree with its minimums; the log's check names as its first error the failure the pass
// stopped with, on the line it stopped on, and the same error for that failure; the pass with
// the lint's count gives the same totals and counts what the check counts, or the same failure
// on the same line, and with a history the same history as the tally's own way; every line read in
// one look reads and places as the rules do and is one on which the check finds nothing.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "log/currency_history.h"
#include "log/currency_tally.h"
#include "log/flight_log_reader.h"
#include "log/lint_plain_entry.h"
#include "log/log_lint.h"
#include "log/month_window.h"
#include "log/routed_file_system.h"
#include "log/usual_line.h"
#include "testkit/memory_file_system.h"

namespace pellastrovin::fuzz {
namespace {

// The numbers of the message table: every failure a run can report.
constexpr std::initializer_list<std::uint8_t> kTableNumbers = {5,  6,  7,  13, 14, 53, 55, 57,
                                                               62, 68, 70, 71, 72, 75, 76};

// Repeating the content stops once it is this long: past the longest line, not much more.
constexpr std::size_t kMostRepeatedContent = 40'000;

// A log longer than this is read in small blocks only once, by the second block size.
constexpr std::size_t kLongestOneByteBlocks = 4096;

// The bytes that never stay in a line read: byte 0, the two line ends and byte 26.
constexpr TextView kLineEndsAndMarks{"\0\r\n\x1a", 4};

// What one pass saw: every line read, and how it ended.
struct PassRecord {
  std::vector<Text> lines;
  std::optional<RunFailure> failure;
  std::optional<CurrencyStatus> status;
};

bool sameFailure(const std::optional<RunFailure>& a, const std::optional<RunFailure>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->number() == b->number() && a->location() == b->location());
}

bool sameStatus(const std::optional<CurrencyStatus>& a, const std::optional<CurrencyStatus>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  // Bit patterns, so that the check holds for any float the totals may hold.
  const auto bits = [](float value) {
    std::uint32_t pattern;
    std::memcpy(&pattern, &value, sizeof pattern);
    return pattern;
  };
  return bits(a->groundTrainerHours) == bits(b->groundTrainerHours) &&
         bits(a->inFlightHours) == bits(b->inFlightHours) &&
         bits(a->totalHours) == bits(b->totalHours) && bits(a->approaches) == bits(b->approaches) &&
         a->qualifyingDate == b->qualifyingDate && a->verdict == b->verdict &&
         a->totalHoursMet == b->totalHoursMet && a->inFlightHoursMet == b->inFlightHoursMet &&
         a->approachesMet == b->approachesMet;
}

// Checks what must hold of any status the tally gives.
void checkStatus(const CurrencyStatus& status) {
  const bool allMet = status.totalHoursMet && status.inFlightHoursMet && status.approachesMet;
  check(status.verdict == (allMet ? Verdict::kCurrent : Verdict::kExpired),
        "the verdict is current exactly when all three minimums are met");
  check(status.verdict == Verdict::kExpired || !status.qualifyingDate.empty(),
        "a current verdict has a qualifying date");
  check(status.qualifyingDate.empty() || status.qualifyingDate.size() == 8,
        "a qualifying date is a line's eight date columns");
  for (const float total :
       {status.groundTrainerHours, status.inFlightHours, status.totalHours, status.approaches}) {
    check(std::isfinite(total), "every total is a finite number");
  }
}

// One pass of a reader over `files` into `record`, as the program makes it: open, the end test
// and the read of each line in one, every line handed to the tally, close, finish.
void readPass(MemoryFileSystem& files, std::size_t blockSize, const MonthWindow& window,
              PassRecord& record) {
  FlightLogReader reader(files, blockSize);
  CurrencyTally tally(window);
  try {
    reader.open();
    TextView line;
    while (reader.readLineUnlessAtEnd(line)) {
      record.lines.emplace_back(line);
      check(line.size() <= kMaxTextLength, "a line is at most the longest text");
      check(line.find_first_of(kLineEndsAndMarks) == TextView::npos,
            "a line holds no byte 0, line end or end-of-log mark");
      tally.add(line);
    }
    reader.closeAll();
    record.status = tally.finish();
    checkStatus(*record.status);
  } catch (const RunFailure& failure) {
    checkFailure(failure, kTableNumbers, "the pass");
    record.failure = failure;
  }
}

PassRecord runPass(const std::string& content, std::size_t blockSize, std::size_t readLimit,
                   const MonthWindow& window) {
  MemoryFileSystem files(content, readLimit);
  PassRecord record;
  readPass(files, blockSize, window, record);
  check(files.badDescriptorCalls == 0, "reads and closes only the open log");
  check(files.openCount() == 0, "leaves no file open");
  return record;
}

// The check of the same log names as its first error the failure the pass stopped with, on the
// line the pass stopped on (total hours that overflow after the last line on the entry that
// made them), and no error when the pass read through; the error it names for that failure, as
// a failure report asks, is that one.
void checkLintAgrees(const std::string& content, const MonthWindow& window,
                     const PassRecord& usual) {
  MemoryFileSystem files(content);
  std::optional<LintFinding> firstError;
  lintLog(files, window, [&](std::string_view, const LintFinding& finding) {
    check(finding.line >= 1 && finding.column >= 1, "a finding has a line and a column");
    check(finding.severity != LintSeverity::kError || finding.failure.has_value(),
          "an error names the failure it stops the run with");
    if (finding.severity == LintSeverity::kError && !firstError) firstError = finding;
    return true;
  });
  if (!usual.failure) {
    check(!firstError, "a log the pass reads through has no error");
    return;
  }
  check(firstError.has_value(), "a log the pass fails on has an error");
  const RunFailure& failure = *usual.failure;
  check(firstError->failure->number() == failure.number() &&
            firstError->failure->location() == failure.location(),
        "the first error is the failure the pass stopped with");
  // A line that fails in the tally was read; one too long to read was not.
  const std::size_t failedLine =
      usual.lines.size() + (failure.location() == failure_site::kReadLineTooLong ? 1 : 0);
  if (failure.location() != failure_site::kTallyTotal) {
    check(firstError->line == failedLine, "the first error is on the line the pass failed on");
  }
  MemoryFileSystem again(content);
  const std::optional<LintFinding> named =
      lintFindingForFailure(again, window, failure, usual.lines.size());
  check(named && named->line == firstError->line && named->column == firstError->column &&
            named->reason == firstError->reason,
        "the error named for the pass's failure is the check's first");
}

// Every line that the first pass reads in one look (log/usual_line.h) reads as the rules read
// it: the same numbers, the same placing, and nothing for the check to find on it.
void checkUsualLines(const std::vector<Text>& lines, const MonthWindow& window) {
  for (const Text& line : lines) {
    for (const TextView end : {"\r\n", "\n", "\r"}) {
      std::string look = line + std::string(end);
      look.resize(std::max(look.size(), usual_line::kLook), '\x1a');
      UsualLine usual;
      if (!readUsualLine(look.data(), usual)) continue;
      check(usual.length == line.size() && usual.lineEnd == line.size() + end.size(),
            "a line read in one look ends where the reader ends it");
      const LogEntry entry(line);
      const NumberReading hours = entry.hoursReading();
      const NumberReading approaches = entry.approachesReading();
      check(
          hours.value == usual.hoursTenths / 10.0 && hours.end == usual.hoursLength &&
              approaches.end == usual_line::kApproachesLength &&
              hours.quickUnits == ExactSum::quickUnitsOf(ExactDecimal(
                                      false, static_cast<std::uint64_t>(usual.hoursTenths), -1)) &&
              approaches.value == usual.approaches &&
              approaches.exact ==
                  ExactDecimal(false, static_cast<std::uint64_t>(usual.approaches), 0) &&
              entry.hoursKind() == usual.kind && entry.month() == usual.month &&
              entry.year() == usual.year && entry.day() == usual.day,
          "a line read in one look reads the rules' numbers");
      const int monthsAgo = window.monthsAgoOfPlainDate(usual.month, usual.day, usual.year);
      if (monthsAgo < 0) continue;
      check(window.monthsAgo(line) == monthsAgo, "a usual line is placed as the window places it");
      check(lint::isPlainEntry(line, monthsAgo) &&
                window.isDayOfItsMonth(entry.dayOfDigits(), monthsAgo),
            "the check finds nothing on a usual line");
    }
  }
}

// What a pass with a history found: the status or the failure, the lines read, and the sums of
// every day of the history as they read.
struct HistoryPass {
  std::optional<CurrencyStatus> status;
  std::optional<RunFailure> failure;
  std::size_t linesRead = 0;
  std::vector<std::string> days;
};

// A pass over `content` with a history, as --history makes it: with the lint's count when
// `counted`, by the tally's own `add` on each line otherwise.
HistoryPass historyPass(const std::string& content, const MonthWindow& window, bool counted) {
  MemoryFileSystem bytes(content);
  RoutedFileSystem files(bytes);
  FlightLogReader reader(files);
  LogHistory history(window.lastCountedMonth());
  CurrencyTally tally(window, &history);
  HistoryPass pass;
  try {
    reader.open();
    if (counted) {
      LintCount count(files, window);
      count.addEveryLine(reader, tally);
    } else {
      TextView line;
      while (reader.readLineUnlessAtEnd(line)) tally.add(line);
    }
    reader.closeAll();
    pass.status = tally.finish();
  } catch (const RunFailure& failure) {
    pass.failure = failure;
  }
  pass.linesRead = reader.linesRead();
  for (int month = 0; month < history.monthsSpanned(); ++month) {
    for (int day = 1; day <= LogHistory::kDaySlots; ++day) {
      const CurrencySums& sums = history.daySums(month, day);
      pass.days.push_back(amountText(sums.groundTrainerHours, true) + " " +
                          amountText(sums.inFlightHours, true) + " " +
                          amountText(sums.approaches, false));
    }
  }
  return pass;
}

// The pass with the lint's count, as the run makes it (the count placing each line by the
// tally's answer), gives what the pass gives without it, and counts what the check of the log
// counts by itself; on a log the pass fails on, it fails as the pass does, on the same line.
// With a history, as --history makes it, the pass with the count gives the same totals and
// history as the tally's own way, or the same failure on the same line.
void checkCountAgrees(const std::string& content, const MonthWindow& window,
                      const PassRecord& usual) {
  const HistoryPass byRules = historyPass(content, window, false);
  const HistoryPass withCount = historyPass(content, window, true);
  check(sameFailure(withCount.failure, byRules.failure) &&
            sameStatus(withCount.status, byRules.status) &&
            withCount.linesRead == byRules.linesRead && withCount.days == byRules.days,
        "the pass with the count and a history gives the same totals and history");
  if (usual.failure) {
    MemoryFileSystem bytes(content);
    RoutedFileSystem files(bytes);
    FlightLogReader reader(files);
    CurrencyTally tally(window);
    LintCount count(files, window);
    std::optional<RunFailure> failure;
    try {
      reader.open();
      count.addEveryLine(reader, tally);
      reader.closeAll();
      tally.finish();
    } catch (const RunFailure& caught) {
      failure = caught;
    }
    check(sameFailure(failure, usual.failure) && reader.linesRead() == usual.lines.size(),
          "the pass with the count fails as the pass does, on the same line");
    return;
  }
  MemoryFileSystem alone(content);
  const LintSummary checked =
      lintLog(alone, window, [](std::string_view, const LintFinding&) { return true; });
  MemoryFileSystem bytes(content);
  RoutedFileSystem files(bytes);
  FlightLogReader reader(files);
  CurrencyTally tally(window);
  LintCount count(files, window);
  reader.open();
  count.addEveryLine(reader, tally);
  reader.closeAll();
  const LintSummary counted = count.finish(reader);
  check(sameStatus(tally.finish(), usual.status), "the pass with the count gives the same totals");
  check(counted.errors == checked.errors && counted.warnings == checked.warnings &&
            counted.lines == checked.lines,
        "the count in the pass counts what the check counts");
}

// The lines of the second of two openings of the same log, each read through to its end; for
// a log the first pass read without failure. These are read as copies after separate end tests,
// the first pass's as views, so that the two ways of reading are compared too.
std::vector<Text> linesOfSecondOpening(const std::string& content, std::size_t blockSize) {
  MemoryFileSystem files(content);
  FlightLogReader reader(files, blockSize);
  std::vector<Text> lines;
  for (int opening = 0; opening < 2; ++opening) {
    lines.clear();
    reader.open();
    while (!reader.atEnd()) lines.push_back(reader.readLine());
    reader.closeAll();
  }
  return lines;
}

// Today for the window, from the header. Falls back to a fixed date when the input's date
// is refused, which must happen only with failure 5 or the number readings' 6 and 13.
MonthWindow windowFrom(FuzzInput& input) {
  const Text fixed = "03-14-1995";
  const std::uint8_t mode = input.byte() % 4;
  Text today = fixed;
  if (mode == 2) {
    const int low = input.byte();
    const int high = input.byte();
    const int month = 1 + input.byte() % 12;
    const int day = 1 + input.byte() % 31;
    today = dateText(CalendarDate{(low | high << 8) % 10000, month, day});
  } else if (mode == 3) {
    today = Text(input.bytes(10));
  }
  try {
    return MonthWindow(today);
  } catch (const RunFailure& failure) {
    checkFailure(failure, {5, 6, 13}, "today's date");
    check(mode == 3, "a well-formed date text makes a window");
    return MonthWindow(fixed);
  }
}

void runOne(FuzzInput& input) {
  const std::size_t secondBlockSize = 1 + input.byte() % 64;
  const std::uint8_t readByte = input.byte();
  const std::size_t readLimit = readByte >= 0x80 ? 1 + (readByte & 15) : SIZE_MAX;
  const std::uint8_t repeatByte = input.byte();
  const MonthWindow window = windowFrom(input);
  const std::string_view once = input.rest();
  std::string content;
  const std::size_t repeats = repeatByte >= 0xF8 ? std::size_t{1} << (repeatByte - 0xF8) : 1;
  for (std::size_t copy = 0; copy < repeats && content.size() < kMostRepeatedContent; ++copy) {
    content.append(once);
  }

  const PassRecord usual = runPass(content, FlightLogReader::kDefaultBlockSize, SIZE_MAX, window);
  const struct {
    std::size_t blockSize;
    std::size_t readLimit;
  } others[] = {
      {1, SIZE_MAX}, {secondBlockSize, SIZE_MAX}, {FlightLogReader::kDefaultBlockSize, readLimit}};
  for (const auto& other : others) {
    // One-byte blocks add nothing to a long log that the second block size does not, and cost
    // a read for every byte.
    if (other.blockSize == 1 && content.size() > kLongestOneByteBlocks) continue;
    const PassRecord record = runPass(content, other.blockSize, other.readLimit, window);
    check(record.lines == usual.lines, "the same lines whatever the block and read sizes");
    check(sameFailure(record.failure, usual.failure), "the same failure whatever the sizes");
    check(sameStatus(record.status, usual.status), "the same totals whatever the sizes");
  }

  checkLintAgrees(content, window, usual);
  checkCountAgrees(content, window, usual);
  checkUsualLines(usual.lines, window);

  // A pass that failed in the tally read only part of the log; the second opening reads it all.
  if (!usual.failure) {
    const std::size_t blockSize = content.size() > kLongestOneByteBlocks
                                      ? FlightLogReader::kDefaultBlockSize
                                      : secondBlockSize;
    check(linesOfSecondOpening(content, blockSize) == usual.lines,
          "reading again after closing gives the same lines");
  }
}

}  // namespace
}  // namespace pellastrovin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pellastrovin::fuzz::FuzzInput input(data, size);
  pellastrovin::fuzz::runOne(input);
  return 0;
}
