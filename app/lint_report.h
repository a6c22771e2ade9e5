// --lint: the log's findings as compilers write them, a summary, and the exit status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/block_output.h"
#include "log/file_system.h"
#include "log/log_lint.h"
#include "log/month_window.h"

namespace pellastrovin {

// The exit statuses of --lint; a file failure exits with the failure's number.
inline constexpr int kLintCleanExit = 0;
inline constexpr int kLintWarningsExit = 1;
inline constexpr int kLintErrorsExit = 2;

// One finding as "IFR.DAT:17:13: error: message", with its line end; appended to `lines`, or
// to the output block, with no text made on the way.
std::string lintFindingLine(std::string_view logName, const LintFinding& finding);
void appendLintFindingLine(std::string& lines, std::string_view logName,
                           const LintFinding& finding);
void appendLintFindingLine(BlockOutput& output, std::string_view logName,
                           const LintFinding& finding);

// The count of errors and warnings, as "IFR.DAT: 1 error, 3 warnings", with its line end.
std::string lintSummaryLine(const LintSummary& summary);

// 0 when nothing was found, 1 when only warnings were, 2 when at least one error was.
int lintExitCode(const LintSummary& summary);

// Runs --lint: checks the log read through `fileSystem` (each of `logs`, the LOG operands, found
// through it, when there are any) with today from `today`, writes one line per finding to
// standard output as they are found and, when there are any, the count to standard error; a
// failure's report line goes to standard error. The log is named with `directoryAsGiven`
// before it (see directoryAsGiven in command_line.h). With several logs each log's findings
// come after a line with its path, and a log that fails stops no other. Returns the exit
// status: the first failing log's number, else the worst check's (2 errors, 1 only warnings,
// 0). Touches no terminal.
int runLint(FileSystem& fileSystem = hostFileSystem(), const DateSource& today = systemLocalDate,
            std::string_view directoryAsGiven = {}, const std::vector<std::string>& logs = {});

}  // namespace pellastrovin
