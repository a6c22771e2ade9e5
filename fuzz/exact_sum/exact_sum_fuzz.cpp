// Fuzz target: exact sums of any terms, the quick way of adding checked against the general one.
//
// Input: terms of eleven bytes each: a sign byte, eight bytes of digits (cut below 10^18 and
// then shifted right by the sign byte's upper bits, so that small digits come often), and two
// bytes of exponent (small ones often, up to the largest kept).
// Checks: after every term, a sum built by ExactSum::add compares with 0, 3, 6, -6 and 2^40 as
// one built by ExactSum::addInFull alone does; at the end both read as the same double.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "log/exact_decimal.h"
#include "log/number_reading.h"

namespace pellastrovin::fuzz {
namespace {

ExactDecimal termFrom(FuzzInput& input) {
  const std::uint8_t sign = input.byte();
  std::uint64_t digits = input.uint32() | std::uint64_t{input.uint32()} << 32;
  digits = (digits % 1'000'000'000'000'000'000u) >> (sign >> 2);
  const std::int16_t written = input.int16();
  // Most exponents near the fixed point; the rest spread up to the largest kept.
  const std::int32_t exponent =
      written % 64 != 0 ? written % 24 : std::int32_t{written} * (kExponentLimit / 32768);
  return {(sign & 1) != 0, digits, exponent};
}

}  // namespace
}  // namespace pellastrovin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellastrovin;
  fuzz::FuzzInput input(data, size);
  ExactSum quick;
  ExactSum general;
  while (!input.empty()) {
    const ExactDecimal term = fuzz::termFrom(input);
    quick.add(term);
    general.addInFull(term);
    for (const std::int64_t whole : {0, 3, 6, -6}) {
      fuzz::check(quick.compareWith(whole) == general.compareWith(whole),
                  "a quick sum compares as the general one");
    }
    fuzz::check(
        quick.compareWith(std::int64_t{1} << 40) == general.compareWith(std::int64_t{1} << 40),
        "a quick sum compares as the general one with a large whole");
  }
  fuzz::check(quick.nearestDouble() == general.nearestDouble(),
              "a quick sum reads as the general one");
  return 0;
}
