// The program's entry: the command line read, then the screens or an answer without them.
#include <unistd.h>

#include "app/add_entry.h"
#include "app/command_line.h"
#include "app/end_sequence.h"
#include "app/lint_report.h"
#include "app/log_operand.h"
#include "app/program_run.h"
#include "app/status_report.h"
#include "terminal/descriptor_output.h"

namespace {

// Prints `text` on standard output: status 0, or the output error's end when it fails.
int printText(std::string_view text) {
  if (const int error = pellastrovin::writeAllError(STDOUT_FILENO, text)) {
    return pellastrovin::endForOutputError(error);
  }
  return 0;
}

// Says on standard error why the command line cannot be used; the usage error's status.
int refuseCommandLine(std::string_view reason) {
  pellastrovin::writeAll(STDERR_FILENO, pellastrovin::usageErrorText(reason));
  return pellastrovin::kUsageExit;
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace pellastrovin;
  openMissingStandardDescriptors();  // before anything is opened
  const ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed.commandLine) return refuseCommandLine(parsed.error);
  const CommandLine& line = *parsed.commandLine;
  if (const std::string reason = enterDirectories(line); !reason.empty()) {
    return refuseCommandLine(reason);
  }
  const DateSource today = todayOf(line);
  switch (line.mode) {
    case RunMode::kHelp:
      return printText(usageText());
    case RunMode::kVersion:
      return printText(versionText());
    case RunMode::kStatus:
    case RunMode::kJson:
    case RunMode::kHistory:
      return runStatusReport(line, hostFileSystem(), today);
    case RunMode::kLint:
      return runLint(hostFileSystem(), today, directoryAsGiven(line), line.logs);
    case RunMode::kAdd:
      return runAdd(line, hostLogFiles(), hostFileSystem(), today);
    case RunMode::kScreens:
      break;
  }
  if (line.logs.empty()) return runProgram(today, directoryAsGiven(line));
  const std::string& log = line.logs.front();
  OperandLogs operand(hostFileSystem());
  return runProgram(today, log.starts_with('/') ? std::string() : directoryAsGiven(line),
                    operand.enter(log));
}
