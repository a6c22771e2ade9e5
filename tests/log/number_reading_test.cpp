// Reading numbers from text: decimal and based forms, type marks, limits and exact values.
#include "log/number_reading.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "testkit/expect_failure.h"

namespace pellastrovin {
namespace {

struct ValueCase {
  std::string text;
  double expected;
};

void expectValues(std::initializer_list<ValueCase> cases) {
  for (const ValueCase& c : cases) {
    const double value = textToNumber(c.text);
    EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
    EXPECT_FALSE(std::signbit(value) && value == 0.0) << '"' << c.text << "\" gave -0";
  }
}

struct FailureCase {
  std::string text;
  std::uint8_t number;
  std::string_view message;
};

void expectFailures(std::initializer_list<FailureCase> cases) {
  for (const FailureCase& c : cases) {
    SCOPED_TRACE('"' + c.text + '"');
    expectFailure([&] { textToNumber(c.text); }, {c.number, c.message, failure_site::kReadNumber});
  }
}

TEST(TextToNumber, ReadsTheExamplesOfTheLogFormat) {
  expectValues({{"", 0},
                {"AB", 0},
                {"1 . 5", 1.5},
                {"-3", -3},
                {"3-", 3},
                {"1.5.2", 1.5},
                {"2E", 2},
                {"1D2", 100},
                {"&H1F", 31},
                {"&HFFFF", -1},
                {"&O17", 15},
                {"&17", 15},
                {"12%", 12},
                {"& 3", 0},
                {" 3", 3},
                {"03", 3}});
  expectFailures(
      {{"1.5%", 13, "Type mismatch"}, {"40000%", 13, "Type mismatch"}, {"1E400", 6, "Overflow"}});
}

TEST(TextToNumber, ReadsDecimalNumbers) {
  expectValues({
      {" \t\n12", 12},        // leading blanks, tabs and line feeds
      {"\r12", 12},           // a carriage return is skipped inside a decimal number
      {"1\r\n2\t3 4", 1234},  // blanks of every kind inside the digits
      {"- 3", -3},
      {"+4", 4},
      {"--3", 0},
      {"-", 0},
      {"-0", 0},
      {".5", 0.5},
      {"0.001", 0.001},
      {"000012", 12},
      {"1e2", 100},
      {"1d-2", 0.01},
      {"1E+", 1},
      {"1 E - 2", 0.01},
      {"1E2.5", 100},
      {"1E2E3", 100},
      {"E5", 0},
      {"1.5x7", 1.5},
      {"12 %", 12},
      {"12%X", 12},
      {"1.5#", 1.5},
      {"1.5!", 1.5},
      {"#", 0},
      {"-32768%", -32768},
      {"-2147483648&", -2147483648.0},
      {"2147483647&", 2147483647.0},
  });
  expectFailures({{"32768%", 13, "Type mismatch"},
                  {"2147483648&", 13, "Type mismatch"},
                  {"1E2%", 13, "Type mismatch"},
                  {"1E%", 13, "Type mismatch"},
                  {"1.%", 13, "Type mismatch"},
                  {"%", 13, "Type mismatch"},
                  {"-&", 13, "Type mismatch"},
                  {"\r&H10", 13, "Type mismatch"},  // a leading CR makes it decimal: & is a mark
                  {"1E400%", 6, "Overflow"}});      // the value fails before its mark
}

TEST(TextToNumber, KeepsEighteenDigitsAndScalesByTheRest) {
  expectValues({
      {"1234567890123456789", 1234567890123456780.0},  // the 19th digit only counts its place
      {"1.2345678901234567891", 1.23456789012345678},
      {"0000000000000000000000001", 1},  // leading zeros are no digits
  });
  EXPECT_EQ(textToNumber("0." + std::string(22, '0') + "12345"), 1.2345e-23);
}

TEST(TextToNumber, OverflowsAtTheLargestDoubleAndUnderflowsToZero) {
  expectValues({
      {"1E308", 1e308},
      {"1.7976931348623156E308", 0x1.ffffffffffffep1023},
      {"4.9406564584124654E-324", 0x1p-1074},  // the smallest subnormal
      {"2E-324", 0},
      {"1E-400", 0},
      {"-1E-400", 0},
      {"1E-999999999999", 0},
      {"0E999999999999", 0},  // no significant digit, so no overflow
  });
  expectFailures({{"1.7976931348623157E308", 6, "Overflow"},  // rounds to the largest double
                  {"1.8E308", 6, "Overflow"},
                  {"-1E309", 6, "Overflow"},
                  {"1E999999999999", 6, "Overflow"},  // the exponent saturates, never wraps
                  {"1E99999999999999999999999999999", 6, "Overflow"}});
}

TEST(TextToNumber, ReadsBasedNumbers) {
  expectValues({
      {"&HFFFF&", 65535},
      {"&HFFFFFFFF", -1},
      {"&H10000", 65536},
      {"&h1f", 31},
      {"&hFf", 255},
      {"&H8000", -32768},
      {"&H7FFF", 32767},
      {"&H-1", -1},
      {"&H+1F", 31},
      {"&-17", -15},
      {"&o777", 511},
      {"&8", 0},
      {"&", 0},
      {"&H", 0},
      {"&HG", 0},
      {"&H1F %", 31},
      {"  &H10", 16},
      {"&H7FFFFFFF", 2147483647.0},
      {"&H-80000000&", -2147483648.0},
      {"&H0000000000000000001", 1},
      {"&HFFFF%", -1},
      {"&H%", 0},
      {"&H-%", 0},
      {"&H80000000#", -2147483648.0},
  });
  expectFailures({{"&H10000%", 13, "Type mismatch"},
                  {"&HFFFFFFFF&", 13, "Type mismatch"},  // its signed value is beyond 32 bits
                  {"&H80000000&", 13, "Type mismatch"},
                  {"&H100000000", 6, "Overflow"},  // digits that do not fit in 32 bits
                  {"&O77777777777", 6, "Overflow"}});
}

TEST(TextToNumber, ExaminesAtMost255CharactersOfTheNumber) {
  // The mark is the 256th character of "1.5" and its blanks: it is never looked at.
  EXPECT_EQ(textToNumber("1.5" + std::string(252, ' ') + "%"), 1.5);
  expectFailure([] { textToNumber("1.5" + std::string(251, ' ') + "%"); },
                {13, "Type mismatch", failure_site::kReadNumber});
  // Leading blanks do not count; the ampersand and its letter do not either.
  EXPECT_EQ(textToNumber("  " + std::string(254, '0') + "7"), 7);
  EXPECT_EQ(textToNumber(std::string(255, '0') + "7"), 0);
  EXPECT_EQ(textToNumber("&H" + std::string(254, '0') + "F"), 15);
  EXPECT_EQ(textToNumber("&H" + std::string(255, '0') + "F"), 0);
}

TEST(ReadNumber, GivesTheExactDecimalValueOfTheText) {
  struct Case {
    std::string text;
    ExactDecimal expected;
  };
  for (const Case& c : {
           Case{"2.99", {false, 299, -2}},
           Case{"-0.5", {true, 5, -1}},
           Case{" 1.50", {false, 150, -2}},
           Case{"1E-300", {false, 1, -300}},
           Case{"1D2", {false, 1, 2}},
           Case{"0.000123", {false, 123, -6}},
           Case{"12345678901234567890", {false, 123456789012345678, 2}},
           Case{"1.2345678901234567891", {false, 123456789012345678, -17}},
           Case{"1E-999999999999", {false, 1, -kExponentLimit}},
           Case{"-0", {}},
           Case{"", {}},
           Case{"&HFFFF", {true, 1, 0}},
           Case{"&HFFFF&", {false, 65535, 0}},
       }) {
    const ExactDecimal exact = readNumber(c.text).exact;
    EXPECT_EQ(exact.negative, c.expected.negative) << c.text;
    EXPECT_EQ(exact.digits, c.expected.digits) << c.text;
    EXPECT_EQ(exact.exponent, c.expected.exponent) << c.text;
  }
}

TEST(ReadNumber, SaysWhereTheNumberEnded) {
  struct Case {
    std::string text;
    std::size_t end;
  };
  for (const Case& c : {
           Case{"", 0},
           Case{"AB", 0},
           Case{"   ", 3},  // blanks alone are a zero read to the end
           Case{" 1.5", 4},
           Case{" 1 . 5  ", 8},  // blanks inside and after a decimal number are taken
           Case{"  2x3", 3},     // the x ends it
           Case{"1.5.2", 3},     // so does a second point
           Case{"12%z", 3},      // an accepted mark belongs to the number
           Case{"1.5#", 4},
           Case{"  &H1Fg", 6},
           Case{"&17 ", 3},  // a based number takes no blanks
           Case{"&H10&x", 5},
       }) {
    EXPECT_EQ(readNumber(c.text).end, c.end) << '"' << c.text << '"';
  }
}

constexpr FailureLocation kCaller{0xABCD, 0x0050};

TEST(ReadNumber, FailsAtTheCallersStep) {
  expectFailure([] { readNumber("%", kCaller); }, {13, "Type mismatch", kCaller});
  expectFailure([] { readNumber("9E999", kCaller); }, {6, "Overflow", kCaller});
  expectFailure([] { readNumber("&HFFFFFFFFF", kCaller); }, {6, "Overflow", kCaller});
}

// What a reading gave, every part of it, or the failure it raised, as one text to compare.
std::string outcomeOf(const auto& read) {
  try {
    const NumberReading reading = read();
    char text[96];
    std::snprintf(text, sizeof text, "%016llx %d %llu %d %zu",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(reading.value)),
                  reading.exact.negative, static_cast<unsigned long long>(reading.exact.digits),
                  reading.exact.exponent, reading.end);
    return text;
  } catch (const RunFailure& failure) {
    return "failure " + std::to_string(failure.number()) + " at " +
           std::to_string(failure.location().step);
  }
}

// Short plain texts are read by a quick loop and then remembered by their bytes and length;
// every such text, and its neighbours that are read in full, reads as all the rules read it,
// the first time and again.
TEST(ReadNumber, ReadsAndRemembersShortTextsAsAllTheRulesDo) {
  constexpr TextView kCharacters = " 0159.-E%&\t";
  std::vector<std::string> texts = {""};
  for (std::size_t start = 0; start < texts.size() && texts[start].size() < 4; ++start) {
    for (const char c : kCharacters) texts.push_back(texts[start] + c);
  }
  // Longer texts, up to the longest the quick loop takes and beyond, and others of the same
  // bytes at a different length.
  std::mt19937 random(1995);
  for (int count = 0; count < 3000; ++count) {
    std::string text(5 + random() % 16, ' ');
    for (char& c : text) c = kCharacters[random() % 7];
    texts.push_back(text);
  }
  RememberedReadings readings;
  for (const std::string& text : texts) {
    const std::string inFull = outcomeOf([&] { return readNumberInFull(text, kCaller); });
    ASSERT_EQ(outcomeOf([&] { return readNumber(text, kCaller); }), inFull) << '"' << text << '"';
    ASSERT_EQ(outcomeOf([&] { return readings.read(text, kCaller); }), inFull)
        << '"' << text << '"';
    ASSERT_EQ(outcomeOf([&] { return readings.read(text, kCaller); }), inFull)
        << '"' << text << '"';
  }
}

}  // namespace
}  // namespace pellastrovin
