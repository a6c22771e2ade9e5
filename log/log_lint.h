// The log checked line by line by the run's own rules: the lines that stop the run, and those
// that count otherwise than they read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/text.h"
#include "log/file_system.h"
#include "log/month_window.h"

namespace pellastrovin {

// An error is a line that stops today's run; a warning one that counts otherwise than it reads.
enum class LintSeverity { kWarning, kError };

// What a finding is about: one kind for each rule the check applies.
enum class LintKind {
  kLineTooLong,           // longer than 32,767 bytes
  kNumberFails,           // a field's number stops the run: "Overflow" or "Type mismatch"
  kNoHoursPoint,          // the line has no "."
  kPointBeforeHours,      // the first "." is in columns 1-9
  kMonthReadsZero,        // holds a date or a type code, but the month reads as 0
  kMonthOutOfRange,       // a month that is no whole number 1-12
  kYearNotTwoDigits,      // the year is not two digits in columns 7-8
  kDateAfterThisMonth,    // not counted yet
  kTypeCodeCase,          // "sim" for "SIM"
  kTypeCodeOffColumn,     // a type code one column left or right of columns 20-22
  kTypeCodeUnknown,       // another code on a line with hours
  kHoursMoreDecimals,     // only one decimal is read
  kPointInColumn10,       // the hours count 0
  kDigitsNotRead,         // digits of the hours or approaches outside the columns read
  kNumberEndsEarly,       // a character in the field ends its number
  kTab,                   // a tab shifts the columns
  kNegative,              // negative hours or approaches
  kUtf16Text,             // the whole file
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
  std::string message;  // what the program reads, and what to write instead where that is plain
};

// The findings on `line`, line `lineNumber` of the log, read with `window`.
std::vector<LintFinding> lintLine(TextView line, std::size_t lineNumber, const MonthWindow& window);

// What checking the log found.
struct LintResult {
  std::string logName;                // the file read: "IFR.DAT" or that name in other case
  std::vector<LintFinding> findings;  // by line and column
};

// Reads the log through `fileSystem` as the run does and checks every line with `window`, and
// the file's bytes. Fails as opening and reading the log fail; a line too long to read is a
// finding, after which the lines are not checked further.
LintResult lintLog(FileSystem& fileSystem, const MonthWindow& window);

}  // namespace pellastrovin
