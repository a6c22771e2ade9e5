// Totalling the in-window entries and deciding the verdict.
#include "log/currency_tally.h"

#include <cstdint>

namespace pellastrovin {

namespace {

// The three characters of a type code as one number, so that a code compares in one step.
constexpr std::uint32_t codeNumber(TextView code) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 16;
}

}  // namespace

MinimumsMet minimumsMetBy(const ExactSum& totalHours, const ExactSum& inFlightHours,
                          const ExactSum& approaches) {
  return {totalHours.atLeast(kMinimumTotalHours), inFlightHours.atLeast(kMinimumInFlightHours),
          approaches.atLeast(kMinimumApproaches)};
}

CurrencyTally::HoursKind CurrencyTally::hoursKindOf(TextView typeCode) {
  if (typeCode.size() != 3) return HoursKind::kNone;
  // All three compared, without a branch on each: the codes vary from line to line.
  const std::uint32_t code = codeNumber(typeCode);
  const bool groundTrainer = code == codeNumber("GRT");
  const bool inFlight = (code == codeNumber("SIM")) | (code == codeNumber("ACT"));
  return groundTrainer ? HoursKind::kGroundTrainer
                       : (inFlight ? HoursKind::kInFlight : HoursKind::kNone);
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
  // The hours go to one total and add zero to the other, chosen without a branch on the type
  // that varies from line to line. Adding zero leaves a float total as it is: a total is never
  // -0, as no reading is, so it cannot fail either.
  const bool toGroundTrainer = kind == HoursKind::kGroundTrainer;
  const bool toInFlight = kind == HoursKind::kInFlight;
  // The new totals are worked out first and kept only when the whole line has been read.
  const float groundTrainerHours =
      storeAsFloat(double{groundTrainerHours_} + (toGroundTrainer ? double{storedHours} : 0.0),
                   failure_site::kTallyGroundTrainer);
  const float inFlightHours =
      storeAsFloat(double{inFlightHours_} + (toInFlight ? double{storedHours} : 0.0),
                   failure_site::kTallyInFlight);
  // The approaches join their float total without being rounded to a float first.
  const float approachesTotal =
      storeAsFloat(double{approaches_} + approaches.value, failure_site::kTallyApproaches);

  groundTrainerHours_ = groundTrainerHours;
  inFlightHours_ = inFlightHours;
  approaches_ = approachesTotal;
  // Likewise the exact sums: a zero term adds nothing to them.
  const ExactDecimal noHours;
  const ExactDecimal& groundTrainerTerm = toGroundTrainer ? hours.exact : noHours;
  const ExactDecimal& inFlightTerm = toInFlight ? hours.exact : noHours;
  CurrencySums& month = monthSums_[static_cast<std::size_t>(monthsBack)];
  exactTotalHours_.add(kind != HoursKind::kNone ? hours.exact : noHours);
  exactInFlightHours_.add(inFlightTerm);
  month.groundTrainerHours.add(groundTrainerTerm);
  month.inFlightHours.add(inFlightTerm);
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
