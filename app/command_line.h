// The command line: no option for the screens, or one of the ways to answer without them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellastrovin {

// What the program is asked to do.
enum class RunMode {
  kScreens,  // the summary and the review, as with no option at all
  kHelp,     // the usage on standard output
  kVersion,  // the version on standard output
  kStatus,   // the answer as plain lines on standard output
  kJson,     // the answer as one JSON object on standard output
};

// The exit status of a command line that cannot be used.
inline constexpr int kUsageExit = 64;

// A command line that can be used.
struct CommandLine {
  RunMode mode = RunMode::kScreens;
  // With --warn: the status is 2 when current, but for fewer than this many days more.
  std::optional<int> warnDays;
};

// What the command line asks, or why it cannot be used.
struct ParsedCommandLine {
  std::optional<CommandLine> commandLine;
  std::string error;  // when there is no command line: one line saying what is wrong
};

// Reads the arguments the POSIX way (getopt_long: "--warn=30" and "--warn 30" alike). Unknown
// options, operands, a second mode, a bad DAYS, or --warn without --status or --json are
// errors.
ParsedCommandLine parseCommandLine(int argc, char* const argv[]);

// The usage, listing every option; the version line.
std::string_view usageText();
std::string_view versionText();

}  // namespace pellastrovin
