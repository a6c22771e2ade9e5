// Totalling the in-window entries and deciding the verdict.
#include "log/currency_tally.h"

#include "log/currency_history.h"

namespace pellastrovin {

MinimumsMet minimumsMetBy(const ExactSum& totalHours, const ExactSum& inFlightHours,
                          const ExactSum& approaches) {
  return {totalHours.atLeast(kMinimumTotalHours), inFlightHours.atLeast(kMinimumInFlightHours),
          approaches.atLeast(kMinimumApproaches)};
}

void CurrencyTally::failTotalOverflow(bool toInFlight, double newHoursTotal) {
  const FailureLocation hoursTotal =
      toInFlight ? failure_site::kTallyInFlight : failure_site::kTallyGroundTrainer;
  throw RunFailure(failure_number::kOverflow,
                   fitsInFloat(newHoursTotal) ? failure_site::kTallyApproaches : hoursTotal);
}

void CurrencyTally::addToRunningSums(TextView line) {
  const LogEntry entry(line);
  const EntryTerms terms = readEntryTerms(entry, readings_);
  const ExactDecimal noHours;
  runningTotalHours_.add(terms.kind != HoursKind::kNone ? terms.hours.exact : noHours);
  runningInFlightHours_.add(terms.kind == HoursKind::kInFlight ? terms.hours.exact : noHours);
  runningApproaches_.add(terms.approaches.exact);
  if (minimumsMetBy(runningTotalHours_, runningInFlightHours_, runningApproaches_).all()) {
    qualifyingDate_ = Text(entry.dateText());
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

void CurrencyTally::addEntry(const LogEntry& entry, int monthsBack, const EntryTerms& terms,
                             std::uint64_t lineNumber) {
  linesTaken_ = lineNumber;
  addTerms(entry, monthsBack, terms);
}

void CurrencySums::addHoursInFull(ExactSum& hours, const LogEntry& entry) {
  hours.addInFull(entry.hoursReading().exact);
}

void CurrencySums::addApproachesInFull(const LogEntry& entry) {
  approaches.addInFull(entry.approachesReading().exact);
}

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
  const MinimumsMet met = minimumsMetBy(windowSums(monthSums_));
  status.totalHoursMet = met.totalHours;
  status.inFlightHoursMet = met.inFlightHours;
  status.approachesMet = met.approaches;
  status.verdict = met.all() ? Verdict::kCurrent : Verdict::kExpired;
  status.sumsByMonth = monthSums_;
  return status;
}

}  // namespace pellastrovin
