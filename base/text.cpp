// The cutting, searching and joining rules shared by every text of the program.
#include "base/text.h"

namespace pellastrovin {

Text escapedText(TextView text) {
  Text out;
  out.reserve(text.size());
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 32 && code < 127) {
      out += byte;
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[code >> 4];
      out += kHex[code & 15];
    }
  }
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
