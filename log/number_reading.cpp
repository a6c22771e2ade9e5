// Reading a number from text, by the decimal and the based rules, with type marks.
#include "log/number_reading.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/math_functions.h"

namespace pellastrovin {

namespace {

// Exact powers of ten in 80-bit precision (5^27 still fits its 64-bit significand).
constexpr int kExactPowers = 27;
constexpr std::array<long double, kExactPowers + 1> kPowersOfTen = [] {
  std::array<long double, kExactPowers + 1> powers{};
  long double power = 1.0L;
  for (auto& entry : powers) {
    entry = power;
    power *= 10.0L;
  }
  return powers;
}();

constexpr bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The characters that may stand right after a number; an accepted one belongs to it.
constexpr bool isTypeMark(char c) {
  return c == '#' || c == '!' || c == '%' || c == '&';
}

// Characters skipped before a number of either kind.
constexpr bool isLeadingBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// Characters skipped anywhere inside a decimal number.
constexpr bool isDecimalBlank(char c) {
  return isLeadingBlank(c) || c == '\r';
}

[[noreturn]] void fail(std::uint8_t number, FailureLocation where) {
  throw RunFailure(number, where);
}

// 10^exponent times `digits`, in 80-bit precision; infinite or zero when out of its range. Beyond
// the exact powers, powerOfTen is std::pow's (checked by the fuzz target text_to_number).
long double scaleByPowerOfTen(std::uint64_t digits, std::int32_t exponent) {
  const auto magnitude = static_cast<long double>(digits);
  if (exponent >= 0) {
    return magnitude * (exponent <= kExactPowers ? kPowersOfTen[static_cast<std::size_t>(exponent)]
                                                 : powerOfTen(exponent));
  }
  const std::int32_t divisor = -exponent;
  return magnitude / (divisor <= kExactPowers ? kPowersOfTen[static_cast<std::size_t>(divisor)]
                                              : powerOfTen(divisor));
}

// A decimal number: sign, digits with one point, exponent; blanks skipped throughout.
class DecimalReader {
 public:
  explicit DecimalReader(TextView text) : text_(text) {}

  NumberReading read(FailureLocation where) {
    readSign();
    readDigits();
    readExponent();
    NumberReading reading = result(where);
    checkTypeMark(where);
    reading.end = next_ < text_.size() && isTypeMark(text_[next_]) ? next_ + 1 : next_;
    return reading;
  }

 private:
  bool atEnd() const { return next_ >= text_.size(); }
  char nextCharacter() const { return text_[next_]; }
  // The value of the next character as a digit, or a number above 9 for any other.
  unsigned nextDigit() const {
    return static_cast<unsigned>(static_cast<unsigned char>(nextCharacter())) - unsigned{'0'};
  }
  void skipBlanks() {
    while (!atEnd() && isDecimalBlank(nextCharacter())) ++next_;
  }
  // Takes a sign, when the next character past any blanks is one: true for a minus.
  bool takeSign() {
    skipBlanks();
    if (atEnd() || (nextCharacter() != '+' && nextCharacter() != '-')) return false;
    return text_[next_++] == '-';
  }

  void readSign() { negative_ = takeSign(); }

  // Digits with at most one point among them, blanks passed over; a second point, or anything
  // else, ends them.
  void readDigits() {
    for (; !atEnd(); ++next_) {
      if (const unsigned digit = nextDigit(); digit <= 9) {
        takeDigit(digit);
      } else if (nextCharacter() == '.' && !sawPoint_) {
        sawPoint_ = true;
      } else if (!isDecimalBlank(nextCharacter())) {
        return;
      }
    }
  }

  // Leading zeros only place the point; digits past the 18th only scale the value.
  void takeDigit(unsigned digit) {
    sawDigit_ = true;
    if (significant_ < kExactSignificantDigits) {
      // A leading zero leaves the digits zero and counts as no significant digit.
      digits_ = digits_ * 10 + digit;
      significant_ += digits_ != 0 ? 1 : 0;
      if (sawPoint_) --placeShift_;
    } else if (!sawPoint_) {
      ++placeShift_;
    }
  }

  void readExponent() {
    if (atEnd()) return;
    const char letter = nextCharacter();
    if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return;
    sawExponent_ = true;
    ++next_;
    exponentNegative_ = takeSign();
    for (; !atEnd(); ++next_) {
      if (const unsigned digit = nextDigit(); digit <= 9) {
        // Saturate rather than wrap: a huge exponent stays huge.
        exponent_ = std::min<std::int64_t>(exponent_ * 10 + digit, kExponentLimit);
      } else if (!isDecimalBlank(nextCharacter())) {
        return;
      }
    }
  }

  NumberReading result(FailureLocation where) const {
    if (digits_ == 0) return {};  // zero carries no sign
    const std::int64_t written = exponentNegative_ ? -exponent_ : exponent_;
    const auto exponent = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(written + placeShift_, -kExponentLimit, kExponentLimit));
    const ExactDecimal exact{negative_, digits_, exponent};
    // Whole numbers and a few decimals round once, exactly as the 80-bit value would; and below
    // 10^18 they are far from an overflow.
    if (double value = 0.0; roundShortDecimal(digits_, -exponent, value)) {
      return {negative_ ? -value : value, exact};
    }
    const long double magnitude = scaleByPowerOfTen(digits_, exponent);
    if (!(magnitude < static_cast<long double>(DBL_MAX))) fail(failure_number::kOverflow, where);
    const auto rounded = static_cast<double>(magnitude);
    if (rounded >= DBL_MAX) fail(failure_number::kOverflow, where);
    if (rounded == 0.0) return {0.0, exact};
    return {negative_ ? -rounded : rounded, exact};
  }

  // Whether the text was a whole number (sign and digits only) from `lowest` to `highest`.
  bool isWholeWithin(std::int64_t lowest, std::int64_t highest) const {
    if (!sawDigit_ || sawPoint_ || sawExponent_ || placeShift_ != 0) return false;
    const auto limit = static_cast<std::uint64_t>(negative_ ? -lowest : highest);
    return digits_ <= limit;
  }

  void checkTypeMark(FailureLocation where) {
    if (next_ >= text_.size()) return;
    bool accepted = true;
    switch (text_[next_]) {
      case '%':
        accepted = isWholeWithin(-32768, 32767);
        break;
      case '&':
        accepted = isWholeWithin(std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
        break;
      default:
        break;  // # and ! are accepted after anything; other characters end the reading
    }
    if (!accepted) fail(failure_number::kTypeMismatch, where);
  }

  TextView text_;
  std::size_t next_ = 0;
  bool negative_ = false;
  bool sawDigit_ = false;
  bool sawPoint_ = false;
  bool sawExponent_ = false;
  std::uint64_t digits_ = 0;  // the first 18 significant digits
  int significant_ = 0;
  std::int64_t placeShift_ = 0;  // the power of ten the digits' places add, at most 255 away
  bool exponentNegative_ = false;
  std::int64_t exponent_ = 0;  // as written, saturated at kExponentLimit
};

// The value of a hexadecimal or octal digit, or -1 when `c` is none in `base`.
int basedDigit(char c, unsigned base) {
  int value = -1;
  if (isDigit(c))
    value = c - '0';
  else if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  return value >= 0 && static_cast<unsigned>(value) < base ? value : -1;
}

// A based whole number; `afterAmpersand` is the text that follows the ampersand.
NumberReading readBased(TextView afterAmpersand, FailureLocation where) {
  unsigned base = 8;
  std::size_t prefix = 0;
  if (!afterAmpersand.empty()) {
    const char letter = afterAmpersand.front();
    if (letter == 'H' || letter == 'h') {
      base = 16;
      prefix = 1;
    } else if (letter == 'O' || letter == 'o') {
      prefix = 1;
    }
  }
  const TextView text = afterAmpersand.substr(prefix, kMaxNumberCharacters);
  std::size_t next = 0;
  bool negative = false;
  if (next < text.size() && (text[next] == '+' || text[next] == '-'))
    negative = text[next++] == '-';
  std::uint32_t digits = 0;
  for (int digit = 0; next < text.size() && (digit = basedDigit(text[next], base)) >= 0; ++next) {
    // Digits that do not fit in 32 bits are an overflow, never a silent wrap.
    if (digits >
        (std::numeric_limits<std::uint32_t>::max() - static_cast<unsigned>(digit)) / base) {
      fail(failure_number::kOverflow, where);
    }
    digits = digits * base + static_cast<unsigned>(digit);
  }
  const std::uint32_t bits = negative ? 0u - digits : digits;
  const std::int64_t signedValue = negative ? -std::int64_t{digits} : std::int64_t{digits};
  const bool inRange = signedValue >= std::numeric_limits<std::int32_t>::min() &&
                       signedValue <= std::numeric_limits<std::int32_t>::max();
  const char mark = next < text.size() ? text[next] : '\0';
  // Without a trailing ampersand, a result with clear upper bits is read as 16 bits.
  const std::int32_t value =
      (mark != '&' && (bits >> 16) == 0)
          ? std::int32_t{static_cast<std::int16_t>(static_cast<std::uint16_t>(bits))}
          : static_cast<std::int32_t>(bits);
  if ((mark == '%' && !(inRange && value >= -32768 && value <= 32767)) ||
      (mark == '&' && !inRange)) {
    fail(failure_number::kTypeMismatch, where);
  }
  const auto magnitude = static_cast<std::uint64_t>(value < 0 ? -std::int64_t{value} : value);
  return {static_cast<double>(value),
          {value < 0, magnitude, 0},
          prefix + next + (isTypeMark(mark) ? 1 : 0)};
}

// The reading of `text` by the plain loop when it can, else by all the rules.
NumberReading readByRules(TextView text, FailureLocation where) {
  NumberReading reading;
  if (readPlainNumber(text, reading)) return reading;
  return readNumberInFull(text, where);
}

}  // namespace

// `slot` holding `reading`, the reading of the text of `key`.
void RememberedReadings::fill(Slot& slot, std::uint64_t key, const NumberReading& reading) {
  slot = {key,
          reading.value,
          reading.exact.digits,
          reading.end,
          ExactSum::quickUnitsOf(reading.exact),
          reading.exact.exponent,
          reading.exact.negative};
}

const RememberedReadings::Slot& RememberedReadings::readAndRemember(TextView text,
                                                                    std::uint64_t key,
                                                                    FailureLocation where) {
  Slot& slot = slots_[slotOf(key)];
  fill(slot, key, readByRules(text, where));
  return slot;
}

const RememberedReadings::Slot& RememberedReadings::readUnremembered(TextView text,
                                                                     FailureLocation where) {
  fill(unremembered_, 0, readByRules(text, where));
  return unremembered_;
}

NumberReading readNumberInFull(TextView text, FailureLocation where) {
  std::size_t start = 0;
  while (start < text.size() && isLeadingBlank(text[start])) ++start;
  if (start < text.size() && text[start] == '&') {
    NumberReading reading = readBased(text.substr(start + 1), where);
    reading.end += start + 1;
    return reading;
  }
  NumberReading reading = DecimalReader(text.substr(start, kMaxNumberCharacters)).read(where);
  reading.end += start;
  return reading;
}

}  // namespace pellastrovin
