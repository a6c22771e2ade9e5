// The float remainder by exact steps, and the power of ten from the maths library opened late.
#include "base/math_functions.h"

#include <cmath>
#include <limits>

#include "base/run_failure.h"

#if __has_include(<gnu/lib-names.h>)
#include <dlfcn.h>
#include <gnu/lib-names.h>

#include <cstring>
#endif

namespace pellastrovin {

float remainderOf(float value, float divisor) noexcept {
  divisor = std::fabs(divisor);  // the divisor's sign changes nothing
  // No number, as std::fmod says, of an infinite value or by zero or NaN.
  if (std::isinf(value) || !(divisor > 0.0f)) return std::numeric_limits<float>::quiet_NaN();
  float rest = std::fabs(value);
  if (!(rest >= divisor)) return value;
  // The largest divisor times a power of two that is at most the rest; each step takes it
  // away where the rest is less than twice it, which is exact (the difference of two floats
  // within a factor of two of each other is a float), and halves it until it fits again.
  float step = divisor;
  while (step * 2.0f <= rest) step *= 2.0f;  // a product too large is infinite: it stops
  while (rest >= divisor) {
    while (step > rest) step /= 2.0f;
    rest -= step;
  }
  return std::signbit(value) ? -rest : rest;
}

#if __has_include(<gnu/lib-names.h>)

namespace {

using PowerFunction = long double (*)(long double, long double);

PowerFunction openPowl() {
  void* const library = dlopen(LIBM_SO, RTLD_NOW | RTLD_LOCAL);
  void* const address = library != nullptr ? dlsym(library, "powl") : nullptr;
  if (address == nullptr) {
    throw RunFailure(failure_number::kOutOfMemory, failure_site::kReadNumber);
  }
  PowerFunction function = nullptr;
  static_assert(sizeof function == sizeof address);
  std::memcpy(&function, &address, sizeof function);
  return function;  // the library stays open for the rest of the run
}

}  // namespace

long double powerOfTen(std::int32_t exponent) {
  static const PowerFunction powl = openPowl();
  return powl(10.0L, static_cast<long double>(exponent));
}

#else

long double powerOfTen(std::int32_t exponent) {
  return std::pow(10.0L, static_cast<long double>(exponent));
}

#endif

}  // namespace pellastrovin
