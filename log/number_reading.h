// Reading a number from text: decimal and based forms, type marks, and the exact value read.
#pragma once

#include "base/run_failure.h"
#include "log/exact_decimal.h"
#include "base/text.h"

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

// `readNumber` reads in one of two ways, named here so that tests can hold the first to the
// second.

// A plain field of at most `kPlainFieldLength` characters, blanks and digits with at most one
// point, read in one loop into `reading`; false, with `reading` untouched, for any other text.
inline constexpr std::size_t kPlainFieldLength = 18;
bool readPlainField(TextView text, NumberReading& reading);

// Any text, by the full decimal and based rules.
NumberReading readNumberByRules(TextView text, FailureLocation where = failure_site::kReadNumber);

// Reads the number that `text` starts with. Fails 6 "Overflow" when the magnitude reaches the
// largest 64-bit float or when a based number's digits do not fit in 32 bits, and 13 "Type
// mismatch" on a type mark that is not accepted; `where` names the caller's step.
inline NumberReading readNumber(TextView text, FailureLocation where = failure_site::kReadNumber) {
  // Nearly every field of a log line is plain: read it without the machinery of the rules.
  NumberReading reading;
  if (!readPlainField(text, reading)) reading = readNumberByRules(text, where);
  return reading;
}

// The 64-bit value of `readNumber`.
double textToNumber(TextView text, FailureLocation where = failure_site::kReadNumber);

}  // namespace pellastrovin
