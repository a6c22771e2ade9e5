// Exact decimal values as the log writes them, and an exact sum of them for the minimum tests.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace pellastrovin {

// The value (negative ? -1 : 1) * digits * 10^exponent, exactly; zero has digits 0 and no sign.
// Made from its sign, digits and exponent, in that order; held in 16 bytes with the sign last,
// so that it travels in two registers.
struct ExactDecimal {
  std::uint64_t digits = 0;  // below 10^18
  std::int32_t exponent = 0;
  bool negative = false;

  constexpr ExactDecimal() noexcept = default;
  constexpr ExactDecimal(bool isNegative, std::uint64_t someDigits, std::int32_t power) noexcept
      : digits(someDigits), exponent(power), negative(isNegative) {}
  friend bool operator==(const ExactDecimal&, const ExactDecimal&) = default;
};
static_assert(sizeof(ExactDecimal) == 16);

// The largest number of significant decimal digits an `ExactDecimal` holds.
inline constexpr int kExactSignificantDigits = 18;

// A decimal value written out: its sign, its significant digits, most significant first, without
// leading or trailing zeros ("0" for zero), and how many of them stand before the point (0 or
// less for a value below 0.1, more than the digits for one with zeros before the point).
struct DecimalDigits {
  bool negative = false;
  std::string digits = "0";
  int pointPosition = 1;
  friend bool operator==(const DecimalDigits&, const DecimalDigits&) = default;
};

// An exact running sum of `ExactDecimal`s, compared exactly against whole numbers.
// Ordinary terms (up to nine decimals, moderate size) are added to one 64-bit fixed-point
// count without allocating; other terms go to a sparse set of signed base-10^9 limbs. Every
// limb stays strictly between -10^9 and 10^9, so the sign of the limbs' sum is the sign of the
// topmost nonzero limb: adding and comparing take logarithmic time however many terms.
class ExactSum {
 public:
  // What `quickUnitsOf` gives for a term that the quick way of `add` does not take.
  static constexpr std::int64_t kNotQuick = INT64_MIN;

  // The signed count of `term` in units of the fixed-point count, when the quick way of `add`
  // takes it: at most nine decimals and digits below 2^32, as the log's hours and approaches
  // are; kNotQuick for any other term. A term that many lines add (a remembered reading) has
  // it worked out once.
  static constexpr std::int64_t quickUnitsOf(const ExactDecimal& term) noexcept {
    const auto shift = static_cast<std::uint64_t>(std::int64_t{term.exponent} + kFixedDecimals);
    if (shift > kFixedDecimals || term.digits >= kQuickDigitsLimit) return kNotQuick;
    const auto units = static_cast<std::int64_t>(term.digits * kPowersOfTen[shift]);
    return term.negative ? -units : units;
  }

  // Adds one term to the sum, exactly: the quick way when it takes the term, else the general
  // rules.
  void add(const ExactDecimal& term) {
    if (!addQuick(quickUnitsOf(term))) addInFull(term);
  }

  // Adds a term whose `quickUnitsOf` is `quickUnits` the quick way, when that takes it; false,
  // adding nothing, when the term needs the general rules. Inline, as every in-window line of
  // the log adds two or three terms: a quick one joins the count by one addition while the
  // count is within 2^62, where no sum of such terms can overflow it. The fuzz target exact_sum
  // checks this against `addInFull`.
  bool addQuick(std::int64_t quickUnits) {
    const bool countHasRoom =
        static_cast<std::uint64_t>(fixed_) + kQuickCountLimit < 2 * kQuickCountLimit;
    if (quickUnits == kNotQuick || !countHasRoom) return false;
    fixed_ += quickUnits;
    return true;
  }

  // Adds one term by the general rules alone, without the inline quick way of `add`.
  void addInFull(const ExactDecimal& term) {
    std::int64_t units = 0;
    if (toFixedUnits(term, units) && fitsBesideFixed(units)) {
      fixed_ += units;
    } else {
      addBeyondFixed(term.negative, term.digits, term.exponent);
    }
  }

  // Adds `other`, or takes it away when `sign` is -1, exactly.
  void add(const ExactSum& other, int sign = 1);

  // The 64-bit float nearest the sum: a sum of up to 15 significant digits, as a log's sums
  // are, reads back as those digits. Digits beyond the 36th count only as a tie-breaker.
  double nearestDouble() const;

  // The sum's decimal digits, exact to its first 28 significant ones at least (a log's sums have
  // far fewer), the digits beyond cut off. Zero has no sign.
  DecimalDigits decimalDigits() const;

  // The sign of (sum - whole): -1, 0 or +1, exactly.
  int compareWith(std::int64_t whole) const;

  // Whether the sum is at least `whole`, exactly.
  bool atLeast(std::int64_t whole) const { return compareWith(whole) >= 0; }

 private:
  // The fixed-point count is in units of 10^-kFixedDecimals.
  static constexpr int kFixedDecimals = 9;
  // The quick way of `add` takes digits below this, into a count below kQuickCountLimit in
  // magnitude: (2^32 - 1) * 10^9 < 2^62, so the sum stays below 2^63.
  static constexpr std::uint64_t kQuickDigitsLimit = std::uint64_t{1} << 32;
  static constexpr std::uint64_t kQuickCountLimit = std::uint64_t{1} << 62;
  static constexpr std::array<std::uint64_t, 19> kPowersOfTen = [] {
    std::array<std::uint64_t, 19> powers{};
    std::uint64_t power = 1;
    for (auto& entry : powers) {
      entry = power;
      power *= 10;
    }
    return powers;
  }();

  // The largest digits that each power of ten above can scale within 64 bits, so that the
  // test is one comparison and no division.
  static constexpr std::array<std::uint64_t, 19> kLargestScalable = [] {
    std::array<std::uint64_t, 19> largest{};
    for (std::size_t shift = 0; shift < largest.size(); ++shift) {
      largest[shift] = static_cast<std::uint64_t>(INT64_MAX) / kPowersOfTen[shift];
    }
    return largest;
  }();

  // `term` in units of the fixed-point count into `units`; false when it is not a whole
  // number of them or does not fit in 64 bits.
  static bool toFixedUnits(const ExactDecimal& term, std::int64_t& units) {
    const std::int64_t shift = std::int64_t{term.exponent} + kFixedDecimals;
    if (shift < 0 || shift > 18) return false;
    const auto index = static_cast<std::size_t>(shift);
    if (term.digits > kLargestScalable[index]) return false;
    units = static_cast<std::int64_t>(term.digits * kPowersOfTen[index]);
    if (term.negative) units = -units;
    return true;
  }
  // Whether `units` added to the fixed-point count stays within 64 bits.
  bool fitsBesideFixed(std::int64_t units) const {
    return units >= 0 ? fixed_ <= INT64_MAX - units : fixed_ >= INT64_MIN - units;
  }
  // Adds a term that the fixed-point count cannot take as it stands: it moves the count into
  // the limbs when the sum would overflow it, and splits an extreme term into limbs. The term
  // comes in its parts, which travel in registers, so that the inline `add` need not store it.
  void addBeyondFixed(bool negative, std::uint64_t digits, std::int32_t exponent);
  // Adds `value` * 10^(9 * key) to the limbs, carrying upwards so that each stays within
  // (-10^9, 10^9); |value| must be below 2^62.
  void addToLimb(std::int32_t key, std::int64_t value);
  // Moves the fixed-point count into the limbs.
  void flushFixed();
  // The sum's top digits, which the nearest double and the decimal digits are read from.
  struct LeadingDigits;
  LeadingDigits leadingDigits() const;

  std::int64_t fixed_ = 0;                      // the ordinary terms, in units of 10^-9
  std::map<std::int32_t, std::int64_t> limbs_;  // key k holds a multiple of 10^(9k)
};

// `amount` written out in its decimal digits, whole however large (1000000.0, never 1e+06);
// amounts of hours (`hours`) keep a point, so that 3 hours read "3.0" and 2 approaches "2".
std::string amountText(const ExactSum& amount, bool hours);

}  // namespace pellastrovin
