// The program's entry: the command line read, then the screens or an answer without them.
#include <unistd.h>

#include "app/command_line.h"
#include "app/lint_report.h"
#include "app/program_run.h"
#include "app/status_report.h"
#include "console/terminal/descriptor_output.h"

int main(int argc, char* argv[]) {
  using namespace pellastrovin;
  openMissingStandardDescriptors();  // before anything is opened
  const ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed.commandLine) {
    const std::string message = "pellastrovin: " + parsed.error + "\n\n";
    writeAll(STDERR_FILENO, message);
    writeAll(STDERR_FILENO, usageText());
    return kUsageExit;
  }
  const CommandLine& line = *parsed.commandLine;
  switch (line.mode) {
    case RunMode::kHelp:
      return writeAll(STDOUT_FILENO, usageText()) ? 0 : 1;
    case RunMode::kVersion:
      return writeAll(STDOUT_FILENO, versionText()) ? 0 : 1;
    case RunMode::kStatus:
    case RunMode::kJson:
      return runStatusReport(line);
    case RunMode::kLint:
      return runLint();
    case RunMode::kScreens:
      break;
  }
  return runProgram();
}
