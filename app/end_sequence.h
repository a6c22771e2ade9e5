// The failure report and the one end sequence that every way the program ends goes through.
#pragma once

#include "base/run_failure.h"
#include "base/text.h"
#include "console/screen_device.h"
#include "console/screen_writer.h"
#include "log/flight_log_reader.h"
#include "log/routed_file_system.h"
#include "terminal/keyboard_input.h"

namespace pellastrovin {

// What the end sequence gives back: the log, the screen and the keyboard.
struct RunResources {
  FlightLogReader& log;
  RoutedFileSystem& logFiles;  // what `log` reads through, which a pass may route
  ScreenDevice& device;
  ScreenWriter& writer;
  KeyboardInput& keyboard;
};

// Where a failure happened as the report shows it: BBBB:SSSS in hexadecimal.
Text failureLocationText(FailureLocation location);

// The report's line: the message and where it happened.
Text failureReportLine(const RunFailure& failure);

// For the modes without a screen: writes the report's line on standard error and returns the
// failure's number, the exit status. Nobody is left to tell when standard error cannot be
// written; the status still says what failed.
int reportFailureOnStandardError(const RunFailure& failure) noexcept;

// The report's text: a line end, the report's line, a line end.
Text failureReportText(const RunFailure& failure);

// Presents the screen, then writes the report as plain text at the writer's cursor.
void reportFailure(const RunFailure& failure, RunResources& run);

// Closes the log; after a report, when both standard input and output are the terminal, asks
// for a key; then gives the screen and the keyboard back. Never throws; a signal that asks the
// program to end while the report waits ends the process by that signal once all is given back.
void endProgram(RunResources& run, bool failureReported) noexcept;

// The end after standard output failed with the system's error `error`: a broken pipe ends the
// process quietly by SIGPIPE, as other tools end; any other error is named in one line on
// standard error, and the exit status is 61 ("Disk full") for a full disk, 57 ("Device I/O
// error") otherwise.
int endForOutputError(int error) noexcept;

}  // namespace pellastrovin
