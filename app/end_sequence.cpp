// The failure report and the end sequence.
#include "app/end_sequence.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

#include "terminal/descriptor_output.h"
#include "terminal/signal_watch.h"

namespace pellastrovin {
namespace {

constexpr TextView kModuleName = "IFR     ";  // the three letters and five blanks
constexpr TextView kKeyRequest = "Hit any key to return to system";
constexpr TextView kLineEnd = "\r\n";
// Long enough that a key already on its way is discarded, short enough not to feel slow.
constexpr auto kPauseBeforeKeyWait = std::chrono::milliseconds(300);

// Asks for one key of any kind after a report, with the keys typed before it discarded.
// Returns the signal that asked the program to end meanwhile, or 0.
int awaitKeyAfterReport(RunResources& run) {
  run.device.writePlain(joinTexts(kLineEnd, kKeyRequest));
  int endSignal = 0;
  try {
    run.keyboard.pause(kPauseBeforeKeyWait);
    run.keyboard.discardQueued();
    // Over at a key, or when the keys run out and leave nothing to wait for.
    run.keyboard.waitForAnyKey();
  } catch (const EndBySignal& end) {
    endSignal = end.signalNumber();
  }
  run.device.writePlain(kLineEnd);
  return endSignal;
}

}  // namespace

Text failureLocationText(FailureLocation location) {
  char digits[10];
  std::snprintf(digits, sizeof digits, "%04X:%04X", static_cast<unsigned>(location.block),
                static_cast<unsigned>(location.step));
  return Text(digits);
}

Text failureReportLine(const RunFailure& failure) {
  Text line(failure.message());
  line += " in ";
  line += "module ";
  line += kModuleName;
  line += " at address ";
  line += failureLocationText(failure.location());
  return line;
}

int reportFailureOnStandardError(const RunFailure& failure) noexcept {
  try {
    static_cast<void>(writeAll(STDERR_FILENO, failureReportLine(failure) + "\n"));
  } catch (const std::bad_alloc&) {
    // No room for the line: the status alone tells the failure.
  }
  return failure.number();
}

Text failureReportText(const RunFailure& failure) {
  Text report(kLineEnd);
  report += failureReportLine(failure);
  report += kLineEnd;
  return report;
}

void reportFailure(const RunFailure& failure, RunResources& run) {
  run.writer.presentFrame();
  run.device.writePlain(failureReportText(failure));
}

void endProgram(RunResources& run, bool failureReported) noexcept {
  try {
    run.log.closeAll();
  } catch (const RunFailure&) {
    // The normal end closes the log within the run, where a close error is reported. It is
    // still open here only when the run was cut short; the descriptor is released either way,
    // and a report of the close could only hide what cut the run short.
  }
  int endSignal = 0;
  if (failureReported && run.keyboard.inputIsTerminal() && isatty(STDOUT_FILENO) == 1) {
    endSignal = awaitKeyAfterReport(run);
  }
  run.writer.finish();
  run.keyboard.finish();
  // Asked to end by a signal while the report waited: end the way the sender expects.
  if (endSignal != 0) reraiseSignal(endSignal);
}

int endForOutputError(int error) noexcept {
  if (error == EPIPE) reraiseSignal(SIGPIPE);
  Text line = "pellastrovin: standard output: ";
  line += std::strerror(error);
  line += '\n';
  writeAll(STDERR_FILENO, line);
  return error == ENOSPC ? failure_number::kDiskFull : failure_number::kDeviceIoError;
}

}  // namespace pellastrovin
