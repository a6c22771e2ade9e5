// The pieces of the log check's messages.
#include "log/lint_texts.h"

#include <charconv>

namespace pellastrovin::lint {
namespace {

// `value` in decimal, or in the fewest digits that give it back, onto the end of `text`.
template <typename Value>
void appendNumber(std::string& text, Value value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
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
      appendNumber(text, number_);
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
