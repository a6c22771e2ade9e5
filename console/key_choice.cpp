// Upper-casing key texts and the accepted-letter loop.
#include "console/key_choice.h"

namespace pellastrovin {

Text KeyChoice::choose(TextView acceptedLetters) {
  for (;;) {
    const Text key = upperCase(keys_.poll());
    if (key.size() == 1 && acceptedLetters.find(key[0]) != TextView::npos) return key;
    if (key.empty()) keys_.waitForKey();
  }
}

}  // namespace pellastrovin
