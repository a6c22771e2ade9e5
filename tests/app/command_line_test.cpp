// --help and --version are the only arguments the program answers; the rest are ignored.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellastrovin {
namespace {

std::optional<std::string_view> requested(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "pellastrovin");
  return informationRequested(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, AnswersHelpAndVersionAndIgnoresEverythingElse) {
  EXPECT_FALSE(requested({}));
  EXPECT_FALSE(requested({"-h", "IFR.DAT", "--helpful", "-version"}));
  ASSERT_TRUE(requested({"--version"}));
  EXPECT_EQ(*requested({"--version"}), "pellastrovin 1.0\n");
  ASSERT_TRUE(requested({"x", "--help"}));
  EXPECT_TRUE(requested({"x", "--help"})->starts_with("Usage: pellastrovin\n"));
  EXPECT_EQ(*requested({"--version", "--help"}), *requested({"--version"}));
}

}  // namespace
}  // namespace pellastrovin
