// Where a failure stands: asked of the log's check for a line, of the system for the file.
#include "app/failure_place.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "log/log_lint.h"
#include "terminal/descriptor_output.h"

namespace pellastrovin {
namespace {

// The current directory, or empty when the system cannot say.
std::string currentDirectory() {
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::current_path(error);
  return error ? std::string() : directory.string();
}

}  // namespace

FailurePlace placeOfFailure(const RunFailure& failure, const FlightLogReader& log,
                            FileSystem& fileSystem, const MonthWindow* window) noexcept {
  FailurePlace place;
  try {
    place.file = log.openedName().empty() ? fileSystem.shownName(kLogFileName) : log.openedName();
    if (failure.systemError() != 0) {
      place.systemMessage = std::strerror(failure.systemError());
      if (failure.location() == failure_site::kReadLogCopy) {
        // The temporary copy of a FIFO failed, not the log.
        place.file = "the temporary copy of " + place.file;
      } else if (failure.systemError() == ENOENT && log.listingError() != 0) {
        place.systemMessage += std::string(", and the directory cannot be listed to look for ") +
                               "other spellings (" + std::strerror(log.listingError()) + ")";
      } else {
        place.directory = currentDirectory();
      }
      return place;
    }
    if (window == nullptr || !log.readsAgain()) return place;
    if (const std::optional<LintFinding> finding =
            lintFindingForFailure(fileSystem, *window, failure, log.linesRead())) {
      place.line = finding->line;
      place.column = finding->column;
      place.reason = finding->reason;
    }
  } catch (const RunFailure&) {
    // The log cannot be read again now: where the failure stands is not known.
  } catch (const std::bad_alloc&) {
    // No room to look: the report alone tells the failure.
  }
  return place;
}

std::string failurePlaceLine(const FailurePlace& place) {
  const std::string start = "pellastrovin: " + escapedText(place.directoryAsGiven + place.file);
  if (place.line && place.column && place.reason) {
    // The reason and the pointer to the check on lines of their own, so that each fits an
    // 80-column terminal; the check named as it would be run from here.
    std::string lint = "pellastrovin --lint";
    if (place.namedAsOperand) {
      lint += " " + escapedText(place.directoryAsGiven + place.file);
    } else if (!place.directoryAsGiven.empty()) {
      lint = "pellastrovin -C " + escapedText(place.directoryAsGiven) + " --lint";
    }
    return start + ":" + std::to_string(*place.line) + ":" + std::to_string(*place.column) + ": " +
           *place.reason + "\npellastrovin: " + lint + " lists every line\n";
  }
  if (!place.systemMessage.empty()) {
    return start + ": " + place.systemMessage +
           (place.directory.empty() ? std::string()
                                    : " (in " + escapedText(place.directory) + ")") +
           "\n";
  }
  return {};
}

void tellFailurePlace(const FailurePlace& place) noexcept {
  try {
    const std::string line = failurePlaceLine(place);
    if (!line.empty()) static_cast<void>(writeAll(STDERR_FILENO, line));
  } catch (const std::bad_alloc&) {
    // No room for the line: the report alone tells the failure.
  }
}

}  // namespace pellastrovin
