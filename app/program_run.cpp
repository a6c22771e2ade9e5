// The run as a short story: set up, one pass over the log, the summary, the review, the end.
#include "app/program_run.h"

#include <memory>
#include <new>
#include <optional>

#include "app/end_sequence.h"
#include "app/failure_place.h"
#include "app/reading_notice.h"
#include "base/run_failure.h"
#include "console/review_pager.h"
#include "console/screen_writer.h"
#include "console/summary_screen.h"
#include "log/currency_forecast.h"
#include "log/currency_tally.h"
#include "log/flight_log_reader.h"
#include "log/log_lint.h"
#include "log/month_window.h"
#include "log/routed_file_system.h"
#include "terminal/keyboard_input.h"
#include "terminal/signal_watch.h"
#include "terminal/terminal_screen.h"

namespace pellastrovin {
namespace {

constexpr int kNormalExit = 0;

// What the first pass found: the status, and what --lint would count in the log.
struct FirstPass {
  CurrencyStatus status;
  LintSummary lint;
};

// The first pass, with the notice that names a log that keeps it waiting.
FirstPass firstPass(RunResources& run, const MonthWindow& window) {
  const ReadingNotice notice(run);
  LintCount lint(run.logFiles, window);
  FirstPass pass{evaluateLog(run.log, window, nullptr, &lint), {}};
  pass.lint = lint.finish(run.log);
  return pass;
}

// The steps of the run; `window` is kept for the end after a failure.
void runSteps(RunResources& run, const DateSource& today, std::optional<MonthWindow>& window) {
  run.keyboard.start();
  // Between blocks, and when a signal broke a blocked open or read, the reading looks at the
  // recorded signals: a request to end ends the run and a stop stops it in any phase.
  run.log.setInterruptionCheck([&keyboard = run.keyboard] { keyboard.actOnSignals(); });
  run.writer.start();
  window = MonthWindow::fromToday(today);
  run.writer.clear();
  // Out before the log is opened, which may keep the program waiting (a FIFO without a writer).
  run.writer.presentFrame();

  const FirstPass pass = firstPass(run, *window);
  const CurrencyForecast forecast =
      forecastCurrency(window->lastCountedMonth(), pass.status.sumsByMonth);
  const std::optional<Text> choice = SummaryScreen(run.writer, run.keyboard)
                                         .show(SummaryFacts{pass.status, forecast, *window,
                                                            run.log.openedName(), pass.lint.lines});
  // A quit, or input that ran out, goes on to the end.
  if (choice == "R") {
    run.log.open();
    const ScreenRowCount screenRows = [&device = run.device] { return device.shownRows(); };
    ReviewPager(run.writer, run.keyboard, screenRows).run(run.log, *window);
    run.log.closeAll();
  }
}

// The report of a failure and the end after it, and once the terminal is given back where the
// failure stands in the log; the failure's number is the exit status.
int endAfterFailure(const RunFailure& failure, RunResources& run, FileSystem& fileSystem,
                    const std::optional<MonthWindow>& window, std::string_view directoryAsGiven) {
  try {
    reportFailure(failure, run);
  } catch (const OutputFailed&) {
    // The report could not be written either; the end tells the output's error instead.
  }
  endProgram(run, true);
  FailurePlace place = placeOfFailure(failure, run.log, fileSystem, window ? &*window : nullptr);
  place.directoryAsGiven = directoryAsGiven;
  // The host's own file system reads the log of the current directory, any other a LOG's.
  place.namedAsOperand = &fileSystem != &hostFileSystem();
  tellFailurePlace(place);
  return failure.number();
}

// Runs the steps and ends through the end sequence; returns the exit status.
int runAndEnd(RunResources& run, FileSystem& fileSystem, const DateSource& today,
              std::string_view directoryAsGiven) {
  std::optional<MonthWindow> window;
  try {
    runSteps(run, today, window);
  } catch (const RunFailure& failure) {
    return endAfterFailure(failure, run, fileSystem, window, directoryAsGiven);
  } catch (const std::bad_alloc&) {
    return endAfterFailure(RunFailure(failure_number::kOutOfMemory, failure_site::kRunOutOfMemory),
                           run, fileSystem, window, directoryAsGiven);
  } catch (const EndBySignal& end) {
    endProgram(run, false);
    reraiseSignal(end.signalNumber());
  } catch (const EndByQuitKey&) {
    // Q while the log kept the summary waiting: the end of a quit at the summary.
  } catch (const OutputFailed&) {
    // Standard output refused the screen: told below, once all is given back.
  }
  endProgram(run, false);
  return kNormalExit;
}

}  // namespace

CurrencyStatus evaluateLog(FlightLogReader& log, const MonthWindow& window, LogHistory* history,
                           LintCount* lint) {
  CurrencyTally tally(window, history);
  log.open();
  // Each line is viewed in the reader's buffer: the tally keeps nothing of it but numbers and
  // the date text it copies.
  TextView line;
  if (lint == nullptr) {
    while (log.readLineUnlessAtEnd(line)) tally.add(line);
  } else {
    lint->addEveryLine(log, tally);
  }
  log.closeAll();
  return tally.finish();
}

int runProgram(const DateSource& today, std::string_view directoryAsGiven, FileSystem& fileSystem) {
  const std::unique_ptr<ScreenDevice> device = makeScreenDevice();
  RoutedFileSystem logFiles(fileSystem);
  FlightLogReader log(logFiles);
  // The review reads the log again: a FIFO's bytes are kept from the first pass for it.
  log.keepOnceOnlyLogs();
  ScreenWriter writer(*device);
  KeyboardInput keyboard(writer);
  RunResources run{log, logFiles, *device, writer, keyboard};

  const int status = runAndEnd(run, fileSystem, today, directoryAsGiven);
  if (const int error = device->outputError(); error != 0) return endForOutputError(error);
  return status;
}

}  // namespace pellastrovin
