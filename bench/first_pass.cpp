// The run's first pass over IFR.DAT in the current directory, with the lint count or without:
// the benchmark times one beside the other, the same code the program runs.
#include <cstdio>
#include <cstring>

#include "app/program_run.h"
#include "log/flight_log_reader.h"
#include "log/log_lint.h"
#include "log/month_window.h"
#include "log/routed_file_system.h"

// Usage: first_pass [--count]. Prints the verdict, and with --count the lines --lint names,
// so that the pass's work is used.
int main(int argc, char* argv[]) {
  using namespace pellastrovin;
  const bool counted = argc > 1 && std::strcmp(argv[1], "--count") == 0;
  try {
    const MonthWindow window = MonthWindow::fromToday();
    RoutedFileSystem files(hostFileSystem());
    FlightLogReader log(files);
    if (counted) {
      LintCount lint(files, window);
      const CurrencyStatus status = evaluateLog(log, window, nullptr, &lint);
      const LintSummary found = lint.finish(log);
      std::printf("%s, %zu lines named\n",
                  status.verdict == Verdict::kCurrent ? "current" : "expired", found.lines);
    } else {
      const CurrencyStatus status = evaluateLog(log, window);
      std::printf("%s\n", status.verdict == Verdict::kCurrent ? "current" : "expired");
    }
  } catch (const RunFailure& failure) {
    std::fprintf(stderr, "first_pass: failure %d\n", failure.number());
    return failure.number();
  }
  return 0;
}
