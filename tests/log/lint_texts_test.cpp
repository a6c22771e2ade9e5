// The pieces of the log check's messages: a number as read written in the fewest digits that
// give it back, its quick way for tenths held to the general one.
#include "log/lint_texts.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace pellastrovin::lint {
namespace {

std::string byToChars(double value) {
  char digits[32];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

TEST(LintTexts, WritesANumberInTheFewestDigitsThatGiveItBack) {
  std::vector<double> values = {0.0,
                                -0.0,
                                0.05,
                                1.45,
                                0.15,
                                999.95,
                                1000,
                                1e39,
                                -1e39,
                                5e-324,
                                std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::max(),
                                123456789.1};
  // Every number of tenths the quick way takes and those beyond it, of either sign, as read and
  // one step either side.
  for (int tenths = -12000; tenths <= 12000; ++tenths) {
    const double value = tenths / 10.0;
    values.insert(values.end(),
                  {value, std::nextafter(value, 1e300), std::nextafter(value, -1e300)});
  }
  std::mt19937_64 random(2027);
  std::uniform_real_distribution<double> spread(-2000, 2000);
  for (int count = 0; count < 20000; ++count) values.push_back(spread(random));
  for (const double value : values) {
    ASSERT_EQ(textOf(piece::number(value)), byToChars(value)) << byToChars(value);
  }
}

TEST(LintTexts, QuotesTheLogsBytesAndWritesColumnsAndCounts) {
  EXPECT_EQ(textOf(piece::quoted(TextView("a\tb\x80\"", 5))), "\"a\\x09b\\x80\"\"");
  EXPECT_EQ(textOf(piece::columns(LogEntry::kYearColumns), " and ",
                   piece::range(LogEntry::kApproachesColumns)),
            "columns 7-8 and 16-18");
  EXPECT_EQ(countOf(1, "line", "lines") + ", " + countOf(2, "line", "lines"), "1 line, 2 lines");
}

// The room made for the pieces at once must hold each one's widest form, written after what the
// text holds already.
TEST(LintTexts, AppendsEachPiecesWidestFormAfterTheText) {
  const std::string escapedBytes(300, '\x01');
  const double longest = -2.2250738585072014e-308;
  std::string text = "so far";
  append(text, piece::quoted(escapedBytes), std::numeric_limits<std::int64_t>::min(),
         piece::number(longest), piece::columns({32767, 32767}), "");
  std::string expected = "so far\"";
  for (std::size_t count = 0; count < escapedBytes.size(); ++count) expected += "\\x01";
  expected += "\"-9223372036854775808" + byToChars(longest) + "columns 32767-32767";
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace pellastrovin::lint
