// Storing a value into a 32-bit float: rounded to nearest, failing on overflow.
#pragma once

#include "base/run_failure.h"

namespace pellastrovin {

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
