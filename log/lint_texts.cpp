// The pieces of the log check's messages.
#include "log/lint_texts.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pellastrovin::lint {
namespace {

// `value` in decimal, or in the fewest digits that give it back, at `into`; the end of what
// was written.
template <typename Value>
char* writeNumber(char* into, Value value) noexcept {
  constexpr std::size_t kRoom = 32;  // more than any whole number or double takes
  return std::to_chars(into, into + kRoom, value).ptr;
}

// `value` as writeNumber writes it, the one or two digits of the columns and the hours a message
// names written as they are; held to std::to_chars by tests/log/lint_texts_test.cpp.
char* writeWhole(char* into, std::int64_t value) noexcept {
  if (value >= 0 && value < 10) {
    *into = static_cast<char>('0' + value);
    return into + 1;
  }
  if (value >= 10 && value < 100) {
    into[0] = static_cast<char>('0' + value / 10);
    into[1] = static_cast<char>('0' + value % 10);
    return into + 2;
  }
  return writeNumber(into, value);
}

// `value` as writeNumber writes it, a quick way for the numbers of hours and approaches: a
// number of tenths below 1000 whose double is the nearest to them is written as they are, "3"
// or "1.5", which is what the fewest digits that give it back are (one or two digits, and no
// shorter form with an exponent). Every other number by std::to_chars; both are held to the
// same text by tests/log/lint_texts_test.cpp.
char* writeReading(char* into, double value) noexcept {
  constexpr double kTenthsBelow = 10000;
  const double tenths = value * 10;
  if (!(tenths > -kTenthsBelow && tenths < kTenthsBelow) || std::signbit(value)) {
    return writeNumber(into, value);
  }
  const auto whole = static_cast<std::int64_t>(tenths + 0.5);
  if (static_cast<double>(whole) / 10 != value) return writeNumber(into, value);
  into = writeWhole(into, whole / 10);
  if (const auto tenth = static_cast<char>(whole % 10); tenth != 0) {
    *into++ = '.';
    *into++ = static_cast<char>('0' + tenth);
  }
  return into;
}

}  // namespace

namespace piece {

char* writeWholeTo(char* into, std::int64_t whole) noexcept {
  return writeWhole(into, whole);
}

char* writeTo(char* into, Number number) noexcept {
  return writeReading(into, number.value);
}

char* writeTo(char* into, Quoted quoted) noexcept {
  *into++ = '"';
  into = writeEscaped(into, quoted.text);
  *into++ = '"';
  return into;
}

char* writeTo(char* into, Range range) noexcept {
  into = writeWhole(into, range.range.first);
  *into++ = '-';
  return writeWhole(into, range.range.last);
}

char* writeTo(char* into, Columns columns) noexcept {
  return writeTo(writeTo(into, "columns "), Range{columns.range});
}

}  // namespace piece

void appendCount(std::string& text, std::size_t count, const char* one, const char* many) {
  append(text, count, " ", TextView(count == 1 ? one : many));
}

}  // namespace pellastrovin::lint
