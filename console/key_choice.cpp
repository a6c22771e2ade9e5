// Upper-casing key texts and the accepted-letter loop.
#include "console/key_choice.h"

namespace pellastrovin {

std::optional<Text> KeyChoice::choose(TextView acceptedLetters) {
  for (;;) {
    const std::optional<Text> polled = keys_.poll();
    if (!polled) return std::nullopt;
    const Text key = upperCase(*polled);
    if (key.size() == 1 && acceptedLetters.find(key[0]) != TextView::npos) return key;
    if (key.empty()) keys_.waitForKey();
  }
}

}  // namespace pellastrovin
