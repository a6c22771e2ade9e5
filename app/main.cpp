// The program's entry: --help and --version, or the run.
#include <unistd.h>

#include "app/command_line.h"
#include "app/program_run.h"
#include "console/terminal/descriptor_output.h"

int main(int argc, char* argv[]) {
  pellastrovin::openMissingStandardDescriptors();  // before anything is opened
  if (const auto information = pellastrovin::informationRequested(argc, argv)) {
    return pellastrovin::writeAll(STDOUT_FILENO, *information) ? 0 : 1;
  }
  return pellastrovin::runProgram();
}
