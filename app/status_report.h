// The answer without a screen: plain lines for people, one JSON object for scripts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/failure_place.h"
#include "base/run_failure.h"
#include "base/text.h"
#include "log/currency_forecast.h"
#include "log/currency_history.h"
#include "log/currency_tally.h"
#include "log/file_system.h"
#include "log/flight_log_reader.h"
#include "log/log_lint.h"
#include "log/routed_file_system.h"
#include "terminal/glyphs.h"

namespace pellastrovin {

// What of the history an answer holds.
enum class HistoryPart {
  kNone,
  kPeriods,  // the periods current and lapsed
  kMonths,   // every month's window
};

// Everything the passes over the log answer, with what they were asked on.
struct StatusAnswer {
  std::string logName;  // the file actually read
  CalendarDate today;
  bool asOf = false;         // `today` is a day given with --on, not the system's date
  CalendarMonth firstMonth;  // the window's months
  CalendarMonth lastMonth;
  CurrencyStatus status;
  CurrencyForecast forecast;
  std::optional<std::vector<CurrencyPeriod>> periods;  // with HistoryPart::kPeriods
  std::optional<std::vector<MonthStanding>> months;    // with HistoryPart::kMonths
  LintSummary lint;  // what --lint would count in the log, on the same day
};

// The version of the JSON objects' layout, their "schemaVersion"; status.schema.json describes
// it. It grows only when a field changes its meaning or goes; new fields keep it.
inline constexpr int kStatusSchemaVersion = 1;

// The exit statuses of an answer.
inline constexpr int kCurrentExit = 0;
inline constexpr int kExpiredExit = 1;
inline constexpr int kLapsingSoonExit = 2;

// Today's answer from one pass over the log through `log`, which reads through `logFiles`, as
// the screens' pass makes it, what --lint would count included; with a part of the history,
// every month up to today's is counted in that pass, and when a period starts with an entry, a
// second pass finds which.
StatusAnswer answerFor(FlightLogReader& log, RoutedFileSystem& logFiles, const CalendarDate& today,
                       HistoryPart history = HistoryPart::kNone);

// The days from the answer's today through its last current day: 0 on that day itself; none
// when expired.
std::optional<long> daysLeft(const StatusAnswer& answer);

// 0 when current, 1 when expired; 2 when current, but through fewer than `warnDays` days
// after today.
int statusExitCode(const StatusAnswer& answer, std::optional<int> warnDays);

// The answer as plain lines: the first says whether current, through which day and for how
// many days more ("IFR current through 2027-05-31 (147 days)"), the rest give the months, the
// totals, the minimums short, the qualifying date and what is missing, and when --lint names
// lines, the last says so. The log's texts are shown in `glyphs`.
Text statusLines(const StatusAnswer& answer, GlyphChoice glyphs);

// The answer's history as plain lines: a line for each period, oldest first, or a table of
// every month's window. The log's texts are shown in `glyphs`.
Text historyLines(const StatusAnswer& answer, GlyphChoice glyphs);

// How a JSON object is written: indented for a reader, or on one line, as JSON Lines are.
enum class JsonLayout { kIndented, kOneLine };

// The answer as one JSON object, and a failure standing at `place` as {"log": ..., "error":
// {...}}; each ends with a line end.
std::string statusJson(const StatusAnswer& answer, JsonLayout layout = JsonLayout::kIndented);
std::string failureJson(const RunFailure& failure, const FailurePlace& place,
                        JsonLayout layout = JsonLayout::kIndented);

// Runs --status, --json or --history (`line.mode`, with `line.history`): reads the log through
// `fileSystem` (each LOG of `line`, found through it, when there are any) with today from
// `today`, writes the answer to standard output (a failure's report line to standard error,
// followed by where it stands, or its JSON object to standard output) and returns the exit
// status. With several logs: a line of --status each ("pilots/ann  current through 2027-05-31
// (147 days)"), a JSON object on a line each, or the history of each after a line with its path;
// a log that fails stops no other; the status is the first failing log's number, else 1 when
// any is expired, else 2 when any lapses within the warning, else 0. Touches no terminal.
int runStatusReport(const CommandLine& line, FileSystem& fileSystem = hostFileSystem(),
                    const DateSource& today = systemLocalDate);

}  // namespace pellastrovin
