// The failure message table.
#include "base/run_failure.h"

namespace pellastrovin {

// Turns a failure number into its fixed English message by a plain switch, which RunFailure
// consults each time its message is asked for, since it stores only the number.
std::string_view failureMessage(std::uint8_t number) {
  using namespace failure_number;
  switch (number) {
    // Each row must return a string literal: RunFailure::what() hands out the view's data() as a C
    // string, so the text has to end in a null byte and outlive the exception.
    case kIllegalFunctionCall:
      return "Illegal function call";
    case kOverflow:
      return "Overflow";
    case kOutOfMemory:
      return "Out of memory";
    case kTypeMismatch:
      return "Type mismatch";
    case kOutOfStringSpace:
      return "Out of string space";
    case kFileNotFound:
      return "File not found";
    case kFileAlreadyOpen:
      return "File already open";
    case kDeviceIoError:
      return "Device I/O error";
    case kDiskFull:
      return "Disk full";
    case kInputPastEndOfFile:
      return "Input past end of file";
    case kDeviceUnavailable:
      return "Device unavailable";
    case kPermissionDenied:
      return "Permission denied";
    case kDiskNotReady:
      return "Disk not ready";
    case kDiskMediaError:
      return "Disk-media error";
    case kPathFileAccessError:
      return "Path/File access error";
    case kPathNotFound:
      return "Path not found";
    // Catches gaps in the numbering too: 54, between 53 and 55, ends here, so every number yields
    // a non-empty text.
    default:
      return "Unprintable error";
  }
}

}  // namespace pellastrovin
