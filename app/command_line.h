// The command line: no option for the screens, or one of the ways to answer without them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/month_window.h"

namespace pellastrovin {

// What the program is asked to do.
enum class RunMode {
  kScreens,  // the summary and the review, as with no option at all
  kHelp,     // the usage on standard output
  kVersion,  // the version on standard output
  kStatus,   // the answer as plain lines on standard output
  kJson,     // the answer as one JSON object on standard output
  kLint,     // the log's lines that stop the run or count otherwise than they read
  kHistory,  // the periods current and lapsed (or every month) as plain lines
  kAdd,      // one entry added at the end of the log
};

// The exit status of a command line that cannot be used.
inline constexpr int kUsageExit = 64;

// A command line that can be used.
struct CommandLine {
  RunMode mode = RunMode::kScreens;
  // With --warn: the status is 2 when current, but for fewer than this many days more.
  std::optional<int> warnDays;
  // With -C: the directories to enter before anything else, in the order given, so that a
  // relative one is taken from the one before (as make and git do).
  std::vector<std::string> directories;
  // With --on: the day the log is evaluated on, instead of today.
  std::optional<CalendarDate> onDate;
  // With --history: the history too (plain, as the mode kHistory; or in the JSON answer).
  bool history = false;
  // With --month as well: every month's window instead of the periods.
  bool historyByMonth = false;
  // With --add: DATE HOURS APPROACHES TYPE [AIRCRAFT], as given.
  std::vector<std::string> addOperands;
  // With --dry-run: the line --add would write, and nothing written.
  bool dryRun = false;
  // The LOG operands, in the order given: each a log's file, a directory holding the log, or
  // "-" for standard input; none for the log in the current directory. The screens take one
  // at most, and not "-".
  std::vector<std::string> logs;
};

// What the command line asks, or why it cannot be used.
struct ParsedCommandLine {
  std::optional<CommandLine> commandLine;
  std::string error;  // when there is no command line: one line saying what is wrong
};

// Reads the arguments the POSIX way (getopt_long: "--warn=30" and "--warn 30" alike, "-CDIR"
// and "-C DIR", and any unambiguous abbreviation of a long option); the options come before the
// operands. Unknown options, an option after the LOG operands (but after "--"), a second mode,
// a bad DAYS or DATE, --warn without --status, --json or --history, --history with another mode
// than --json, --month without --history, --dry-run without --add, operands with --help or
// --version, and more than one LOG or "-" for the screens are errors; --add takes its four or
// five operands, and no LOG.
ParsedCommandLine parseCommandLine(int argc, char* const argv[]);

// The day the run takes for today: the --on date when given, else the system's date.
DateSource todayOf(const CommandLine& line);

// The directories of `line`'s -C options as one path as they were given, with a "/" after it
// ("pilot/" for -C pilot, "a/b/" for -C a -C b, "/srv/c/" once -C /srv/c is given): what the
// log's name follows in a message, so that it names the file from where the program started.
// Empty without -C.
std::string directoryAsGiven(const CommandLine& line);

// Makes each directory of `line` in turn the current one. Empty when all were entered, else
// the reason, naming the directory and the system's error, as a usage error gives it.
std::string enterDirectories(const CommandLine& line);

// What a command line that cannot be used prints on standard error: the reason and where to
// read more, one line each.
std::string usageErrorText(std::string_view reason);

// The usage, listing every option; the version line.
std::string_view usageText();
std::string_view versionText();

}  // namespace pellastrovin
