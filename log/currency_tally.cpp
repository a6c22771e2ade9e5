// Totalling the in-window entries and deciding the verdict.
#include "log/currency_tally.h"

#include "log/currency_history.h"

namespace pellastrovin {

MinimumsMet minimumsMetBy(const ExactSum& totalHours, const ExactSum& inFlightHours,
                          const ExactSum& approaches) {
  return {totalHours.atLeast(kMinimumTotalHours), inFlightHours.atLeast(kMinimumInFlightHours),
          approaches.atLeast(kMinimumApproaches)};
}

// Always inline: shared by `add` and `addEntry`, it would otherwise be called from the pass's
// `add` with the terms passed through memory, which costs every line of the pass.
[[gnu::always_inline]] inline void CurrencyTally::addTerms(const LogEntry& entry, int monthsBack,
                                                           const EntryTerms& terms) {
  const NumberReading& hours = terms.hours;
  const HoursKind kind = terms.kind;
  const NumberReading& approaches = terms.approaches;
  const float storedHours = terms.storedHours;
  // The hours join the total of their type, chosen without a branch on the type that varies
  // from line to line; an entry of no such type adds zero to the ground-trainer total. Adding
  // zero leaves a float total as it is: a total is never -0, as no reading is, so it cannot
  // fail either, and so only the chosen total can fail.
  const bool countsHours = kind != HoursKind::kNone;
  const bool toInFlight = kind == HoursKind::kInFlight;
  float& hoursTotal = toInFlight ? inFlightHours_ : groundTrainerHours_;
  // The new totals are worked out first and kept only when the whole line has been read.
  const float newHoursTotal =
      storeAsFloat(double{hoursTotal} + (countsHours ? double{storedHours} : 0.0),
                   toInFlight ? failure_site::kTallyInFlight : failure_site::kTallyGroundTrainer);
  // The approaches join their float total without being rounded to a float first.
  const float approachesTotal =
      storeAsFloat(double{approaches_} + approaches.value, failure_site::kTallyApproaches);
  hoursTotal = newHoursTotal;
  approaches_ = approachesTotal;

  monthSums_[static_cast<std::size_t>(monthsBack)].add(terms);

  // The first entry that brings the totals to all three minimums gives the qualifying date.
  if (qualifyingDate_.empty()) {
    const ExactDecimal noHours;
    const ExactDecimal& hoursTerm = countsHours ? hours.exact : noHours;
    runningTotalHours_.add(hoursTerm);
    runningInFlightHours_.add(toInFlight ? hours.exact : noHours);
    runningApproaches_.add(approaches.exact);
    if (minimumsMetBy(runningTotalHours_, runningInFlightHours_, runningApproaches_).all()) {
      qualifyingDate_ = Text(entry.dateText());
      qualifyingLine_ = linesTaken_;
      qualifyingDay_ = window_.entryDate(entry.line());
    }
  }
}

void CurrencyTally::addCounted(TextView line, int monthsAgo) {
  const bool inWindow = monthsAgo < MonthWindow::kMonths;
  const LogEntry entry(line);
  // Every counted entry is cut for hours, whatever its type.
  const EntryTerms terms = readEntryTerms(entry);
  // The window's part first: the only one that can still fail, so that then nothing of the
  // line has been added anywhere.
  if (inWindow) addTerms(entry, monthsAgo, terms);
  if (history_ != nullptr) history_->add(monthsAgo, entry.day(), terms);
}

void CurrencyTally::addEntry(const LogEntry& entry, int monthsBack, const EntryTerms& terms,
                             std::uint64_t lineNumber) {
  linesTaken_ = lineNumber;
  addTerms(entry, monthsBack, terms);
}

CurrencySums windowSums(const MonthlySums& sums, int monthsAhead) {
  CurrencySums window;
  for (int monthsBack = 0; monthsBack + monthsAhead < MonthWindow::kMonths; ++monthsBack) {
    window.add(sums[static_cast<std::size_t>(monthsBack)]);
  }
  return window;
}

CurrencyStatus CurrencyTally::finish() const {
  CurrencyStatus status;
  status.groundTrainerHours = groundTrainerHours_;
  status.inFlightHours = inFlightHours_;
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
