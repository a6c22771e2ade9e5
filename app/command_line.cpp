// The usage and version texts.
#include "app/command_line.h"

namespace pellastrovin {
namespace {

constexpr std::string_view kUsage =
    "Usage: pellastrovin\n"
    "\n"
    "Reads the flight log IFR.DAT in the current directory and shows whether you\n"
    "are current for flight under instrument flight rules: the ground-trainer\n"
    "hours, in-flight hours and approaches of this month and the five before it,\n"
    "against the minimums of 6 hours in all, 3 of them in flight, and 6 approaches.\n"
    "\n"
    "Keys: R reviews the entries counted, Q quits; in the review C shows the next\n"
    "page and Q quits.\n"
    "\n"
    "With its output redirected it writes the screens as plain lines of text:\n"
    "  pellastrovin < /dev/null > status.txt\n"
    "\n"
    "Exit status: 0 after a normal end, the failure's number after a failure\n"
    "report (53 when IFR.DAT is missing), 128 plus the signal's number when a\n"
    "signal ended it. See pellastrovin(1) for the log's format.\n";

constexpr std::string_view kVersion = "pellastrovin " PELLASTROVIN_VERSION "\n";

}  // namespace

std::optional<std::string_view> informationRequested(int argc, const char* const argv[]) {
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--help") return kUsage;
    if (argument == "--version") return kVersion;
  }
  return std::nullopt;
}

}  // namespace pellastrovin
