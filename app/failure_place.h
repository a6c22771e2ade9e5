// Where a failure that stopped the run stands: the log's line at fault with the check's reason,
// or the file that could not be opened or read and the directory it was looked for in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "base/run_failure.h"
#include "log/file_system.h"
#include "log/flight_log_reader.h"
#include "log/month_window.h"

namespace pellastrovin {

// Where a failure stands. A line at fault has its line, column and reason; a failure of the
// file itself has the system's words for it.
struct FailurePlace {
  std::string file;                   // the log's name as read, or as looked for
  std::optional<std::size_t> line;    // from 1
  std::optional<std::size_t> column;  // in bytes, from 1
  std::optional<std::string> reason;  // why the line stops the run, as --lint says it
  std::string systemMessage;          // "No such file or directory"; empty for a line's failure
  std::string directory;              // where the file was looked for; empty when not known
  // The -C directories as given ("pilot/"), which the file's name follows in the line, so that
  // it names the file from where the program was started; empty without -C.
  std::string directoryAsGiven;
  // Whether the log was named by a LOG operand: the check is then named with the log's path.
  bool namedAsOperand = false;
};

// Where `failure` stands, for a run with `window` (none when it was not made yet) that read the
// log through `log` from `fileSystem`. The line at fault and its reason are the log check's
// error for the failure, which reads the log again as far as that line; none when the log is
// no regular file (a FIFO would not give its lines again, and might keep the program waiting),
// no longer gives the failure there, or cannot be read now. Never throws.
FailurePlace placeOfFailure(const RunFailure& failure, const FlightLogReader& log,
                            FileSystem& fileSystem, const MonthWindow* window) noexcept;

// The place as lines for standard error, each with its line end: for a line of the log, the
// line in the form --lint writes a finding, "pellastrovin: IFR.DAT:14:12: the hours have no
// decimal point", and one more, "pellastrovin: pellastrovin --lint lists every line"; for the
// file, "pellastrovin: IFR.DAT: No such file or directory (in /home/pilot/logbook)"; empty when
// the failure stands nowhere in the log. Texts from outside (the path) are escaped.
std::string failurePlaceLine(const FailurePlace& place);

// Writes the place's line on standard error, if it has one. Nobody is left to tell when
// standard error cannot be written.
void tellFailurePlace(const FailurePlace& place) noexcept;

}  // namespace pellastrovin
