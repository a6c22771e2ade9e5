// The cutting, searching and joining rules shared by every text of the program.
#include "base/text.h"

namespace pellastrovin {

void appendEscaped(Text& into, TextView text) {
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 32 && code < 127) {
      into += byte;
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      const char escaped[] = {'\\', 'x', kHex[code >> 4], kHex[code & 15]};
      into.append(escaped, sizeof escaped);
    }
  }
}

Text escapedText(TextView text) {
  Text out;
  out.reserve(text.size());
  appendEscaped(out, text);
  return out;
}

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
