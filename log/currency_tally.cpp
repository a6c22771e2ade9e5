// Totalling the in-window entries and deciding the verdict.
#include "log/currency_tally.h"

#include <cstring>

#include "log/float_store.h"

namespace pellastrovin {

namespace {

// The hours field of a line in the usual layout is columns 11-14, its point in column 13.
constexpr std::size_t kUsualHoursStart = 10;
constexpr std::size_t kUsualPoint = 12;
// The approaches are columns 16-18, so a line in the usual layout reaches column 18.
constexpr std::size_t kApproachesStart = 15;
constexpr std::size_t kApproachesLength = 3;

constexpr bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether any of the eight bytes of `word` is `byte`: exactly those bytes of word ^ pattern are
// zero, and a byte is zero when its high bit is clear and its low seven bits plus 0x7F do not
// reach the high bit either (no sum carries into the next byte).
constexpr bool holdsByte(std::uint64_t word, char byte) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kLowSevens = 0x7F7F7F7F7F7F7F7Fu;
  const std::uint64_t differences = word ^ (kOnes * static_cast<unsigned char>(byte));
  return (~(((differences & kLowSevens) + kLowSevens) | differences) & ~kLowSevens) != 0;
}

// Whether the first twelve bytes of `line`, which has at least that many, hold a point: two
// words, the second overlapping the first, instead of a search through the line.
bool pointInFirstTwelve(TextView line) {
  std::uint64_t first;
  std::uint64_t second;
  std::memcpy(&first, line.data(), sizeof first);
  std::memcpy(&second, line.data() + 4, sizeof second);
  return holdsByte(first, '.') || holdsByte(second, '.');
}

// Takes `c` into `digits` when it is a digit and passes over a blank, as a plain field's
// reading does; false for any other character.
constexpr bool takeDigitOrBlank(char c, std::uint64_t& digits) {
  if (isDigit(c)) {
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    return true;
  }
  return c == ' ';
}

}  // namespace

CurrencyTally::HoursKind CurrencyTally::hoursKindOf(TextView typeCode) {
  if (typeCode == "GRT") return HoursKind::kGroundTrainer;
  if (typeCode == "SIM" || typeCode == "ACT") return HoursKind::kInFlight;
  return HoursKind::kNone;
}

bool CurrencyTally::readUsualAmounts(TextView line, EntryAmounts& amounts) {
  // The general rules search the line for its first point, cut the hours field up to the
  // character after it, and read both fields with the full number reading; on nearly every line
  // that comes to the point in column 13 and two short plain fields, read here directly.
  if (line.size() < kApproachesStart + kApproachesLength || line[kUsualPoint] != '.' ||
      pointInFirstTwelve(line)) {
    return false;
  }
  // Columns 11-12 and 14: digits and blanks, the decimal in column 14.
  std::uint64_t hours = 0;
  if (!takeDigitOrBlank(line[kUsualHoursStart], hours) ||
      !takeDigitOrBlank(line[kUsualHoursStart + 1], hours)) {
    return false;
  }
  const char decimal = line[kUsualPoint + 1];
  if (!takeDigitOrBlank(decimal, hours)) return false;
  const std::int32_t hoursExponent = isDigit(decimal) ? -1 : 0;
  std::uint64_t approaches = 0;
  for (std::size_t index = kApproachesStart; index < kApproachesStart + kApproachesLength;
       ++index) {
    if (!takeDigitOrBlank(line[index], approaches)) return false;
  }
  amounts.hours = plainReading(hours, hoursExponent);
  amounts.kind = hoursKindOf(LogEntry(line).typeCode());
  // A whole number reads as itself, zero included (which is how a reading without digits
  // reads too), so it needs none of `plainReading`'s cases.
  amounts.approaches = {static_cast<double>(approaches), {false, approaches, 0}};
  return true;
}

CurrencyTally::EntryAmounts CurrencyTally::readAmountsByRules(const LogEntry& entry) {
  EntryAmounts amounts;
  // Every in-window entry is cut for hours, whatever its type.
  amounts.hours = entry.hoursReading();
  amounts.kind = hoursKindOf(entry.typeCode());
  amounts.approaches = entry.approachesReading();
  return amounts;
}

void CurrencyTally::addAmounts(const EntryAmounts& amounts, TextView line) {
  const float storedHours = storeAsFloat(amounts.hours.value, failure_site::kTallyHours);
  // The new totals are worked out first and kept only when the whole line has been read.
  float groundTrainerHours = groundTrainerHours_;
  float inFlightHours = inFlightHours_;
  if (amounts.kind == HoursKind::kGroundTrainer) {
    groundTrainerHours = storeAsFloat(double{groundTrainerHours_} + double{storedHours},
                                      failure_site::kTallyGroundTrainer);
  } else if (amounts.kind == HoursKind::kInFlight) {
    inFlightHours =
        storeAsFloat(double{inFlightHours_} + double{storedHours}, failure_site::kTallyInFlight);
  }
  // The approaches join their float total without being rounded to a float first.
  const float approachesTotal =
      storeAsFloat(double{approaches_} + amounts.approaches.value, failure_site::kTallyApproaches);

  groundTrainerHours_ = groundTrainerHours;
  inFlightHours_ = inFlightHours;
  approaches_ = approachesTotal;
  if (amounts.kind != HoursKind::kNone) exactTotalHours_.add(amounts.hours.exact);
  if (amounts.kind == HoursKind::kInFlight) exactInFlightHours_.add(amounts.hours.exact);
  exactApproaches_.add(amounts.approaches.exact);

  if (qualifyingDate_.empty() && meetsTotalHours() && meetsApproaches() && meetsInFlightHours()) {
    qualifyingDate_ = Text(LogEntry(line).dateText());
  }
}

void CurrencyTally::add(TextView line) {
  if (!window_.admits(line)) return;
  EntryAmounts amounts;
  if (!readUsualAmounts(line, amounts)) amounts = readAmountsByRules(LogEntry(line));
  addAmounts(amounts, line);
}

void CurrencyTally::addByRules(TextView line) {
  if (!window_.admitsByRules(line)) return;
  addAmounts(readAmountsByRules(LogEntry(line)), line);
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
