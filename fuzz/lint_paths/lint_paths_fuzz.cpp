// Fuzz target: any bytes as the flight log, checked both ways: the usual way, which passes a
// plain entry after a few tests, and with every judgement made on every line.
//
// Input: a header byte for today (even: a fixed date; odd: a date from the next three bytes),
// then the log's content.
// Checks: both ways hand on the same findings, each with its line, column, severity, kind,
// message and failure, in the same order, and end with the same summary or the same failure;
// so the quick way says nothing of a line only where every judgement finds nothing there too.
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_window.h"
#include "log/log_lint.h"
#include "log/month_window.h"
#include "testkit/memory_file_system.h"

namespace pellastrovin::fuzz {
namespace {

// Everything one check of the log gave.
struct CheckRecord {
  std::vector<LintFinding> findings;
  std::optional<LintSummary> summary;
  std::optional<RunFailure> failure;
};

CheckRecord checkLog(TextView content, const MonthWindow& window, LineJudging judging) {
  MemoryFileSystem files{std::string(content)};
  CheckRecord record;
  try {
    record.summary = lintLog(
        files, window,
        [&](std::string_view, const LintFinding& finding) {
          record.findings.push_back(finding);
          return true;
        },
        judging);
  } catch (const RunFailure& failure) {
    record.failure = failure;
  }
  return record;
}

bool sameFailure(const std::optional<RunFailure>& a, const std::optional<RunFailure>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->number() == b->number() && a->location() == b->location());
}

bool sameFinding(const LintFinding& a, const LintFinding& b) {
  return a.line == b.line && a.column == b.column && a.severity == b.severity && a.kind == b.kind &&
         a.reason == b.reason && a.detail == b.detail && sameFailure(a.failure, b.failure);
}

bool sameSummary(const std::optional<LintSummary>& a, const std::optional<LintSummary>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->logName == b->logName && a->errors == b->errors && a->warnings == b->warnings);
}

}  // namespace
}  // namespace pellastrovin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellastrovin;
  fuzz::FuzzInput input(data, size);
  const MonthWindow window = fuzz::windowFrom(input, "12-15-2026");
  const TextView content = input.rest();
  const fuzz::CheckRecord usual = fuzz::checkLog(content, window, LineJudging::kUsual);
  const fuzz::CheckRecord every = fuzz::checkLog(content, window, LineJudging::kEveryJudgement);
  fuzz::check(usual.findings.size() == every.findings.size(),
              "the usual way finds as many findings as every judgement");
  for (std::size_t index = 0; index < usual.findings.size(); ++index) {
    fuzz::check(fuzz::sameFinding(usual.findings[index], every.findings[index]),
                "the usual way finds what every judgement finds, in the same order");
  }
  fuzz::check(fuzz::sameSummary(usual.summary, every.summary) &&
                  fuzz::sameFailure(usual.failure, every.failure),
              "the usual way ends as every judgement ends");
  return 0;
}
