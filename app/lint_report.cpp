// Writing the findings of --lint and choosing its exit status.
#include "app/lint_report.h"

#include <unistd.h>

#include <charconv>
#include <new>

#include "app/end_sequence.h"
#include "app/failure_place.h"
#include "base/run_failure.h"
#include "terminal/descriptor_output.h"

namespace pellastrovin {
namespace {

// The findings are written in blocks of about this many bytes.
constexpr std::size_t kLintBlockSize = 64 * 1024;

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

void appendLintFindingLine(std::string& lines, std::string_view logName,
                           const LintFinding& finding) {
  const auto appendNumber = [&lines](std::size_t number) {
    char digits[24];
    lines.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
  };
  lines.append(logName);
  lines += ':';
  appendNumber(finding.line);
  lines += ':';
  appendNumber(finding.column);
  lines.append(isError(finding) ? ": error: " : ": warning: ");
  lines.append(finding.reason);
  lines.append(finding.detail);
  lines += '\n';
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

int runLint(FileSystem& fileSystem, const DateSource& today, std::string_view directoryAsGiven) {
  try {
    const MonthWindow window(dateText(today()));
    // The findings go out in blocks as they are found, so that the check of a log with many
    // takes no more memory than that of a clean one.
    std::string lines;
    int writeError = 0;
    const auto flush = [&] {
      writeError = writeAllError(STDOUT_FILENO, lines);
      lines.clear();
      return writeError == 0;
    };
    // The log named by a path that works from where the program was started, so that an
    // editor run there finds it.
    std::string logPath;
    LintSummary summary =
        lintLog(fileSystem, window, [&](std::string_view logName, const LintFinding& finding) {
          // Escaped once: the path as given may hold any byte.
          if (logPath.empty())
            logPath = escapedText(std::string(directoryAsGiven) + std::string(logName));
          appendLintFindingLine(lines, logPath, finding);
          return lines.size() < kLintBlockSize || flush();
        });
    summary.logName = std::string(directoryAsGiven) + summary.logName;
    // Findings that could not be written must not end as a clean check.
    if (writeError != 0 || (!lines.empty() && !flush())) return endForOutputError(writeError);
    if (summary.errors + summary.warnings > 0) writeToStandardError(lintSummaryLine(summary));
    return lintExitCode(summary);
  } catch (const RunFailure& failure) {
    // Only the file can fail the check (a line's failure is a finding): say which and where.
    const int status = reportFailureOnStandardError(failure);
    FailurePlace place = placeOfFailure(failure, FlightLogReader(fileSystem), fileSystem, nullptr);
    place.directoryAsGiven = directoryAsGiven;
    tellFailurePlace(place);
    return status;
  } catch (const std::bad_alloc&) {
    return reportFailureOnStandardError(
        RunFailure(failure_number::kOutOfMemory, failure_site::kRunOutOfMemory));
  }
}

}  // namespace pellastrovin
