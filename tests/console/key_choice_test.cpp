// KeyChoice against a scripted key source.
#include "console/key_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testkit/scripted_keys.h"

namespace pellastrovin {
namespace {

using namespace std::string_literals;

using testing::ScriptedKeys;

// Each script ends with the key that should be chosen, so the last check, that no poll is left,
// proves every earlier key was read and passed over. Ignored keys add no wait: "r", "", "C"
// against "CQ" waits once, for the empty poll.
TEST(KeyChoice, ReturnsTheFirstAcceptedLetterInUpperCase) {
  struct Case {
    const char* name;
    std::vector<Text> polls;
    const char* accepted;
    Text choice;
    int waits;  // one after each empty poll
  };
  const Text f10{'\0', static_cast<char>(68)};  // F10: zero, then its key code
  for (const Case& c : std::vector<Case>{
           {"lower case", {"r"}, "RQ", "R", 0},
           {"upper case", {"Q"}, "RQ", "Q", 0},
           {"the review's letters", {"c"}, "CQ", "C", 0},
           {"empty polls wait", {"", "", "q"}, "RQ", "Q", 2},
           {"other keys are ignored",
            {"x", "\x03", "\r", "\n", "\x1b", "\x82", f10, "R"},
            "RQ",
            "R",
            0},
           {"two-byte texts never match, whatever their code",
            {"\0R"s, "\0Q"s, "\0r"s, "q"},
            "RQ",
            "Q",
            0},
           {"a letter of the other prompt is ignored", {"r", "", "C"}, "CQ", "C", 1},
       }) {
    ScriptedKeys keys(c.polls);
    // A two-byte text must be compared whole. Looking only at its last byte would take zero plus R
    // for the letter R.
    EXPECT_EQ(KeyChoice(keys).choose(c.accepted), c.choice) << c.name;
    EXPECT_EQ(keys.waits, c.waits) << c.name;
    EXPECT_EQ(keys.left(), 0u) << c.name;
  }
}

// x is passed over and q chosen, so r must still be in the source for whoever reads keys next.
TEST(KeyChoice, TakesNothingAfterTheChoice) {
  ScriptedKeys keys({"x", "q", "r"});
  EXPECT_EQ(KeyChoice(keys).choose("RQ"), "Q");
  EXPECT_EQ(keys.left(), 1u);
}

// The script runs out with nothing accepted, after one ignored key and one empty poll.
TEST(KeyChoice, GivesNoneWhenTheInputEndsFirst) {
  ScriptedKeys keys({"x", ""});
  EXPECT_EQ(KeyChoice(keys).choose("RQ"), std::nullopt);
  EXPECT_EQ(keys.endsFound, 1);  // it asks no further once the input has ended
}

}  // namespace
}  // namespace pellastrovin
