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

  // Writes the piece onto the end of `text`.
  void appendTo(std::string& text) const;

 private:
  enum class Kind { kText, kWhole, kNumber, kQuoted, kRange, kColumns };
  Piece(Kind kind) noexcept : kind_(kind) {}

  Kind kind_;
  TextView text_;
  std::int64_t whole_ = 0;
  double number_ = 0;
  ColumnRange range_{0, 0};
};

// Writes `pieces`, in order, onto the end of `text`.
inline void append(std::string& text, std::initializer_list<Piece> pieces) {
  for (const Piece& piece : pieces) piece.appendTo(text);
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
