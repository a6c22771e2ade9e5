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
  const int monthsAgo = window_.monthsAgo(line);
  // With a history every entry up to the current month counts; without, the window's alone.
  const bool inWindow = monthsAgo < MonthWindow::kMonths;
  if (monthsAgo == MonthWindow::kNotCounted || (!inWindow && history_ == nullptr)) return;
  const LogEntry entry(line);
  // Every counted entry is cut for hours, whatever its type.
  const NumberReading hours = entry.hoursReading();
  const HoursKind kind = entry.hoursKind();
  const NumberReading approaches = entry.approachesReading();
  const float storedHours = storeAsFloat(hours.value, failure_site::kTallyHours);
  const EntryTerms terms = entryTerms(hours, kind, approaches);

  // The window's part first: the only one that can still fail, so that then nothing of the
  // line has been added anywhere. It is written out here rather than called, so that what was
  // read stays in registers: the first pass runs it for nearly every line.
  if (inWindow) {
    // The hours join the float total of their type, chosen without a branch on the type that
    // varies from line to line; an entry of no such type adds zero to the ground-trainer
    // total. Adding zero leaves a float total as it is: a total is never -0, as no reading
    // is, so it cannot fail either, and so only the chosen total can fail.
    const bool countsHours = kind != HoursKind::kNone;
    float& hoursTotal = terms.inFlight ? inFlightHours_ : groundTrainerHours_;
    // The new totals are worked out first and kept only when the whole line has been read.
    const float newHoursTotal = storeAsFloat(
        double{hoursTotal} + (countsHours ? double{storedHours} : 0.0),
        terms.inFlight ? failure_site::kTallyInFlight : failure_site::kTallyGroundTrainer);
    // The approaches join their float total without being rounded to a float first.
    const float approachesTotal =
        storeAsFloat(double{approaches_} + approaches.value, failure_site::kTallyApproaches);
    hoursTotal = newHoursTotal;
    approaches_ = approachesTotal;

    monthSums_[static_cast<std::size_t>(monthsAgo)].add(terms);

    // The first entry that brings the totals to all three minimums gives the qualifying date.
    if (qualifyingDate_.empty()) {
      runningTotalHours_.add(terms.hours);
      runningInFlightHours_.add(terms.inFlight ? terms.hours : ExactDecimal{});
      runningApproaches_.add(terms.approaches);
      if (minimumsMetBy(runningTotalHours_, runningInFlightHours_, runningApproaches_).all()) {
        qualifyingDate_ = Text(entry.dateText());
        qualifyingLine_ = linesTaken_;
        qualifyingDay_ = window_.entryDate(line);
      }
    }
  }
  if (history_ != nullptr) {
    history_->add(monthsAgo, entry.day(), terms);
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
