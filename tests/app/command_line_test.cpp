// The command line read the POSIX way: the modes, the values in both spellings, -C, and what is
// refused.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testkit/scratch_directory.h"

namespace pellastrovin {
namespace {

// Runs the parser on a command line built the way main receives it, with the program name put in
// front. `arguments` is taken by value because the argv pointers lead into its strings, which must
// be writable and must outlive the call. The name has to be inserted before any pointer is taken,
// as the insertion moves the strings. For {"--warn=30", "--json"} the parser gets an argc of 3 and
// an argv of four pointers, the last one null.
ParsedCommandLine parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "pellastrovin");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  // C and POSIX promise that argv[argc] is null, and getopt-style parsing may rely on it. It is
  // not part of the count, which is why argc comes from `arguments` and not from `argv`.
  argv.push_back(nullptr);
  return parseCommandLine(static_cast<int>(arguments.size()), argv.data());
}

// Each test that enters directories starts in a fresh current directory.
using CommandLineDirectoryTest = testing::ScratchDirectoryTest;

// An option that was not given must stay apart from one given as zero, so `warnDays` is an
// optional: "--warn=0" gives 0 and a plain "--status" gives nullopt. Directories are expected in
// the order given and not yet joined, which is left to directoryAsGiven and enterDirectories.
TEST(CommandLine, ReadsTheModesTheWarningDaysAndTheDirectories) {
  struct Case {
    std::vector<std::string> arguments;
    RunMode mode;
    std::optional<int> warnDays;
    std::vector<std::string> directories;
  };
  // The cases pair up the spellings of a value: in the same argument ("--warn=30", "-Clogbook") or
  // in the next one ("--warn", "30"). In "-VC" "x" two short options share a dash, and the last of
  // them takes "x" as its value. Giving the same mode twice is accepted; two different modes are
  // refused further down.
  const std::vector<Case> cases = {
      {{}, RunMode::kScreens, std::nullopt, {}},
      {{"--help"}, RunMode::kHelp, std::nullopt, {}},
      {{"-h"}, RunMode::kHelp, std::nullopt, {}},
      {{"-h", "--help"}, RunMode::kHelp, std::nullopt, {}},
      {{"--version"}, RunMode::kVersion, std::nullopt, {}},
      {{"-V"}, RunMode::kVersion, std::nullopt, {}},
      {{"--status"}, RunMode::kStatus, std::nullopt, {}},
      {{"--stat"}, RunMode::kStatus, std::nullopt, {}},  // an abbreviation that is no other's
      {{"--json"}, RunMode::kJson, std::nullopt, {}},
      {{"--lint"}, RunMode::kLint, std::nullopt, {}},
      {{"--status", "--warn", "30"}, RunMode::kStatus, 30, {}},
      {{"--warn=30", "--json"}, RunMode::kJson, 30, {}},
      {{"--status", "--status", "--warn=0"}, RunMode::kStatus, 0, {}},
      {{"--warn=5", "--status", "--warn", "7"}, RunMode::kStatus, 7, {}},  // the last one counts
      {{"-C", "logbook"}, RunMode::kScreens, std::nullopt, {"logbook"}},
      {{"-Clogbook", "--status"}, RunMode::kStatus, std::nullopt, {"logbook"}},
      {{"--directory=/srv/log", "--lint"}, RunMode::kLint, std::nullopt, {"/srv/log"}},
      {{"--directory", "a", "-C", "b"}, RunMode::kScreens, std::nullopt, {"a", "b"}},
      {{"-VC", "x"}, RunMode::kVersion, std::nullopt, {"x"}},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = parse(c.arguments);
    // This has to be an ASSERT: the lines below dereference `commandLine`, which is empty when the
    // parser refused the arguments. The parser's reason is printed in that case.
    ASSERT_TRUE(parsed.commandLine) << parsed.error;
    // The label is the number of arguments and not the first of them, because the first case has
    // none and front() on an empty vector is undefined.
    EXPECT_EQ(parsed.commandLine->mode, c.mode) << c.arguments.size();
    EXPECT_EQ(parsed.commandLine->warnDays, c.warnDays);
    EXPECT_EQ(parsed.commandLine->directories, c.directories);
  }
}

TEST(CommandLine, ReadsTheLogsAfterTheOptions) {
  struct Case {
    std::vector<std::string> arguments;
    RunMode mode;
    std::vector<std::string> logs;
  };
  // A lone "-" is an operand and not an option, and giving it twice keeps both. After "--" nothing
  // is read as an option, so "-odd" and "--more" arrive as log names. With both --json and
  // --history the mode is kJson, and "x" belongs to -C, which leaves "a" as the only log.
  const std::vector<Case> cases = {
      {{"pilots/ann"}, RunMode::kScreens, {"pilots/ann"}},
      {{"--status", "pilots/ann", "-", "logs/bob.dat"},
       RunMode::kStatus,
       {"pilots/ann", "-", "logs/bob.dat"}},
      {{"--json", "--history", "-C", "x", "a"}, RunMode::kJson, {"a"}},
      {{"--lint", "--", "-odd", "--more"}, RunMode::kLint, {"-odd", "--more"}},
      {{"--history", "-", "-"}, RunMode::kHistory, {"-", "-"}},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = parse(c.arguments);
    ASSERT_TRUE(parsed.commandLine) << parsed.error;
    EXPECT_EQ(parsed.commandLine->mode, c.mode) << c.arguments.front();
    EXPECT_EQ(parsed.commandLine->logs, c.logs) << c.arguments.front();
  }
}

TEST(CommandLine, ReadsTheDayToEvaluateOnAndTheHistory) {
  struct Case {
    std::vector<std::string> arguments;
    RunMode mode;
    std::optional<std::string> onDate;  // as YYYY-M-D
    bool history, byMonth;
  };
  // The first and last days accepted, 1900-01-01 and 2099-12-31, are here; the days just outside
  // them are among the refusals. 2028-02-29 passes because 2028 is a leap year. --history chooses
  // the mode only when it stands alone: beside --json the mode stays kJson and just the `history`
  // flag tells of it. --month may come before the --history it depends on.
  const std::vector<Case> cases = {
      {{"--on", "2027-03-15"}, RunMode::kScreens, "2027-3-15", false, false},
      {{"--on=1900-01-01", "--lint"}, RunMode::kLint, "1900-1-1", false, false},
      {{"--json", "--on", "2099-12-31"}, RunMode::kJson, "2099-12-31", false, false},
      {{"--on", "2028-02-29", "--status"}, RunMode::kStatus, "2028-2-29", false, false},
      {{"--history"}, RunMode::kHistory, std::nullopt, true, false},
      {{"--hist"}, RunMode::kHistory, std::nullopt, true, false},
      {{"--history", "--json", "--warn", "30"}, RunMode::kJson, std::nullopt, true, false},
      {{"--month", "--history", "--on", "2024-06-01"}, RunMode::kHistory, "2024-6-1", true, true},
      {{"--json", "--history", "--month"}, RunMode::kJson, std::nullopt, true, true},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = parse(c.arguments);
    ASSERT_TRUE(parsed.commandLine) << parsed.error;
    const CommandLine& line = *parsed.commandLine;
    EXPECT_EQ(line.mode, c.mode) << c.arguments.front();
    std::optional<std::string> onDate;
    if (line.onDate) {
      // std::to_string writes no leading zeros, so 2027-03-15 becomes "2027-3-15", the form the
      // cases use. Without a date `onDate` stays empty, and the comparison then also checks that
      // none was set.
      onDate = std::to_string(line.onDate->year) + "-" + std::to_string(line.onDate->month) + "-" +
               std::to_string(line.onDate->day);
    }
    EXPECT_EQ(onDate, c.onDate);
    EXPECT_EQ(line.history, c.history);
    EXPECT_EQ(line.historyByMonth, c.byMonth);
  }
  // Today is the day given.
  CommandLine line;
  // The date is set directly, without the parser. todayOf gives back something to call for the
  // day, hence the second pair of parentheses, and dateText writes the month first.
  line.onDate = CalendarDate{2027, 3, 15};
  EXPECT_EQ(dateText(todayOf(line)()), "03-15-2027");
}

// The whole message is compared, so any change of wording must be made here too. Many cases break
// one rule only, which shows which check answers.
TEST(CommandLine, RefusesWhatItCannotUseWithAReason) {
  struct Case {
    std::vector<std::string> arguments;
    std::string reason;
  };
  // Some messages do not echo the input as typed: "-h" is named --help, "--stat=yes" is reported
  // as '--status', and "--lint --history" names --history first. Dates can fail in three ways: by
  // form (2027-3-15), by calendar (2027-02-29, as 2027 is no leap year) and by range (2100-01-01).
  // 99999999999 is all digits but exceeds a 32-bit int. After --add, a "-n" behind the operands
  // counts as a sixth operand, one more than the form allows.
  const std::vector<Case> cases = {
      {{"--frob"}, "unknown option '--frob'"},
      {{"--lints"}, "unknown option '--lints'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--status", "-xy"}, "unknown option '-x'"},
      {{"-hx"}, "unknown option '-x'"},
      // The options come first; the screens read one log, and not standard input.
      {{"IFR.DAT", "--status"}, "option '--status' after the logs; options go first"},
      {{"--json", "a", "b", "-C", "c"}, "option '-C' after the logs; options go first"},
      {{"a", "b"}, "the screens read one LOG at most, not 2"},
      {{"--", "-x", "--y"}, "the screens read one LOG at most, not 2"},
      {{"-"}, "the screens read their keys from standard input: '-' is no LOG for them"},
      {{"--version", "a"}, "unexpected argument 'a'"},
      {{"-h", "-"}, "unexpected argument '-'"},
      {{"--status", "--json"}, "--status and --json are two modes; give only one"},
      {{"-h", "-V"}, "--help and --version are two modes; give only one"},
      {{"--lint", "--status"}, "--lint and --status are two modes; give only one"},
      {{"--status", "--warn"}, "option '--warn' needs a value"},
      {{"-C"}, "option '-C' needs a value"},
      {{"-VC"}, "option '-C' needs a value"},
      {{"--directory"}, "option '--directory' needs a value"},
      {{"--status", "--warn=-1"}, "--warn needs DAYS, a whole number of days, not '-1'"},
      {{"--status", "--warn", "30d"}, "--warn needs DAYS, a whole number of days, not '30d'"},
      {{"--status", "--warn="}, "--warn needs DAYS, a whole number of days, not ''"},
      {{"--json", "--warn", "+3"}, "--warn needs DAYS, a whole number of days, not '+3'"},
      {{"--status", "--warn", "99999999999"},
       "--warn needs DAYS, a whole number of days, not '99999999999'"},
      {{"--warn", "30"}, "--warn goes with --status, --json or --history"},
      {{"--lint", "--warn", "30"}, "--warn goes with --status, --json or --history"},
      {{"--on", "2027-02-30"}, "--on: 2027-02-30 is not a date"},
      {{"--on=2027-02-29", "--status"}, "--on: 2027-02-29 is not a date"},
      {{"--on", "2027-13-01"}, "--on: 2027-13-01 is not a date"},
      {{"--on", "2027-00-10"}, "--on: 2027-00-10 is not a date"},
      {{"--on", "2027-3-15"}, "--on: 2027-3-15 is not a date of the form YYYY-MM-DD"},
      {{"--on", "15.03.2027"}, "--on: 15.03.2027 is not a date of the form YYYY-MM-DD"},
      {{"--on", "2027-03-15x"}, "--on: 2027-03-15x is not a date of the form YYYY-MM-DD"},
      {{"--on", "+027-03-15"}, "--on: +027-03-15 is not a date of the form YYYY-MM-DD"},
      {{"--on="}, "--on needs DATE, a day written YYYY-MM-DD"},
      {{"--on", "1899-12-31"}, "--on: 1899-12-31 is outside 1900-01-01 to 2099-12-31"},
      {{"--on", "2100-01-01"}, "--on: 2100-01-01 is outside 1900-01-01 to 2099-12-31"},
      {{"--json", "--on"}, "option '--on' needs a value"},
      {{"--month"}, "--month goes with --history"},
      {{"--json", "--month"}, "--month goes with --history"},
      {{"--history", "--status"}, "--history and --status are two modes; give only one"},
      {{"--lint", "--history"}, "--history and --lint are two modes; give only one"},
      {{"--history=all"}, "option '--history' takes no value"},
      {{"--status=yes"}, "option '--status' takes no value"},
      {{"--help=me"}, "option '--help' takes no value"},
      {{"--stat=yes"}, "option '--status' takes no value"},
      {{"--frob=1"}, "unknown option '--frob=1'"},
      // Named in the table's order, as getopt's own message names them.
      {{"--h"}, "option '--h' is ambiguous; possibilities: '--history' '--help'"},
      {{"--status", "--h=1"}, "option '--h' is ambiguous; possibilities: '--history' '--help'"},
      {{"--add", "today", "1.5", "2"}, "--add needs DATE HOURS APPROACHES TYPE [AIRCRAFT]"},
      {{"--add", "today", "1.5", "2", "SIM", "C172", "-n"},
       "--add needs DATE HOURS APPROACHES TYPE [AIRCRAFT]"},
      {{"-n", "--status"}, "--dry-run goes with --add"},
      {{"--add", "--lint", "today", "1.5", "2", "SIM"},
       "--add and --lint are two modes; give only one"},
      {{"--add", "--history", "today", "1.5", "2", "SIM"},
       "--history and --add are two modes; give only one"},
      {{"--add", "--warn", "3", "today", "1.5", "2", "SIM"},
       "--warn goes with --status, --json or --history"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = parse(c.arguments);
    // Nothing here dereferences `commandLine`, so an EXPECT is enough, and one wrongly accepted
    // case does not keep the others from being checked.
    EXPECT_FALSE(parsed.commandLine) << c.reason;
    EXPECT_EQ(parsed.error, c.reason);
  }
}

TEST(CommandLine, AddTakesItsOperandsAfterTheOptionsAsTheyAreGiven) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> operands;
    bool dryRun;
  };
  // The first operand ends the options, so the "-1" after "today" is kept as an operand. An
  // operand that itself starts with a dash needs "--" when it comes first, as "-today" does.
  // Nothing is interpreted yet: "sim" stays in lower case and "-1" is not refused at this stage.
  const std::vector<Case> cases = {
      {{"--add", "2027-01-04", "1.5", "2", "sim", "C172"},
       {"2027-01-04", "1.5", "2", "sim", "C172"},
       false},
      {{"-n", "--add", "today", "1.5", "2", "SIM"}, {"today", "1.5", "2", "SIM"}, true},
      {{"--add", "--dry-run", "-C", "log", "today", "-1", "2", "SIM"},
       {"today", "-1", "2", "SIM"},
       true},
      {{"--add", "--", "-today", "1.5", "2", "SIM"}, {"-today", "1.5", "2", "SIM"}, false},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = parse(c.arguments);
    ASSERT_TRUE(parsed.commandLine) << parsed.error;
    EXPECT_EQ(parsed.commandLine->mode, RunMode::kAdd);
    EXPECT_EQ(parsed.commandLine->addOperands, c.operands);
    EXPECT_EQ(parsed.commandLine->dryRun, c.dryRun);
  }
}

TEST(CommandLine, AUsageErrorIsTheReasonAndWhereToReadMore) {
  // The reason is placed between the program's name and a fixed second line. In the second check
  // the escape byte comes out as the four characters \x1B and the newline as \x0A, so the result
  // still has just two lines.
  EXPECT_EQ(usageErrorText("unknown option '--frob'"),
            "pellastrovin: unknown option '--frob'\n"
            "Try 'pellastrovin --help' for more information.\n");
  // What the reason quotes from outside stays one line and cannot act on the terminal.
  EXPECT_EQ(usageErrorText("unknown option '--\x1b[2Jfrob\n'"),
            "pellastrovin: unknown option '--\\x1B[2Jfrob\\x0A'\n"
            "Try 'pellastrovin --help' for more information.\n");
}

// This joins text only and enters no directory, so the paths need not exist. The result ends in
// one slash, ready for a log name to follow, and "pilot/" gets no second one. With no directories
// it is empty, which leaves the log name relative. An absolute directory drops what came before
// it: "a", "/srv/c", "d" give "/srv/c/d/".
TEST(CommandLine, TheDirectoriesAsGivenMakeOnePathBeforeTheLog) {
  const struct {
    std::vector<std::string> directories;
    const char* path;
  } cases[] = {
      {{}, ""},
      {{"pilot"}, "pilot/"},
      {{"pilot/"}, "pilot/"},
      {{"a", "b"}, "a/b/"},
      {{"a", "/srv/c", "d"}, "/srv/c/d/"},
      {{"~/logbook"}, "~/logbook/"},  // as given: the shell expands what it will
  };
  for (const auto& c : cases) {
    CommandLine line;
    line.directories = c.directories;
    EXPECT_EQ(directoryAsGiven(line), c.path);
  }
}

// enterDirectories changes the current directory of the whole process, so the steps build on each
// other: after the first call, "missing" and "file" are looked up inside logbook/2026. The fixture
// returns to the earlier directory after the test. An empty result means success; otherwise it
// names the directory that failed, followed by the system's error text.
TEST_F(CommandLineDirectoryTest, EntersEachDirectoryFromTheOneBefore) {
  std::filesystem::create_directories("logbook/2026");
  CommandLine line;
  line.directories = {"logbook", "2026"};
  EXPECT_EQ(enterDirectories(line), "");
  EXPECT_EQ(std::filesystem::current_path().filename(), "2026");
  line.directories = {"missing"};
  EXPECT_EQ(enterDirectories(line), "cannot enter directory 'missing': No such file or directory");
  // The unnamed stream is destroyed at the end of this statement, which closes the file, so a
  // regular file stands there when the next call tries to enter it.
  std::ofstream("file").put('x');
  line.directories = {"file"};
  EXPECT_EQ(enterDirectories(line), "cannot enter directory 'file': Not a directory");
}

TEST(CommandLine, TheUsageListsEveryOptionWithinEightyColumns) {
  for (const char* option :
       {"-C, --directory=DIR", "--status", "--json", "--warn=DAYS", "--history", "--month",
        "--on=DATE", "--lint", "-h, --help", "-V, --version"}) {
    EXPECT_NE(usageText().find(option), std::string_view::npos) << option;
  }
  EXPECT_TRUE(usageText().starts_with("Usage: pellastrovin"));
  std::string_view text = usageText();
  // `end` is the position of the newline and therefore the length of the line before it. Removing
  // end + 1 characters drops the line together with its newline, so the next search starts on the
  // following line. Only the local view shrinks.
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;
       text.remove_prefix(end + 1)) {
    EXPECT_LE(end, 80u) << text.substr(0, end);
  }
  EXPECT_EQ(versionText(), "pellastrovin 1.0\n");
}

}  // namespace
}  // namespace pellastrovin
