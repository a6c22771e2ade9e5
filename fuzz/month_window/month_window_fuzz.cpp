// Fuzz target: lines asked of a month window, its remembered answers checked against its rules.
//
// Input: a header byte for today (even: a fixed date; odd: a date from the next three bytes),
// then the lines, each ended by a line feed.
// Checks: RememberedMonths' monthsAgo, asked for every line and once more for each after all
// the others, gives exactly what the window's monthsAgo gives, or the same failure at the same
// place; monthsBack, the window's and the remembered, keeps the answers below six months; only
// failures 6 and 13; remainderOf, of every four bytes of the input as a float, by 100 and by the
// next four bytes' float, is std::fmod's remainder, to the bit.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/math_functions.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_window.h"
#include "log/month_window.h"

namespace pellastrovin::fuzz {
namespace {

// An answer of the window, or the failure it raised, as one number to compare.
struct Answer {
  int months = 0;
  std::uint8_t failure = 0;
  FailureLocation location;
  friend bool operator==(const Answer&, const Answer&) = default;
};

template <typename Ask>
Answer answerOf(Ask&& ask) {
  try {
    return {ask(), 0, {}};
  } catch (const RunFailure& failure) {
    checkFailure(failure, {failure_number::kOverflow, failure_number::kTypeMismatch}, "a line");
    return {0, failure.number(), failure.location()};
  }
}

void checkLine(RememberedMonths& remembered, TextView line) {
  const MonthWindow& window = remembered.window();
  const Answer byRules = answerOf([&] { return window.monthsAgo(line); });
  check(answerOf([&] { return remembered.monthsAgo(line); }) == byRules,
        "a remembered answer is the rules' answer");
  const int expectedBack = byRules.months < MonthWindow::kMonths ? byRules.months : -1;
  const Answer back{byRules.failure == 0 ? expectedBack : 0, byRules.failure, byRules.location};
  check(answerOf([&] { return window.monthsBack(line); }) == back,
        "monthsBack is monthsAgo within the window");
  check(answerOf([&] { return remembered.monthsBack(line); }) == back,
        "a remembered monthsBack is the window's");
}

// remainderOf gives std::fmod's remainder, to the bit (NaN for NaN).
void checkRemainder(float value, float divisor) {
  const float expected = std::fmod(value, divisor);
  const float remainder = remainderOf(value, divisor);
  check(std::isnan(expected)
            ? std::isnan(remainder)
            : std::bit_cast<std::uint32_t>(remainder) == std::bit_cast<std::uint32_t>(expected),
        "remainderOf is std::fmod's remainder");
}

void checkRemainders(const std::uint8_t* data, std::size_t size) {
  constexpr float kCentury = 100.0f;
  for (std::size_t at = 0; at + sizeof(float) <= size; at += sizeof(float)) {
    float value = 0;
    std::memcpy(&value, data + at, sizeof value);
    checkRemainder(value, kCentury);
    if (at + 2 * sizeof(float) > size) continue;
    float divisor = 0;
    std::memcpy(&divisor, data + at + sizeof(float), sizeof divisor);
    checkRemainder(value, divisor);
  }
}

}  // namespace
}  // namespace pellastrovin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellastrovin;
  fuzz::checkRemainders(data, size);
  fuzz::FuzzInput input(data, size);
  const MonthWindow window = fuzz::windowFrom(input, "03-14-1995");
  const TextView rest = input.rest();
  std::vector<TextView> lines;
  for (std::size_t start = 0; start <= rest.size();) {
    const std::size_t end = std::min(rest.find('\n', start), rest.size());
    lines.push_back(rest.substr(start, end - start));
    start = end + 1;
  }
  RememberedMonths remembered(window);
  for (const TextView line : lines) fuzz::checkLine(remembered, line);
  for (const TextView line : lines) fuzz::checkLine(remembered, line);
  return 0;
}
