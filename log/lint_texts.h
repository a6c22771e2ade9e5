// The pieces of the log check's messages, appended where the message is kept: texts from the
// log quoted, numbers as read, columns. Inside the lint only.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>

#include "base/run_failure.h"
#include "base/text.h"
#include "log/log_entry.h"

namespace pellastrovin::lint {

// The pieces of a message, written straight onto the end of the message's text, so that a
// finding's text is made without temporaries: a text (a string literal, or a TextView), a
// whole number in decimal, or one of the kinds the makers below give. Each kind is a type of
// its own, so that where a message is written each piece is written as what it is: a string
// literal by moves of its known width, the others by their own writers.
namespace piece {

// A number as read, in the fewest digits that give it back.
struct Number {
  double value;
};
// A text from the log in double quotes, with bytes that are no printable ASCII as \xNN.
struct Quoted {
  TextView text;
};
// "a-b" for the columns of a range.
struct Range {
  ColumnRange range;
};
// "columns a-b" for a message.
struct Columns {
  ColumnRange range;
};

constexpr Number number(double value) noexcept {
  return {value};
}
constexpr Quoted quoted(TextView text) noexcept {
  return {text};
}
constexpr Range range(ColumnRange range) noexcept {
  return {range};
}
constexpr Columns columns(ColumnRange range) noexcept {
  return {range};
}
// How a failure's number is named in a message: its message in double quotes (printable
// ASCII, which the quoting keeps as it is).
inline Quoted failure(const RunFailure& failure) noexcept {
  return {failure.message()};
}

// A whole number of a message, which no character or truth value is taken for.
template <typename Whole>
concept WholeNumber =
    std::integral<Whole> && !std::same_as<Whole, char> && !std::same_as<Whole, bool>;

// A quoted byte takes at most "\xNN"; a number, a range or columns at most "columns " and two
// whole numbers of 20 digits, or the 24 bytes of a double's shortest form.
inline constexpr std::size_t kMostEscapedBytes = 4;
inline constexpr std::size_t kMostNumberBytes = 64;

// The most bytes each piece can take: room enough to write it.
template <std::size_t kSize>
constexpr std::size_t mostBytes(const char (&)[kSize]) noexcept {
  return kSize - 1;
}
constexpr std::size_t mostBytes(TextView text) noexcept {
  return text.size();
}
constexpr std::size_t mostBytes(WholeNumber auto) noexcept {
  return kMostNumberBytes;
}
constexpr std::size_t mostBytes(Number) noexcept {
  return kMostNumberBytes;
}
constexpr std::size_t mostBytes(Quoted quoted) noexcept {
  return 2 + kMostEscapedBytes * quoted.text.size();
}
constexpr std::size_t mostBytes(Range) noexcept {
  return kMostNumberBytes;
}
constexpr std::size_t mostBytes(Columns) noexcept {
  return kMostNumberBytes;
}

// Each piece written at `into`, which has room for its mostBytes; returns the end of what it
// wrote. A string literal is copied inline, in moves of its width; a string literal holds no
// byte 0 before its end, which its width counts on.
template <std::size_t kSize>
[[gnu::always_inline]] inline char* writeTo(char* into, const char (&text)[kSize]) noexcept {
  std::memcpy(into, text, kSize - 1);
  return into + kSize - 1;
}
[[gnu::always_inline]] inline char* writeTo(char* into, TextView text) noexcept {
  return writeBytes(into, text);
}
char* writeWholeTo(char* into, std::int64_t whole) noexcept;
[[gnu::always_inline]] inline char* writeTo(char* into, WholeNumber auto whole) noexcept {
  return writeWholeTo(into, static_cast<std::int64_t>(whole));
}
char* writeTo(char* into, Number number) noexcept;
char* writeTo(char* into, Quoted quoted) noexcept;
char* writeTo(char* into, Range range) noexcept;
char* writeTo(char* into, Columns columns) noexcept;

}  // namespace piece

// A message's pieces, to be written together once it is known where: what `texts` gives.
template <typename... Parts>
struct Texts {
  std::tuple<const Parts&...> parts;
};
// `parts` for a message, which must be written before the end of the statement that names them
// (they are taken by reference).
template <typename... Parts>
Texts<Parts...> texts(const Parts&... parts) noexcept {
  return {{parts...}};
}

// Writes `parts`, in order, onto the end of `text`: each written into room made for them all,
// so that the string is grown once, not once a piece. The room is on the stack when they fit
// there, as nearly every message does, so that no byte of the string is set twice (a string
// grown to be written into is filled first). Inline, so that each piece is written as what it
// is where the message is known.
inline void append(std::string&) noexcept {}
template <typename... Parts>
[[gnu::always_inline]] inline void append(std::string& text, const Parts&... parts) {
  constexpr std::size_t kStackRoom = 512;
  const std::size_t most = (std::size_t{0} + ... + piece::mostBytes(parts));
  if (most <= kStackRoom) {
    char room[kStackRoom];
    char* end = room;
    ((end = piece::writeTo(end, parts)), ...);
    text.append(room, static_cast<std::size_t>(end - room));
    return;
  }
  const std::size_t start = text.size();
  text.resize(start + most);
  char* end = text.data() + start;
  ((end = piece::writeTo(end, parts)), ...);
  text.resize(static_cast<std::size_t>(end - text.data()));
}
template <typename... Parts>
[[gnu::always_inline]] inline void append(std::string& text, const Texts<Parts...>& pieces) {
  std::apply([&text](const Parts&... parts) { append(text, parts...); }, pieces.parts);
}

// `parts` as one text, for the rare findings whose texts are put together in steps.
template <typename... Parts>
std::string textOf(const Parts&... parts) {
  std::string text;
  append(text, parts...);
  return text;
}

// "1 line", "2 lines": `count` with the word `one` or `many`, onto the end of `text`.
void appendCount(std::string& text, std::size_t count, const char* one, const char* many);
inline std::string countOf(std::size_t count, const char* one, const char* many) {
  std::string text;
  appendCount(text, count, one, many);
  return text;
}

}  // namespace pellastrovin::lint
