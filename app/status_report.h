// The answer without a screen: plain lines for people, one JSON object for scripts.
#pragma once

#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/failure_place.h"
#include "base/run_failure.h"
#include "base/text.h"
#include "console/terminal/glyphs.h"
#include "log/currency_forecast.h"
#include "log/currency_tally.h"
#include "log/file_system.h"
#include "log/flight_log_reader.h"

namespace pellastrovin {

// Everything one pass over the log answers, with what it was asked on.
struct StatusAnswer {
  std::string logName;  // the file actually read
  CalendarDate today;
  CalendarMonth firstMonth;  // the window's months
  CalendarMonth lastMonth;
  CurrencyStatus status;
  CurrencyForecast forecast;
};

// The version of the JSON objects' layout, their "schemaVersion"; status.schema.json describes
// it. It grows only when a field changes its meaning or goes; new fields keep it.
inline constexpr int kStatusSchemaVersion = 1;

// The exit statuses of an answer.
inline constexpr int kCurrentExit = 0;
inline constexpr int kExpiredExit = 1;
inline constexpr int kLapsingSoonExit = 2;

// Today's answer from one pass over the log through `log`, as the screens' pass makes it.
StatusAnswer answerFor(FlightLogReader& log, const CalendarDate& today);

// 0 when current, 1 when expired; 2 when current, but through fewer than `warnDays` days
// after today.
int statusExitCode(const StatusAnswer& answer, std::optional<int> warnDays);

// The answer as plain lines: the first says whether current and until when, the rest give the
// months, the totals, the minimums short, the qualifying date and what is missing. The log's
// texts are shown in `glyphs`.
Text statusLines(const StatusAnswer& answer, GlyphSet glyphs);

// The answer as one JSON object, and a failure standing at `place` as {"error": {...}}; each
// ends with a line end.
std::string statusJson(const StatusAnswer& answer);
std::string failureJson(const RunFailure& failure, const FailurePlace& place);

// Runs --status or --json (`line.mode`): reads the log through `fileSystem` with today from
// `today`, writes the answer to standard output (a failure's report line to standard error,
// followed by where it stands, or its JSON object to standard output) and returns the exit
// status. Touches no terminal.
int runStatusReport(const CommandLine& line, FileSystem& fileSystem = hostFileSystem(),
                    const DateSource& today = systemLocalDate);

}  // namespace pellastrovin
