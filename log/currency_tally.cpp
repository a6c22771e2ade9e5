// Totalling the in-window entries and deciding the verdict.
#include "log/currency_tally.h"

#include "log/currency_history.h"

namespace pellastrovin {

MinimumsMet minimumsMetBy(const ExactSum& totalHours, const ExactSum& inFlightHours,
                          const ExactSum& approaches) {
  return {totalHours.atLeast(kMinimumTotalHours), inFlightHours.atLeast(kMinimumInFlightHours),
          approaches.atLeast(kMinimumApproaches)};
}

void CurrencyTally::add(TextView line) {
  ++linesTaken_;
  // With a history every entry up to the current month counts; without, the window's alone.
  const int monthsAgo = history_ != nullptr ? window_.monthsAgo(line) : window_.monthsBack(line);
  if (monthsAgo == MonthWindow::kNotCounted) return;
  const LogEntry entry(line);
  const CountedEntry counted = readCountedEntry(entry);
  // The window's part first: the only one that can still fail, so that then nothing of the
  // line has been added anywhere.
  if (monthsAgo < MonthWindow::kMonths) addToWindow(entry, counted, monthsAgo);
  if (history_ != nullptr) {
    history_->add(monthsAgo, history_->daySlot(monthsAgo, entry.day()), counted.terms());
  }
}

void CurrencyTally::addToWindow(const LogEntry& entry, const CountedEntry& counted,
                                int monthsBack) {
  // The hours join the float total of their type, chosen without a branch on the type that
  // varies from line to line; an entry of no such type adds zero to the ground-trainer total.
  // Adding zero leaves a float total as it is: a total is never -0, as no reading is, so it
  // cannot fail either, and so only the chosen total can fail.
  const bool countsHours = counted.kind != HoursKind::kNone;
  const bool toInFlight = counted.kind == HoursKind::kInFlight;
  float& hoursTotal = toInFlight ? inFlightHours_ : groundTrainerHours_;
  // The new totals are worked out first and kept only when the whole line has been read.
  const float newHoursTotal =
      storeAsFloat(double{hoursTotal} + (countsHours ? double{counted.storedHours} : 0.0),
                   toInFlight ? failure_site::kTallyInFlight : failure_site::kTallyGroundTrainer);
  // The approaches join their float total without being rounded to a float first.
  const float approachesTotal =
      storeAsFloat(double{approaches_} + counted.approaches.value, failure_site::kTallyApproaches);
  hoursTotal = newHoursTotal;
  approaches_ = approachesTotal;

  const EntryTerms terms = counted.terms();
  monthSums_[static_cast<std::size_t>(monthsBack)].add(terms);

  // The first entry that brings the totals to all three minimums gives the qualifying date.
  if (qualifyingDate_.empty()) {
    runningTotalHours_.add(terms.hours);
    runningInFlightHours_.add(toInFlight ? terms.hours : ExactDecimal{});
    runningApproaches_.add(terms.approaches);
    if (minimumsMetBy(runningTotalHours_, runningInFlightHours_, runningApproaches_).all()) {
      qualifyingDate_ = Text(entry.dateText());
      qualifyingLine_ = linesTaken_;
      qualifyingDay_ = window_.entryDate(entry.line());
    }
  }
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
  status.totalHours =
      storeAsFloat(double{groundTrainerHours_} + double{inFlightHours_}, failure_site::kTallyTotal);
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
