// The log's check of one line after another: the quick way past a plain entry, and every
// judgement on the other lines. Inside the lint only.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/run_failure.h"
#include "base/text.h"
#include "log/currency_tally.h"
#include "log/lint_plain_entry.h"
#include "log/lint_texts.h"
#include "log/log_entry.h"
#include "log/log_lint.h"
#include "log/month_window.h"

namespace pellastrovin::lint {

// The hours and the approaches of a line as the run reads them, none where they fail, and
// where its type code puts the hours.
struct FieldReadings {
  // None read yet.
  FieldReadings() = default;
  // All of `entry`'s, read by the tally's own reading of an entry through `readings`, made
  // where they are kept.
  FieldReadings(const LogEntry& entry, RememberedReadings& readings)
      : terms(readEntryTerms(entry, readings)), hoursRead(true), approachesRead(true) {}

  EntryTerms terms;  // as far as they were read; the kind only when all were
  bool hoursRead = false;
  bool approachesRead = false;

  const NumberReading* hours() const { return hoursRead ? &terms.hours : nullptr; }
  const NumberReading* approaches() const { return approachesRead ? &terms.approaches : nullptr; }
};

// Whether a check feeds a tally of its own. It finds only errors (the totals that overflow),
// so a count taken alongside the run's own pass leaves it out: that pass's tally fails on the
// same lines, and the count is asked only of a pass that did not fail.
enum class OwnTally { kKept, kLeftOut };

// Checks the lines of one log in order. Every counted line is fed to a tally of the check's
// own, as the run feeds its tally, so that a total that overflows is found where it does.
// The order of the run and the failures it stops on are in lint_line_checker.cpp; the rules
// on what counts otherwise than it reads, one function each, in lint_line_rules.cpp.
class LineChecker {
 public:
  LineChecker(const MonthWindow& window, LineJudging judging, OwnTally ownTally = OwnTally::kKept)
      : window_(window),
        months_(window),
        tally_(window),
        judging_(judging),
        tallies_(ownTally == OwnTally::kKept) {}

  // What `place` gives for a line the window cannot place: its date cannot be read.
  static constexpr int kUnplaced = std::numeric_limits<int>::min();

  // The window's `monthsAgo` of `line`, remembered, for `check`; kUnplaced where the window
  // fails on the line, which the full check then names.
  int place(TextView line) noexcept {
    try {
      return months_.monthsAgo(line);
    } catch (const RunFailure&) {
      return kUnplaced;
    }
  }

  // The findings on `line`, line `number` of the log, by column; they stay until the next line
  // is checked. `monthsAgo` is where the window places the line: what `place` gives, or what a
  // tally by the same window gave as it added the line (CurrencyTally::add), so that a pass
  // that counts and checks each line places it once. Nearly every line is a plain entry,
  // passed the quick way inline with the tally's steps; the other lines are checked in full
  // out of line. Always inline, so that the quick way is taken inline in the loop over the
  // lines.
  [[gnu::always_inline]] std::span<const LintFinding> check(TextView line, std::size_t number,
                                                            int monthsAgo) {
    if (passesQuickly(line, number, monthsAgo)) return {};
    return checkInFull(line, number);
  }

  // After the last line: the error on the entry with which the total hours came to overflow,
  // when they still do, so that the run stops on them once the log is read.
  std::optional<LintFinding> totalHoursFinding() const;

  // The line of the entry with which the total hours last came to overflow; 0 while they fit.
  std::size_t totalOverflowLine() const noexcept { return totalOverflow_.line; }

 private:
  // Whether `line`, line `number` of the log, placed `monthsAgo` months back (see `check`), is
  // a plain entry dated up to the current month, which is then fed to the tally when it is
  // counted: only the tally's own steps were left, and its fields read as they are written.
  // False for any other line, and for one on which the window or the tally fails, which the
  // full check then names: the window places the line by the same answer again, and the tally
  // has added nothing of it. Always inline, so that the tally's readings are taken inline too.
  [[gnu::always_inline]] bool passesQuickly(TextView line, std::size_t number, int monthsAgo) {
    if (judging_ != LineJudging::kUsual) return false;
    // A line that is no entry, is dated after today or cannot be placed is no plain entry; one
    // dated before the window is, when its bytes are laid out as one.
    static_assert(MonthWindow::kNotCounted < 0 && kUnplaced < 0);
    if (monthsAgo < 0 || !isPlainEntry(line, monthsAgo) ||
        !window_.isDayOfItsMonth(LogEntry(line).dayOfDigits(), monthsAgo)) {
      return false;
    }
    // A plain entry leaves the total hours fitting or not as they did (see noteTotalHours).
    if (tallies_ && monthsAgo < MonthWindow::kMonths) {
      try {
        tally_.addInWindow(line, monthsAgo, number);
      } catch (const RunFailure&) {
        // The tally fails only where a total overflows, which the few digits of a plain entry
        // cannot make.
        return false;
      }
    }
    return true;
  }

  // ---- The run's order on a line, and the failures it stops on (lint_line_checker.cpp). ----
  // Out of line, so that the quick way stays small in the loop, but not cold, nor the rules it
  // calls: a log may hold a finding on every line, and cold code is made for size.
  [[gnu::noinline]] std::span<const LintFinding> checkInFull(TextView line, std::size_t number);
  void checkLine();
  [[gnu::cold, gnu::noinline]] void stopsEverywhere(const RunFailure& failure);
  [[gnu::cold, gnu::noinline]] void stopsInWindow(const RunFailure& failure);
  FieldReadings readFields(int monthsBack);
  FieldReadings readAllFields(int monthsBack);
  [[gnu::cold, gnu::noinline]] FieldReadings readFieldsAfter(const RunFailure& failure);
  void addToTally(int monthsBack, const EntryTerms& terms);
  void noteTotalHours();

  // ---- A plain entry but for one usual slip, the quick way (lint_usual_slips.cpp). ----
  bool findsOneUsualSlip();

  // ---- What counts otherwise than it reads (lint_line_rules.cpp). ----
  [[gnu::cold, gnu::noinline]] void checkNotAnEntry();
  void checkTab();
  bool checkDate(float back);
  void checkDay(int back);
  std::string answersStopped() const;
  void checkHours(const NumberReading* hours);
  void warnDigitsBeforeHours(std::size_t first, piece::Number value);
  void warnMoreDecimals(std::size_t column, piece::Number value);
  void checkNumberEnd(TextView field, const NumberReading& reading, std::size_t firstColumn,
                      TextView what, std::size_t pointColumn = 0);
  void checkTypeCode(const FieldReadings& read);
  void warnTypeCodeCase(TextView code, TextView upper);
  void checkApproaches(const NumberReading* approaches);

  // The next finding on the line checked, at `column`, with empty texts. It is written into a
  // slot kept from line to line with the room its texts took, so that once the slots have
  // grown a finding costs no allocation; the reference holds until the next finding.
  LintFinding& nextFinding(std::size_t column, LintSeverity severity, LintKind kind,
                           const std::optional<RunFailure>& failure = std::nullopt) {
    if (count_ == findings_.size()) findings_.emplace_back();
    LintFinding& finding = findings_[count_++];
    finding.line = number_;
    finding.column = column;
    finding.severity = severity;
    finding.kind = kind;
    finding.reason.clear();
    finding.detail.clear();
    // Nearly every finding is a warning without a failure: the slot's is set only when either
    // has one.
    if (failure || finding.failure) finding.failure = failure;
    return finding;
  }
  // A warning at `column`, its reason and its detail written from `reason` and `detail` (see
  // `texts`); more may be appended to its texts through the reference, which holds until the
  // next finding. Inline, so that each message's pieces are written as what they are.
  template <typename... Reason, typename... Detail>
  [[gnu::always_inline]] LintFinding& warn(std::size_t column, LintKind kind,
                                           const Texts<Reason...>& reason,
                                           const Texts<Detail...>& detail) {
    LintFinding& finding = warn(column, kind, reason);
    append(finding.detail, detail);
    return finding;
  }
  template <typename... Reason>
  [[gnu::always_inline]] LintFinding& warn(std::size_t column, LintKind kind,
                                           const Texts<Reason...>& reason) {
    LintFinding& finding = nextFinding(column, LintSeverity::kWarning, kind);
    append(finding.reason, reason);
    return finding;
  }

  // How a reading counts: now for an in-window entry, only if it were one for another line. A
  // text whose length is known, as every finding on a line asks it.
  TextView counts() const { return inWindow_ ? TextView("count") : TextView("would count"); }
  // Where the hours of a line of no type code count.
  TextView countsNowhere() const {
    return inWindow_ ? TextView("count nowhere (its approaches count)")
                     : TextView("would count nowhere");
  }

  const MonthWindow& window_;
  RememberedMonths months_;      // the window's answers for the dates the log repeats
  RememberedReadings readings_;  // and the readings of the fields it repeats
  CurrencyTally tally_;
  LineJudging judging_;
  bool tallies_;                       // feeds its own tally
  std::vector<LintFinding> findings_;  // the first count_ are the line's
  std::size_t count_ = 0;
  // The line being checked.
  TextView line_;
  LogEntry entry_{TextView()};
  std::size_t number_ = 0;
  bool inWindow_ = false;
  float back_ = 0;         // the months it is dated before the current one, when it is dated
  std::size_t point_ = 0;  // the column of its first ".", or 0
  // The entry with which the total hours last came to overflow, and the column of its hours;
  // line 0 while they fit.
  struct {
    std::size_t line = 0;
    std::size_t column = 0;
  } totalOverflow_;
};

}  // namespace pellastrovin::lint
