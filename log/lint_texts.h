// The pieces of the log check's messages, appended where the message is kept: texts from the
// log quoted, numbers as read, columns. Inside the lint only.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "base/run_failure.h"
#include "base/text.h"
#include "log/log_entry.h"

namespace pellastrovin::lint {

// One piece of a message, written straight onto the end of the message's text, so that a
// finding's text is made without temporaries: a text, a whole number in decimal, or one of
// the kinds the named makers below give.
class Piece {
 public:
  Piece(const char* text) noexcept : kind_(Kind::kText), text_(text) {}
  Piece(TextView text) noexcept : kind_(Kind::kText), text_(text) {}
  template <std::integral Whole>
  requires(!std::same_as<Whole, char> && !std::same_as<Whole, bool>) Piece(Whole whole)
  noexcept : kind_(Kind::kWhole), whole_(static_cast<std::int64_t>(whole)) {}

  // A number as read, in the fewest digits that give it back.
  static Piece number(double value) noexcept;
  // A text from the log in double quotes, with bytes that are no printable ASCII as \xNN.
  static Piece quoted(TextView text) noexcept;
  // "a-b" for the columns of `range`.
  static Piece range(ColumnRange range) noexcept;
  // "columns a-b" for a message.
  static Piece columns(ColumnRange range) noexcept;
  // How a failure's number is named in a message: its message in double quotes.
  static Piece failure(const RunFailure& failure) noexcept;

  // The most bytes the piece can take: room enough to write it.
  std::size_t mostBytes() const noexcept {
    switch (kind_) {
      case Kind::kText:
        return text_.size();
      case Kind::kQuoted:
        return 2 + kMostEscapedBytes * text_.size();
      default:
        return kMostNumberBytes;
    }
  }
  // Writes the piece at `into`, which has room for mostBytes(); returns the end of what it
  // wrote.
  char* writeTo(char* into) const noexcept;

 private:
  enum class Kind { kText, kWhole, kNumber, kQuoted, kRange, kColumns };
  // A quoted byte takes at most "\xNN"; a number, a range or columns at most "columns " and
  // two whole numbers of 20 digits, or the 24 bytes of a double's shortest form.
  static constexpr std::size_t kMostEscapedBytes = 4;
  static constexpr std::size_t kMostNumberBytes = 64;
  Piece(Kind kind) noexcept : kind_(kind) {}

  Kind kind_;
  TextView text_;
  std::int64_t whole_ = 0;
  double number_ = 0;
  ColumnRange range_{0, 0};
};

// Writes `pieces`, in order, onto the end of `text`: room made for them all at once, then each
// written into it, so that the string is grown and cut once, not once a piece.
inline void append(std::string& text, std::initializer_list<Piece> pieces) {
  std::size_t most = 0;
  for (const Piece& piece : pieces) most += piece.mostBytes();
  const std::size_t start = text.size();
  text.resize(start + most);
  char* end = text.data() + start;
  for (const Piece& piece : pieces) end = piece.writeTo(end);
  text.resize(static_cast<std::size_t>(end - text.data()));
}

// `pieces` as one text, for the rare findings whose texts are put together in steps.
inline std::string textOf(std::initializer_list<Piece> pieces) {
  std::string text;
  append(text, pieces);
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
