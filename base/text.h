// Texts: byte strings of code-page-437 characters, at most 32,767 bytes long, and their cutting.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/byte_vectors.h"
#include "base/run_failure.h"

namespace pellastrovin {

using Text = std::string;
using TextView = std::string_view;

inline constexpr std::size_t kMaxTextLength = 32767;

// Counts and positions given to the cutting rules are signed 16-bit numbers.
using TextCount = std::int16_t;

// Fails 5 "Illegal function call" at `where`: a cut with a negative count or a start below 1,
// or a join that would be too long.
[[noreturn]] void failIllegalFunctionCall(FailureLocation where);

// The cutting rules are inline, since the first pass cuts several fields out of every line.

// The first `count` bytes of `text` (all of it when shorter); fails 5 on a negative count.
// The result views `text`'s bytes, so it lives no longer than what `text` views.
inline TextView leftPart(TextView text, TextCount count,
                         FailureLocation where = failure_site::kLeftPart) {
  if (count < 0) failIllegalFunctionCall(where);
  return text.substr(0, static_cast<std::size_t>(count));
}

// Up to `count` bytes of `text` from the 1-based `start` on; empty when `start` lies beyond the
// end. Fails 5 on a negative count or a start below 1. The result views `text`'s bytes.
inline TextView middlePart(TextView text, TextCount start, TextCount count,
                           FailureLocation where = failure_site::kMiddlePart) {
  if (count < 0 || start < 1) failIllegalFunctionCall(where);
  const auto offset = static_cast<std::size_t>(start - 1);
  if (offset >= text.size()) return {};
  // Made directly rather than by substr, whose own range test (done above) is not always
  // inlined, so that cutting a field stays a few instructions wherever it is done.
  return {text.data() + offset, std::min(static_cast<std::size_t>(count), text.size() - offset)};
}

// Columns `first` to `last` (1-based, inclusive) of a line: the part of them that exists, or
// the empty text; never fails. The result views `line`'s bytes.
inline TextView columns(TextView line, TextCount first, TextCount last) noexcept {
  if (first < 1 || last < first) return {};
  const auto offset = static_cast<std::size_t>(first - 1);
  if (offset >= line.size()) return {};
  // Made directly, as `middlePart` does.
  return {line.data() + offset,
          std::min(static_cast<std::size_t>(last - first + 1), line.size() - offset)};
}

// The 1-based position of the first `pattern` in `text`: 0 when absent or when `text` is empty,
// 1 for an empty pattern in a non-empty text. Only the first 32,767 bytes of `text` are searched.
inline TextCount positionOf(TextView text, TextView pattern) noexcept {
  constexpr auto kQuickBytes = static_cast<std::size_t>(byte_vectors::kBytes);
  std::size_t from = 0;
  if (pattern.size() == 1 && text.size() >= kQuickBytes) {
    // A pattern of one byte, as the hours' "." of every line, is a search for that byte, which
    // usually stands among the first 16: they are tested at once before any other search. It
    // must find what the plain search finds; the fuzz target text_search checks it.
    if (const std::uint32_t marks = byte_vectors::bytesEqual(text.data(), pattern.front())) {
      return static_cast<TextCount>(std::countr_zero(marks) + 1);
    }
    from = kQuickBytes;
  }
  const TextView searched = text.substr(0, kMaxTextLength);
  if (searched.empty()) return 0;
  const std::size_t found =
      pattern.size() == 1 ? searched.find(pattern.front(), from) : searched.find(pattern);
  if (found == TextView::npos) return 0;
  return static_cast<TextCount>(found + 1);
}

// `text` for a message on a terminal: every byte that is no printable ASCII, control codes and
// line ends too, as \xNN, so that a text from outside (a path, an option) can neither act on
// the terminal nor split the message's line.
Text escapedText(TextView text);
// `escapedText` of `text` written onto the end of `into`.
void appendEscaped(Text& into, TextView text);
// `escapedText` of `text` written at `into`, which has room for 4 bytes for each of its bytes;
// returns the end of what it wrote.
char* writeEscaped(char* into, TextView text) noexcept;

// `text` copied to `into`; returns the end of the copy. Inline, in a few moves of known width,
// as the short texts a message is made of take less to copy than a call to memcpy.
[[gnu::always_inline]] inline char* writeBytes(char* into, TextView text) noexcept {
  const char* const from = text.data();
  const std::size_t size = text.size();
  // Two copies of one width that meet or overlap cover every size from that width to twice it.
  const auto copyEnds = [&]<std::size_t kWidth>() {
    char first[kWidth];
    char last[kWidth];
    std::memcpy(first, from, kWidth);
    std::memcpy(last, from + size - kWidth, kWidth);
    std::memcpy(into, first, kWidth);
    std::memcpy(into + size - kWidth, last, kWidth);
  };
  if (size > 32) {
    std::memcpy(into, from, size);
  } else if (size >= 16) {
    copyEnds.template operator()<16>();
  } else if (size >= 8) {
    copyEnds.template operator()<8>();
  } else if (size >= 4) {
    copyEnds.template operator()<4>();
  } else if (size != 0) {
    into[0] = from[0];
    into[size / 2] = from[size / 2];
    into[size - 1] = from[size - 1];
  }
  return into + size;
}

// A copy of `text` with the bytes a to z made A to Z; every other byte is left as it is.
Text upperCase(TextView text);
// `byte` as `upperCase` makes it.
constexpr char upperCaseByte(char byte) noexcept {
  return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - ('a' - 'A')) : byte;
}

// `first` followed by `second`; fails 5 when together they exceed 32,767 bytes.
Text joinTexts(TextView first, TextView second, FailureLocation where = failure_site::kJoinTexts);

}  // namespace pellastrovin
