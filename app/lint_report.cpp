// Writing the findings of --lint and choosing its exit status.
#include "app/lint_report.h"

#include <unistd.h>

#include <algorithm>
#include <new>

#include "app/end_sequence.h"
#include "base/run_failure.h"
#include "console/terminal/descriptor_output.h"

namespace pellastrovin {
namespace {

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

std::string lintFindingLine(std::string_view logName, const LintFinding& finding) {
  return std::string(logName) + ":" + std::to_string(finding.line) + ":" +
         std::to_string(finding.column) + ": " + (isError(finding) ? "error" : "warning") + ": " +
         finding.message + "\n";
}

std::string lintSummaryLine(std::string_view logName, const std::vector<LintFinding>& findings) {
  const auto errors =
      static_cast<std::size_t>(std::count_if(findings.begin(), findings.end(), isError));
  return std::string(logName) + ": " + counted(errors, "error", "errors") + ", " +
         counted(findings.size() - errors, "warning", "warnings") + "\n";
}

int lintExitCode(const std::vector<LintFinding>& findings) {
  if (findings.empty()) return kLintCleanExit;
  return std::any_of(findings.begin(), findings.end(), isError) ? kLintErrorsExit
                                                                : kLintWarningsExit;
}

int runLint(FileSystem& fileSystem, const DateSource& today) {
  try {
    const MonthWindow window(dateText(today()));
    const LintResult result = lintLog(fileSystem, window);
    std::string lines;
    for (const LintFinding& finding : result.findings) {
      lines += lintFindingLine(result.logName, finding);
    }
    // Findings that could not be written must not end as a clean check.
    if (const int error = writeAllError(STDOUT_FILENO, lines)) return endForOutputError(error);
    if (!result.findings.empty()) {
      writeToStandardError(lintSummaryLine(result.logName, result.findings));
    }
    return lintExitCode(result.findings);
  } catch (const RunFailure& failure) {
    return reportFailureOnStandardError(failure);
  } catch (const std::bad_alloc&) {
    return reportFailureOnStandardError(
        RunFailure(failure_number::kOutOfMemory, failure_site::kRunOutOfMemory));
  }
}

}  // namespace pellastrovin
