// Number pictures: the program's two pictures, other pictures, the exponent form and bad input.
#include "console/number_picture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "base/run_failure.h"
#include "log/number_reading.h"

namespace pellastrovin {
namespace {

struct PictureCase {
  const char* picture;
  float value;
  const char* expected;
};

void expectFormats(const std::vector<PictureCase>& cases) {
  for (const PictureCase& c : cases) {
    EXPECT_EQ(NumberPicture::format(c.value, c.picture), c.expected)
        << "picture \"" << c.picture << "\", value " << c.value;
  }
}

TEST(NumberPictureTest, TheProgramsTwoPictures) {
  expectFormats({
      {"##.#", 0.0f, " 0.0"},
      {"##.#", 3.0f, " 3.0"},
      {"##.#", 0.04f, " 0.0"},
      {"##.#", 0.05f, " 0.1"},
      {"##.#", 2.45f, " 2.5"},
      {"##.#", 5.95f, " 5.9"},  // the float holds 5.94999980926513671875
      {"##.#", 6.05f, " 6.1"},
      {"##.#", 9.96f, "10.0"},
      {"##.#", 12.25f, "12.3"},
      {"##.#", 99.94f, "99.9"},
      {"##.#", 99.95f, "99.9"},
      {"##.#", 99.96f, "%100.0"},
      {"##.#", 100.0f, "%100.0"},
      {"##.#", 4321.5f, "%4321.5"},
      {"##.#", -0.04f, "-0.0"},
      {"##.#", -0.5f, "-0.5"},
      {"##.#", -1.5f, "-1.5"},
      {"##.#", -9.96f, "%-10.0"},
      {"###", 0.0f, "  0"},
      {"###", 0.4f, "  0"},
      {"###", 0.5f, "  1"},
      {"###", 2.5f, "  3"},
      {"###", 6.0f, "  6"},
      {"###", 12.7f, " 13"},
      {"###", 999.0f, "999"},
      {"###", 999.5f, "%1000"},
      {"###", -0.4f, " -0"},
      {"###", -5.0f, " -5"},
      {"###", -99.0f, "-99"},
      {"###", -100.0f, "%-100"},
      {"##.#", -0.0f, " 0.0"},  // negative zero has no sign
  });
}

TEST(NumberPictureTest, DigitsComeFromTheExactValueRoundedTo16Digits) {
  const float smallest = std::numeric_limits<float>::denorm_min();
  const float largest = std::numeric_limits<float>::max();
  expectFormats({
      // Exactly 1.000001430511474609375: the 16-digit value ...1475 rounds up at 14 places,
      // although the exact value would round down.
      {"#.##############", 1.0000014305114746f, "1.00000143051148"},
      // Exactly 1.0000152587890625, a tie at the 17th digit: half up, not to even.
      {"#.###############", 1.0000152587890625f, "1.000015258789063"},
      // More decimals than 16 digits reach are zeros.
      {"#.####################", 0.1f, "0.10000000149011610000"},
      {"#.############################################################", smallest,
       "0.000000000000000000000000000000000000000000001401298464324817"},
      {"########################################", largest,
       " 340282346638528900000000000000000000000"},
  });
}

TEST(NumberPictureTest, OtherPicturesFollowTheGeneralRule) {
  expectFormats({
      {"#", 5.0f, "5"},
      {"#", 9.5f, "%10"},
      {"#", -5.0f, "%-5"},
      {"#.#", -0.5f, "-.5"},  // no room for the 0 before the point
      {"#.#", 0.25f, "0.3"},
      {"#.", 5.0f, "5."},
      {"#####.###", 3.14159f, "    3.142"},
      {"######", -12345.0f, "-12345"},
      {"####.##", 0.125f, "   0.13"},  // an exact half goes away from zero
      {"####.##", 0.005f, "   0.00"},  // the float is just below 0.005
  });
}

TEST(NumberPictureTest, FiveOrMorePositionsTooManyGiveTheExponentForm) {
  expectFormats({
      // Four too many are still written in full.
      {"##.#", 999999.9f, "%999999.9"},
      {"##.#", -99999.9f, "%-99999.9"},
      {"###", 9999999.0f, "%9999999"},
      {"###", -999999.0f, "%-999999"},
      // Five or more.
      {"##.#", 1000000.0f, "% 1.0E+06"},
      {"##.#", 1234567.0f, "% 1.2E+06"},
      {"##.#", -100000.0f, "%-1.0E+05"},
      {"##.#", -123456.0f, "%-1.2E+05"},
      {"##.#", 9960000.0f, "% 1.0E+07"},  // the mantissa's carry moves the exponent
      {"##.#", std::numeric_limits<float>::max(), "% 3.4E+38"},
      {"##.#", std::numeric_limits<float>::lowest(), "%-3.4E+38"},
      {"###", 10000000.0f, "% 10E+06"},
      {"###", 12345678.0f, "% 12E+06"},
      {"###", -1000000.0f, "%-10E+05"},
      {"###", 99950000.0f, "% 10E+07"},
      {"###", std::numeric_limits<float>::max(), "% 34E+37"},
      // Other pictures: at least one leading digit, and the picture's decimals.
      {"#", 1000000.0f, "% 1E+06"},
      {"#.##", 123456.0f, "% 1.23E+05"},
      {"#####.", 1234567890.0f, "% 1235.E+06"},
  });
}

TEST(NumberPictureTest, NonFiniteValuesAreMarkedAsNotFitting) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  expectFormats({
      {"##.#", kInfinity, "% INF"},
      {"###", -kInfinity, "%-INF"},
      {"##.#", std::numeric_limits<float>::quiet_NaN(), "% NAN"},
      {"###", -std::numeric_limits<float>::quiet_NaN(), "% NAN"},
  });
}

// An exact sum is shown from its own digits: what the minimums are tested on is what is shown,
// where the 32-bit running sum of the same terms would show "-0.0" or fall short.
TEST(NumberPictureTest, ExactSumsAreShownFromTheirOwnDigits) {
  const struct {
    const char* picture;
    std::vector<const char*> terms;
    std::size_t repeat;
    const char* expected;
  } cases[] = {
      {"##.#", {"0.7", "-0.6", "-0.1"}, 1, " 0.0"},  // 0, without a sign
      {"##.#", {"0.1"}, 10000, "%1000.0"},           // not %999.9
      {"##.#", {"0.1", "2.1", "0.8"}, 1, " 3.0"},
      {"##.#", {"99.95"}, 1, "%100.0"},  // halves away from zero, from the digits written
      {"##.#", {"5.95"}, 1, " 6.0"},
      {"##.#", {"-0.04"}, 1, "-0.0"},  // a negative sum that rounds to zero keeps its sign
      {"##.#", {"1234567"}, 1, "% 1.2E+06"},
      {"###", {"2"}, 3, "  6"},
      {"###", {"999.5"}, 1, "%1000"},
  };
  for (const auto& c : cases) {
    ExactSum sum;
    for (std::size_t round = 0; round < c.repeat; ++round) {
      for (const char* term : c.terms) sum.add(readNumber(term).exact);
    }
    EXPECT_EQ(NumberPicture::format(sum, c.picture), c.expected)
        << c.picture << ", " << c.terms.front() << " and more, " << c.repeat << " times";
  }
}

TEST(NumberPictureTest, MalformedPictureFailsAsIllegalFunctionCall) {
  for (const char* picture : {"", ".", ".#", "#a", "##.#.", "# #", "#.#x", "-##", "##,#"}) {
    try {
      NumberPicture::format(1.0f, picture);
      ADD_FAILURE() << "picture \"" << picture << "\" was accepted";
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.number(), 5) << picture;
      EXPECT_EQ(failure.message(), "Illegal function call") << picture;
      EXPECT_EQ(failure.location(), failure_site::kNumberPicture) << picture;
    }
  }
}

}  // namespace
}  // namespace pellastrovin
