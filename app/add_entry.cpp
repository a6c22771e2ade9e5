// Adding an entry: the operands checked, the line written, where it went and what it makes of
// today's answer.
#include "app/add_entry.h"

#include <unistd.h>

#include <new>
#include <string>

#include "app/end_sequence.h"
#include "app/failure_place.h"
#include "app/status_report.h"
#include "base/run_failure.h"
#include "base/text.h"
#include "log/flight_log_reader.h"
#include "log/log_appender.h"
#include "log/new_entry.h"
#include "log/routed_file_system.h"
#include "terminal/descriptor_output.h"
#include "terminal/glyphs.h"

namespace pellastrovin {
namespace {

// Nobody is left to tell when standard error cannot be written; the status still says it.
void tell(const std::string& text) {
  static_cast<void>(writeAll(STDERR_FILENO, "pellastrovin: " + text + "\n"));
}

// The first line of --status for `today`, or none when the log cannot be evaluated: then its
// failure is told on standard error as --status tells it, the log named after `directory`.
std::string statusFirstLine(FileSystem& fileSystem, const CalendarDate& today,
                            const std::string& directory) {
  RoutedFileSystem logFiles(fileSystem);
  FlightLogReader log(logFiles);
  try {
    const Text lines = statusLines(answerFor(log, logFiles, today), GlyphChoice::ofLocale());
    return lines.substr(0, lines.find('\n') + 1);
  } catch (const RunFailure& failure) {
    reportFailureOnStandardError(failure);
    const MonthWindow window(dateText(today));
    FailurePlace place = placeOfFailure(failure, log, fileSystem, &window);
    place.directoryAsGiven = directory;
    tellFailurePlace(place);
    return {};
  }
}

}  // namespace

int runAdd(const CommandLine& line, LogFiles& files, FileSystem& fileSystem,
           const DateSource& today) {
  // The log is named from where the program was started, as the other modes name it.
  const std::string directory = directoryAsGiven(line);
  try {
    const CalendarDate date = today();
    const auto read = readNewEntry(line.addOperands, date);
    if (const auto* refused = std::get_if<OperandRefusal>(&read)) {
      tell("--add: " + refused->message);
      return kUsageExit;
    }
    const Text entryLine = newEntryLine(std::get<NewEntry>(read));
    const AddMode mode = line.dryRun ? AddMode::kDryRun : AddMode::kWrite;
    const AddedLine added = addLogLine(files, entryLine, mode);
    const std::string logPath = escapedText(directory + added.logName);
    if (added.created) {
      tell(line.dryRun ? logPath + " does not exist: the add would create it"
                       : "created " + logPath + ", a new log");
    }
    std::string text = logPath + ":" + std::to_string(added.lineNumber) + ": " + entryLine + "\n";
    if (!line.dryRun) {
      // The line is written: told first, whatever the answer's pass then finds.
      if (const int error = writeAllError(STDOUT_FILENO, text)) return endForOutputError(error);
      text = statusFirstLine(fileSystem, date, directory);
    }
    if (const int error = writeAllError(STDOUT_FILENO, text)) return endForOutputError(error);
    return 0;
  } catch (const LogWriteFailure& failure) {
    // The reason may quote paths: escaped as well.
    tell(escapedText(directory + failure.file) + ": " + escapedText(failure.reason));
    return failure.exitStatus;
  } catch (const RunFailure& failure) {
    // A line of the log its reader cannot take: the log stays as it is.
    const int status = reportFailureOnStandardError(failure);
    FailurePlace place = placeOfFailure(failure, FlightLogReader(fileSystem), fileSystem, nullptr);
    place.directoryAsGiven = directory;
    tellFailurePlace(place);
    return status;
  } catch (const std::bad_alloc&) {
    return reportFailureOnStandardError(
        RunFailure(failure_number::kOutOfMemory, failure_site::kRunOutOfMemory));
  }
}

}  // namespace pellastrovin
