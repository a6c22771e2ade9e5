// The search for the next byte that ends the plain run of a log line, eight bytes at a time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/byte_words.h"

namespace pellastrovin {

// The byte that ends the log wherever it stands.
inline constexpr char kEndOfLogMark = 26;

namespace line_search {

// Whether `byte` ends the plain run of a line's bytes: a line end, byte 0 or byte 26.
constexpr bool isLineSpecial(char byte) {
  // All four are below 32, which text rarely holds, so one test passes over nearly every byte.
  return static_cast<unsigned char>(byte) <= static_cast<unsigned char>(kEndOfLogMark) &&
         (byte == '\0' || byte == '\n' || byte == '\r' || byte == kEndOfLogMark);
}

inline constexpr std::ptrdiff_t kWord = byte_words::kBytes;

// The word of the eight bytes from `at` with the high bit set of its first byte that is below
// 27 (where every line special lies) or from 155 on, and of none before it; a log rarely holds
// a byte from 155 on, and one costs only a second look. Bytes after the first marked one may be
// marked wrongly, by the borrow a byte below 27 takes from them, which no search looks at.
inline std::uint64_t firstByteBelowPlain(const char* at) {
  constexpr std::uint64_t kFirstPlainByte = kEndOfLogMark + 1;
  return (byte_words::wordAt(at) - byte_words::kEveryByte * kFirstPlainByte) &
         byte_words::kHighBits;
}

// The first line special from `from` up to `to`, or `to` when none is there. Words are tested
// at once: one with no byte below 27 holds no special, which is most of a line. Three are taken
// in each step, so that a line of 24 to 47 bytes ends in the second step, whatever its length.
inline const char* findLineSpecial(const char* from, const char* const to) {
  constexpr std::ptrdiff_t kStep = 3 * kWord;
  if (to - from >= kStep) {
    const char* const lastStep = to - kStep;
    do {
      const std::uint64_t first = firstByteBelowPlain(from);
      const std::uint64_t second = firstByteBelowPlain(from + kWord);
      const std::uint64_t third = firstByteBelowPlain(from + 2 * kWord);
      if ((first | second | third) == 0) {
        from += kStep;
        continue;
      }
      // A line's end is nearly always in the first two words, and which of them holds it
      // varies from line to line with the length of its last field: it is found without a
      // branch, so that the next line's search never starts on a guess that fails.
      const std::ptrdiff_t at = (first | second) != 0
                                    ? byte_words::firstMarkedByteOfTwo(first, second)
                                    : 2 * kWord + byte_words::firstMarkedByte(third);
      if (isLineSpecial(from[at])) return from + at;
      // A tab, another plain control byte or a byte from 155 on: the search goes on after it.
      from += at + 1;
    } while (from <= lastStep);
  }
  while (from != to && !isLineSpecial(*from)) ++from;
  return from;
}

}  // namespace line_search
}  // namespace pellastrovin
