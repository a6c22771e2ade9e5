// Parsing the options with getopt_long from one table, and the usage and version texts.
#include "app/command_line.h"

#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

namespace pellastrovin {
namespace {

// One option: its names, its value, its lines in the usage, and what it does. An option is
// either a mode, of which a command line names at most one, or it applies its value.
struct OptionRow {
  std::string_view longName;
  char shortName;               // none when '\0'
  std::string_view valueName;   // empty when the option takes no value
  std::string_view help;        // its description in the usage; '\n' begins a further line
  std::optional<RunMode> mode;  // the mode it chooses, for a mode option
  // For an option that is no mode: applies `value` to `line`; the reason when it cannot.
  std::string (*apply)(CommandLine& line, std::string_view value);
};

// DAYS as a whole number of days from 0 on, written in decimal digits only.
std::optional<int> daysOf(std::string_view text) {
  int days = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
  if (text.empty() || text.front() < '0' || text.front() > '9' || error != std::errc{} ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  return days;
}

std::string applyWarn(CommandLine& line, std::string_view value) {
  line.warnDays = daysOf(value);
  if (!line.warnDays) {
    return "--warn needs DAYS, a whole number of days, not '" + std::string(value) + "'";
  }
  return {};
}

std::string applyDirectory(CommandLine& line, std::string_view value) {
  line.directories.emplace_back(value);
  return {};
}

// DATE is a calendar day written YYYY-MM-DD, from 1900-01-01 to 2099-12-31: the days on which
// two-digit years, read within 50 years, name every year they can.
std::string applyOn(CommandLine& line, std::string_view value) {
  const auto refusal = [value](std::string_view why) {
    return "--on: " + std::string(value) + " " + std::string(why);
  };
  constexpr std::string_view kForm = "YYYY-MM-DD";
  if (value.empty()) return "--on needs DATE, a day written " + std::string(kForm);
  bool formed = value.size() == kForm.size();
  for (std::size_t at = 0; formed && at < kForm.size(); ++at) {
    formed = kForm[at] == '-' ? value[at] == '-' : value[at] >= '0' && value[at] <= '9';
  }
  if (!formed) return refusal("is not a date of the form YYYY-MM-DD");
  const auto number = [value](std::size_t at, std::size_t count) {
    int result = 0;
    std::from_chars(value.data() + at, value.data() + at + count, result);
    return result;
  };
  const int year = number(0, 4);
  const int month = number(5, 2);
  const int day = number(8, 2);
  const std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok()) return refusal("is not a date");
  if (year < 1900 || year > 2099) return refusal("is outside 1900-01-01 to 2099-12-31");
  line.onDate = CalendarDate{year, month, day};
  return {};
}

std::string applyHistory(CommandLine& line, std::string_view) {
  line.history = true;
  return {};
}

std::string applyMonth(CommandLine& line, std::string_view) {
  line.historyByMonth = true;
  return {};
}

std::string applyDryRun(CommandLine& line, std::string_view) {
  line.dryRun = true;
  return {};
}

// An option that chooses `mode`.
constexpr OptionRow modeOption(std::string_view longName, char shortName, std::string_view help,
                               RunMode mode) {
  return {longName, shortName, {}, help, mode, nullptr};
}

// An option that takes no value and is no mode: it sets what `apply` sets.
constexpr OptionRow flagOption(std::string_view longName, std::string_view help,
                               std::string (*apply)(CommandLine&, std::string_view)) {
  return {longName, '\0', {}, help, std::nullopt, apply};
}

// An option that takes a value, called `valueName` in the usage, and applies it.
constexpr OptionRow valueOption(std::string_view longName, char shortName,
                                std::string_view valueName, std::string_view help,
                                std::string (*apply)(CommandLine&, std::string_view)) {
  return {longName, shortName, valueName, help, std::nullopt, apply};
}

// Every option, in the order the usage lists them.
constexpr std::array kOptions = {
    valueOption("directory", 'C', "DIR", "run as if started in DIR: read the log there",
                applyDirectory),
    modeOption("status", '\0', "print the answer as plain lines, without the screen",
               RunMode::kStatus),
    modeOption("json", '\0', "print the answer as one JSON object, without the screen",
               RunMode::kJson),
    valueOption("warn", '\0', "DAYS",
                "with --status, --json or --history: exit with 2 when\n"
                "current, but for fewer than DAYS more days",
                applyWarn),
    flagOption("history",
               "list the periods in which the log kept you current or\n"
               "left you lapsed, oldest first; with --json, in the answer",
               applyHistory),
    flagOption("month",
               "with --history: list every month instead, with its\n"
               "window's totals and whether it was current",
               applyMonth),
    valueOption("on", '\0', "DATE",
                "evaluate the log as if today were DATE (YYYY-MM-DD,\n"
                "1900-01-01 to 2099-12-31), in every mode",
                applyOn),
    modeOption("lint", '\0',
               "name every line of IFR.DAT that stops the run or counts\n"
               "otherwise than it reads, as FILE:LINE:COLUMN: lines",
               RunMode::kLint),
    modeOption("add", '\0',
               "add DATE HOURS APPROACHES TYPE [AIRCRAFT] as a line at\n"
               "the end of IFR.DAT, in its columns; see below",
               RunMode::kAdd),
    OptionRow{"dry-run",
              'n',
              {},
              "with --add: print the line it would add; write nothing",
              std::nullopt,
              applyDryRun},
    modeOption("help", 'h', "print this text", RunMode::kHelp),
    modeOption("version", 'V', "print the version", RunMode::kVersion),
};

// What getopt_long answers for the option at `index` when it is named in full: its letter when
// it has one, else a number above every character.
constexpr int kLongOnlyAnswer = 256;
constexpr int answerOf(std::size_t index) {
  return kOptions[index].shortName != '\0' ? kOptions[index].shortName
                                           : kLongOnlyAnswer + static_cast<int>(index);
}

constexpr auto kLongOptions = [] {
  std::array<option, kOptions.size() + 1> options{};
  for (std::size_t index = 0; index < kOptions.size(); ++index) {
    options[index] = {kOptions[index].longName.data(),
                      kOptions[index].valueName.empty() ? no_argument : required_argument, nullptr,
                      answerOf(index)};
  }
  return options;  // the last entry stays all zero, as getopt_long wants
}();

// The letters for getopt_long. The leading "+" stops at the first operand, as POSIX does,
// instead of moving it last; the ":" reports a missing value apart from an unknown option.
const std::string& shortOptions() {
  static const std::string letters = [] {
    std::string text = "+:";
    for (const OptionRow& row : kOptions) {
      if (row.shortName == '\0') continue;
      text += row.shortName;
      if (!row.valueName.empty()) text += ':';
    }
    return text;
  }();
  return letters;
}

// The option getopt_long answered with `answer`, or none.
const OptionRow* optionAnswering(int answer) {
  for (std::size_t index = 0; index < kOptions.size(); ++index) {
    if (answerOf(index) == answer) return &kOptions[index];
  }
  return nullptr;
}

std::string longName(const OptionRow& row) {
  return "--" + std::string(row.longName);
}

// The name of the mode option that chooses `mode`.
std::string modeOptionName(RunMode mode) {
  const auto row = std::find_if(kOptions.begin(), kOptions.end(),
                                [mode](const OptionRow& option) { return option.mode == mode; });
  return longName(*row);
}

// The long options whose names begin with `name`, in the table's order; none when one of them
// is `name` itself, which no abbreviation can then be.
std::vector<const OptionRow*> optionsBeginningWith(std::string_view name) {
  std::vector<const OptionRow*> rows;
  for (const OptionRow& row : kOptions) {
    if (row.longName == name) return {};
    if (row.longName.starts_with(name)) rows.push_back(&row);
  }
  return rows;
}

// Why `argument`, an option getopt_long did not take, cannot be used: a letter or a name that
// is no option's, a name that abbreviates several, listed as getopt's own message lists them,
// or a value given to an option that takes none (which optopt then names).
std::string unusableOption(std::string_view argument) {
  if (!argument.starts_with("--")) {
    return "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'";
  }
  const std::string_view name = argument.substr(2, argument.find('=') - 2);
  if (const std::vector<const OptionRow*> rows = optionsBeginningWith(name); rows.size() > 1) {
    std::string reason = "option '--" + std::string(name) + "' is ambiguous; possibilities:";
    for (const OptionRow* row : rows) reason += " '" + longName(*row) + "'";
    return reason;
  }
  if (const OptionRow* row = optionAnswering(optopt)) {
    return "option '" + longName(*row) + "' takes no value";
  }
  return "unknown option '" + std::string(argument) + "'";
}

// Why the option just given lacks its value: named as it was typed.
std::string missingValue(std::string_view argument) {
  if (argument.starts_with("--")) return "option '" + std::string(argument) + "' needs a value";
  return "option '-" + std::string(1, static_cast<char>(optopt)) + "' needs a value";
}

ParsedCommandLine refused(std::string reason) {
  return {std::nullopt, std::move(reason)};
}

// The options' part of the usage: each option's names, then its description in a column.
std::string optionsText() {
  const auto namesOf = [](const OptionRow& row) {
    std::string names = row.shortName != '\0' ? std::string{'-', row.shortName, ','} : "   ";
    names += " " + longName(row);
    if (!row.valueName.empty()) names += "=" + std::string(row.valueName);
    return names;
  };
  std::size_t width = 0;
  for (const OptionRow& row : kOptions) width = std::max(width, namesOf(row).size());
  std::string text = "Options:\n";
  for (const OptionRow& row : kOptions) {
    std::string names = namesOf(row);
    names.resize(width, ' ');
    std::string_view help = row.help;
    for (bool first = true; !help.empty() || first; first = false) {
      const std::size_t end = std::min(help.find('\n'), help.size());
      text += "  " + (first ? names : std::string(width, ' ')) + "  ";
      text += std::string(help.substr(0, end)) + "\n";
      help.remove_prefix(std::min(end + 1, help.size()));
    }
  }
  return text;
}

constexpr std::string_view kUsageStart =
    "Usage: pellastrovin [-C DIR] [--on DATE] [LOG]\n"
    "       pellastrovin [-C DIR] [--on DATE] {--status | --json} [--warn DAYS]\n"
    "                    [LOG...]\n"
    "       pellastrovin [-C DIR] [--on DATE] --history [--month] [--json]\n"
    "                    [--warn DAYS] [LOG...]\n"
    "       pellastrovin [-C DIR] [--on DATE] --lint [LOG...]\n"
    "       pellastrovin [-C DIR] [--on DATE] --add [--dry-run] DATE HOURS APPROACHES\n"
    "                    TYPE [AIRCRAFT]\n"
    "       pellastrovin {--help | --version}\n"
    "\n"
    "Reads the flight log IFR.DAT in the current directory and shows whether you\n"
    "are current for flight under instrument flight rules: the ground-trainer\n"
    "hours, in-flight hours and approaches of this month and the five before it,\n"
    "against the minimums of 6 hours in all, 3 of them in flight, and 6 approaches.\n"
    "Entries dated after today are not counted.\n"
    "\n"
    "With no option it shows the summary screen. Keys: R reviews the entries\n"
    "counted, Q quits; in the review C shows the next page and Q quits.\n"
    "\n"
    "A LOG names the log to read instead: its file, a directory holding IFR.DAT,\n"
    "or - for standard input (not for the screens). With several, --status writes\n"
    "a line for each, --json a JSON object on a line for each, and --history and\n"
    "--lint head each log's lines with its path; a log that fails stops no other.\n"
    "\n";

constexpr std::string_view kUsageEnd =
    "\n"
    "--add writes one entry in the log's columns: DATE is YYYY-MM-DD or today (not\n"
    "after today), HOURS 0.0 to 99.9 with one decimal at most, APPROACHES 0 to 999,\n"
    "TYPE GRT, SIM or ACT, AIRCRAFT up to 11 characters. It keeps the log's line\n"
    "ends, locks it against other adds and syncs it before it says it is done:\n"
    "  pellastrovin --add 2027-01-04 1.5 2 sim C172\n"
    "\n"
    "With its output redirected the screen run writes the screens as plain lines:\n"
    "  pellastrovin < /dev/null > status.txt\n"
    "\n"
    "Exit status: 0 current (or after the screens' normal end), 1 expired, 2 current\n"
    "but lapsing within --warn DAYS; with --lint 0 nothing found, 1 only warnings,\n"
    "2 errors; 64 a command line that cannot be used; the failure's number after\n"
    "a failure report (53 when IFR.DAT is missing); with --add 0 added, 73 when\n"
    "the log cannot be written, 74 when writing it failed; 128 plus the signal's\n"
    "number when a signal ended it. With several logs: the first failing log's\n"
    "number if any failed, else 1 if any is expired, else 2 if any lapses within\n"
    "--warn DAYS (with --lint 2 if any has errors, else 1 if any has warnings),\n"
    "else 0. See pellastrovin(1).\n";

constexpr std::string_view kVersion = "pellastrovin " PELLASTROVIN_VERSION "\n";

}  // namespace

ParsedCommandLine parseCommandLine(int argc, char* const argv[]) {
  CommandLine line;
  const OptionRow* modeChosen = nullptr;
  // Reset fully before each parse; the messages are ours.
  optind = 0;
  opterr = 0;
  while (true) {
    const int before = std::max(optind, 1);
    const int answer =
        getopt_long(argc, argv, shortOptions().c_str(), kLongOptions.data(), nullptr);
    if (answer == -1) break;
    // The argument just read: getopt_long moves past it, unless letters of it remain.
    const std::string_view argument = argv[optind > before ? optind - 1 : optind];
    if (answer == ':') return refused(missingValue(argument));
    const OptionRow* row = answer == '?' ? nullptr : optionAnswering(answer);
    if (row == nullptr) return refused(unusableOption(argument));
    if (row->mode) {
      if (modeChosen != nullptr && modeChosen->mode != row->mode) {
        return refused(longName(*modeChosen) + " and " + longName(*row) +
                       " are two modes; give only one");
      }
      modeChosen = row;
    } else if (std::string reason = row->apply(line, optarg != nullptr ? optarg : "");
               !reason.empty()) {
      return refused(std::move(reason));
    }
  }
  if (modeChosen != nullptr && modeChosen->mode == RunMode::kAdd) {
    line.addOperands.assign(argv + optind, argv + argc);
    optind = argc;
    if (line.addOperands.size() < 4 || line.addOperands.size() > 5) {
      return refused("--add needs DATE HOURS APPROACHES TYPE [AIRCRAFT]");
    }
  }
  // After "--" an operand may begin with "-"; before it, one that does is an option too late.
  const bool optionsEnded = optind > 1 && std::string_view(argv[optind - 1]) == "--";
  for (int index = optind; index < argc; ++index) {
    const std::string_view operand = argv[index];
    if (!optionsEnded && index > optind && operand.size() > 1 && operand.front() == '-') {
      return refused("option '" + std::string(operand) + "' after the logs; options go first");
    }
    line.logs.emplace_back(operand);
  }
  line.mode = modeChosen != nullptr ? *modeChosen->mode : RunMode::kScreens;
  if (!line.logs.empty() && (line.mode == RunMode::kHelp || line.mode == RunMode::kVersion)) {
    return refused("unexpected argument '" + line.logs.front() + "'");
  }
  if (line.historyByMonth && !line.history) return refused("--month goes with --history");
  if (line.dryRun && line.mode != RunMode::kAdd) return refused("--dry-run goes with --add");
  if (line.history) {
    if (line.mode != RunMode::kScreens && line.mode != RunMode::kJson) {
      return refused("--history and " + modeOptionName(line.mode) +
                     " are two modes; give only one");
    }
    // The history alone is its own plain answer; with --json it joins the JSON one.
    if (line.mode == RunMode::kScreens) line.mode = RunMode::kHistory;
  }
  if (line.mode == RunMode::kScreens && line.logs.size() > 1) {
    return refused("the screens read one LOG at most, not " + std::to_string(line.logs.size()));
  }
  if (line.mode == RunMode::kScreens && !line.logs.empty() && line.logs.front() == "-") {
    return refused("the screens read their keys from standard input: '-' is no LOG for them");
  }
  if (line.warnDays && line.mode != RunMode::kStatus && line.mode != RunMode::kJson &&
      line.mode != RunMode::kHistory) {
    return refused("--warn goes with " + modeOptionName(RunMode::kStatus) + ", " +
                   modeOptionName(RunMode::kJson) + " or --history");
  }
  return {line, {}};
}

DateSource todayOf(const CommandLine& line) {
  if (line.onDate) return [day = *line.onDate] { return day; };
  return systemLocalDate;
}

std::string directoryAsGiven(const CommandLine& line) {
  std::string path;
  for (const std::string& directory : line.directories) {
    if (directory.empty()) continue;
    if (directory.front() == '/') path.clear();
    path += directory;
    if (path.back() != '/') path += '/';
  }
  return path;
}

std::string enterDirectories(const CommandLine& line) {
  for (const std::string& directory : line.directories) {
    if (::chdir(directory.c_str()) != 0) {
      return "cannot enter directory '" + directory + "': " + std::strerror(errno);
    }
  }
  return {};
}

std::string usageErrorText(std::string_view reason) {
  // The reason may quote an option or a directory as given, whose bytes must not act.
  return "pellastrovin: " + escapedText(reason) +
         "\nTry 'pellastrovin --help' for more information.\n";
}

std::string_view usageText() {
  static const std::string usage =
      std::string(kUsageStart) + optionsText() + std::string(kUsageEnd);
  return usage;
}

std::string_view versionText() {
  return kVersion;
}

}  // namespace pellastrovin
