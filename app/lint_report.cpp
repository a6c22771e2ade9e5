// Writing the findings of --lint and choosing its exit status.
#include "app/lint_report.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <optional>

#include "app/block_output.h"
#include "app/end_sequence.h"
#include "app/failure_place.h"
#include "app/log_operand.h"
#include "base/run_failure.h"
#include "terminal/descriptor_output.h"

namespace pellastrovin {
namespace {

// The findings go out in blocks of this many bytes.
constexpr std::size_t kLintBlockSize = 256 * 1024;

bool isError(const LintFinding& finding) {
  return finding.severity == LintSeverity::kError;
}

std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Nobody is left to tell when standard error cannot be written; the status still says it.
void writeToStandardError(std::string_view text) {
  static_cast<void>(writeAll(STDERR_FILENO, text));
}

}  // namespace

namespace {

// The most bytes a finding's line takes: room enough to write it.
std::size_t mostLineBytes(std::string_view logName, const LintFinding& finding) {
  constexpr std::size_t kNumberRoom = 20;  // the digits of any std::size_t
  constexpr std::size_t kSeverityRoom = std::string_view(": warning: ").size();
  return logName.size() + 2 * (1 + kNumberRoom) + kSeverityRoom + finding.reason.size() +
         finding.detail.size() + 1;
}

// Writes the line at `into`, which has room for mostLineBytes; returns the end of what it wrote.
char* writeLine(char* into, std::string_view logName, const LintFinding& finding) {
  const auto write = [&into](std::string_view text) { into = writeBytes(into, text); };
  const auto writeNumber = [&into](std::size_t number) {
    *into++ = ':';
    into = std::to_chars(into, into + 20, number).ptr;
  };
  write(logName);
  writeNumber(finding.line);
  writeNumber(finding.column);
  write(isError(finding) ? ": error: " : ": warning: ");
  write(finding.reason);
  write(finding.detail);
  *into++ = '\n';
  return into;
}

}  // namespace

void appendLintFindingLine(std::string& lines, std::string_view logName,
                           const LintFinding& finding) {
  const std::size_t start = lines.size();
  lines.resize(start + mostLineBytes(logName, finding));
  const char* const end = writeLine(lines.data() + start, logName, finding);
  lines.resize(static_cast<std::size_t>(end - lines.data()));
}

void appendLintFindingLine(BlockOutput& output, std::string_view logName,
                           const LintFinding& finding) {
  // Room made for the whole line at once, then each part written into it, so that the block
  // is grown once a finding at most, and no byte of it written twice.
  output.wrote(writeLine(output.room(mostLineBytes(logName, finding)), logName, finding));
}

std::string lintFindingLine(std::string_view logName, const LintFinding& finding) {
  std::string line;
  appendLintFindingLine(line, escapedText(logName), finding);
  return line;
}

std::string lintSummaryLine(const LintSummary& summary) {
  return escapedText(summary.logName) + ": " + counted(summary.errors, "error", "errors") + ", " +
         counted(summary.warnings, "warning", "warnings") + "\n";
}

int lintExitCode(const LintSummary& summary) {
  if (summary.errors > 0) return kLintErrorsExit;
  return summary.warnings > 0 ? kLintWarningsExit : kLintCleanExit;
}

namespace {

// How the check of one log ended: with the check's exit status, or failed with the failure's
// number.
struct LintOutcome {
  bool failed = false;
  int status = kLintCleanExit;
};

// Checks the log that `fileSystem` reads with `window`: its findings gathered into `output` as
// they are found (so that the check of a log with many takes no more memory than that of a
// clean one), named with `directoryAsGiven` before the log's name, then the count on standard
// error when there are any; a failure's report line and where it stands go to standard error,
// after the findings before it.
LintOutcome lintOneLog(FileSystem& fileSystem, const MonthWindow& window, BlockOutput& output,
                       std::string_view directoryAsGiven, bool namedAsOperand) {
  try {
    // The log named by a path that works from where the program was started, so that an
    // editor run there finds it; escaped once, as the path as given may hold any byte.
    std::string logPath;
    LintSummary summary =
        lintLog(fileSystem, window, [&](std::string_view logName, const LintFinding& finding) {
          if (logPath.empty()) {
            logPath = escapedText(std::string(directoryAsGiven) + std::string(logName));
          }
          appendLintFindingLine(output, logPath, finding);
          return output.flushWhenFull();
        });
    summary.logName = std::string(directoryAsGiven) + summary.logName;
    if (summary.errors + summary.warnings > 0 && output.flush()) {
      writeToStandardError(lintSummaryLine(summary));
    }
    return {false, lintExitCode(summary)};
  } catch (const RunFailure& failure) {
    // Only the file can fail the check (a line's failure is a finding): say which and where.
    output.flush();
    const int status = reportFailureOnStandardError(failure);
    FailurePlace place = placeOfFailure(failure, FlightLogReader(fileSystem), fileSystem, nullptr);
    place.directoryAsGiven = directoryAsGiven;
    place.namedAsOperand = namedAsOperand;
    tellFailurePlace(place);
    return {true, status};
  } catch (const std::bad_alloc&) {
    output.flush();
    return {true, reportFailureOnStandardError(
                      RunFailure(failure_number::kOutOfMemory, failure_site::kRunOutOfMemory))};
  }
}

}  // namespace

int runLint(FileSystem& fileSystem, const DateSource& today, std::string_view directoryAsGiven,
            const std::vector<std::string>& logs) {
  std::optional<MonthWindow> window;
  try {
    window.emplace(dateText(today()));
  } catch (const RunFailure& failure) {
    return reportFailureOnStandardError(failure);
  }
  // Each write into a file costs the kernel about 9 microseconds beside the copy of its bytes,
  // and a log with a finding on every line prints some 116 bytes a line: hundreds of MB, whose
  // writes took some 40 ms more in 64 KiB blocks than in these.
  BlockOutput output(kLintBlockSize);
  std::optional<int> failure;  // the first failing log's number
  int worst = kLintCleanExit;
  const auto checked = [&](FileSystem& logFiles, std::string_view directory) {
    const LintOutcome outcome = lintOneLog(logFiles, *window, output, directory, !logs.empty());
    if (outcome.failed && !failure) failure = outcome.status;
    if (!outcome.failed) worst = std::max(worst, outcome.status);
  };
  if (logs.empty()) {
    checked(fileSystem, directoryAsGiven);
  } else {
    OperandLogs operands(fileSystem);
    for (std::size_t index = 0; index < logs.size() && output.error() == 0; ++index) {
      const std::string& given = logs[index];
      FileSystem& logFiles = operands.enter(given);
      if (logs.size() > 1) {
        output.add((index == 0 ? "==> " : "\n==> ") + escapedText(given) + " <==\n");
      }
      checked(logFiles, given.starts_with('/') ? std::string_view() : directoryAsGiven);
    }
  }
  // Findings that could not be written must not end as a clean check.
  if (!output.flush()) return endForOutputError(output.error());
  return failure.value_or(worst);
}

}  // namespace pellastrovin
