// The exact sum: a fast fixed-point count for ordinary terms, sparse limbs for the rest.
#include "log/exact_decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

namespace pellastrovin {

namespace {

constexpr std::int64_t kLimbBase = 1'000'000'000;
constexpr std::int64_t kLimbLimit = kLimbBase * kLimbBase;
// Floor division: splits exponents into limbs and the count into its whole part.
constexpr std::int64_t floorDiv(std::int64_t value, std::int64_t by) {
  const std::int64_t quotient = value / by;
  return (value % by != 0 && value < 0) ? quotient - 1 : quotient;
}

constexpr int signOf(std::int64_t value) {
  return (value > 0) - (value < 0);
}

}  // namespace

void ExactSum::addToLimb(std::int32_t key, std::int64_t value) {
  while (value != 0) {
    const auto entry = limbs_.try_emplace(key, 0).first;
    entry->second += value;
    value = entry->second / kLimbBase;  // the carry, with the remainder keeping the limb's sign
    entry->second %= kLimbBase;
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

void ExactSum::addBeyondFixed(bool negative, std::uint64_t digits, std::int32_t exponent) {
  const ExactDecimal term{negative, digits, exponent};
  if (term.digits == 0) return;
  std::int64_t units = 0;
  if (toFixedUnits(term, units)) {
    // The count would overflow: it moves to the limbs and starts again from this term.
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

void ExactSum::add(const ExactSum& other, int sign) {
  const std::int64_t units = other.fixed_;
  // Whether the count takes `units` with `sign` within 64 bits; each bound itself cannot
  // overflow, since it moves INT64_MIN or INT64_MAX towards zero.
  const bool fits = sign >= 0    ? fitsBesideFixed(units)
                    : units >= 0 ? fixed_ >= INT64_MIN + units
                                 : fixed_ <= INT64_MAX + units;
  if (fits) {
    fixed_ = sign >= 0 ? fixed_ + units : fixed_ - units;
  } else {
    // Split as the count is when it moves into the limbs; each part can change its sign.
    addToLimb(-1, sign * (units % kLimbBase));
    addToLimb(0, sign * ((units / kLimbBase) % kLimbBase));
    addToLimb(1, sign * (units / kLimbLimit));
  }
  for (const auto& [key, limb] : other.limbs_) addToLimb(key, sign * limb);
}

// The sum's top four limbs as 36 decimal digits of its magnitude, and the sign of what lies
// below them: the magnitude is `digits` * 10^(9 * `lowest`), and a little more than that when
// `tail` is 1, a little less than one unit of the last digit more when it is -1 (the borrow of
// a lower tail of the other sign is already taken). Empty `digits` for a sum of 0.
struct ExactSum::LeadingDigits {
  std::int64_t sign = 0;
  std::string digits;
  std::int32_t top = 0;
  std::int32_t lowest = 0;
  std::int64_t tail = 0;
};

ExactSum::LeadingDigits ExactSum::leadingDigits() const {
  ExactSum sum = *this;
  sum.flushFixed();
  LeadingDigits leading;
  if (sum.limbs_.empty()) return leading;
  // The sum's sign is that of its topmost limb. Its top four limbs' places, made nonnegative
  // by borrowing from the place above, and what lies below them kept only by its sign.
  constexpr std::int32_t kPlaces = 4;
  leading.sign = signOf(sum.limbs_.rbegin()->second);
  leading.top = sum.limbs_.rbegin()->first;
  leading.lowest = leading.top - (kPlaces - 1);
  std::array<std::int64_t, kPlaces> places{};  // the lowest first
  for (auto limb = sum.limbs_.lower_bound(leading.lowest); limb != sum.limbs_.end(); ++limb) {
    places[static_cast<std::size_t>(limb->first - leading.lowest)] = leading.sign * limb->second;
  }
  const auto below = sum.limbs_.lower_bound(leading.lowest);
  leading.tail = below == sum.limbs_.begin() ? 0 : leading.sign * signOf(std::prev(below)->second);
  if (leading.tail < 0) places[0] -= 1;  // the negative tail is one unit of the lowest place less
  for (std::size_t place = 0; place + 1 < places.size(); ++place) {
    if (places[place] < 0) {
      places[place] += kLimbBase;
      places[place + 1] -= 1;
    }
  }
  for (auto place = places.rbegin(); place != places.rend(); ++place) {
    const std::string limbDigits = std::to_string(*place);
    leading.digits += std::string(9 - limbDigits.size(), '0') + limbDigits;
  }
  return leading;
}

double ExactSum::nearestDouble() const {
  const LeadingDigits leading = leadingDigits();
  if (leading.digits.empty()) return 0.0;
  // Written out, a last digit standing for the tail, and read back.
  std::string digits = leading.sign < 0 ? "-" : "";
  digits += leading.digits;
  digits += leading.tail == 0 ? '0' : (leading.tail < 0 ? '9' : '1');
  digits += 'e' + std::to_string(std::int64_t{leading.lowest} * 9 - 1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too small for a double, or (for sums beyond any log's) too large.
    const double magnitude = leading.top < 0 ? 0.0 : std::numeric_limits<double>::infinity();
    return leading.sign < 0 ? -magnitude : magnitude;
  }
  return value;
}

DecimalDigits ExactSum::decimalDigits() const {
  LeadingDigits leading = leadingDigits();
  std::string& digits = leading.digits;
  // The digits beyond the 36th are cut off; the point follows the first
  // digits.size() + 9 * lowest of them.
  const auto leadingZeros = digits.find_first_not_of('0');
  if (leadingZeros == std::string::npos) return {};  // zero, or a tail below every digit kept
  DecimalDigits value;
  value.negative = leading.sign < 0;
  value.pointPosition = static_cast<int>(digits.size() - leadingZeros) + 9 * leading.lowest;
  digits.erase(0, leadingZeros);
  digits.erase(digits.find_last_not_of('0') + 1);
  value.digits = std::move(digits);
  return value;
}

int ExactSum::compareWith(std::int64_t whole) const {
  if (limbs_.empty()) {
    // The common case: compare the whole part of the count, then its fraction.
    const std::int64_t wholePart = floorDiv(fixed_, kLimbBase);
    if (wholePart != whole) return wholePart > whole ? 1 : -1;
    return fixed_ != wholePart * kLimbBase ? 1 : 0;
  }
  // sum - whole from key -1 upwards, carried into limbs within (-10^9, 10^9): its sign is that
  // of the topmost nonzero one. Keys -1 to 3 hold the fixed count and the whole number.
  constexpr std::int32_t kLowKey = -1;
  constexpr std::int32_t kLowKeys = 5;
  std::array<std::int64_t, kLowKeys> low{fixed_ % kLimbBase, (fixed_ / kLimbBase) % kLimbBase,
                                         fixed_ / kLimbLimit, 0, 0};
  low[1] -= whole % kLimbBase;
  low[2] -= (whole / kLimbBase) % kLimbBase;
  low[3] -= whole / kLimbLimit;
  auto limb = limbs_.lower_bound(kLowKey);
  for (; limb != limbs_.end() && limb->first < kLowKey + kLowKeys; ++limb) {
    low[static_cast<std::size_t>(limb->first - kLowKey)] += limb->second;
  }
  int top = 0;
  std::int64_t carry = 0;
  for (std::int64_t value : low) {
    value += carry;
    carry = value / kLimbBase;
    value %= kLimbBase;
    if (value != 0) top = signOf(value);
  }
  // The carry runs into the limbs above only while they follow one another.
  for (std::int64_t key = kLowKey + kLowKeys; limb != limbs_.end() && carry != 0; ++limb, ++key) {
    if (limb->first != key) break;  // it settles in the empty limb below this one
    std::int64_t value = limb->second + carry;
    carry = value / kLimbBase;
    value %= kLimbBase;
    if (value != 0) top = signOf(value);
  }
  if (carry != 0) top = signOf(carry);
  if (limb != limbs_.end()) top = signOf(limbs_.rbegin()->second);  // untouched limbs above
  if (top != 0) return top;
  // All of it from key -1 up cancels; the limbs below sum to less than one unit of key -1.
  const auto below = limbs_.lower_bound(kLowKey);
  return below == limbs_.begin() ? 0 : signOf(std::prev(below)->second);
}

std::string amountText(const ExactSum& amount, bool hours) {
  const DecimalDigits value = amount.decimalDigits();
  const std::string& digits = value.digits;
  std::string text = value.negative ? "-" : "";
  if (value.pointPosition <= 0) {
    text += "0." + std::string(static_cast<std::size_t>(-value.pointPosition), '0') + digits;
    return text;
  }
  const auto before = static_cast<std::size_t>(value.pointPosition);
  if (before >= digits.size()) {
    text += digits + std::string(before - digits.size(), '0');
    if (hours) text += ".0";
    return text;
  }
  text += digits.substr(0, before) + "." + digits.substr(before);
  return text;
}

}  // namespace pellastrovin
