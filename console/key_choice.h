// The prompts' key loop: poll until the key, upper-cased, is one of the accepted letters.
#pragma once

#include <optional>

#include "base/text.h"
#include "console/key_source.h"

namespace pellastrovin {

class KeyChoice {
 public:
  explicit KeyChoice(KeySource& keys) noexcept : keys_(keys) {}

  // Polls until a key text, upper-cased, is one byte equal to one of `acceptedLetters` (upper
  // case, e.g. "RQ"), and returns that letter; none when the input runs out first. Other keys
  // are dropped; between empty polls it waits without spending CPU.
  std::optional<Text> choose(TextView acceptedLetters);

 private:
  KeySource& keys_;
};

}  // namespace pellastrovin
