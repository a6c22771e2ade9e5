// The pieces of the log check's messages, appended where the message is kept: texts from the
// log quoted, numbers as read, columns. Inside the lint only.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
  Piece(const char* text) noexcept : Piece(TextView(text)) {}
  Piece(TextView text) noexcept : kind_(Kind::kText), text_(text) {}
  template <std::integral Whole>
  requires(!std::same_as<Whole, char> && !std::same_as<Whole, bool>) Piece(Whole whole)
  noexcept : kind_(Kind::kWhole), whole_(static_cast<std::int64_t>(whole)) {}

  // A number as read, in the fewest digits that give it back.
  static Piece number(double value) noexcept { return Piece(value); }
  // A text from the log in double quotes, with bytes that are no printable ASCII as \xNN.
  static Piece quoted(TextView text) noexcept { return Piece(Kind::kQuoted, text); }
  // "a-b" for the columns of `range`.
  static Piece range(ColumnRange range) noexcept { return Piece(Kind::kRange, range); }
  // "columns a-b" for a message.
  static Piece columns(ColumnRange range) noexcept { return Piece(Kind::kColumns, range); }
  // How a failure's number is named in a message: its message in double quotes (printable
  // ASCII, which the quoting keeps as it is).
  static Piece failure(const RunFailure& failure) noexcept {
    return Piece(Kind::kQuoted, failure.message());
  }

  // The most bytes the piece can take: room enough to write it. Inline, as are writeTo and
  // append, so that the pieces of a message, known where it is written, are written as such: a
  // text by a copy of its known length.
  [[gnu::always_inline]] std::size_t mostBytes() const noexcept {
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
  // wrote. A text, the piece most messages are made of, is copied inline.
  [[gnu::always_inline]] char* writeTo(char* into) const noexcept {
    if (kind_ != Kind::kText) return writeMadeTo(into);
    return writeBytes(into, text_);
  }

 private:
  enum class Kind { kText, kWhole, kNumber, kQuoted, kRange, kColumns };
  // A quoted byte takes at most "\xNN"; a number, a range or columns at most "columns " and
  // two whole numbers of 20 digits, or the 24 bytes of a double's shortest form.
  static constexpr std::size_t kMostEscapedBytes = 4;
  static constexpr std::size_t kMostNumberBytes = 64;
  explicit Piece(double number) noexcept : kind_(Kind::kNumber), number_(number) {}
  Piece(Kind kind, TextView text) noexcept : kind_(kind), text_(text) {}
  Piece(Kind kind, ColumnRange range) noexcept : kind_(kind), range_(range) {}

  // writeTo for every piece but a text.
  char* writeMadeTo(char* into) const noexcept;

  Kind kind_;
  // Only the one the kind names is set.
  union {
    TextView text_;  // a text, or a text quoted
    std::int64_t whole_;
    double number_;
    ColumnRange range_;
  };
};

// Writes `pieces`, in order, onto the end of `text`: each written into room made for them all,
// so that the string is grown once, not once a piece. The room is on the stack when they fit
// there, as nearly every message does, so that no byte of the string is set twice (a string
// grown to be written into is filled first).
[[gnu::always_inline]] inline void append(std::string& text, std::initializer_list<Piece> pieces) {
  constexpr std::size_t kStackRoom = 512;
  std::size_t most = 0;
  for (const Piece& piece : pieces) most += piece.mostBytes();
  if (most <= kStackRoom) {
    char room[kStackRoom];
    char* end = room;
    for (const Piece& piece : pieces) end = piece.writeTo(end);
    text.append(room, static_cast<std::size_t>(end - room));
    return;
  }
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
