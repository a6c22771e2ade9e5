// The log check's quick way past a line that is a plain entry but for one of the usual slips: a
// second decimal, a digit just before the hours, a type code in lower case.
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/byte_vectors.h"

#include "log/lint_judgements.h"
#include "log/lint_line_checker.h"
#include "log/lint_plain_entry.h"

namespace pellastrovin::lint {
namespace {

// The longest line mended to be tried as a plain entry; a longer one takes every judgement.
constexpr std::size_t kMostMendedBytes = 256;

enum class Slip { kMoreDecimals, kDigitBeforeHours, kTypeCodeCase };

}  // namespace

// Whether the line checked is a plain entry (isPlainEntry) once one slip is mended: a digit in
// the second column after the point, where nothing reads it, made a blank; a digit in the
// column before the hours, with no number written up to it, made a blank; or a type code in
// other case put in upper case. Such a line counts as the run reads it, which the tally is fed,
// and its one finding is the slip's, the rest of its bytes being those of a plain entry: the
// rules find nothing else. Its finding is written then; false for any other line, or where the
// tally fails (nothing of the line added), which every judgement then names. It must find what
// every judgement finds, which the fuzz target lint_paths checks.
bool LineChecker::findsOneUsualSlip() {
  const TextView line = line_;
  // A plain entry's date is of digits, which the window places without fail.
  if (line.size() < plain_entry::kPlainEntryLength || line.size() > kMostMendedBytes ||
      !hasPlainMonth(line) || !hasTwoDigitYear(line)) {
    return false;
  }
  char mended[kMostMendedBytes];
  std::memcpy(mended, line.data(), line.size());
  // The column of the first "." in the first sixteen, which the line holds, or 0.
  const std::uint32_t points = byte_vectors::bytesEqual(line.data(), '.');
  const std::size_t point =
      points == 0 ? 0 : static_cast<std::size_t>(std::countr_zero(points)) + 1;
  const TextView code = entry_.typeCode();
  const UpperCaseCode upper(code);  // asked only when the other slips are not there
  Slip slip = Slip::kTypeCodeCase;
  if (point >= kHoursFirstColumn && point + 2 < kApproachesFirstColumn &&
      isDigitAtColumn(line, point + 2)) {
    slip = Slip::kMoreDecimals;
    mended[point + 1] = ' ';
  } else if (isDigitAtColumn(line, kHoursFirstColumn - 1) &&
             !isNumberStartAtColumn(line, kHoursFirstColumn - 2)) {
    slip = Slip::kDigitBeforeHours;
    mended[kHoursFirstColumn - 2] = ' ';
  } else if (!isTypeCode(code) && isTypeCode(upper.view())) {
    std::memcpy(mended + kTypeCodeColumn - 1, upper.view().data(), upper.view().size());
  } else {
    return false;
  }
  // The hours as read, which the finding names, read before the mended line is looked at, so
  // that its bytes have reached memory by then: a vector read of bytes just written byte by
  // byte waits for them. Nothing of the line has been added yet when it fails.
  double hoursRead = 0;
  try {
    hoursRead = entry_.hoursReading(readings_).value;
  } catch (const RunFailure&) {
    return false;
  }
  // Placed again by the window's remembered answer, as `check` was given it: passed on, that
  // answer would cost the loop over plain entries a register.
  const int monthsAgo = place(line);
  const TextView plain(mended, line.size());
  if (!isPlainEntry(plain, monthsAgo) ||
      !window_.isDayOfItsMonth(LogEntry(plain).dayOfDigits(), monthsAgo)) {
    return false;
  }
  // The line itself added as every judgement adds it: read by the run's reading of an entry,
  // its hours counting nowhere when its type code is in other case. As a plain entry's, its
  // hours leave the total hours fitting or not as they did (see noteTotalHours); those of no
  // type code do not count.
  const bool inWindow = monthsAgo < MonthWindow::kMonths;
  try {
    if (inWindow && tallies_) tally_.addInWindow(line, monthsAgo, number_);
  } catch (const RunFailure&) {
    return false;  // only a total can fail, the fields reading whole; nothing of it was added
  }
  inWindow_ = inWindow;
  back_ = static_cast<float>(monthsAgo);
  point_ = point;
  const piece::Number hours = piece::number(hoursRead);
  switch (slip) {
    case Slip::kMoreDecimals:
      warnMoreDecimals(point + 2, hours);
      break;
    case Slip::kDigitBeforeHours:
      warnDigitsBeforeHours(kHoursFirstColumn - 1, hours);
      break;
    case Slip::kTypeCodeCase:
      warnTypeCodeCase(code, upper.view());
      break;
  }
  return true;
}

}  // namespace pellastrovin::lint
