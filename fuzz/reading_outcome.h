// A number reading in a fuzz target, or the failure it raised, and how two of them compare.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>

#include "base/run_failure.h"
#include "log/number_reading.h"

namespace pellastrovin::fuzz {

struct ReadingOutcome {
  std::optional<NumberReading> reading;
  std::optional<RunFailure> failure;
};

// What `read` gives, or the failure it raises.
template <typename Read>
ReadingOutcome outcomeOf(Read read) {
  try {
    return {read(), std::nullopt};
  } catch (const RunFailure& failure) {
    return {std::nullopt, failure};
  }
}

inline bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The same value, bit for bit, and the same exact value; or failures of the same number.
inline bool sameOutcome(const ReadingOutcome& a, const ReadingOutcome& b) {
  if (a.failure || b.failure) {
    return a.failure && b.failure && a.failure->number() == b.failure->number();
  }
  return sameBits(a.reading->value, b.reading->value) && a.reading->exact == b.reading->exact;
}

// The same reading, where the number ended included, or the same failure at the same place.
// The quick units are left out: the full reader never works them out.
inline bool identicalOutcome(const ReadingOutcome& a, const ReadingOutcome& b) {
  if (a.failure || b.failure) {
    return a.failure && b.failure && a.failure->number() == b.failure->number() &&
           a.failure->location() == b.failure->location();
  }
  return sameOutcome(a, b) && a.reading->end == b.reading->end;
}

}  // namespace pellastrovin::fuzz
