// The exact sum: a fast fixed-point count for ordinary terms, sparse limbs for the rest.
#include "log/exact_decimal.h"

#include <array>
#include <cstdlib>
#include <limits>

namespace pellastrovin {

namespace {

constexpr std::int64_t kLimbBase = 1'000'000'000;
constexpr std::int64_t kLimbLimit = kLimbBase * kLimbBase;  // a limb stays below this
constexpr int kFixedDecimals = 9;  // the fixed-point count is in units of 10^-9

constexpr std::array<std::uint64_t, 19> kPowersOfTen = [] {
  std::array<std::uint64_t, 19> powers{};
  std::uint64_t power = 1;
  for (auto& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// Floor division and its non-negative remainder, for splitting exponents and limbs.
constexpr std::int64_t floorDiv(std::int64_t value, std::int64_t by) {
  const std::int64_t quotient = value / by;
  return (value % by != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

void ExactSum::addToLimb(std::int32_t key, std::int64_t value) {
  while (value != 0) {
    auto [entry, inserted] = limbs_.try_emplace(key, 0);
    entry->second += value;
    value = 0;
    if (std::llabs(entry->second) >= kLimbLimit) {
      // Carry the high part upwards so that no limb can overflow.
      value = entry->second / kLimbBase;
      entry->second %= kLimbBase;
    }
    if (entry->second == 0) limbs_.erase(entry);
    ++key;
  }
}

void ExactSum::flushFixed() {
  const std::int64_t units = fixed_;
  fixed_ = 0;
  addToLimb(-1, units % kLimbBase);
  addToLimb(0, (units / kLimbBase) % kLimbBase);
  addToLimb(1, units / kLimbLimit);
}

void ExactSum::add(const ExactDecimal& term) {
  if (term.digits == 0) return;
  const std::int64_t shift = std::int64_t{term.exponent} + kFixedDecimals;
  if (shift >= 0 && shift <= 18 &&
      term.digits <= std::uint64_t{std::numeric_limits<std::int64_t>::max()} /
                         kPowersOfTen[static_cast<std::size_t>(shift)]) {
    auto units =
        static_cast<std::int64_t>(term.digits * kPowersOfTen[static_cast<std::size_t>(shift)]);
    if (term.negative) units = -units;
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(fixed_, units, &sum)) {
      fixed_ = sum;
      return;
    }
    flushFixed();
    fixed_ = units;
    return;
  }
  // An extreme term: split digits * 10^exponent into base-10^9 limbs.
  const std::int64_t key = floorDiv(term.exponent, 9);
  const auto scale = kPowersOfTen[static_cast<std::size_t>(term.exponent - key * 9)];
  const std::uint64_t low = (term.digits % kLimbBase) * scale;   // below 10^18
  const std::uint64_t high = (term.digits / kLimbBase) * scale;  // below 10^18
  const std::int64_t sign = term.negative ? -1 : 1;
  const auto base = static_cast<std::uint64_t>(kLimbBase);
  const auto at = static_cast<std::int32_t>(key);
  addToLimb(at, sign * static_cast<std::int64_t>(low % base));
  addToLimb(at + 1, sign * static_cast<std::int64_t>(low / base + high % base));
  addToLimb(at + 2, sign * static_cast<std::int64_t>(high / base));
}

int ExactSum::compareWith(std::int64_t whole) const {
  if (limbs_.empty()) {
    // The common case: compare the whole part of the count, then its fraction.
    const std::int64_t wholePart = floorDiv(fixed_, kLimbBase);
    if (wholePart != whole) return wholePart > whole ? 1 : -1;
    return fixed_ != wholePart * kLimbBase ? 1 : 0;
  }
  // Gather sum - whole as signed limbs in ascending order, then carry from the bottom up.
  ExactSum difference = *this;
  difference.flushFixed();
  difference.addToLimb(0, -(whole % kLimbBase));
  difference.addToLimb(1, -((whole / kLimbBase) % kLimbBase));
  difference.addToLimb(2, -(whole / kLimbLimit));
  std::int64_t carry = 0;
  bool remainderNonZero = false;
  std::int64_t nextKey = std::numeric_limits<std::int64_t>::min();
  for (const auto& [key, limb] : difference.limbs_) {
    // Carry across the empty limbs below this one; a carry of -1 leaves each of them at
    // 10^9 - 1 and stays -1, any other carry settles within a few limbs.
    for (std::int64_t empty = nextKey; carry != 0 && empty < key; ++empty) {
      if (carry == -1) {
        remainderNonZero = true;
        break;
      }
      const std::int64_t value = carry;
      carry = floorDiv(value, kLimbBase);
      if (value != carry * kLimbBase) remainderNonZero = true;
    }
    const std::int64_t value = limb + carry;
    carry = floorDiv(value, kLimbBase);
    if (value != carry * kLimbBase) remainderNonZero = true;
    nextKey = std::int64_t{key} + 1;
  }
  // The difference is carry * 10^(9 * (top + 1)) plus a remainder from 0 to below that power.
  if (carry != 0) return carry > 0 ? 1 : -1;
  return remainderNonZero ? 1 : 0;
}

}  // namespace pellastrovin
