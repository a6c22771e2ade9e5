// The cutting, searching and joining rules shared by every text of the program.
#include "base/text.h"

namespace pellastrovin {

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
