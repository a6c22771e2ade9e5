// Totalling the in-window entries and deciding the verdict.
#include "log/currency_tally.h"

#include "log/float_store.h"
#include "log/log_entry.h"

namespace pellastrovin {

namespace {

bool isGroundTrainer(TextView typeCode) {
  return typeCode == "GRT";
}
bool isInFlight(TextView typeCode) {
  return typeCode == "SIM" || typeCode == "ACT";
}

}  // namespace

void CurrencyTally::add(TextView line) {
  if (!window_.admits(line)) return;
  const LogEntry entry(line);
  // Every in-window entry is cut for hours, whatever its type.
  const NumberReading hours = entry.hoursReading();
  const float storedHours = storeAsFloat(hours.value, failure_site::kTallyHours);
  const TextView typeCode = entry.typeCode();
  // The new totals are worked out first and kept only when the whole line has been read.
  float groundTrainerHours = groundTrainerHours_;
  float inFlightHours = inFlightHours_;
  if (isGroundTrainer(typeCode)) {
    groundTrainerHours = storeAsFloat(double{groundTrainerHours_} + double{storedHours},
                                      failure_site::kTallyGroundTrainer);
  } else if (isInFlight(typeCode)) {
    inFlightHours =
        storeAsFloat(double{inFlightHours_} + double{storedHours}, failure_site::kTallyInFlight);
  }
  // The approaches join their float total without being rounded to a float first.
  const NumberReading approaches = entry.approachesReading();
  const float approachesTotal =
      storeAsFloat(double{approaches_} + approaches.value, failure_site::kTallyApproaches);

  groundTrainerHours_ = groundTrainerHours;
  inFlightHours_ = inFlightHours;
  approaches_ = approachesTotal;
  if (isGroundTrainer(typeCode) || isInFlight(typeCode)) exactTotalHours_.add(hours.exact);
  if (isInFlight(typeCode)) exactInFlightHours_.add(hours.exact);
  exactApproaches_.add(approaches.exact);

  if (qualifyingDate_.empty() && meetsTotalHours() && meetsApproaches() && meetsInFlightHours()) {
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
  status.totalHoursMet = meetsTotalHours();
  status.inFlightHoursMet = meetsInFlightHours();
  status.approachesMet = meetsApproaches();
  status.verdict = status.totalHoursMet && status.inFlightHoursMet && status.approachesMet
                       ? Verdict::kCurrent
                       : Verdict::kExpired;
  return status;
}

}  // namespace pellastrovin
