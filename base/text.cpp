// The cutting, searching and joining rules shared by every text of the program.
#include "base/text.h"

namespace pellastrovin {

Text upperCase(TextView text) {
  Text upper(text);
  for (char& byte : upper) {
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - ('a' - 'A'));
  }
  return upper;
}

void failIllegalFunctionCall(FailureLocation where) {
  throw RunFailure(failure_number::kIllegalFunctionCall, where);
}

Text joinTexts(TextView first, TextView second, FailureLocation where) {
  if (first.size() + second.size() > kMaxTextLength) failIllegalFunctionCall(where);
  Text joined;
  joined.reserve(first.size() + second.size());
  joined.append(first);
  joined.append(second);
  return joined;
}

}  // namespace pellastrovin
