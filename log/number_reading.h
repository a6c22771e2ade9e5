// Reading a number from text (decimal and based forms, type marks, the exact value read), and
// storing a value into a 32-bit float.
#pragma once

#include "base/run_failure.h"
#include "base/text.h"
#include "log/exact_decimal.h"

namespace pellastrovin {

// What one reading gives: the 64-bit value and the exact decimal value the text says
// (its first 18 significant digits and their power of ten; based numbers are whole).
struct NumberReading {
  double value = 0.0;
  ExactDecimal exact;
};

// At most this many characters of a number are examined, counted from where it starts.
inline constexpr std::size_t kMaxNumberCharacters = 255;

// Decimal exponents are held within this bound: one written larger in magnitude counts as
// this large, so the value of such a number is an overflow or zero.
inline constexpr std::int32_t kExponentLimit = 999'999'999;

// Reads the number that `text` starts with. Fails 6 "Overflow" when the magnitude reaches the
// largest 64-bit float or when a based number's digits do not fit in 32 bits, and 13 "Type
// mismatch" on a type mark that is not accepted; `where` names the caller's step.
NumberReading readNumber(TextView text, FailureLocation where = failure_site::kReadNumber);

// The 64-bit value of `readNumber`.
inline double textToNumber(TextView text, FailureLocation where = failure_site::kReadNumber) {
  return readNumber(text, where).value;
}

// `value` rounded to a 32-bit float. Fails 6 "Overflow" when it would round beyond the float
// range or is not a number, tested before the conversion, which would be undefined then.
inline float storeAsFloat(double value, FailureLocation where) {
  // Exactly the doubles of this magnitude or more round to infinity as floats.
  constexpr double kRoundsToInfinity = 0x1.ffffffp127;
  if (!(value < kRoundsToInfinity && value > -kRoundsToInfinity)) {
    throw RunFailure(failure_number::kOverflow, where);
  }
  return static_cast<float>(value);
}

}  // namespace pellastrovin
