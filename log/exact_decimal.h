// Exact decimal values as the log writes them, and an exact sum of them for the minimum tests.
#pragma once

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
  // Adds one term to the sum, exactly.
  void add(const ExactDecimal& term);

  // The sign of (sum - whole): -1, 0 or +1, exactly.
  int compareWith(std::int64_t whole) const;

  // Whether the sum is at least `whole`, exactly.
  bool atLeast(std::int64_t whole) const { return compareWith(whole) >= 0; }

 private:
  // Adds `value` * 10^(9 * key) to the limbs, carrying upwards so that each stays within
  // (-10^9, 10^9); |value| must be below 2^62.
  void addToLimb(std::int32_t key, std::int64_t value);
  // Moves the fixed-point count into the limbs.
  void flushFixed();

  std::int64_t fixed_ = 0;                      // the ordinary terms, in units of 10^-9
  std::map<std::int32_t, std::int64_t> limbs_;  // key k holds a multiple of 10^(9k)
};

}  // namespace pellastrovin
