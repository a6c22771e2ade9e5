// The run of the program, from taking the terminal over to giving it back.
#pragma once

#include "log/currency_history.h"
#include "log/currency_tally.h"
#include "log/flight_log_reader.h"
#include "log/log_lint.h"
#include "log/month_window.h"

namespace pellastrovin {

// The first pass: every line of the log handed to a tally for `window`, to `history` and to
// `lint` when given, the log closed again. It fails as the tally fails, on the line it fails
// on, whether the lines are counted for the lint or not.
CurrencyStatus evaluateLog(FlightLogReader& log, const MonthWindow& window,
                           LogHistory* history = nullptr, LintCount* lint = nullptr);

// Runs the program once, with today from `today` and the log read through `fileSystem`, and
// returns its exit status: 0 after a normal end or the end of the keys, the failure's number
// after a failure report. A signal that asks the program to end ends the process by that signal
// once the terminal is given back. Where a failure stands names the log with `directoryAsGiven`
// before it.
int runProgram(const DateSource& today = systemLocalDate, std::string_view directoryAsGiven = {},
               FileSystem& fileSystem = hostFileSystem());

}  // namespace pellastrovin
