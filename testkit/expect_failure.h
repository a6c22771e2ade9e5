// Checking that a step fails with a given number, message and location.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "base/run_failure.h"

namespace pellastrovin {

// Shows a location as the failure report does, BBBB:SSSS.
inline void PrintTo(const FailureLocation& location, std::ostream* out) {
  const auto flags = out->flags();
  *out << std::hex << std::uppercase << location.block << ':' << location.step;
  out->flags(flags);
}

// The failure a step is expected to raise, and the system's error it carries when given.
struct ExpectedFailure {
  std::uint8_t number;
  std::string_view message;
  FailureLocation location;
  std::optional<int> systemError = std::nullopt;
};

// Runs `step` and checks that it raises exactly `expected`.
template <typename Step>
void expectFailure(Step&& step, const ExpectedFailure& expected) {
  try {
    step();
    ADD_FAILURE() << "expected failure " << int{expected.number} << " \"" << expected.message
                  << "\", but the step succeeded";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(int{failure.number()}, int{expected.number});
    EXPECT_EQ(failure.message(), expected.message);
    EXPECT_EQ(failure.location(), expected.location);
    if (expected.systemError) {
      EXPECT_EQ(failure.systemError(), *expected.systemError);
    }
  }
}

}  // namespace pellastrovin
