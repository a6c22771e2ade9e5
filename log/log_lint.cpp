// Checking the log: its lines read as the run reads them, each checked by the line checker, and
// the file as a whole; the findings handed on in order as they are found. The judgements of
// what looks like what are in lint_judgements, the failures' columns in lint_failure_column,
// the rules on a line in lint_line_rules, the quick way past a plain entry in lint_plain_entry
// and the checks of the file's bytes in lint_file_checks.
#include "log/log_lint.h"

#include <cstdint>
#include <vector>

#include "log/flight_log_reader.h"
#include "log/lint_failure_column.h"
#include "log/lint_file_checks.h"
#include "log/lint_judgements.h"
#include "log/lint_line_checker.h"
#include "log/lint_texts.h"

namespace pellastrovin {
namespace {

// One check of the log: its lines read and checked in order, the findings handed on as they
// are found.
class LogCheck {
 public:
  LogCheck(FileSystem& fileSystem, const MonthWindow& window, const LintSink& sink,
           LineJudging judging = LineJudging::kUsual)
      : recorder_(fileSystem), log_(recorder_), lines_(window, judging), sink_(sink) {}

  // Checks the log up to line `lastLine`, and the file as a whole when it gets to its end.
  LintSummary run(std::size_t lastLine) {
    log_.open();
    summary_.logName = log_.openedName();
    bool wholeLog = true;
    try {
      std::size_t lastLength = 0;
      while (!stopped_ && !log_.atEnd()) {
        if (number_ == lastLine) {
          wholeLog = false;
          break;
        }
        ++number_;
        lineStart_ = log_.offset();
        const TextView line = log_.readLineView();
        placeZero(log_.offset());
        lastLength = line.size();
        for (const LintFinding& finding : lines_.check(line, number_)) emit(finding);
      }
      // The reader stops on the first byte 26: after the last line's end, or at its end.
      if (recorder_.mark()) {
        mark_ = number_ == 0 || recorder_.lineEndBeforeMark()
                    ? lint::Place{number_ + 1, 1}
                    : lint::Place{number_, lastLength + 1};
      }
    } catch (const RunFailure& failure) {
      if (failure.location() != failure_site::kReadLineTooLong) throw;
      placeZero(lineStart_ + kMaxTextLength + 1);
      emit({number_, kMaxTextLength + 1, LintSeverity::kError, LintKind::kLineTooLong,
            "the line is longer than 32,767 bytes",
            "; it stops the run with " + lint::textOf({lint::Piece::failure(failure)}) +
                ", and the lines after it are not checked",
            failure});
    }
    wholeLog = wholeLog && !stopped_;
    if (!wholeLog) recorder_.readNoFurther();
    log_.closeAll();
    if (wholeLog) {
      emitWholeFileFindings();
    } else {
      tellStart();
    }
    return summary_;
  }

 private:
  // Hands `finding` on, once the start of the file has been told about: the findings of the
  // first lines wait for it (a few, as it is only a few bytes long).
  void emit(const LintFinding& finding) {
    if (!startTold_ && !recorder_.startKnown()) {
      waiting_.push_back(finding);
      return;
    }
    tellStart();
    pass(finding);
  }

  void pass(const LintFinding& finding) {
    if (stopped_) return;
    ++(finding.severity == LintSeverity::kError ? summary_.errors : summary_.warnings);
    stopped_ = !sink_(summary_.logName, finding);
  }

  // The findings on the start of the file, at its first line, then those that waited for them.
  void tellStart() {
    if (startTold_) return;
    startTold_ = true;
    utf16_ = lint::looksLikeUtf16(recorder_.start());
    for (const LintFinding& finding : lint::fileStartFindings(recorder_.start())) pass(finding);
    for (const LintFinding& finding : waiting_) pass(finding);
    waiting_.clear();
  }

  // The first byte 0 is in the line whose bytes, from `lineStart_` on, reach past it. The
  // bytes before it are the line's own, as no byte 0 or line end comes earlier, so its column
  // counts from the line's start; a line too long holds it when its first 32,767 bytes do.
  void placeZero(std::size_t lineEnd) {
    const std::optional<std::size_t> zero = recorder_.firstZero();
    // Nearly every log holds no byte 0, which is asked first.
    if (zero && !zero_ && *zero >= lineStart_ && *zero < lineEnd) {
      zero_ = lint::Place{number_, *zero - lineStart_ + 1};
    }
  }

  // The findings that need the whole file: the bytes 0, a byte 26 before lines, and total
  // hours that overflow once the log is read; by line and column.
  void emitWholeFileFindings() {
    tellStart();
    for (const LintFinding& finding :
         lint::wholeFileFindings(recorder_, zero_, mark_, utf16_, lines_.totalHoursFinding())) {
      pass(finding);
    }
  }

  lint::RecordingFileSystem recorder_;
  FlightLogReader log_;
  lint::LineChecker lines_;
  const LintSink& sink_;
  LintSummary summary_;
  std::size_t number_ = 0;           // of the last line read
  std::size_t lineStart_ = 0;        // the offset of the last line read
  std::optional<lint::Place> zero_;  // of the first byte 0
  std::optional<lint::Place> mark_;  // of the first byte 26
  bool stopped_ = false;             // by the sink
  bool startTold_ = false;
  bool utf16_ = false;
  std::vector<LintFinding> waiting_;  // for the start of the file to be told about
};

}  // namespace

LintSummary lintLog(FileSystem& fileSystem, const MonthWindow& window, const LintSink& sink,
                    LineJudging judging) {
  return LogCheck(fileSystem, window, sink, judging).run(SIZE_MAX);
}

std::optional<LintFinding> lintFindingForFailure(FileSystem& fileSystem, const MonthWindow& window,
                                                 const RunFailure& failure, std::size_t linesRead) {
  if (!lint::isLineFailure(failure)) return std::nullopt;
  // A line too long fails while it is read, before it counts as read; total hours overflow
  // after the last line, on the entry the check names.
  const bool afterThePass = failure.location() == failure_site::kTallyTotal;
  const std::size_t line =
      linesRead + (failure.location() == failure_site::kReadLineTooLong ? 1 : 0);
  std::optional<LintFinding> found;
  const LintSink sink = [&](std::string_view, const LintFinding& finding) {
    const bool sameFailure = finding.failure && finding.failure->number() == failure.number() &&
                             finding.failure->location() == failure.location();
    if (sameFailure && (afterThePass || finding.line == line)) found = finding;
    return !found;
  };
  LogCheck(fileSystem, window, sink).run(afterThePass ? SIZE_MAX : line);
  return found;
}

}  // namespace pellastrovin
