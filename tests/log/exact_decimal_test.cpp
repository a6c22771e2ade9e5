// The exact sum against whole numbers, however small, large or many the terms.
#include "log/exact_decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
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
      // 10^36 - 1 + 4 - 3 carries from the units out above every limb, over a negative tail.
      {{"999999999999999999E18", "999999999999999999", "4", "-1E-10"}, 3, 1},
      {{"999999999999999999E18", "999999999999999999", "4", "-1E-10", "1E99"}, 3, 1},
      {{"999999999999999999E18", "999999999999999999", "4", "-1E-10", "-1E99"}, 3, -1},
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

TEST(ExactSum, AddsAndTakesAwayWholeSums) {
  struct Case {
    std::vector<std::string> terms;
    std::vector<std::string> other;
    int sign;
    std::int64_t whole;
    int expected;  // the sign of sum +- other - whole
  };
  const std::vector<Case> cases = {
      {{"6"}, {"0.1", "2.1", "0.8"}, -1, 3, 0},
      {{"1"}, {"1E-400"}, -1, 1, -1},
      {{"1E-400"}, {"1E-400"}, -1, 0, 0},
      {{"1E30"}, {"-1E30", "2"}, 1, 2, 0},
      // Counts near the limit of the fixed-point part, which their sum overflows.
      {{"9000000000"}, {"9000000000"}, 1, 18000000000, 0},
      {{"-9000000000"}, {"9000000000"}, -1, -18000000000, 0},
      {{"9000000000"}, {"-9000000000"}, -1, 18000000000, 0},
  };
  for (const Case& c : cases) {
    ExactSum sum = sumOf(c.terms);
    sum.add(sumOf(c.other), c.sign);
    EXPECT_EQ(sum.compareWith(c.whole), c.expected) << describe(c.terms) << c.sign;
  }
}

TEST(ExactSum, GivesTheNearestDouble) {
  struct Case {
    std::vector<std::string> terms;
    double expected;
  };
  const std::vector<Case> cases = {
      {{}, 0.0},
      {{"0.1", "2.1", "0.8"}, 3.0},  // not 2.9999999999999996
      {{"3", "-2.9"}, 0.1},
      {{"-2.5"}, -2.5},
      {{"0.1", "0.2"}, 0.3},
      {{"123456789012345"}, 123456789012345.0},
      {{"1E300", "1"}, 1e300},
      {{"1E-300"}, 1e-300},
      {{"1E-400"}, 0.0},
      {{"3", "-1E-400"}, 3.0},
      {{"1", "-1E-30"}, 1.0},
      {{"999999999999999999E18", "999999999999999999"}, 1e36},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sumOf(c.terms).nearestDouble(), c.expected) << describe(c.terms);
  }
}

TEST(ExactSum, AmountTextIsTheExactDigitsWrittenWholeAndHoursKeepAPoint) {
  const struct {
    std::vector<std::string> terms;
    bool hours;
    const char* expected;
  } cases[] = {
      {{"3"}, true, "3.0"},
      {{"0.1", "2.1", "0.8"}, true, "3.0"},
      {{"0.5"}, true, "0.5"},
      {{"2"}, false, "2"},
      {{"2.5"}, false, "2.5"},
      {{"-1.5"}, true, "-1.5"},
      {{"0"}, true, "0.0"},
      {{"-0.0"}, false, "0"},
      // Whole however large, and as small as written, never in an exponent form.
      {{"1000000"}, true, "1000000.0"},
      {{"1E20", "0.1"}, true, "100000000000000000000.1"},
      {{"0.0001"}, true, "0.0001"},
      {{"3", "-0.05"}, true, "2.95"},
      {{"99999.9", "99999.9"}, true, "199999.8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(amountText(sumOf(c.terms), c.hours), c.expected) << describe(c.terms);
  }
}

// A plain reference: one signed decimal digit per place, 10^-100 to 10^50, carried on demand.
class DigitByDigitSum {
 public:
  void add(const ExactDecimal& term) {
    std::uint64_t digits = term.digits;
    for (int place = term.exponent; digits != 0; ++place, digits /= 10) {
      places_.at(static_cast<std::size_t>(place + kLowest)) +=
          (term.negative ? -1 : 1) * static_cast<std::int64_t>(digits % 10);
    }
  }
  int compareWith(std::int64_t whole) const {
    std::array<std::int64_t, kPlaces> places = places_;
    for (int place = 0; whole != 0; ++place, whole /= 10) {
      places.at(static_cast<std::size_t>(place + kLowest)) -= whole % 10;
    }
    std::int64_t carry = 0;
    bool nonZero = false;
    for (std::int64_t value : places) {
      value += carry;
      carry = value >= 0 ? value / 10 : -((9 - value) / 10);
      nonZero = nonZero || value - carry * 10 != 0;
    }
    return carry != 0 ? (carry > 0 ? 1 : -1) : (nonZero ? 1 : 0);
  }

 private:
  static constexpr int kLowest = 100;
  static constexpr std::size_t kPlaces = 151;
  std::array<std::int64_t, kPlaces> places_{};
};

// Short terms join the fixed-point count by a quick way while it is far from its limits; at
// and beyond the limits of that way (digits of 2^32, ten decimals, a count past 2^62), sums
// built by it compare and read as those built by the general way alone.
TEST(ExactSum, QuickAdditionsAgreeWithTheGeneralWayAtTheirLimits) {
  constexpr std::uint64_t kDigits[] = {0,
                                       1,
                                       15,
                                       (std::uint64_t{1} << 32) - 1,
                                       std::uint64_t{1} << 32,
                                       std::uint64_t{1} << 33,
                                       9'223'372'036,  // the most a count of 10^-9 takes whole
                                       9'223'372'037,
                                       999'999'999'999'999'999};
  constexpr std::int32_t kExponents[] = {-10, -9, -1, 0, 1};
  std::mt19937 random(1995);
  for (int round = 0; round < 200; ++round) {
    ExactSum quick;
    ExactSum general;
    for (int term = 0; term < 40; ++term) {
      const ExactDecimal added{random() % 2 == 0, kDigits[random() % std::size(kDigits)],
                               kExponents[random() % std::size(kExponents)]};
      quick.add(added);
      general.addInFull(added);
      for (const std::int64_t whole : {std::int64_t{0}, std::int64_t{6}, std::int64_t{-6},
                                       std::int64_t{1} << 33, -(std::int64_t{1} << 33)}) {
        ASSERT_EQ(quick.compareWith(whole), general.compareWith(whole)) << round << " " << term;
      }
      ASSERT_EQ(quick.nearestDouble(), general.nearestDouble()) << round << " " << term;
    }
  }
}

TEST(ExactSum, AgreesWithADigitByDigitSumOnRandomTerms) {
  std::mt19937_64 random(20260615);
  for (int round = 0; round < 20; ++round) {
    // Random terms of every size, then their negations in another order, and a 3: the sum
    // passes near and through the whole numbers and ends at exactly 3.
    std::vector<ExactDecimal> terms;
    for (int i = 0; i < 200; ++i) {
      const int length = 1 + static_cast<int>(random() % 18);
      std::uint64_t digits = 1 + random() % 9;
      for (int d = 1; d < length; ++d) digits = digits * 10 + random() % 10;
      const int exponent = -100 + static_cast<int>(random() % 132);
      terms.push_back({(random() & 1) != 0, digits, std::min(exponent, 50 - length)});
    }
    std::vector<ExactDecimal> negations = terms;
    for (ExactDecimal& term : negations) term.negative = !term.negative;
    std::shuffle(negations.begin(), negations.end(), random);
    terms.insert(terms.end(), negations.begin(), negations.end());
    terms.insert(terms.begin() + static_cast<long>(random() % terms.size()), {false, 3, 0});

    ExactSum sum;
    DigitByDigitSum reference;
    for (const ExactDecimal& term : terms) {
      sum.add(term);
      reference.add(term);
      for (const std::int64_t whole : {0, 3, 6, -3}) {
        ASSERT_EQ(sum.compareWith(whole), reference.compareWith(whole))
            << "round " << round << ", whole " << whole;
      }
    }
    EXPECT_EQ(sum.compareWith(3), 0);
  }
}

}  // namespace
}  // namespace pellastrovin
