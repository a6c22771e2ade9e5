// Cutting, searching and joining texts.
#include "base/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/expect_failure.h"

namespace pellastrovin {
namespace {

constexpr FailureLocation kCaller{0xABCD, 0x0010};

TEST(LeftPart, GivesTheFirstBytesOrTheWholeText) {
  struct Case {
    TextView text;
    TextCount count;
    TextView expected;
  };
  for (const Case& c : {Case{"ABC", 0, ""}, Case{"ABC", 2, "AB"}, Case{"ABC", 3, "ABC"},
                        Case{"ABC", 32767, "ABC"}, Case{"", 5, ""}}) {
    EXPECT_EQ(leftPart(c.text, c.count), c.expected) << c.text << " " << c.count;
  }
}

TEST(MiddlePart, GivesWhatExistsFromTheStart) {
  struct Case {
    TextView text;
    TextCount start;
    TextCount count;
    TextView expected;
  };
  for (const Case& c :
       {Case{"ABCDEF", 1, 3, "ABC"}, Case{"ABCDEF", 4, 10, "DEF"}, Case{"ABCDEF", 6, 1, "F"},
        Case{"ABCDEF", 7, 1, ""}, Case{"ABCDEF", 2, 0, ""}, Case{"ABC", 32767, 32767, ""},
        Case{"", 1, 1, ""}}) {
    EXPECT_EQ(middlePart(c.text, c.start, c.count), c.expected)
        << c.text << " " << c.start << " " << c.count;
  }
}

TEST(Cutting, NegativeCountOrStartBelowOneFailsAtTheCallersStep) {
  const ExpectedFailure illegal{5, "Illegal function call", kCaller};
  expectFailure([] { leftPart("ABC", -1, kCaller); }, illegal);
  expectFailure([] { middlePart("ABC", 1, -1, kCaller); }, illegal);
  expectFailure([] { middlePart("ABC", 0, 1, kCaller); }, illegal);
  expectFailure([] { middlePart("", -32768, 0, kCaller); }, illegal);
  // Without a caller's step, the cut names its own.
  expectFailure([] { leftPart("ABC", -32768); },
                {5, "Illegal function call", failure_site::kLeftPart});
  expectFailure([] { middlePart("ABC", 1, -10); },
                {5, "Illegal function call", failure_site::kMiddlePart});
}

TEST(Columns, GiveThePartThatExistsAndNeverFail) {
  EXPECT_EQ(columns("03-14-95", 7, 8), "95");
  EXPECT_EQ(columns("03-14-9", 7, 8), "9");
  EXPECT_EQ(columns("03", 7, 8), "");
  EXPECT_EQ(columns("ABC", 1, 1), "A");
}

TEST(PositionOf, FindsTheFirstExactOccurrence) {
  struct Case {
    TextView text;
    TextView pattern;
    TextCount expected;
  };
  for (const Case& c : {Case{"ABC", "B", 2}, Case{"ABAB", "AB", 1}, Case{"03.14.95", ".", 3},
                        Case{"ABC", "", 1}, Case{"", "", 0}, Case{"", "A", 0}, Case{"ABC", "D", 0},
                        Case{"sim", "SIM", 0}, Case{"AB", "ABC", 0}}) {
    EXPECT_EQ(positionOf(c.text, c.pattern), c.expected) << c.text << " / " << c.pattern;
  }
}

// A pattern of one byte is sought in the first 16 bytes a word at a time, then further on:
// wherever it first stands, before, across and after those words, it is found there.
TEST(PositionOf, FindsOneByteWhereverItFirstStands) {
  for (const char sought : {'.', '\x80', '\xFF', '\0'}) {
    for (const std::size_t length : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 40u}) {
      for (std::size_t at = 0; at <= length; ++at) {
        // Bytes just beside the sought one, which a word-wise test must not take for it.
        Text text(length, static_cast<char>(sought + 1));
        for (std::size_t other = 0; other < length; other += 3) text[other] = '\x7F';
        if (at < length) text[at] = sought;
        if (at + 2 < length) text[at + 2] = sought;
        const auto expected = static_cast<TextCount>(at < length ? at + 1 : 0);
        EXPECT_EQ(positionOf(text, TextView(&sought, 1)), expected)
            << ::testing::PrintToString(text) << " / " << int{sought};
      }
    }
  }
}

TEST(JoinTexts, JoinsUpToTheLongestTextAndFailsBeyond) {
  const Text half(16384, 'a');
  const Text rest(16383, 'b');
  EXPECT_EQ(joinTexts(half, rest).size(), kMaxTextLength);
  EXPECT_EQ(joinTexts("AB", "CD"), "ABCD");
  expectFailure([&] { joinTexts(half, rest + "c"); },
                {5, "Illegal function call", failure_site::kJoinTexts});
  expectFailure([&] { joinTexts(half, half, kCaller); }, {5, "Illegal function call", kCaller});
}

TEST(UpperCase, ChangesOnlyTheLettersAToZ) {
  using namespace std::string_literals;
  struct Case {
    Text text;
    Text upper;
  };
  for (const Case& c : std::vector<Case>{
           {"", ""},
           {"r", "R"},
           {"Q", "Q"},
           {"az`{@[", "AZ`{@["},              // the neighbours of the two ranges stay
           {"\x82\x81\xa4", "\x82\x81\xa4"},  // upper-half letters are not upper-cased
           {"\0r"s, "\0R"s},                  // two-byte key texts byte by byte
       }) {
    EXPECT_EQ(upperCase(c.text), c.upper) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace pellastrovin
