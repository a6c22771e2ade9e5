// Number pictures: the exact decimal digits of a float, the two roundings, and the layout.
#include "console/number_picture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/run_failure.h"
#include "log/exact_decimal.h"

namespace pellastrovin {
namespace {

constexpr std::size_t kSignificantDigits = 16;
constexpr int kMostExtraPositionsInFull = 4;  // beyond this the exponent form is used

// What a picture asks for: I positions before the point, F after it.
struct PictureShape {
  int integerPositions = 0;
  int fractionPositions = 0;
  bool hasPoint = false;
};

// Reads one or more "#", then optionally "." and any number of "#", no longer than a text may
// be; anything else fails with "Illegal function call".
PictureShape readPicture(TextView picture) {
  const auto isPosition = [](char c) { return c == '#'; };
  const auto pointAt = picture.find('.');
  const TextView before = picture.substr(0, pointAt);
  const TextView after = pointAt == TextView::npos ? TextView{} : picture.substr(pointAt + 1);
  const bool wellFormed = !before.empty() && picture.size() <= kMaxTextLength &&
                          std::all_of(before.begin(), before.end(), isPosition) &&
                          std::all_of(after.begin(), after.end(), isPosition);
  if (!wellFormed) {
    throw RunFailure(failure_number::kIllegalFunctionCall, failure_site::kNumberPicture);
  }
  return {static_cast<int>(before.size()), static_cast<int>(after.size()),
          pointAt != TextView::npos};
}

// Little-endian decimal digits of a whole number, wide enough for a float's largest exact
// expansion: 2^24 * 5^149 has 112 digits.
class WholeNumber {
 public:
  explicit WholeNumber(std::uint32_t value) {
    do {
      digits_[count_++] = static_cast<std::uint8_t>(value % 10);
      value /= 10;
    } while (value != 0);
  }

  // Multiplies by `base` to the power `exponent`, in steps small enough for 64-bit carries.
  void multiplyByPower(std::uint64_t base, int exponent, int powersPerStep) {
    while (exponent > 0) {
      const int step = std::min(exponent, powersPerStep);
      std::uint64_t factor = 1;
      for (int i = 0; i < step; ++i) factor *= base;
      multiply(factor);
      exponent -= step;
    }
  }

  // The digits, most significant first.
  std::string text() const {
    std::string result(count_, '0');
    for (std::size_t i = 0; i < count_; ++i) {
      result[count_ - 1 - i] = static_cast<char>('0' + digits_[i]);
    }
    return result;
  }

 private:
  // Multiplies by a factor below 2^32, so that 9 * factor + carry stays within 64 bits.
  void multiply(std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      const std::uint64_t product = digits_[i] * factor + carry;
      digits_[i] = static_cast<std::uint8_t>(product % 10);
      carry = product / 10;
    }
    while (carry != 0) {
      digits_[count_++] = static_cast<std::uint8_t>(carry % 10);
      carry /= 10;
    }
  }

  std::array<std::uint8_t, 120> digits_{};
  std::size_t count_ = 0;
};

// The exact decimal expansion of a finite, non-negative float (a float's is always finite).
DecimalDigits exactDigits(float magnitude) {
  const auto bits = std::bit_cast<std::uint32_t>(magnitude);
  const auto biasedExponent = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t mantissa = bits & 0x7FFFFF;
  int exponent = -149;  // subnormals: mantissa * 2^-149
  if (biasedExponent != 0) {
    mantissa |= 0x800000;
    exponent = biasedExponent - 150;
  }
  if (mantissa == 0) return {};

  WholeNumber whole(mantissa);
  if (exponent >= 0) {
    whole.multiplyByPower(2, exponent, 31);
    const std::string digits = whole.text();
    return {false, digits, static_cast<int>(digits.size())};
  }
  // mantissa * 2^exponent is (mantissa * 5^-exponent) / 10^-exponent.
  whole.multiplyByPower(5, -exponent, 13);
  const std::string digits = whole.text();
  return {false, digits, static_cast<int>(digits.size()) + exponent};
}

// Keeps the first `keep` digits (padding with zeros), adding one unit in the last kept place
// when the first digit dropped is 5 or more. Returns true when the carry ran out of the first
// digit, which leaves a new leading "1" in front of `keep` zeros.
bool roundHalfUp(std::string& digits, std::size_t keep) {
  const bool up = keep < digits.size() && digits[keep] >= '5';
  digits.resize(keep, '0');
  if (!up) return false;
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return false;
    }
    *digit = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// The digits of step two: the exact value rounded half up to 16 significant digits, without
// trailing zeros.
DecimalDigits significantDigits(DecimalDigits value) {
  if (roundHalfUp(value.digits, std::min(kSignificantDigits, value.digits.size()))) {
    value.digits.pop_back();
    ++value.pointPosition;
  }
  const auto lastNonZero = value.digits.find_last_not_of('0');
  value.digits.resize(lastNonZero == std::string::npos ? 1 : lastNonZero + 1);
  return value;
}

// The value rounded to `decimals` places, halves away from zero: split into the digits before
// the point ("0" when there are none) and exactly `decimals` digits after it.
struct RoundedValue {
  std::string integerDigits;
  std::string fractionDigits;
  int digitsBeforePoint = 0;  // P: 0 when the rounded magnitude is below 1
};

RoundedValue roundToDecimals(const DecimalDigits& value, int decimals) {
  // The rounded value as a whole number of units of 10^-decimals.
  const int kept = value.pointPosition + decimals;
  std::string units = value.digits;
  if (kept < 0) {
    units.clear();  // even the first digit dropped is a leading zero: it rounds to nothing
  } else {
    roundHalfUp(units, static_cast<std::size_t>(kept));
  }
  units.erase(0, std::min(units.find_first_not_of('0'), units.size()));
  const auto width = static_cast<std::size_t>(decimals) + 1;
  if (units.size() < width) units.insert(0, width - units.size(), '0');

  RoundedValue rounded;
  const std::size_t split = units.size() - static_cast<std::size_t>(decimals);
  rounded.integerDigits = units.substr(0, split);
  rounded.fractionDigits = units.substr(split);
  rounded.digitsBeforePoint = rounded.integerDigits == "0" ? 0 : static_cast<int>(split);
  return rounded;
}

// The result laid out in `positions` places before the point, which hold at least the sign
// and the digits before the point: leading blanks, sign, integer part, point and decimals.
Text fixedLayout(const RoundedValue& rounded, bool negative, const PictureShape& shape,
                 int positions) {
  int blanks = positions - rounded.digitsBeforePoint - (negative ? 1 : 0);
  Text integerPart = rounded.digitsBeforePoint == 0 ? Text{} : rounded.integerDigits;
  if (integerPart.empty() && blanks >= 1) {
    integerPart = "0";
    --blanks;
  }
  Text result(static_cast<std::size_t>(blanks), ' ');
  if (negative) result += '-';
  result += integerPart;
  if (shape.hasPoint) result += '.' + rounded.fractionDigits;
  return result;
}

// The exponent form behind "%" for a value far too wide for its picture (see the header).
Text exponentLayout(const DecimalDigits& value, bool negative, const PictureShape& shape) {
  const int leadingDigits = std::max(shape.integerPositions - 1, 1);
  std::string mantissa = value.digits;
  int pointPosition = value.pointPosition;
  if (roundHalfUp(mantissa, static_cast<std::size_t>(leadingDigits + shape.fractionPositions))) {
    mantissa.pop_back();
    ++pointPosition;
  }
  const int exponent = pointPosition - leadingDigits;
  Text exponentDigits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (exponentDigits.size() < 2) exponentDigits.insert(0, 1, '0');

  Text result = negative ? "%-" : "% ";
  result += mantissa.substr(0, static_cast<std::size_t>(leadingDigits));
  if (shape.hasPoint) result += '.' + mantissa.substr(static_cast<std::size_t>(leadingDigits));
  result += exponent < 0 ? "E-" : "E+";
  result += exponentDigits;
  return result;
}

// The value of `exact`, its sign and its exact digits, laid out by `shape`.
Text layout(const DecimalDigits& exact, const PictureShape& shape) {
  const bool negative = exact.negative;
  const DecimalDigits digits = significantDigits(exact);
  const RoundedValue rounded = roundToDecimals(digits, shape.fractionPositions);
  const int positionsNeeded = rounded.digitsBeforePoint + (negative ? 1 : 0);
  const int extraPositions = positionsNeeded - shape.integerPositions;
  if (extraPositions <= 0) {
    return fixedLayout(rounded, negative, shape, shape.integerPositions);
  }
  if (extraPositions <= kMostExtraPositionsInFull) {
    return '%' + fixedLayout(rounded, negative, shape, positionsNeeded);
  }
  return exponentLayout(digits, negative, shape);
}

}  // namespace

Text NumberPicture::format(float value, TextView picture) {
  const PictureShape shape = readPicture(picture);
  if (std::isnan(value)) return "% NAN";
  const bool negative = value < 0.0f;
  if (std::isinf(value)) return negative ? "%-INF" : "% INF";
  DecimalDigits exact = exactDigits(std::fabs(value));
  exact.negative = negative;
  return layout(exact, shape);
}

Text NumberPicture::format(const ExactSum& value, TextView picture) {
  const PictureShape shape = readPicture(picture);
  return layout(value.decimalDigits(), shape);
}

}  // namespace pellastrovin
