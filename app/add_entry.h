// --add: one entry from the command line written at the end of the log, then today's answer.
#pragma once

#include "app/command_line.h"
#include "log/file_system.h"
#include "log/log_files.h"
#include "log/month_window.h"

namespace pellastrovin {

// Runs --add (`line.addOperands`, `line.dryRun`): reads the operands for today from `today`,
// adds the entry's line to the log through `files` and prints it with its place
// ("IFR.DAT:53: 01-04-27   1.5  2  SIM     C172") and then the first line of --status, read
// through `fileSystem`. A dry run prints the line alone and writes nothing. Returns 0 once the
// line is in the log, 64 for an operand that cannot be used, 73 or 74 when the log cannot be
// written (it is then as it was), or a failure's number when the log's lines cannot be read.
int runAdd(const CommandLine& line, LogFiles& files = hostLogFiles(),
           FileSystem& fileSystem = hostFileSystem(), const DateSource& today = systemLocalDate);

}  // namespace pellastrovin
