// Exact decimal values as the log writes them, and an exact sum of them for the minimum tests.
#pragma once

#include <array>
#include <cstdint>
#include <map>

namespace pellastrovin {

// The value (negative ? -1 : 1) * digits * 10^exponent, exactly; zero has digits 0 and no sign.
struct ExactDecimal {
  bool negative = false;
  std::uint64_t digits = 0;  // below 10^18
  std::int32_t exponent = 0;
  friend bool operator==(const ExactDecimal&, const ExactDecimal&) = default;
};

// The largest number of significant decimal digits an `ExactDecimal` holds.
inline constexpr int kExactSignificantDigits = 18;

// An exact running sum of `ExactDecimal`s, compared exactly against whole numbers.
// Ordinary terms (up to nine decimals, moderate size) are added to one 64-bit fixed-point
// count without allocating; other terms go to a sparse set of signed base-10^9 limbs. Every
// limb stays strictly between -10^9 and 10^9, so the sign of the limbs' sum is the sign of the
// topmost nonzero limb: adding and comparing take logarithmic time however many terms.
class ExactSum {
 public:
  // Adds one term to the sum, exactly. The ordinary case is inline: every in-window line of
  // the log adds two or three terms.
  void add(const ExactDecimal& term) {
    std::int64_t units = 0;
    std::int64_t sum = 0;
    if (toFixedUnits(term, units) && !__builtin_add_overflow(fixed_, units, &sum)) {
      fixed_ = sum;
    } else {
      addBeyondFixed(term.negative, term.digits, term.exponent);
    }
  }

  // Adds `other`, or takes it away when `sign` is -1, exactly.
  void add(const ExactSum& other, int sign = 1);

  // The 64-bit float nearest the sum: a sum of up to 15 significant digits, as a log's sums
  // are, reads back as those digits. Digits beyond the 36th count only as a tie-breaker.
  double nearestDouble() const;

  // The sign of (sum - whole): -1, 0 or +1, exactly.
  int compareWith(std::int64_t whole) const;

  // Whether the sum is at least `whole`, exactly.
  bool atLeast(std::int64_t whole) const { return compareWith(whole) >= 0; }

 private:
  // The fixed-point count is in units of 10^-kFixedDecimals.
  static constexpr int kFixedDecimals = 9;
  static constexpr std::array<std::uint64_t, 19> kPowersOfTen = [] {
    std::array<std::uint64_t, 19> powers{};
    std::uint64_t power = 1;
    for (auto& entry : powers) {
      entry = power;
      power *= 10;
    }
    return powers;
  }();

  // `term` in units of the fixed-point count into `units`; false when it is not a whole
  // number of them or does not fit in 64 bits. Multiplying with an overflow test, not dividing
  // to find the largest digits that fit: a division would cost more than all the rest.
  static bool toFixedUnits(const ExactDecimal& term, std::int64_t& units) {
    const std::int64_t shift = std::int64_t{term.exponent} + kFixedDecimals;
    if (shift < 0 || shift > 18 ||
        __builtin_mul_overflow(term.digits, kPowersOfTen[static_cast<std::size_t>(shift)],
                               &units)) {
      return false;
    }
    if (term.negative) units = -units;
    return true;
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

  std::int64_t fixed_ = 0;                      // the ordinary terms, in units of 10^-9
  std::map<std::int32_t, std::int64_t> limbs_;  // key k holds a multiple of 10^(9k)
};

}  // namespace pellastrovin
