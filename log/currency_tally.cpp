// Totalling the in-window entries and deciding the verdict.
#include "log/currency_tally.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "log/float_store.h"

namespace pellastrovin {

namespace {

// A line in the usual layout reaches column 22, the end of its type code. Its month and year
// are two digits each in columns 1-2 and 7-8; its first point is in column 13, after hours
// digits or blanks in columns 11-12 and before the tenths, a digit or a blank, in column 14;
// its approaches are digits or blanks in columns 16-18. Offsets from the line's first byte:
constexpr std::size_t kUsualLength = 22;
constexpr std::size_t kMonthStart = 0;
constexpr std::size_t kYearStart = 6;
constexpr std::size_t kHoursTens = 10;
constexpr std::size_t kHoursUnits = 11;
constexpr std::size_t kUsualPoint = 12;
constexpr std::size_t kHoursTenths = 13;
constexpr std::size_t kApproachesStart = 15;
constexpr std::size_t kTypeCodeStart = 19;

// The value of the digit `c`, or a number above 9 for any other character.
constexpr unsigned digitValue(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
}

constexpr bool isDigit(char c) {
  return digitValue(c) <= 9;
}

// The two digits at `at` as a number.
constexpr unsigned twoDigitValue(const char* at) {
  return digitValue(at[0]) * 10 + digitValue(at[1]);
}

// `value` with the digit `c` written after it; unchanged for a blank, which a plain field's
// reading passes over.
constexpr std::uint32_t appendDigit(std::uint32_t value, char c) {
  const unsigned digit = digitValue(c);
  return digit <= 9 ? value * 10 + digit : value;
}

// A type code is compared in one step, as the word of columns 19-22 with column 19 masked off:
// the word such a line's type code makes, and the mask.
constexpr std::uint32_t typeCodeWord(const char (&code)[4]) {
  return std::bit_cast<std::uint32_t>(std::array<char, 4>{'\0', code[0], code[1], code[2]});
}
constexpr std::uint32_t kTypeCodeMask =
    std::bit_cast<std::uint32_t>(std::array<unsigned char, 4>{0x00, 0xFF, 0xFF, 0xFF});

#if defined(__SSE2__)

// One bit for each byte of `bytes` that is a digit, the first byte lowest: adding 127 - '9'
// takes exactly the digits to the ten largest signed byte values.
unsigned digitsIn(__m128i bytes) {
  const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(127 - '9'));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(shifted, _mm_set1_epi8(127 - 10))));
}

// One bit for each byte of `bytes` that is `c`.
unsigned bytesEqualTo(__m128i bytes, char c) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
}

// Whether the first 22 bytes at `c` are in the usual layout, the fields aside that need no
// test (the day, the type code). Columns 3-18 are tested together; no point can stand in the
// month's two digits before them.
bool isUsualLayout(const char* c) {
  constexpr std::size_t kTested = 2;  // the offset of the first byte tested together
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + kTested));
  const unsigned digits = digitsIn(bytes);
  const unsigned fields = digits | bytesEqualTo(bytes, ' ');
  const unsigned points = bytesEqualTo(bytes, '.');
  // Bits by offset from the first byte tested.
  constexpr auto bit = [](std::size_t offset) { return 1u << (offset - kTested); };
  constexpr unsigned kYearDigits = bit(kYearStart) | bit(kYearStart + 1);
  constexpr unsigned kFields = bit(kHoursTens) | bit(kHoursUnits) | bit(kHoursTenths) |
                               bit(kApproachesStart) | bit(kApproachesStart + 1) |
                               bit(kApproachesStart + 2);
  constexpr unsigned kUpToPoint = (bit(kUsualPoint) << 1) - 1;
  const unsigned missing =
      (~digits & kYearDigits) | (~fields & kFields) | ((points & kUpToPoint) ^ bit(kUsualPoint));
  // Joined without branches: on a real log the three tests pass or fail together.
  return (unsigned{missing == 0} & unsigned{isDigit(c[kMonthStart])} &
          unsigned{isDigit(c[kMonthStart + 1])}) != 0;
}

#else

// Whether the first 22 bytes at `c` are in the usual layout, the fields aside that need no
// test (the day, the type code).
bool isUsualLayout(const char* c) {
  const auto isDigitOrBlank = [](char x) { return isDigit(x) || x == ' '; };
  return isDigit(c[kMonthStart]) && isDigit(c[kMonthStart + 1]) && isDigit(c[kYearStart]) &&
         isDigit(c[kYearStart + 1]) && c[kUsualPoint] == '.' &&
         std::memchr(c, '.', kUsualPoint) == nullptr && isDigitOrBlank(c[kHoursTens]) &&
         isDigitOrBlank(c[kHoursUnits]) && isDigitOrBlank(c[kHoursTenths]) &&
         isDigitOrBlank(c[kApproachesStart]) && isDigitOrBlank(c[kApproachesStart + 1]) &&
         isDigitOrBlank(c[kApproachesStart + 2]);
}

#endif

// The hours of a line in the usual layout at `c`, in tenths: columns 11-12 and 14, blanks
// passed over, a blank in column 14 giving no tenths.
constexpr std::uint32_t usualHoursInTenths(const char* c) {
  const std::uint32_t whole = appendDigit(appendDigit(0, c[kHoursTens]), c[kHoursUnits]);
  const unsigned tenths = digitValue(c[kHoursTenths]);
  return whole * 10 + (tenths <= 9 ? tenths : 0);
}

// The approaches of a line in the usual layout at `c`: columns 16-18, blanks passed over.
constexpr std::uint32_t usualApproaches(const char* c) {
  return appendDigit(appendDigit(appendDigit(0, c[kApproachesStart]), c[kApproachesStart + 1]),
                     c[kApproachesStart + 2]);
}

// The usual lines' counts are folded into the exact sums once one reaches this: a line adds
// less than 1000 to each, so no count, nor the sum of two, reaches the 18 digits an exact
// decimal holds.
constexpr std::uint64_t kUsualCountLimit = std::uint64_t{1} << 56;

}  // namespace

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

CurrencyTally::EntryAmounts CurrencyTally::readAmountsByRules(const LogEntry& entry) {
  EntryAmounts amounts;
  // Every in-window entry is cut for hours, whatever its type.
  amounts.hours = entry.hoursReading();
  amounts.kind = hoursKindOf(entry.typeCode());
  amounts.approaches = entry.approachesReading();
  return amounts;
}

void CurrencyTally::addAmounts(const EntryAmounts& amounts, int monthsBack) {
  const float storedHours = storeAsFloat(amounts.hours.value, failure_site::kTallyHours);
  // The new totals are worked out first and kept only when the whole line has been read.
  float groundTrainerHours = hoursOf(HoursKind::kGroundTrainer);
  float inFlightHours = hoursOf(HoursKind::kInFlight);
  if (amounts.kind == HoursKind::kGroundTrainer) {
    groundTrainerHours = storeAsFloat(double{groundTrainerHours} + double{storedHours},
                                      failure_site::kTallyGroundTrainer);
  } else if (amounts.kind == HoursKind::kInFlight) {
    inFlightHours =
        storeAsFloat(double{inFlightHours} + double{storedHours}, failure_site::kTallyInFlight);
  }
  // The approaches join their float total without being rounded to a float first.
  const float approachesTotal =
      storeAsFloat(double{approaches_} + amounts.approaches.value, failure_site::kTallyApproaches);

  hoursOf(HoursKind::kGroundTrainer) = groundTrainerHours;
  hoursOf(HoursKind::kInFlight) = inFlightHours;
  approaches_ = approachesTotal;
  CurrencySums& month = monthSums_[static_cast<std::size_t>(monthsBack)];
  if (amounts.kind != HoursKind::kNone) exactTotalHours_.add(amounts.hours.exact);
  if (amounts.kind == HoursKind::kGroundTrainer) month.groundTrainerHours.add(amounts.hours.exact);
  if (amounts.kind == HoursKind::kInFlight) {
    exactInFlightHours_.add(amounts.hours.exact);
    month.inFlightHours.add(amounts.hours.exact);
  }
  exactApproaches_.add(amounts.approaches.exact);
  month.approaches.add(amounts.approaches.exact);
}

void CurrencyTally::foldUsualCounts(int monthsBack) {
  const auto slot = static_cast<std::size_t>(monthsBack);
  std::array<std::uint64_t, 3>& tenths = usualTenths_[slot];
  const ExactDecimal groundTrainer{false, tenths[slotOf(HoursKind::kGroundTrainer)], -1};
  const ExactDecimal inFlight{false, tenths[slotOf(HoursKind::kInFlight)], -1};
  const ExactDecimal approaches{false, usualApproaches_[slot], 0};
  exactTotalHours_.add({false, groundTrainer.digits + inFlight.digits, -1});
  exactInFlightHours_.add(inFlight);
  exactApproaches_.add(approaches);
  CurrencySums& month = monthSums_[slot];
  month.groundTrainerHours.add(groundTrainer);
  month.inFlightHours.add(inFlight);
  month.approaches.add(approaches);
  tenths = {};
  usualApproaches_[slot] = 0;
}

void CurrencyTally::noteQualifyingDate(TextView line, int monthsBack) {
  // Until the qualifying date is known, every earlier line has had its counts folded in.
  foldUsualCounts(monthsBack);
  if (minimumsMet().all()) {
    qualifyingDate_ = Text(LogEntry(line).dateText());
  }
}

void CurrencyTally::add(TextView line) {
  // The general rules read the month and the year as numbers, search the line for its first
  // point, cut the hours field up to the character after it, and read both fields with the
  // full number reading; on nearly every line that comes to what the usual layout is read to
  // directly here, in one body that calls nothing once the qualifying date is known.
  if (line.size() < kUsualLength || !isUsualLayout(line.data())) return addOtherLine(line);
  const char* const c = line.data();
  const int monthsBack = window_.monthsBackOfTwoDigitDate(twoDigitValue(c + kMonthStart),
                                                          twoDigitValue(c + kYearStart));
  if (monthsBack == MonthWindow::kNotCounted) return;
  const auto month = static_cast<std::size_t>(monthsBack);
  const std::uint32_t tenths = usualHoursInTenths(c);
  const std::uint32_t approaches = usualApproaches(c);
  // The kind by arithmetic on the three tests, not by branches, which type codes in no order
  // from line to line would mislead.
  std::uint32_t word;
  std::memcpy(&word, c + kTypeCodeStart - 1, sizeof word);
  const std::uint32_t typeCode = word & kTypeCodeMask;
  const std::uint32_t groundTrainer = typeCode == typeCodeWord("GRT");
  const std::uint32_t inFlight = std::uint32_t{typeCode == typeCodeWord("SIM")} |
                                 std::uint32_t{typeCode == typeCodeWord("ACT")};
  const auto kind = static_cast<HoursKind>(2 - 2 * groundTrainer - inFlight);

  // Tenths divided by ten in float arithmetic give the float nearest the hours, which is what
  // the rules' reading and storing give. Float totals are added to in float arithmetic, which
  // gives what the rules' double sum rounded to a float gives whenever both terms are floats.
  // Less than 100 hours or 1000 approaches added to a float total cannot overflow it, since a
  // total near the float limit rounds back to it; so nothing here is checked or can fail.
  hoursOf(kind) += static_cast<float>(tenths) / 10.0f;
  approaches_ += static_cast<float>(approaches);
  // The exact sums take these as plain counts, folded in before the minimums are tested.
  std::uint64_t& kindTenths = usualTenths_[month][slotOf(kind)];
  std::uint64_t& monthApproaches = usualApproaches_[month];
  kindTenths += tenths;
  monthApproaches += approaches;
  if ((kindTenths | monthApproaches) >= kUsualCountLimit) foldUsualCounts(monthsBack);
  if (qualifyingDate_.empty()) noteQualifyingDate(line, monthsBack);
}

void CurrencyTally::addOtherLine(TextView line) {
  const int monthsBack = window_.monthsBack(line);
  if (monthsBack == MonthWindow::kNotCounted) return;
  addAmounts(readAmountsByRules(LogEntry(line)), monthsBack);
  if (qualifyingDate_.empty()) noteQualifyingDate(line, monthsBack);
}

void CurrencyTally::addByRules(TextView line) {
  const int monthsBack = window_.monthsBackByRules(line);
  if (monthsBack == MonthWindow::kNotCounted) return;
  addAmounts(readAmountsByRules(LogEntry(line)), monthsBack);
  if (qualifyingDate_.empty()) noteQualifyingDate(line, monthsBack);
}

CurrencyStatus CurrencyTally::finish() const {
  CurrencyTally folded = *this;
  for (int monthsBack = 0; monthsBack < MonthWindow::kMonths; ++monthsBack) {
    folded.foldUsualCounts(monthsBack);
  }
  CurrencyStatus status;
  status.groundTrainerHours = hoursOf(HoursKind::kGroundTrainer);
  status.inFlightHours = hoursOf(HoursKind::kInFlight);
  status.totalHours = storeAsFloat(double{status.groundTrainerHours} + double{status.inFlightHours},
                                   failure_site::kTallyTotal);
  status.approaches = approaches_;
  status.qualifyingDate = qualifyingDate_;
  const MinimumsMet met = folded.minimumsMet();
  status.totalHoursMet = met.totalHours;
  status.inFlightHoursMet = met.inFlightHours;
  status.approachesMet = met.approaches;
  status.sumsByMonth = folded.monthSums_;
  status.verdict = met.all() ? Verdict::kCurrent : Verdict::kExpired;
  return status;
}

}  // namespace pellastrovin
