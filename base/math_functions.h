// The C maths library's functions that the program needs, without loading the library at start.
#pragma once

#include <cstdint>

namespace pellastrovin {

// The remainder of `value` divided by `divisor`, with the sign of `value`: exactly what
// std::fmod gives (NaN where it gives NaN). The remainder of floats is exact, so it needs no
// maths library, whose loading took a twentieth of a short run. Checked against std::fmod by
// the fuzz target month_window.
float remainderOf(float value, float divisor) noexcept;

// 10 to the power `exponent` in 80-bit precision: std::pow(10.0L, exponent) itself, taken
// from the C maths library, which is opened the first time a number needs a power beyond the
// exact ones (a rare log); no other function of the program needs the library. Throws
// RunFailure (out of memory) when it cannot be opened. Checked against std::pow by the fuzz
// target text_to_number.
long double powerOfTen(std::int32_t exponent);

}  // namespace pellastrovin
