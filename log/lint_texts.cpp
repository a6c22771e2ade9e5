// The pieces of the log check's messages.
#include "log/lint_texts.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace pellastrovin::lint {
namespace {

// `value` in decimal, or in the fewest digits that give it back, onto the end of `text`.
template <typename Value>
void appendNumber(std::string& text, Value value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

// `value` as appendNumber writes it, a quick way for the numbers of hours and approaches: a
// number of tenths below 1000 whose double is the nearest to them is written as they are, "3"
// or "1.5", which is what the fewest digits that give it back are (one or two digits, and no
// shorter form with an exponent). Every other number by std::to_chars; both are held to the
// same text by tests/log/lint_texts_test.cpp.
void appendReading(std::string& text, double value) {
  constexpr double kTenthsBelow = 10000;
  const double tenths = value * 10;
  if (!(tenths > -kTenthsBelow && tenths < kTenthsBelow) || std::signbit(value)) {
    appendNumber(text, value);
    return;
  }
  const auto whole = static_cast<std::int64_t>(tenths + 0.5);
  if (static_cast<double>(whole) / 10 != value) {
    appendNumber(text, value);
    return;
  }
  appendNumber(text, whole / 10);
  if (const auto tenth = static_cast<char>(whole % 10); tenth != 0) {
    const char decimals[] = {'.', static_cast<char>('0' + tenth)};
    text.append(decimals, sizeof decimals);
  }
}

}  // namespace

Piece Piece::number(double value) noexcept {
  Piece piece(Kind::kNumber);
  piece.number_ = value;
  return piece;
}

Piece Piece::quoted(TextView text) noexcept {
  Piece piece(Kind::kQuoted);
  piece.text_ = text;
  return piece;
}

Piece Piece::range(ColumnRange range) noexcept {
  Piece piece(Kind::kRange);
  piece.range_ = range;
  return piece;
}

Piece Piece::columns(ColumnRange range) noexcept {
  Piece piece(Kind::kColumns);
  piece.range_ = range;
  return piece;
}

Piece Piece::failure(const RunFailure& failure) noexcept {
  Piece piece(Kind::kQuoted);
  // A failure's message is printable ASCII, which the quoting keeps as it is.
  piece.text_ = failure.message();
  return piece;
}

void Piece::appendTo(std::string& text) const {
  switch (kind_) {
    case Kind::kText:
      text.append(text_);
      return;
    case Kind::kWhole:
      appendNumber(text, whole_);
      return;
    case Kind::kNumber:
      appendReading(text, number_);
      return;
    case Kind::kQuoted:
      text += '"';
      appendEscaped(text, text_);
      text += '"';
      return;
    case Kind::kColumns:
      text.append("columns ");
      [[fallthrough]];
    case Kind::kRange:
      appendNumber(text, range_.first);
      text += '-';
      appendNumber(text, range_.last);
      return;
  }
}

void appendCount(std::string& text, std::size_t count, const char* one, const char* many) {
  appendNumber(text, count);
  text += ' ';
  text.append(count == 1 ? one : many);
}

}  // namespace pellastrovin::lint
