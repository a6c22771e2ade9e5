// Parsing the options with getopt_long, and the usage and version texts.
#include "app/command_line.h"

#include <getopt.h>

#include <array>
#include <charconv>

namespace pellastrovin {
namespace {

constexpr std::string_view kUsage =
    "Usage: pellastrovin [--status | --json] [--warn DAYS]\n"
    "       pellastrovin --help | --version\n"
    "\n"
    "Reads the flight log IFR.DAT in the current directory and shows whether you\n"
    "are current for flight under instrument flight rules: the ground-trainer\n"
    "hours, in-flight hours and approaches of this month and the five before it,\n"
    "against the minimums of 6 hours in all, 3 of them in flight, and 6 approaches.\n"
    "Entries dated after this month are not counted.\n"
    "\n"
    "With no option it shows the summary screen. Keys: R reviews the entries\n"
    "counted, Q quits; in the review C shows the next page and Q quits.\n"
    "\n"
    "Options:\n"
    "  --status     print the answer as plain lines, without the screen\n"
    "  --json       print the answer as one JSON object, without the screen\n"
    "  --warn DAYS  with --status or --json: exit with 2 when current, but for\n"
    "               fewer than DAYS more days\n"
    "  --help       print this text\n"
    "  --version    print the version\n"
    "\n"
    "With its output redirected the screen run writes the screens as plain lines:\n"
    "  pellastrovin < /dev/null > status.txt\n"
    "\n"
    "Exit status: 0 current (or after the screens' normal end), 1 expired, 2 current\n"
    "but lapsing within --warn DAYS, 64 a command line that cannot be used, the\n"
    "failure's number after a failure report (53 when IFR.DAT is missing), 128\n"
    "plus the signal's number when a signal ended it. See pellastrovin(1).\n";

constexpr std::string_view kVersion = "pellastrovin " PELLASTROVIN_VERSION "\n";

// The options that choose a mode: one entry each.
struct ModeOption {
  const char* name;
  RunMode mode;
};
constexpr std::array kModeOptions = {
    ModeOption{"help", RunMode::kHelp},
    ModeOption{"version", RunMode::kVersion},
    ModeOption{"status", RunMode::kStatus},
    ModeOption{"json", RunMode::kJson},
};

// getopt_long's answer for --warn; the mode options answer with their index.
constexpr int kWarnOption = 1000;

constexpr auto kLongOptions = [] {
  std::array<option, kModeOptions.size() + 2> options{};
  for (std::size_t index = 0; index < kModeOptions.size(); ++index) {
    options[index] = {kModeOptions[index].name, no_argument, nullptr, static_cast<int>(index)};
  }
  options[kModeOptions.size()] = {"warn", required_argument, nullptr, kWarnOption};
  return options;  // the last entry stays all zero, as getopt_long wants
}();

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

ParsedCommandLine refused(std::string reason) {
  return {std::nullopt, std::move(reason)};
}

}  // namespace

ParsedCommandLine parseCommandLine(int argc, char* const argv[]) {
  CommandLine line;
  std::optional<RunMode> chosen;
  // Reset fully before each parse; the messages are ours.
  optind = 0;
  opterr = 0;
  // The leading "+" stops at the first operand, as POSIX does, instead of moving it last.
  for (int answer; (answer = getopt_long(argc, argv, "+:", kLongOptions.data(), nullptr)) != -1;) {
    if (answer == kWarnOption) {
      line.warnDays = daysOf(optarg);
      if (!line.warnDays)
        return refused("--warn needs DAYS, a whole number of days: " + std::string(optarg));
    } else if (answer >= 0 && static_cast<std::size_t>(answer) < kModeOptions.size()) {
      const RunMode mode = kModeOptions[static_cast<std::size_t>(answer)].mode;
      if (chosen && *chosen != mode)
        return refused("only one of --status, --json, --help and --version");
      chosen = mode;
    } else if (answer == ':') {
      return refused(std::string(argv[optind - 1]) + " needs a value");
    } else {
      // A short option's letter is in optopt; a long option is the argument just passed
      // (optopt then holds nothing, or what a known one answers with).
      const bool shortOption = optopt > ' ' && optopt != kWarnOption;
      return refused("unknown option: " + (shortOption ? std::string{'-', static_cast<char>(optopt)}
                                                       : std::string(argv[optind - 1])));
    }
  }
  if (optind < argc) return refused("unexpected argument: " + std::string(argv[optind]));
  line.mode = chosen.value_or(RunMode::kScreens);
  if (line.warnDays && line.mode != RunMode::kStatus && line.mode != RunMode::kJson) {
    return refused("--warn goes with --status or --json");
  }
  return {line, {}};
}

std::string_view usageText() {
  return kUsage;
}

std::string_view versionText() {
  return kVersion;
}

}  // namespace pellastrovin
