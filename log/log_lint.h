// The log checked line by line by the run's own rules: the lines that stop the run, and those
// that count otherwise than they read.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/run_failure.h"
#include "base/text.h"
#include "log/currency_tally.h"
#include "log/file_system.h"
#include "log/month_window.h"
#include "log/routed_file_system.h"

namespace pellastrovin {

class FlightLogReader;
namespace lint {
class LogCheck;
}

// An error is a line that stops today's run; a warning one that counts otherwise than it reads.
enum class LintSeverity { kWarning, kError };

// What a finding is about: one kind for each rule the check applies.
enum class LintKind {
  kLineTooLong,           // longer than 32,767 bytes
  kNumberFails,           // a field's number stops the run: "Overflow" or "Type mismatch"
  kNoHoursPoint,          // the line has no "."
  kPointBeforeHours,      // the first "." lies left of the hours
  kTotalOverflows,        // a total overflows its 32-bit number with this entry
  kMonthReadsZero,        // holds a date or a type code, but the month reads as 0
  kMonthOutOfRange,       // a month that is no whole number 1-12
  kYearNotTwoDigits,      // the year does not fill its two columns
  kDateAfterThisMonth,    // not counted yet
  kDateAfterToday,        // later this month: not counted until its day
  kDayNotOfItsMonth,      // the day is no day of its month, or cannot be read: counts by month
  kTypeCodeCase,          // "sim" for "SIM"
  kTypeCodeOffColumn,     // a type code one column left or right of its columns
  kTypeCodeUnknown,       // another code on a line with hours
  kHoursMoreDecimals,     // only one decimal is read
  kEmptyHoursField,       // the first "." leaves the hours field empty: they count 0
  kDigitsNotRead,         // digits outside the columns read
  kNumberEndsEarly,       // a character in the field ends its number
  kTab,                   // a tab shifts the columns
  kNegative,              // negative hours or approaches
  kUtf16Text,             // the whole file
  kOnlyBytesZero,         // the whole file: nothing but bytes 0
  kEndMarkBeforeEnd,      // a byte 26 with lines after it
  kByteZero,              // bytes 0, dropped
  kSkippedByteOrderMark,  // skipped
};

// One finding, at a 1-based line (as the reader splits them) and byte column (in the line as
// read).
struct LintFinding {
  std::size_t line = 0;
  std::size_t column = 0;
  LintSeverity severity = LintSeverity::kWarning;
  LintKind kind = LintKind::kTab;
  std::string reason;  // what is wrong, in a few words: "the hours have no decimal point"
  std::string detail;  // the rest of the message: what to write instead, what the run does
  // The failure with which this line stops the run: today for an error; for a warning on a line
  // outside the window, once the line is read as an entry (as --history reads every month's).
  std::optional<RunFailure> failure;

  // The whole message: the reason and its detail.
  std::string message() const { return reason + detail; }
};

// Takes each finding as the check finds it, with the name of the file read; false ends the
// check there.
using LintSink = std::function<bool(std::string_view logName, const LintFinding& finding)>;

// What checking the log found besides the findings themselves.
struct LintSummary {
  std::string logName;  // the file read: "IFR.DAT" or that name in other case
  std::size_t errors = 0;
  std::size_t warnings = 0;
  std::size_t lines = 0;  // the lines the findings name, each once
};

// How the check judges each line. A line laid out as the usual entry, with nothing odd in it,
// gives no judgement anything to find, and the usual way passes it after a few tests; every
// judgement made on every line finds the same, and is what the usual way is checked against.
enum class LineJudging { kUsual, kEveryJudgement };

// Reads the log through `fileSystem` as the run does, checks every line with `window` and
// feeds each counted line to a tally of its own, and checks the file's bytes. Hands `sink`
// each finding as it is found: the findings of each line in line order, by column, and after
// the last line those that need the whole file (how many bytes 0, the lines after a byte 26,
// total hours that overflow once the log is read). Nothing is kept of the lines checked, so
// the memory taken does not grow with the log or with the findings. Fails as opening and
// reading the log fail; a line too long to read is a finding, after which the lines are not
// checked further.
LintSummary lintLog(FileSystem& fileSystem, const MonthWindow& window, const LintSink& sink,
                    LineJudging judging = LineJudging::kUsual);

// The finding the check names for `failure`, with which a run with `window` stopped once it
// had read `linesRead` lines of the log: on the last line read, on the next one when that failed
// to be read, or on the entry the check names when the total hours overflowed after the last
// line. An error for today's run, or the warning on a line outside the window that a pass over
// more months read.
// None when no line caused the failure, or the log no longer gives it there. Reads the log only
// as far as it must. Fails as `lintLog`.
std::optional<LintFinding> lintFindingForFailure(FileSystem& fileSystem, const MonthWindow& window,
                                                 const RunFailure& failure, std::size_t linesRead);

// What the check of the log would count, found by another pass over the log while it reads it
// (the run's first pass), so that the log is read once: a FIFO gives its bytes once. The same
// findings as `lintLog` finds, counted as it counts them, with the same memory.
class LintCount {
 public:
  // A count for a pass with `window` by a reader that reads the log through `files`: while the
  // count lives, `files` reads through the count's record of the file's bytes. So a failure
  // that cuts the pass short takes the record with it, and the log is closed as before.
  LintCount(RoutedFileSystem& files, const MonthWindow& window);
  ~LintCount();
  LintCount(const LintCount&) = delete;
  LintCount& operator=(const LintCount&) = delete;

  // The pass itself: every line of the log `log` has opened, up to its end, added to `tally`
  // and then counted, the lines read by one reader. Fails as the reader and the tally fail,
  // on the line they fail on.
  void addEveryLine(FlightLogReader& log, CurrencyTally& tally);

  // Once the pass has read every line of the log through `log` and closed it: the counts.
  LintSummary finish(const FlightLogReader& log);

 private:
  RoutedFileSystem& files_;
  FileSystem& passedOn_;  // the target of `files` before the count
  std::unique_ptr<lint::LogCheck> check_;
};

}  // namespace pellastrovin
