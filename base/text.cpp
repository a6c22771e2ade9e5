// The cutting, searching and joining rules shared by every text of the program.
#include "base/text.h"

namespace pellastrovin {

char* writeEscaped(char* into, TextView text) noexcept {
  for (const char byte : text) {
    // Plain char may be signed, so without this cast a byte of 128 or more could be negative and
    // index before the start of kHex.
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 32 && code < 127) {
      *into++ = byte;
    } else {
      // The high four bits pick the first digit, the low four the second: byte 27 gives 1 and 11,
      // written \x1B.
      constexpr char kHex[] = "0123456789ABCDEF";
      *into++ = '\\';
      *into++ = 'x';
      *into++ = kHex[code >> 4];
      *into++ = kHex[code & 15];
    }
  }
  return into;
}

void appendEscaped(Text& into, TextView text) {
  const std::size_t start = into.size();
  // Makes room for the worst case, cut back below to what was written. `text` must not view
  // `into`, whose bytes this may move.
  into.resize(start + 4 * text.size());
  char* const end = writeEscaped(into.data() + start, text);
  into.resize(static_cast<std::size_t>(end - into.data()));
}

Text escapedText(TextView text) {
  Text out;
  out.reserve(text.size());
  appendEscaped(out, text);
  return out;
}

Text upperCase(TextView text) {
  Text upper(text);
  for (char& byte : upper) byte = upperCaseByte(byte);
  return upper;
}

void failIllegalFunctionCall(FailureLocation where) {
  throw RunFailure(failure_number::kIllegalFunctionCall, where);
}

Text joinTexts(TextView first, TextView second, FailureLocation where) {
  // Tested before anything is allocated; exactly 32,767 bytes still pass.
  if (first.size() + second.size() > kMaxTextLength) failIllegalFunctionCall(where);
  Text joined;
  joined.reserve(first.size() + second.size());
  joined.append(first);
  joined.append(second);
  return joined;
}

}  // namespace pellastrovin
