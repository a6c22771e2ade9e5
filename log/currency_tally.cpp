// Totalling the in-window entries and deciding the verdict.
#include "log/currency_tally.h"

namespace pellastrovin {

MinimumsMet minimumsMetBy(const ExactSum& totalHours, const ExactSum& inFlightHours,
                          const ExactSum& approaches) {
  return {totalHours.atLeast(kMinimumTotalHours), inFlightHours.atLeast(kMinimumInFlightHours),
          approaches.atLeast(kMinimumApproaches)};
}

CurrencyTally::HoursKind CurrencyTally::hoursKindOf(TextView typeCode) {
  if (typeCode == "GRT") return HoursKind::kGroundTrainer;
  if (typeCode == "SIM" || typeCode == "ACT") return HoursKind::kInFlight;
  return HoursKind::kNone;
}

void CurrencyTally::add(TextView line) {
  const int monthsBack = window_.monthsBack(line);
  if (monthsBack == MonthWindow::kNotCounted) return;
  const LogEntry entry(line);
  // Every in-window entry is cut for hours, whatever its type.
  const NumberReading hours = entry.hoursReading();
  const HoursKind kind = hoursKindOf(entry.typeCode());
  const NumberReading approaches = entry.approachesReading();

  const float storedHours = storeAsFloat(hours.value, failure_site::kTallyHours);
  // The new totals are worked out first and kept only when the whole line has been read.
  float groundTrainerHours = groundTrainerHours_;
  float inFlightHours = inFlightHours_;
  if (kind == HoursKind::kGroundTrainer) {
    groundTrainerHours = storeAsFloat(double{groundTrainerHours} + double{storedHours},
                                      failure_site::kTallyGroundTrainer);
  } else if (kind == HoursKind::kInFlight) {
    inFlightHours =
        storeAsFloat(double{inFlightHours} + double{storedHours}, failure_site::kTallyInFlight);
  }
  // The approaches join their float total without being rounded to a float first.
  const float approachesTotal =
      storeAsFloat(double{approaches_} + approaches.value, failure_site::kTallyApproaches);

  groundTrainerHours_ = groundTrainerHours;
  inFlightHours_ = inFlightHours;
  approaches_ = approachesTotal;
  CurrencySums& month = monthSums_[static_cast<std::size_t>(monthsBack)];
  if (kind != HoursKind::kNone) exactTotalHours_.add(hours.exact);
  if (kind == HoursKind::kGroundTrainer) month.groundTrainerHours.add(hours.exact);
  if (kind == HoursKind::kInFlight) {
    exactInFlightHours_.add(hours.exact);
    month.inFlightHours.add(hours.exact);
  }
  exactApproaches_.add(approaches.exact);
  month.approaches.add(approaches.exact);

  // The first entry that brings the totals to all three minimums gives the qualifying date.
  if (qualifyingDate_.empty() && minimumsMet().all()) {
    qualifyingDate_ = Text(entry.dateText());
  }
}

CurrencyStatus CurrencyTally::finish() const {
  CurrencyStatus status;
  status.groundTrainerHours = groundTrainerHours_;
  status.inFlightHours = inFlightHours_;
  status.totalHours =
      storeAsFloat(double{groundTrainerHours_} + double{inFlightHours_}, failure_site::kTallyTotal);
  status.approaches = approaches_;
  status.qualifyingDate = qualifyingDate_;
  const MinimumsMet met = minimumsMet();
  status.totalHoursMet = met.totalHours;
  status.inFlightHoursMet = met.inFlightHours;
  status.approachesMet = met.approaches;
  status.verdict = met.all() ? Verdict::kCurrent : Verdict::kExpired;
  status.sumsByMonth = monthSums_;
  return status;
}

}  // namespace pellastrovin
