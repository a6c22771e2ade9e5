// Checking the log: its lines read as the run reads them, each checked by the line checker, and
// the file as a whole; the findings handed on in order as they are found. The judgements of
// what looks like what are in lint_judgements, the failures' columns in lint_failure_column,
// the rules on a line in lint_line_rules, the quick way past a plain entry in lint_plain_entry
// and the checks of the file's bytes in lint_file_checks.
#include "log/log_lint.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "log/flight_log_reader.h"
#include "log/lint_failure_column.h"
#include "log/lint_file_checks.h"
#include "log/lint_judgements.h"
#include "log/lint_line_checker.h"
#include "log/lint_texts.h"
#include "log/usual_line.h"

namespace pellastrovin {
namespace lint {

// One check of the log: the lines a reader reads through `files()` checked in order as it
// hands them on, the file as a whole once it is closed, the findings handed on as they are
// found. Its own reader drives it for --lint; the run's first pass drives it for the count.
class LogCheck {
 public:
  LogCheck(FileSystem& fileSystem, const MonthWindow& window, const LintSink& sink,
           LineJudging judging = LineJudging::kUsual, OwnTally ownTally = OwnTally::kKept)
      : window_(window), recorder_(fileSystem), lines_(window, judging, ownTally), sink_(sink) {}

  // The file system the reader of the checked lines reads the log through.
  FileSystem& files() noexcept { return recorder_; }

  // The window the lines are checked with.
  const MonthWindow& window() const noexcept { return window_; }

  // Where the window places `line`, as `take` takes it.
  int place(TextView line) noexcept { return lines_.place(line); }

  // Checks the log with a reader of its own, up to line `lastLine`, and the file as a whole
  // when it gets to its end.
  LintSummary run(std::size_t lastLine) {
    FlightLogReader log(recorder_);
    log.open();
    opened(log.openedName());
    bool wholeLog = true;
    while (!stopped_ && !log.atEnd()) {
      if (number_ == lastLine) {
        wholeLog = false;
        break;
      }
      const std::size_t lineStart = log.offset();
      try {
        const TextView line = log.readLineView();
        take(line, lineStart, log.offset(), lines_.place(line));
      } catch (const RunFailure& failure) {
        if (failure.location() != failure_site::kReadLineTooLong) throw;
        takeLineTooLong(failure, lineStart);
        break;
      }
    }
    wholeLog = wholeLog && !stopped_;
    readerStopped(wholeLog);
    log.closeAll();
    return finish(wholeLog);
  }

  // The log was opened as `logName`.
  void opened(std::string_view logName) { summary_.logName = logName; }

  // Checks the next line, `line`, which the reader read from offset `lineStart` in the file to
  // `lineEnd`, and which the check's window places `monthsAgo` months back (as
  // LineChecker::check takes it). Inline, as a pass hands on every line.
  [[gnu::always_inline]] void take(TextView line, std::size_t lineStart, std::size_t lineEnd,
                                   int monthsAgo) {
    ++number_;
    lineStart_ = lineStart;
    placeZero(lineEnd);
    lastLength_ = line.size();
    const std::span<const LintFinding> findings = lines_.check(line, number_, monthsAgo);
    if (!findings.empty()) [[unlikely]]
      emitLine(findings);
  }

  // The next `count` lines were in the usual layout (log/usual_line.h) and placed on a day of
  // their month up to today, on which the check finds nothing (they are plain entries); the
  // last of them started at offset `lastStart` in the file and took `lastLength` bytes. They
  // hold no byte 0, so that none needs placing.
  void takeUsualLines(std::size_t count, std::size_t lastStart, std::size_t lastLength) noexcept {
    number_ += count;
    lineStart_ = lastStart;
    lastLength_ = lastLength;
  }

  // The next line, from offset `lineStart` on, failed with `failure` as too long to be read:
  // a finding, after which no line is checked.
  void takeLineTooLong(const RunFailure& failure, std::size_t lineStart) {
    ++number_;
    lineStart_ = lineStart;
    tooLong_ = true;
    placeZero(lineStart_ + kMaxTextLength + 1);
    noteNamed();
    emit({number_, kMaxTextLength + 1, LintSeverity::kError, LintKind::kLineTooLong,
          "the line is longer than 32,767 bytes",
          "; it stops the run with " + lint::textOf(lint::piece::failure(failure)) +
              ", and the lines after it are not checked",
          failure});
  }

  // The reader stopped after the last line it handed on, or at a line too long: at the end of
  // the log when `wholeLog` (a line too long counting as such, as the file is read on to the
  // end), the log to be closed next.
  void readerStopped(bool wholeLog) {
    // The reader stops on the first byte 26: after the last line's end, or at its end; a line
    // too long stopped it before.
    if (recorder_.mark() && !tooLong_) {
      mark_ = number_ == 0 || recorder_.lineEndBeforeMark() ? lint::Place{number_ + 1, 1}
                                                            : lint::Place{number_, lastLength_ + 1};
    }
    if (!wholeLog) recorder_.readNoFurther();
  }

  // Once the log is closed: the findings on the whole file when `wholeLog` was read, and the
  // counts.
  LintSummary finish(bool wholeLog) {
    if (wholeLog) {
      emitWholeFileFindings();
    } else {
      tellStart();
    }
    return summary_;
  }

 private:
  // The findings of the line just checked, and the line named. Out of line, so that the loop
  // over the lines stays small, but not cold: a log may hold a finding on every line.
  [[gnu::noinline]] void emitLine(std::span<const LintFinding> findings) {
    noteNamed();
    for (const LintFinding& finding : findings) emit(finding);
  }

  // Hands `finding` on, once the start of the file has been told about: the findings of the
  // first lines wait for it (a few, as it is only a few bytes long).
  void emit(const LintFinding& finding) {
    if (!startTold_ && !recorder_.startKnown()) {
      waiting_.push_back(finding);
      return;
    }
    if (!startTold_) tellStart();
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
    for (const LintFinding& finding : lint::fileStartFindings(recorder_.start())) {
      noteFileFinding(finding.line);
      pass(finding);
    }
    for (const LintFinding& finding : waiting_) pass(finding);
    waiting_.clear();
  }

  // The first byte 0 is in the line whose bytes, from `lineStart_` on, reach past it. The
  // bytes before it are the line's own, as no byte 0 or line end comes earlier, so its column
  // counts from the line's start; a line too long holds it when its first 32,767 bytes do.
  void placeZero(std::size_t lineEnd) {
    // Nearly every log holds no byte 0, which is asked first, where the recorder keeps it.
    const std::optional<std::size_t>& zero = recorder_.firstZero();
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
      noteFileFinding(finding.line);
      pass(finding);
    }
  }

  // ---- The lines named: each line with a finding once. ----
  // The line just checked has findings of its own. The findings on the whole file stand on
  // the first line, the first byte 0's, the last one or the one after it, or the one with
  // which the total hours came to overflow: whether each of those has findings of its own is
  // kept, and nothing else, so that the memory taken does not grow with the findings.
  void noteNamed() {
    ++summary_.lines;
    lastNamed_ = number_;
    if (number_ == 1) firstNamed_ = true;
    if (zero_ && zero_->line == number_) zeroLineNamed_ = true;
    if (lines_.totalOverflowLine() == number_) overflowLineNamed_ = number_;
  }

  // A finding on the file stands on line `line`: one more line named unless it has findings
  // of its own, or another finding on the file stands there too.
  void noteFileFinding(std::size_t line) {
    for (const std::size_t named : fileLines_) {
      if (named == line) return;
    }
    fileLines_.push_back(line);
    const bool ownFindings =
        (line == 1 && firstNamed_) || (zero_ && zero_->line == line && zeroLineNamed_) ||
        (line == number_ && lastNamed_ == number_) || line == overflowLineNamed_;
    if (!ownFindings) ++summary_.lines;
  }

  const MonthWindow& window_;
  lint::RecordingFileSystem recorder_;
  lint::LineChecker lines_;
  const LintSink& sink_;
  LintSummary summary_;
  std::size_t number_ = 0;           // of the last line read
  std::size_t lineStart_ = 0;        // the offset of the last line read
  std::size_t lastLength_ = 0;       // of the last line read
  std::optional<lint::Place> zero_;  // of the first byte 0
  std::optional<lint::Place> mark_;  // of the first byte 26
  bool stopped_ = false;             // by the sink
  bool tooLong_ = false;             // a line too long ended the check
  bool startTold_ = false;
  bool utf16_ = false;
  std::vector<LintFinding> waiting_;  // for the start of the file to be told about
  // The lines named, as far as the findings on the whole file ask (see noteNamed).
  std::size_t lastNamed_ = 0;
  bool firstNamed_ = false;
  bool zeroLineNamed_ = false;
  std::size_t overflowLineNamed_ = 0;
  std::vector<std::size_t> fileLines_;  // of the findings on the file, a few
};

}  // namespace lint

LintSummary lintLog(FileSystem& fileSystem, const MonthWindow& window, const LintSink& sink,
                    LineJudging judging) {
  return lint::LogCheck(fileSystem, window, sink, judging).run(SIZE_MAX);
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
  lint::LogCheck(fileSystem, window, sink).run(afterThePass ? SIZE_MAX : line);
  return found;
}

namespace {

// The count wants the findings' numbers alone, which the check keeps itself.
const LintSink kCountOnly = [](std::string_view, const LintFinding&) { return true; };

}  // namespace

LintCount::LintCount(RoutedFileSystem& files, const MonthWindow& window)
    : files_(files),
      passedOn_(files.target()),
      check_(std::make_unique<lint::LogCheck>(passedOn_, window, kCountOnly, LineJudging::kUsual,
                                              lint::OwnTally::kLeftOut)) {
  files_.routeTo(check_->files());
}

LintCount::~LintCount() {
  files_.routeTo(passedOn_);
}

namespace {

// The lines in the usual layout that come next in the reader's block, up to the first that is
// not, or the last that the look reaches within the block: read, added to `tally` and counted by
// `check` the quick way, all placed by `window`. Must add and count what the rules do: the fuzz
// target log_pass compares the pass with the count against the rules' pass and check.
[[gnu::always_inline]] inline void takeUsualLines(FlightLogReader& log, CurrencyTally& tally,
                                                  const MonthWindow& window,
                                                  lint::LogCheck& check) {
  const TextView ahead = log.bytesAhead();
  const char* const first = ahead.data();
  const char* const lastLook = first + ahead.size();
  const char* at = first;
  const char* lastStart = first;
  std::size_t lines = 0;
  std::size_t lastLength = 0;
  // Each line the look reaches, while it is in the usual layout and `add` takes it.
  const auto eachLine = [&](auto&& add) {
    UsualLine usual;
    while (lastLook - at >= static_cast<std::ptrdiff_t>(usual_line::kLook) &&
           readUsualLine(at, usual)) {
      const int monthsAgo = window.monthsAgoOfPlainDate(usual.month, usual.day, usual.year);
      if (monthsAgo < 0 || !add(usual, monthsAgo)) break;
      lastStart = at;
      lastLength = usual.length;
      at += usual.lineEnd;
      ++lines;
    }
  };
  CurrencyTally::UsualTotals totals;
  if (tally.startUsualRun(totals)) {
    CurrencyTally::UsualRun run;
    eachLine([&](const UsualLine& usual, int monthsAgo) {
      run.add(usual, monthsAgo, totals);
      return true;
    });
    tally.addUsualRun(run, totals, lines);
  } else {
    eachLine([&](const UsualLine& usual, int monthsAgo) {
      return tally.addUsual({at, usual.length}, usual, monthsAgo);
    });
  }
  if (lines == 0) return;
  const std::size_t lastOffset = log.offset() + static_cast<std::size_t>(lastStart - first);
  log.skipLinesAhead(static_cast<std::size_t>(at - first), lines);
  check.takeUsualLines(lines, lastOffset, lastLength);
}

// Adds `line` to `tally` as a line in the usual layout, placed by `window` into `monthsAgo`,
// when it is one: read in one look from a copy of it, with a line end after it; false, having
// added nothing, for any other line.
inline bool addAsUsual(TextView line, CurrencyTally& tally, const MonthWindow& window,
                       int& monthsAgo) {
  if (line.size() > usual_line::kLongest) return false;
  std::array<char, usual_line::kLook> look;
  look.fill(' ');
  std::memcpy(look.data(), line.data(), line.size());
  look[line.size()] = '\n';
  UsualLine usual;
  if (!readUsualLine(look.data(), usual)) return false;
  const int placed = window.monthsAgoOfPlainDate(usual.month, usual.day, usual.year);
  if (placed < 0 || !tally.addUsual(line, usual, placed)) return false;
  monthsAgo = placed;
  return true;
}

}  // namespace

// Flattened, so that the tally's steps and the check's quick way are taken inline in the loop
// over the lines, as the pass without the count takes the tally's.
[[gnu::flatten]] void LintCount::addEveryLine(FlightLogReader& log, CurrencyTally& tally) {
  lint::LogCheck& check = *check_;
  // The tally places each line as it adds it, and the check takes its answer when both place
  // by the same window, as the run's pass does; a tally by another window leaves the check to
  // place the lines itself.
  const bool sameWindow = &tally.window() == &check.window();
  // Lines in the usual layout are read in one look each, straight from the reader's block, when
  // the tally and the check place them by the same window; each other line is read, added and
  // checked by the rules.
  const bool usualWay = sameWindow;
  const MonthWindow& window = tally.window();
  // The end test reads the next block when the last is used up, so that the look starts at the
  // block's first line.
  while (!log.atEnd()) {
    if (usualWay) takeUsualLines(log, tally, window, check);
    const std::size_t lineStart = log.offset();
    TextView line;
    if (!log.readLineUnlessAtEnd(line)) break;
    // A line the look did not reach, at a block's end, is added the usual way too when it is in
    // the usual layout, so that a log in that layout leaves the rules' remembered readings
    // untouched; the check takes it as any line.
    int monthsAgo = MonthWindow::kNotCounted;
    if (!usualWay || !addAsUsual(line, tally, window, monthsAgo)) monthsAgo = tally.add(line);
    check.take(line, lineStart, log.offset(), sameWindow ? monthsAgo : check.place(line));
  }
}

LintSummary LintCount::finish(const FlightLogReader& log) {
  check_->opened(log.openedName());
  check_->readerStopped(true);
  return check_->finish(true);
}

}  // namespace pellastrovin
