// The cutting, searching and joining rules shared by every text of the program.
#include "log/text.h"

namespace pellastrovin {

namespace {

[[noreturn]] void failIllegalCall(FailureLocation where) {
  throw RunFailure(failure_number::kIllegalFunctionCall, where);
}

}  // namespace

TextView leftPart(TextView text, TextCount count, FailureLocation where) {
  if (count < 0) failIllegalCall(where);
  return text.substr(0, static_cast<std::size_t>(count));
}

TextView middlePart(TextView text, TextCount start, TextCount count, FailureLocation where) {
  if (count < 0 || start < 1) failIllegalCall(where);
  const auto offset = static_cast<std::size_t>(start - 1);
  // An offset beyond the end would make substr throw std::out_of_range. In a 5-byte text, start 6
  // gives offset 5 and returns empty here too.
  if (offset >= text.size()) return {};
  return text.substr(offset, static_cast<std::size_t>(count));
}

TextView columns(TextView line, TextCount first, TextCount last) noexcept {
  if (first < 1 || last < first) return {};
  // Both bounds are at least 1 here, so the count lies in 1 to 32767 and fits 16 bits. Neither
  // check in middlePart can then fail, which matters because a throw would end the program under
  // noexcept.
  return middlePart(line, first, static_cast<TextCount>(last - first + 1));
}

TextCount positionOf(TextView text, TextView pattern) noexcept {
  // The cut keeps the 1-based result within 32767, the largest TextCount.
  const TextView searched = text.substr(0, kMaxTextLength);
  // An empty pattern is found at offset 0 even in an empty text, which would give 1.
  if (searched.empty()) return 0;
  const std::size_t found = searched.find(pattern);
  if (found == TextView::npos) return 0;
  return static_cast<TextCount>(found + 1);
}

Text joinTexts(TextView first, TextView second, FailureLocation where) {
  if (first.size() + second.size() > kMaxTextLength) failIllegalCall(where);
  Text joined;
  joined.reserve(first.size() + second.size());
  joined.append(first);
  joined.append(second);
  return joined;
}

}  // namespace pellastrovin
