// Totalling the in-window entries and deciding the verdict.
#include "log/currency_tally.h"

#include "log/currency_history.h"

namespace pellastrovin {

// Adds log entries into float totals for display and exact decimal sums for decisions, then judges
// the exact sums against the three minimums. Entries arrive one at a time with their terms read,
// or as a batch of usual lines already summed by month. With a history attached, an entry goes to
// the window's sums first and then to the history, which also takes months too old for the window.
// Separate running sums, fed line by line, find the entry that brings the log to the minimums.
// `finish` comes last and copies the results out without changing the tally.
MinimumsMet minimumsMetBy(const ExactSum& totalHours, const ExactSum& inFlightHours,
                          const ExactSum& approaches) {
  return {totalHours.atLeast(kMinimumTotalHours), inFlightHours.atLeast(kMinimumInFlightHours),
          approaches.atLeast(kMinimumApproaches)};
}

// Works out afterwards which addition overflowed: if the new hours total still fits a float, the
// hours were fine and the approaches are to blame. Otherwise the site is that of the hours total
// being added to.
void CurrencyTally::failTotalOverflow(bool toInFlight, double newHoursTotal) {
  const FailureLocation hoursTotal =
      toInFlight ? failure_site::kTallyInFlight : failure_site::kTallyGroundTrainer;
  throw RunFailure(failure_number::kOverflow,
                   fitsInFloat(newHoursTotal) ? failure_site::kTallyApproaches : hoursTotal);
}

void CurrencyTally::addToRunningSums(TextView line) {
  const EntryTerms terms = readEntryTerms(LogEntry(line), readings_);
  addToRunningSums(line, terms.kind, terms.hours.exact, terms.approaches.exact);
}

void CurrencyTally::addToRunningSums(TextView line, HoursKind kind, const ExactDecimal& hours,
                                     const ExactDecimal& approaches) {
  const ExactDecimal noHours;
  // Ground trainer hours count towards the total but not the in-flight sum; an entry of neither
  // kind adds zero hours, though its approaches still count.
  runningTotalHours_.add(kind != HoursKind::kNone ? hours : noHours);
  runningInFlightHours_.add(kind == HoursKind::kInFlight ? hours : noHours);
  runningApproaches_.add(approaches);
  if (minimumsMetBy(runningTotalHours_, runningInFlightHours_, runningApproaches_).all()) {
    qualifyingDate_ = Text(LogEntry(line).dateText());
    // Relies on `linesTaken_` already counting this line.
    qualifyingLine_ = linesTaken_;
    qualifyingDay_ = window_.entryDate(line);
  }
}

void CurrencyTally::addWithHistory(TextView line, int monthsAgo) {
  const bool inWindow = monthsAgo < MonthWindow::kMonths;
  const LogEntry entry(line);
  // Every counted entry is cut for hours, whatever its type.
  const EntryTerms terms = readEntryTerms(entry, readings_);
  // The window's part first: the only one that can still fail, so that then nothing of the
  // line has been added anywhere.
  if (inWindow) addTerms(entry, monthsAgo, terms);
  history_->add(monthsAgo, entry, terms);
}

bool CurrencyTally::addUsualToHistory(TextView line, const UsualLine& usual, int monthsAgo,
                                      float storedHours) {
  // Spanning more months may fail for want of memory, which the rules' way then reports.
  if (monthsAgo >= history_->monthsSpanned()) return false;
  // Counted only after the check above, so a false return leaves the tally untouched and the line
  // can be taken the other way without counting twice.
  ++linesTaken_;
  const ExactDecimal hours = usualHours(usual);
  const ExactDecimal approaches = usualApproaches(usual);
  const EntryTerms terms{{static_cast<double>(usual.hoursTenths) / 10.0, hours, usual.hoursLength,
                          ExactSum::quickUnitsOf(hours)},
                         storedHours,
                         usual.kind,
                         {static_cast<double>(usual.approaches), approaches,
                          usual_line::kApproachesLength, ExactSum::quickUnitsOf(approaches)}};
  const LogEntry entry(line);
  if (monthsAgo < MonthWindow::kMonths) addTerms(entry, monthsAgo, terms);
  history_->add(monthsAgo, entry, terms);
  return true;
}

void CurrencyTally::addEntry(const LogEntry& entry, int monthsBack, const EntryTerms& terms,
                             std::uint64_t lineNumber) {
  // Set rather than incremented, as the caller knows the line's number.
  linesTaken_ = lineNumber;
  addTerms(entry, monthsBack, terms);
}

void CurrencyTally::addUsualRun(const UsualRun& run, UsualTotals totals, std::uint64_t lines) {
  // The totals are replaced, so they must already include what the tally held before the run; the
  // lines and month sums below are added instead.
  hoursTotals_[kGroundTrainerTotal] = totals.groundTrainerHours;
  hoursTotals_[kInFlightTotal] = totals.inFlightHours;
  approaches_ = totals.approaches;
  linesTaken_ += lines;
  for (std::size_t month = 0; month < monthSums_.size(); ++month) {
    CurrencySums& sums = monthSums_[month];
    const auto add = [](ExactSum& sum, std::uint64_t digits, std::int32_t exponent) {
      if (digits != 0) sum.add(ExactDecimal(false, digits, exponent));
    };
    // Each month has two neighbouring slots, ground trainer then in flight: month 2 uses 4 and 5.
    // Tenths take exponent -1, so 15 adds 1.5 hours.
    add(sums.groundTrainerHours, run.tenths_[2 * month], -1);
    add(sums.inFlightHours, run.tenths_[2 * month + 1], -1);
    add(sums.approaches, run.approachesByMonth_[month], 0);
  }
}

void CurrencySums::addHoursInFull(ExactSum& hours, const LogEntry& entry) {
  hours.addInFull(entry.hoursReading().exact);
}

void CurrencySums::addApproachesInFull(const LogEntry& entry) {
  approaches.addInFull(entry.approachesReading().exact);
}

// `last` is included, and months past the end add nothing: with four months, 2 to 7 sums months 2
// and 3. `first` must not be negative.
CurrencySums sumOfMonths(std::span<const CurrencySums> months, int first, int last) {
  CurrencySums sums;
  for (int monthsAgo = first; monthsAgo <= last && monthsAgo < static_cast<int>(months.size());
       ++monthsAgo) {
    sums.add(months[static_cast<std::size_t>(monthsAgo)]);
  }
  return sums;
}

CurrencyStatus CurrencyTally::finish() const {
  CurrencyStatus status;
  status.groundTrainerHours = hoursTotals_[kGroundTrainerTotal];
  status.inFlightHours = hoursTotals_[kInFlightTotal];
  status.totalHours = storeAsFloat(totalHoursSum(), failure_site::kTallyTotal);
  status.approaches = approaches_;
  status.qualifyingDate = qualifyingDate_;
  status.qualifyingLine = qualifyingLine_;
  status.qualifyingDay = qualifyingDay_;
  // Judged on the exact sums, not the floats above: 5.99999999 hours would round to 6 as a float,
  // yet falls short here.
  const MinimumsMet met = minimumsMetBy(windowSums(monthSums_));
  status.totalHoursMet = met.totalHours;
  status.inFlightHoursMet = met.inFlightHours;
  status.approachesMet = met.approaches;
  status.verdict = met.all() ? Verdict::kCurrent : Verdict::kExpired;
  status.sumsByMonth = monthSums_;
  return status;
}

}  // namespace pellastrovin
