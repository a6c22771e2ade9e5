// The exact sum against whole numbers, however small, large or many the terms.
#include "log/exact_decimal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/number_reading.h"

namespace pellastrovin {
namespace {

ExactSum sumOf(const std::vector<std::string>& terms) {
  ExactSum sum;
  for (const std::string& term : terms) sum.add(readNumber(term).exact);
  return sum;
}

std::string describe(const std::vector<std::string>& terms) {
  std::string text;
  for (const std::string& term : terms) text += term + " ";
  return text;
}

TEST(ExactSum, ComparesExactlyWithWholeNumbers) {
  struct Case {
    std::vector<std::string> terms;
    std::int64_t whole;
    int expected;  // the sign of sum - whole
  };
  const std::vector<Case> cases = {
      {{}, 0, 0},
      {{}, 3, -1},
      {{"0.1", "2.1", "0.8"}, 3, 0},  // as the log says, not as floats add
      {{"2.99"}, 3, -1},
      {{"1.9", "4.1"}, 6, 0},
      {{"10", "-4.5", "-2.5"}, 3, 0},
      {{"3", "0.000000001"}, 3, 1},
      {{"3", "-0.000000001"}, 3, -1},
      // Terms far below the fixed point.
      {{"3", "1E-300"}, 3, 1},
      {{"3", "-1E-400"}, 3, -1},
      {{"3", "1E-400", "-1E-400"}, 3, 0},
      {{"3", "1E-400", "-1E-300"}, 3, -1},
      {{"1E-999999999999"}, 0, 1},
      {{"-1E-999999999999", "6"}, 6, -1},
      // A borrow that runs across many empty limbs, up to a positive top.
      {{"1", "-1E-400"}, 0, 1},
      {{"1", "-1E-400"}, 1, -1},
      {{"7", "-1E-400"}, 6, 1},
      // Eighteen significant digits.
      {{"0.999999999999999999", "0.999999999999999999", "0.999999999999999999"}, 3, -1},
      {{"0.999999999999999999", "0.999999999999999999", "0.999999999999999999",
        "0.000000000000000003"},
       3,
       0},
      {{"123456789012345678", "-123456789012345675"}, 3, 0},
      // Large terms, cancelling.
      {{"1E38", "-1E38", "6"}, 6, 0},
      {{"3E38", "3", "-3E38"}, 3, 0},
      {{"9000000000", "9000000000", "-9000000000", "-9000000000", "3"}, 3, 0},
      {{"9000000000", "9000000000", "-18000000000.0000001", "3"}, 3, -1},
      // Negative wholes.
      {{"-2.5"}, -2, -1},
      {{"-2.5"}, -3, 1},
      {{"-1E-400"}, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sumOf(c.terms).compareWith(c.whole), c.expected)
        << describe(c.terms) << "vs " << c.whole;
  }
}

TEST(ExactSum, StaysExactOverManyTerms) {
  ExactSum sum;
  for (int i = 0; i < 30000; ++i) sum.add(readNumber("0.1").exact);
  for (int i = 0; i < 30000; ++i) sum.add(readNumber("-0.0999999999").exact);
  // 30000 * 0.0000000001 = 0.000003 exactly.
  sum.add(readNumber("2.999997").exact);
  EXPECT_EQ(sum.compareWith(3), 0);
  sum.add(readNumber("-1E-30").exact);
  EXPECT_FALSE(sum.atLeast(3));
  EXPECT_TRUE(sum.atLeast(2));
}

}  // namespace
}  // namespace pellastrovin
