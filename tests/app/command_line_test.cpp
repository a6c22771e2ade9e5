// The command line read the POSIX way: the modes, --warn in both spellings, and what is refused.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellastrovin {
namespace {

ParsedCommandLine parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "pellastrovin");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return parseCommandLine(static_cast<int>(arguments.size()), argv.data());
}

TEST(CommandLine, ReadsTheModesAndTheWarningDays) {
  struct Case {
    std::vector<std::string> arguments;
    RunMode mode;
    std::optional<int> warnDays;
  };
  const std::vector<Case> cases = {
      {{}, RunMode::kScreens, std::nullopt},
      {{"--help"}, RunMode::kHelp, std::nullopt},
      {{"--version"}, RunMode::kVersion, std::nullopt},
      {{"--status"}, RunMode::kStatus, std::nullopt},
      {{"--json"}, RunMode::kJson, std::nullopt},
      {{"--status", "--warn", "30"}, RunMode::kStatus, 30},
      {{"--warn=30", "--json"}, RunMode::kJson, 30},
      {{"--status", "--status", "--warn=0"}, RunMode::kStatus, 0},
      {{"--warn=5", "--status", "--warn", "7"}, RunMode::kStatus, 7},  // the last one counts
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = parse(c.arguments);
    ASSERT_TRUE(parsed.commandLine) << parsed.error;
    EXPECT_EQ(parsed.commandLine->mode, c.mode);
    EXPECT_EQ(parsed.commandLine->warnDays, c.warnDays);
  }
}

TEST(CommandLine, RefusesWhatItCannotUseWithAReason) {
  struct Case {
    std::vector<std::string> arguments;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {{"--lint"}, "unknown option: --lint"},
      {{"-h"}, "unknown option: -h"},
      {{"--status", "-xy"}, "unknown option: -x"},
      {{"--status", "IFR.DAT"}, "unexpected argument: IFR.DAT"},
      {{"IFR.DAT", "--status"}, "unexpected argument: IFR.DAT"},
      {{"--", "--status"}, "unexpected argument: --status"},
      {{"--status", "--json"}, "only one of --status, --json, --help and --version"},
      {{"--help", "--version"}, "only one of --status, --json, --help and --version"},
      {{"--status", "--warn"}, "--warn needs a value"},
      {{"--status", "--warn=-1"}, "--warn needs DAYS, a whole number of days: -1"},
      {{"--status", "--warn", "30d"}, "--warn needs DAYS, a whole number of days: 30d"},
      {{"--status", "--warn="}, "--warn needs DAYS, a whole number of days: "},
      {{"--json", "--warn", "+3"}, "--warn needs DAYS, a whole number of days: +3"},
      {{"--status", "--warn", "99999999999"},
       "--warn needs DAYS, a whole number of days: 99999999999"},
      {{"--warn", "30"}, "--warn goes with --status or --json"},
      {{"--status=yes"}, "unknown option: --status=yes"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = parse(c.arguments);
    EXPECT_FALSE(parsed.commandLine) << c.reason;
    EXPECT_EQ(parsed.error, c.reason);
  }
}

TEST(CommandLine, TheUsageListsEveryOption) {
  for (const char* option : {"--status", "--json", "--warn DAYS", "--help", "--version"}) {
    EXPECT_NE(usageText().find(option), std::string_view::npos) << option;
  }
  EXPECT_TRUE(usageText().starts_with("Usage: pellastrovin"));
  EXPECT_EQ(versionText(), "pellastrovin 1.0\n");
}

}  // namespace
}  // namespace pellastrovin
