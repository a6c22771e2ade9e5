// The float remainder and the power of ten against the C maths library's own answers.
#include "base/math_functions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pellastrovin {
namespace {

TEST(MathFunctionsTest, RemainderIsFmodsToTheBit) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // Below the divisor, whole multiples of either sign (a zero keeps the sign), values whose
  // quotient no float holds, the largest float, odd divisors, a subnormal one; infinite values,
  // a negative divisor, none, an infinite one, NaN.
  const struct {
    float value;
    float divisor;
  } cases[] = {
      {49.0f, 100.0f},     {-99.5f, 100.0f},     {100.0f, 100.0f},        {-200.0f, 100.0f},
      {149.0f, 100.0f},    {-2049.25f, 100.0f},  {1.0e7f, 100.0f},        {16777217.0f, 100.0f},
      {-3.0e20f, 100.0f},  {FLT_MAX, 100.0f},    {-FLT_MAX, 100.0f},      {FLT_MAX, FLT_MAX / 3.0f},
      {1.0e30f, 0.1f},     {5.5f, 1.1f},         {FLT_MAX, FLT_TRUE_MIN}, {3.0e-39f, 1.0e-44f},
      {kInfinity, 100.0f}, {-kInfinity, 100.0f}, {0.0f, 100.0f},          {-0.0f, 100.0f},
      {-250.0f, -100.0f},  {250.0f, 0.0f},       {250.0f, kInfinity},     {250.0f, kNaN},
  };
  for (const auto& c : cases) {
    const float expected = std::fmod(c.value, c.divisor);
    const float remainder = remainderOf(c.value, c.divisor);
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(remainder)) << c.value;
    } else {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(remainder), std::bit_cast<std::uint32_t>(expected))
          << c.value << " by " << c.divisor;
    }
  }
  EXPECT_TRUE(std::isnan(remainderOf(kNaN, 100.0f)));
}

TEST(MathFunctionsTest, PowerOfTenIsPowsAcrossTheRange) {
  // The first beyond the exact ones, the largest and smallest finite, and past both ends.
  for (const std::int32_t exponent : {0, 28, 29, 300, 4932, 4933, -28, -4950, -4951, -5000,
                                      std::numeric_limits<std::int32_t>::max()}) {
    EXPECT_EQ(powerOfTen(exponent), std::pow(10.0L, static_cast<long double>(exponent)))
        << exponent;
  }
}

}  // namespace
}  // namespace pellastrovin
