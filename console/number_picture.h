// Number pictures: a 32-bit float or an exact sum written as fixed-width text by a picture such
// as "##.#".
#pragma once

#include "base/text.h"
#include "log/exact_decimal.h"

namespace pellastrovin {

// A picture is I digit positions "#" (I >= 1), optionally a point "." and F more positions.
//
// The digits come from the exact value the float holds, rounded half up to 16 significant
// digits and then to F decimals with halves away from zero. The sign is taken before rounding
// (-0.04 by "##.#" is "-0.0"); zero, negative zero included, has no sign. A result that fits
// is exactly as wide as the picture, padded with leading blanks. One that needs 1 to 4
// positions more before the point is written in full behind a "%".
//
// One that needs 5 or more positions more is written in an exponent form behind "%": a minus
// sign or a blank, then M = max(I - 1, 1) leading digits, then, if the picture has a point,
// the point and F more digits, then "E", the exponent's sign and at least two exponent digits.
// The M + F digits are the 16-digit value rounded half up to that many significant digits; a
// carry out of the first digit moves the exponent up by one ("##.#" with 9,960,000 gives
// "% 1.0E+07"). Examples: "##.#" with 1234567 gives "% 1.2E+06", "###" with 12345678 gives
// "% 12E+06", "###" with -1000000 gives "%-10E+05".
//
// Infinities are too large for every picture: they give "% INF" and "%-INF". A NaN, which is
// neither negative nor a number, gives "% NAN".
class NumberPicture {
 public:
  // Formats `value` by `picture`. A picture that does not have the form above, or is longer
  // than a text may be, is a mistake in the calling code; it raises failure 5 "Illegal function
  // call" like any other argument that the screen writer cannot take, so the run still ends
  // through the failure report with the terminal given back.
  static Text format(float value, TextView picture);
  // Formats the exact value of `value` by `picture`, by the same rules from its own decimal
  // digits: a sum of 1000.0 gives "%1000.0", and a sum of 0 gives " 0.0", without a sign.
  static Text format(const ExactSum& value, TextView picture);
};

}  // namespace pellastrovin
