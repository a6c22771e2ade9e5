// The currency tally: totals of the in-window entries, the qualifying date and the verdict.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "base/text.h"
#include "log/exact_decimal.h"
#include "log/log_entry.h"
#include "log/month_window.h"
#include "log/number_reading.h"
#include "log/usual_line.h"

namespace pellastrovin {

// The three minimums of instrument currency within the window.
inline constexpr int kMinimumTotalHours = 6;
inline constexpr int kMinimumInFlightHours = 3;
inline constexpr int kMinimumApproaches = 6;

enum class Verdict { kCurrent, kExpired };

class LogHistory;

// What one entry adds, read from it in the run's order: its hours are cut, read and stored as a
// 32-bit float before its type code is looked at and its approaches are read.
struct EntryTerms {
  NumberReading hours;
  float storedHours = 0;
  HoursKind kind = HoursKind::kNone;
  NumberReading approaches;
};

// The terms of `entry`, whatever its date. Fails as its hours fail (5, 6, 13), 6 when they do
// not fit a 32-bit float, and then as its approaches fail (6, 13). With `readings`, its numbers
// are read through the readings remembered there.
inline EntryTerms readEntryTerms(const LogEntry& entry) {
  const NumberReading hours = entry.hoursReading();
  const float storedHours = storeAsFloat(hours.value, failure_site::kTallyHours);
  return {hours, storedHours, entry.hoursKind(), entry.approachesReading()};
}
// Always inline, as every counted line of a pass is read so.
[[gnu::always_inline]] inline EntryTerms readEntryTerms(const LogEntry& entry,
                                                        RememberedReadings& readings) {
  const NumberReading hours = entry.hoursReading(readings);
  const float storedHours = storeAsFloat(hours.value, failure_site::kTallyHours);
  return {hours, storedHours, entry.hoursKind(), entry.approachesReading(readings)};
}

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
  // Adds what `entry` adds, whose terms are `terms`: its hours to the sum of their kind, chosen
  // without a branch on the kind that varies from line to line, and its approaches whatever its
  // kind. An entry of no hours kind adds its hours nowhere; nearly every entry is of a kind that
  // does, so that test is a branch the processor foresees. A term that a sum cannot take by its
  // quick units is read again from the entry, out of line: so a pass need not keep every term's
  // exact parts for a step that nearly no line takes. The sums must equal ExactSum::add of the
  // terms; the fuzz target exact_sum checks addQuick against addInFull.
  // Adds an entry's hours, of kind `kind` (not kNone), and its approaches, read exactly as
  // `hours` and `approachesRead`: the sums `add` makes of the same readings.
  void addExact(HoursKind kind, const ExactDecimal& hours, const ExactDecimal& approachesRead) {
    (kind == HoursKind::kInFlight ? inFlightHours : groundTrainerHours).add(hours);
    approaches.add(approachesRead);
  }
  void add(const EntryTerms& terms, const LogEntry& entry) {
    const bool toInFlight = terms.kind == HoursKind::kInFlight;
    if (terms.kind != HoursKind::kNone) {
      ExactSum& hours = toInFlight ? inFlightHours : groundTrainerHours;
      if (!hours.addQuick(terms.hours.quickUnits)) [[unlikely]]
        addHoursInFull(hours, entry);
    }
    if (!approaches.addQuick(terms.approaches.quickUnits)) [[unlikely]]
      addApproachesInFull(entry);
  }

 private:
  // Adds the exact hours of `entry` to `hours` by the general rules.
  static void addHoursInFull(ExactSum& hours, const LogEntry& entry);
  // Adds the exact approaches of `entry` by the general rules.
  void addApproachesInFull(const LogEntry& entry);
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

// The sums of the months `first` to `last` months back (inclusive) that `months` holds, by
// months back: the one sum of a window's months.
CurrencySums sumOfMonths(std::span<const CurrencySums> months, int first, int last);

// The sums of the window `monthsAhead` months after the current one: of `sums`, the months it
// still reaches (all of them for the current window).
inline CurrencySums windowSums(const MonthlySums& sums, int monthsAhead = 0) {
  return sumOfMonths(sums, 0, MonthWindow::kMonths - 1 - monthsAhead);
}

// What one pass over the log found. The float totals are the 32-bit running sums the pass kept,
// on which a total beyond the 32-bit range fails 6 "Overflow"; what is shown and whether each
// minimum is met come from the exact decimal sums of what the log says (sumsByMonth).
struct CurrencyStatus {
  float groundTrainerHours = 0;
  float inFlightHours = 0;
  float totalHours = 0;
  float approaches = 0;
  Text qualifyingDate;  // the date text of the entry that first met all three; else empty
  std::uint64_t qualifyingLine = 0;  // that entry's line in the log, from 1; else 0
  // That entry's calendar date, when its day is one of its month (MonthWindow::entryDate).
  std::optional<CalendarDate> qualifyingDay;
  Verdict verdict = Verdict::kExpired;
  bool totalHoursMet = false;
  bool inFlightHoursMet = false;
  bool approachesMet = false;
  MonthlySums sumsByMonth;  // what the window's minimums are tested on, month by month
};

// Accumulates the in-window entries of one pass, line by line in file order, and with a
// history, the entries of every month up to the current one into it. It keeps references to
// the window and the history, which must outlive it.
class CurrencyTally {
 public:
  explicit CurrencyTally(const MonthWindow& window, LogHistory* history = nullptr) noexcept
      : window_(window), history_(history), months_(window) {}

  // Takes the log's next line, and adds it when it is an in-window entry: its hours to the
  // ground-trainer ("GRT") or in-flight ("SIM", "ACT") total, its approaches whatever its type;
  // with a history, adds it there too when it is an entry dated up to the current month.
  // Fails as the line's fields fail (5, 6, 13), and 6 when a float total would overflow; then
  // nothing of the line has been added. Each call is one line of the log, so the calls count its
  // line numbers. Gives the window's `monthsAgo` of the line, by which it placed it, for a
  // reader that places the same line too (the log's check, counted in the same pass).
  // Inline, with its rare steps out of line, as the first pass adds every line.
  int add(TextView line) {
    ++linesTaken_;
    const int monthsAgo = months_.monthsAgo(line);
    // With a history every entry up to the current month counts; without, the window's alone.
    if (history_ != nullptr) {
      if (monthsAgo != MonthWindow::kNotCounted) addWithHistory(line, monthsAgo);
      return monthsAgo;
    }
    // One test for both a line that is no entry (kNotCounted, below 0) and one dated too long ago.
    static_assert(MonthWindow::kNotCounted < 0);
    if (static_cast<unsigned>(monthsAgo) >= unsigned{MonthWindow::kMonths}) return monthsAgo;
    addInWindow(line, monthsAgo, linesTaken_);
    return monthsAgo;
  }

  // The window the lines are placed by.
  const MonthWindow& window() const noexcept { return window_; }

  // `add` of a line in the usual layout, `line`, read into `usual` (log/usual_line.h), which the
  // window places `monthsAgo` months back (0 or more: MonthWindow::monthsAgoOfPlainDate): adds
  // what `add` adds, from the numbers the rules read on such a line, to the history too when
  // the tally keeps one. False, having taken nothing of the line, when a float total would
  // overflow, so that `add` then fails on it, and when the history does not yet span the
  // line's month, so that `add` makes it do so. Inline, as the first pass adds nearly every
  // line so; it must total as `add` does, which the fuzz target log_pass checks.
  bool addUsual(TextView line, const UsualLine& usual, int monthsAgo) {
    const bool inWindow = monthsAgo < MonthWindow::kMonths;
    if (!inWindow && history_ == nullptr) {
      ++linesTaken_;
      return true;
    }
    const auto byKind = static_cast<std::size_t>(usual.kind);
    const float storedHours = kStoredHours[static_cast<std::size_t>(usual.hoursTenths)];
    const double newHoursTotal = double{hoursTotals_[byKind]} + double{storedHours};
    const double newApproaches = double{approaches_} + static_cast<double>(usual.approaches);
    if (inWindow && (!fitsInFloat(newHoursTotal) || !fitsInFloat(newApproaches))) [[unlikely]]
      return false;
    if (history_ != nullptr) return addUsualToHistory(line, usual, monthsAgo, storedHours);
    ++linesTaken_;
    hoursTotals_[byKind] = static_cast<float>(newHoursTotal);
    approaches_ = static_cast<float>(newApproaches);
    const ExactDecimal hours = usualHours(usual);
    const ExactDecimal approaches = usualApproaches(usual);
    monthSums_[static_cast<std::size_t>(monthsAgo)].addExact(usual.kind, hours, approaches);
    if (qualifyingDate_.empty()) addToRunningSums(line, usual.kind, hours, approaches);
    return true;
  }

  // The float totals of a run of lines in the usual layout, kept apart from the rest of the
  // run (UsualRun), so that the pass can hold them in registers.
  struct UsualTotals {
    float groundTrainerHours = 0;
    float inFlightHours = 0;
    float approaches = 0;
  };

  // What a run of lines in the usual layout adds, gathered where the pass reads them and added
  // to the tally in one step (`addUsualRun`), once the qualifying date has been found: until
  // then each line goes through `addUsual`, for the sums in file order.
  class UsualRun {
   public:
    // Adds what `line` adds, a line in the usual layout that the window places `monthsAgo`
    // months back (0 or more), to `totals` and the run: as `addUsual` adds it, without a branch
    // on what varies from line to line. The float totals are added in single precision, which
    // gives what the rules' addition in double precision rounded to a float gives, as a double
    // carries more than twice a float's digits and two more; an entry before the window, or
    // the other kind of hours, adds +0, which leaves a total as it is (none is ever -0). The
    // exact sums are gathered in tenths and whole approaches by month.
    [[gnu::always_inline]] void add(const UsualLine& line, int monthsAgo,
                                    UsualTotals& totals) noexcept {
      const bool inWindow = monthsAgo < MonthWindow::kMonths;
      const bool inFlight = line.kind == HoursKind::kInFlight;
      const float counted = static_cast<float>(inWindow);
      const float hours = kStoredHours[static_cast<std::size_t>(line.hoursTenths)] * counted;
      const float inFlightHours = hours * static_cast<float>(inFlight);
      totals.groundTrainerHours += hours - inFlightHours;
      totals.inFlightHours += inFlightHours;
      totals.approaches += static_cast<float>(line.approaches) * counted;
      const auto month = static_cast<std::size_t>(inWindow ? monthsAgo : MonthWindow::kMonths);
      tenths_[2 * month + static_cast<std::size_t>(inFlight)] +=
          static_cast<std::uint64_t>(line.hoursTenths);
      approachesByMonth_[month] += static_cast<std::uint64_t>(line.approaches);
    }

   private:
    friend class CurrencyTally;
    // By months back, the last for the entries before the window, which count nowhere; the
    // hours by kind too, the ground trainer's first.
    std::array<std::uint64_t, 2 * (MonthWindow::kMonths + 1)> tenths_{};
    std::array<std::uint64_t, MonthWindow::kMonths + 1> approachesByMonth_{};
  };

  // Starts a run's `totals` from the tally's; false, for each line to go through `addUsual`,
  // with a history, while the qualifying date is still to be found, or when a total is so large
  // that a run might overflow it.
  bool startUsualRun(UsualTotals& totals) const noexcept {
    // A run is the lines of one block, each adding less than 100 hours or 1,000 approaches.
    constexpr float kRoomForARun = 0x1p100f;
    if (history_ != nullptr || qualifyingDate_.empty() ||
        !(std::fabs(hoursTotals_[kGroundTrainerTotal]) < kRoomForARun) ||
        !(std::fabs(hoursTotals_[kInFlightTotal]) < kRoomForARun) ||
        !(std::fabs(approaches_) < kRoomForARun)) {
      return false;
    }
    totals = {hoursTotals_[kGroundTrainerTotal], hoursTotals_[kInFlightTotal], approaches_};
    return true;
  }

  // Adds the `lines` lines of `run`, whose totals, started by `startUsualRun`, are `totals`, as
  // `add` would have added them one by one. The totals come by value, so that the pass need not
  // keep them in memory.
  void addUsualRun(const UsualRun& run, UsualTotals totals, std::uint64_t lines);

  // The steps of `add` after the window's, for a caller that places the line itself (the log's
  // check): adds the entry on `line`, line `lineNumber` of the log, an in-window entry
  // `monthsBack` months back. Fails as `add`; then nothing of the line has been added.
  void addInWindow(TextView line, int monthsBack, std::uint64_t lineNumber) {
    linesTaken_ = lineNumber;
    const LogEntry entry(line);
    addTerms(entry, monthsBack, readEntryTerms(entry, readings_));
  }

  // The last step of `add`, for a caller that takes each step itself (the log's check): adds
  // `terms`, read from `entry`, an in-window entry `monthsBack` months back on line
  // `lineNumber` of the log. Fails 6 when a float total would overflow; then nothing of the
  // entry has been added.
  void addEntry(const LogEntry& entry, int monthsBack, const EntryTerms& terms,
                std::uint64_t lineNumber);

  // The status after the lines added so far. Fails 6 when the total hours overflow.
  CurrencyStatus finish() const;

  // Whether the total hours of the lines added so far fit, so that `finish` would not fail.
  bool totalHoursFit() const noexcept { return fitsInFloat(totalHoursSum()); }

 private:
  // The rest of `add` with a history, for an entry dated `monthsAgo` months back (0 or more).
  void addWithHistory(TextView line, int monthsAgo);

  // The hours of each count of tenths as the rules store them: read by one division, then
  // rounded to a float.
  static constexpr std::array<float, 1000> kStoredHours = [] {
    std::array<float, 1000> stored{};
    for (std::size_t tenths = 0; tenths < stored.size(); ++tenths) {
      stored[tenths] = static_cast<float>(static_cast<double>(tenths) / 10.0);
    }
    return stored;
  }();
  // The hours and the approaches of a line in the usual layout exactly as the reading writes
  // them: zero without places.
  static ExactDecimal usualHours(const UsualLine& usual) noexcept {
    const auto tenths = static_cast<std::uint64_t>(usual.hoursTenths);
    return tenths == 0 ? ExactDecimal() : ExactDecimal(false, tenths, -1);
  }
  static ExactDecimal usualApproaches(const UsualLine& usual) noexcept {
    return {false, static_cast<std::uint64_t>(usual.approaches), 0};
  }
  // The rest of `addUsual` with a history, for a line on which no total overflows: the terms as
  // the rules read them, added as `add` adds them with a history; false, having taken nothing,
  // when the history does not yet span the line's month.
  bool addUsualToHistory(TextView line, const UsualLine& usual, int monthsAgo, float storedHours);

  // `addEntry` itself, which `add` shares.
  void addTerms(const LogEntry& entry, int monthsBack, const EntryTerms& terms) {
    // The hours join the total of their kind, picked by the kind as an index, without a branch
    // on the kind that varies from line to line. An entry of no kind adds its hours to a total
    // that is empty before and emptied again after, so that they count nowhere and cannot
    // overflow.
    const auto byKind = static_cast<std::size_t>(terms.kind);
    const double newHoursTotal = double{hoursTotals_[byKind]} + double{terms.storedHours};
    // The approaches join their float total without being rounded to a float first.
    const double newApproaches = double{approaches_} + terms.approaches.value;
    // The new totals are worked out first and kept only when the whole line has been read.
    if (!fitsInFloat(newHoursTotal) || !fitsInFloat(newApproaches)) {
      failTotalOverflow(terms.kind == HoursKind::kInFlight, newHoursTotal);
    }
    hoursTotals_[byKind] = static_cast<float>(newHoursTotal);
    hoursTotals_[kNoKindTotal] = 0;
    approaches_ = static_cast<float>(newApproaches);
    monthSums_[static_cast<std::size_t>(monthsBack)].add(terms, entry);
    // The sums in file order serve the qualifying date alone, until it is found.
    if (qualifyingDate_.empty()) addToRunningSums(entry.line());
  }
  // Fails 6 at the total that overflowed: the hours' of their kind (in flight when
  // `toInFlight`, else the ground trainer's), when `newHoursTotal` does not fit a float, else
  // the approaches'.
  [[noreturn]] static void failTotalOverflow(bool toInFlight, double newHoursTotal);
  // Adds what the entry on `line` adds to the sums in file order, and when they first meet all
  // three minimums, takes its date as the qualifying date. The entry's terms, which have just
  // been read, are read again (from memory), so that the pass need not keep them for a step it
  // takes on its first lines alone.
  void addToRunningSums(TextView line);
  // The same, for the entry on `line` whose terms were read as `kind`, `hours` and `approaches`.
  void addToRunningSums(TextView line, HoursKind kind, const ExactDecimal& hours,
                        const ExactDecimal& approaches);
  // The two hours totals added, before they are stored as a float.
  double totalHoursSum() const noexcept {
    return double{hoursTotals_[kGroundTrainerTotal]} + double{hoursTotals_[kInFlightTotal]};
  }

  const MonthWindow& window_;
  LogHistory* history_;
  // The window's answers for the dates, and the readings of the hours and approaches texts,
  // that the log repeats line after line.
  RememberedMonths months_;
  RememberedReadings readings_;
  // The ground-trainer and the in-flight hours, and the empty total of an entry of no kind, by
  // the HoursKind of each.
  static constexpr auto kGroundTrainerTotal = static_cast<std::size_t>(HoursKind::kGroundTrainer);
  static constexpr auto kInFlightTotal = static_cast<std::size_t>(HoursKind::kInFlight);
  static constexpr auto kNoKindTotal = static_cast<std::size_t>(HoursKind::kNone);
  std::array<float, 3> hoursTotals_{};
  float approaches_ = 0;
  MonthlySums monthSums_;
  // The exact sums in file order, kept only until they first meet all three minimums: they
  // serve the qualifying date alone, and the final sums are those of the months added up.
  ExactSum runningTotalHours_;
  ExactSum runningInFlightHours_;
  ExactSum runningApproaches_;
  Text qualifyingDate_;
  std::uint64_t qualifyingLine_ = 0;
  std::optional<CalendarDate> qualifyingDay_;
  std::uint64_t linesTaken_ = 0;  // the lines added so far, counted or not
};

}  // namespace pellastrovin
