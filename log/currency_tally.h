// The currency tally: totals of the in-window entries, the qualifying date and the verdict.
#pragma once

#include <array>
#include <cstdint>

#include "base/text.h"
#include "log/exact_decimal.h"
#include "log/log_entry.h"
#include "log/month_window.h"
#include "log/number_reading.h"

namespace pellastrovin {

// The three minimums of instrument currency within the window.
inline constexpr int kMinimumTotalHours = 6;
inline constexpr int kMinimumInFlightHours = 3;
inline constexpr int kMinimumApproaches = 6;

enum class Verdict { kCurrent, kExpired };

// The exact sums of what the entries of some months add, as the log writes them.
struct CurrencySums {
  ExactSum groundTrainerHours;
  ExactSum inFlightHours;
  ExactSum approaches;

  ExactSum totalHours() const {
    ExactSum total = groundTrainerHours;
    total.add(inFlightHours);
    return total;
  }
  void add(const CurrencySums& other) {
    groundTrainerHours.add(other.groundTrainerHours);
    inFlightHours.add(other.inFlightHours);
    approaches.add(other.approaches);
  }
};

// Which of the three minimums some exact sums meet.
struct MinimumsMet {
  bool totalHours = false;
  bool inFlightHours = false;
  bool approaches = false;
  bool all() const { return totalHours && inFlightHours && approaches; }
};
MinimumsMet minimumsMetBy(const ExactSum& totalHours, const ExactSum& inFlightHours,
                          const ExactSum& approaches);
inline MinimumsMet minimumsMetBy(const CurrencySums& sums) {
  return minimumsMetBy(sums.totalHours(), sums.inFlightHours, sums.approaches);
}

// The sums of each month of the window, by months back: the current month first.
using MonthlySums = std::array<CurrencySums, MonthWindow::kMonths>;

// What one pass over the log found. The totals are 32-bit floats as shown; whether each
// minimum is met is decided on the exact decimal sums of what the log says.
struct CurrencyStatus {
  float groundTrainerHours = 0;
  float inFlightHours = 0;
  float totalHours = 0;
  float approaches = 0;
  Text qualifyingDate;  // the date text of the entry that first met all three; else empty
  Verdict verdict = Verdict::kExpired;
  bool totalHoursMet = false;
  bool inFlightHoursMet = false;
  bool approachesMet = false;
  MonthlySums sumsByMonth;  // what the window's minimums are tested on, month by month
};

// Accumulates the in-window entries of one pass, line by line in file order. It keeps a
// reference to the window, which must outlive it.
class CurrencyTally {
 public:
  explicit CurrencyTally(const MonthWindow& window) noexcept : window_(window) {}

  // Adds `line` when it is an in-window entry: its hours to the ground-trainer ("GRT") or
  // in-flight ("SIM", "ACT") total, its approaches whatever its type. Fails as the line's
  // fields fail (5, 6, 13), and 6 when a float total would overflow; then nothing of the line
  // has been added.
  void add(TextView line);

  // The same as `add` by the general rules alone, without the shortcut for lines in the usual
  // layout; tests hold one to the other.
  void addByRules(TextView line);

  // The status after the lines added so far. Fails 6 when the total hours overflow.
  CurrencyStatus finish() const;

 private:
  // Where an entry's hours go, by its type code: exactly "GRT", "SIM" or "ACT", or nowhere.
  // The values index the hour totals.
  enum class HoursKind : std::uint8_t { kGroundTrainer = 0, kInFlight = 1, kNone = 2 };
  // What one in-window entry adds.
  struct EntryAmounts {
    NumberReading hours;
    HoursKind kind = HoursKind::kNone;
    NumberReading approaches;
  };
  // Where the hours of an entry with `typeCode` go.
  static HoursKind hoursKindOf(TextView typeCode);
  // Adds `line`, which is not in the usual layout, by the general rules.
  void addOtherLine(TextView line);
  // The amounts of any entry, its fields cut and read by the general rules.
  static EntryAmounts readAmountsByRules(const LogEntry& entry);
  // Adds the amounts of an in-window entry dated `monthsBack` months back; when it fails,
  // nothing has been added.
  void addAmounts(const EntryAmounts& amounts, int monthsBack);
  // Takes `line`'s date text as the qualifying date when the totals meet all three minimums;
  // for the first entry that makes them, which is dated `monthsBack` months back.
  void noteQualifyingDate(TextView line, int monthsBack);
  // Moves the counts of the usual lines dated `monthsBack` months back into the exact sums.
  void foldUsualCounts(int monthsBack);

  // Which minimums the exact sums meet; the usual lines' counts must be folded in.
  MinimumsMet minimumsMet() const {
    return minimumsMetBy(exactTotalHours_, exactInFlightHours_, exactApproaches_);
  }

  // The slot of `kind` in the totals kept by kind.
  static constexpr std::size_t slotOf(HoursKind kind) { return static_cast<std::size_t>(kind); }
  float& hoursOf(HoursKind kind) { return hours_[slotOf(kind)]; }
  float hoursOf(HoursKind kind) const { return hours_[slotOf(kind)]; }

  const MonthWindow& window_;
  // The ground-trainer and the in-flight hours, and last a slot that takes the hours of the
  // usual lines whose type code counts nowhere: those lines add to the slot of their kind
  // without a branch, since type codes follow no pattern from line to line. It is never read.
  std::array<float, 3> hours_{};
  float approaches_ = 0;
  ExactSum exactTotalHours_;
  ExactSum exactInFlightHours_;
  ExactSum exactApproaches_;
  MonthlySums monthSums_;
  // What the usual lines add to the exact sums, as plain counts that take one addition a line,
  // by months back: tenths of hours by kind (the last slot, like that of `hours_`, is never
  // read), approaches.
  std::array<std::array<std::uint64_t, 3>, MonthWindow::kMonths> usualTenths_{};
  std::array<std::uint64_t, MonthWindow::kMonths> usualApproaches_{};
  Text qualifyingDate_;
};

}  // namespace pellastrovin
