// A key source for tests: the poll results given in order, then the end of the input.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "console/key_source.h"

namespace pellastrovin::testing {

// Gives the scripted poll results in order (an empty text is a poll with no key waiting);
// when they run out the input has ended. Counts the waits between polls, and the polls that
// found the end.
class ScriptedKeys final : public KeySource {
 public:
  explicit ScriptedKeys(std::vector<Text> polls) : polls_(polls.begin(), polls.end()) {}

  std::optional<Text> poll() override {
    if (polls_.empty()) {
      ++endsFound;
      return std::nullopt;
    }
    Text key = polls_.front();
    polls_.pop_front();
    return key;
  }
  void waitForKey() override { ++waits; }

  // The poll results not taken yet.
  std::size_t left() const { return polls_.size(); }
  int waits = 0;
  int endsFound = 0;

 private:
  std::deque<Text> polls_;
};

}  // namespace pellastrovin::testing
