// Fuzz target: any text read as a number, the 64-bit value checked against its exact reading.
//
// Input: the text itself.
// Checks: only failures 6 and 13, at the caller's location, and 13 only where the text holds a
// type mark; a value that is a number, finite and below the largest 64-bit float; the value
// agrees with the exact decimal reading (zero-ness, sign, within one unit in the last place
// of the correctly rounded value, exactly for based numbers); textToNumber gives the same value;
// characters past the examined stretch change nothing; readNumber's plain loop, and the
// readings RememberedReadings remembers (asked twice), give exactly what readNumberInFull
// gives, every part of the reading or the same failure at the same place; the reading carries
// the exact sum's quick units of its exact value, remembered or not; powerOfTen, of the text's
// first two bytes as an exponent, is std::pow's power of ten.
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/math_functions.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/reading_outcome.h"
#include "log/number_reading.h"

namespace pellastrovin::fuzz {
namespace {

// A location no reading uses of its own, so that a failure shows it kept the caller's.
constexpr FailureLocation kCaller{0xF000, 0x0010};

ReadingOutcome readOutcome(TextView text) {
  return outcomeOf([&] { return readNumber(text, kCaller); });
}

// The readings remembered across the inputs, as a tally remembers them across a log's lines.
RememberedReadings rememberedReadings;

ReadingOutcome rememberedOutcome(TextView text) {
  return outcomeOf([&] { return rememberedReadings.read(text, kCaller); });
}

ReadingOutcome readOutcomeInFull(TextView text) {
  return outcomeOf([&] { return readNumberInFull(text, kCaller); });
}

// How many doubles apart the magnitudes of two finite doubles are.
std::uint64_t stepsBetween(double a, double b) {
  const auto x = std::bit_cast<std::int64_t>(std::fabs(a));
  const auto y = std::bit_cast<std::int64_t>(std::fabs(b));
  return static_cast<std::uint64_t>(x > y ? x - y : y - x);
}

// The exact decimal value rounded correctly to a double by the C library (infinite when too
// large for one).
double correctlyRounded(const ExactDecimal& exact) {
  const std::string written = std::to_string(exact.digits) + "e" + std::to_string(exact.exponent);
  return std::strtod(written.c_str(), nullptr);
}

// The magnitude of `exact` when it is a whole number below 2^53, which a double holds exactly.
std::optional<std::uint64_t> smallWhole(const ExactDecimal& exact) {
  constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
  if (exact.exponent < 0 || exact.digits >= kExactLimit) return std::nullopt;
  if (exact.digits == 0) return 0;
  std::uint64_t whole = exact.digits;
  for (std::int32_t power = 0; power < exact.exponent; ++power) {
    if (whole >= kExactLimit / 10) return std::nullopt;
    whole *= 10;
  }
  return whole;
}

// The number of leading blanks (blanks, tabs and line feeds) of `text`.
std::size_t leadingBlanks(TextView text) {
  return std::min(text.find_first_not_of(" \t\n"), text.size());
}

bool isBased(TextView text) {
  const std::size_t blanks = leadingBlanks(text);
  return blanks < text.size() && text[blanks] == '&';
}

// Where the number's own characters start: after the leading blanks, and for a based number
// after its ampersand and the letter H or O that may follow it.
std::size_t numberStart(TextView text) {
  std::size_t start = leadingBlanks(text);
  if (!isBased(text)) return start;
  ++start;
  if (start < text.size() && TextView("HhOo").find(text[start]) != TextView::npos) ++start;
  return start;
}

void checkReading(TextView text, const NumberReading& reading) {
  const double value = reading.value;
  const ExactDecimal& exact = reading.exact;
  check(!std::isnan(value), "a reading is never NaN");
  check(std::isfinite(value) && std::fabs(value) < DBL_MAX,
        "a reading is below the largest 64-bit float");
  check(exact.digits < 1'000'000'000'000'000'000u, "at most 18 significant digits are kept");
  check(exact.digits != 0 || !exact.negative, "an exact zero has no sign");
  if (exact.digits == 0) check(value == 0.0, "an exact zero reads as zero");
  if (value != 0.0) {
    check(exact.digits != 0, "a nonzero value has nonzero digits");
    check(std::signbit(value) == exact.negative, "the value has the sign of the exact reading");
  }
  const double rounded = correctlyRounded(exact);
  check(std::isfinite(rounded), "a value that reads is no larger than the largest double");
  check(stepsBetween(value, rounded) <= 1,
        "the value is within one unit in the last place of the exact reading");
  if (const std::optional<std::uint64_t> whole = smallWhole(exact)) {
    check(std::fabs(value) == static_cast<double>(*whole),
          "a whole number that a double holds exactly reads exactly");
  }
  if (isBased(text)) {
    check(exact.exponent == 0 && exact.digits <= 0xFFFFFFFFu, "a based number is whole, 32 bits");
    check(std::fabs(value) == static_cast<double>(exact.digits),
          "a based number reads as exactly its digits");
  }
}

// powerOfTen, bound from the maths library when first asked, gives std::pow's answer.
void checkPowerOfTen(TextView text) {
  if (text.size() < 2) return;
  const auto exponent = static_cast<std::int16_t>(static_cast<unsigned char>(text[0]) << 8 |
                                                  static_cast<unsigned char>(text[1]));
  check(powerOfTen(exponent) == std::pow(10.0L, static_cast<long double>(exponent)),
        "powerOfTen is std::pow's power of ten");
}

void runOne(TextView text) {
  checkPowerOfTen(text);
  const ReadingOutcome outcome = readOutcome(text);
  const ReadingOutcome inFull = readOutcomeInFull(text);
  check(identicalOutcome(outcome, inFull), "readNumber reads as readNumberInFull");
  const ReadingOutcome remembered = rememberedOutcome(text);
  check(identicalOutcome(remembered, inFull), "a reading remembered is the same reading");
  check(identicalOutcome(rememberedOutcome(text), inFull),
        "a reading asked again of what was remembered is the same reading");
  check(!remembered.reading || remembered.reading->quickUnits == outcome.reading->quickUnits,
        "a reading remembered carries the same quick units");
  if (outcome.failure) {
    const RunFailure& failure = *outcome.failure;
    checkFailure(failure, {failure_number::kOverflow, failure_number::kTypeMismatch}, "reading");
    check(failure.location() == kCaller, "a failure carries the caller's location");
    check(failure.number() != failure_number::kTypeMismatch ||
              text.find_first_of("%&") != TextView::npos,
          "a type mismatch needs a type mark");
  } else {
    checkReading(text, *outcome.reading);
    check(outcome.reading->quickUnits == ExactSum::quickUnitsOf(outcome.reading->exact),
          "a reading carries the exact sum's quick units of its exact value");
    check(sameBits(textToNumber(text), outcome.reading->value),
          "textToNumber gives the reading's value");
  }

  // Only so many characters are examined after the leading blanks and an "&", "&H" or "&O".
  const std::size_t examined = numberStart(text) + kMaxNumberCharacters;
  if (text.size() > examined) {
    check(sameOutcome(outcome, readOutcome(text.substr(0, examined))),
          "characters past the examined ones change nothing");
  }
}

}  // namespace
}  // namespace pellastrovin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pellastrovin::fuzz::runOne(pellastrovin::TextView(reinterpret_cast<const char*>(data), size));
  return 0;
}
