// The search for the next byte that ends the plain run of a log line, sixteen bytes at a time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/byte_vectors.h"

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

// The first line special from `from` up to `to`, or `to` when none is there. Sixteen bytes are
// tested at once: where none is below 27 none is a special, which is most of a line. Three such
// tests make each step, so that a line of up to 47 bytes ends in the first one. It must find
// what the plain loop at its end finds; the fuzz target log_pass reads every line through it.
inline const char* findLineSpecial(const char* from, const char* const to) {
  constexpr std::ptrdiff_t kVector = byte_vectors::kBytes;
  constexpr std::ptrdiff_t kStep = 3 * kVector;
  if (to - from >= kStep) {
    const char* const lastStep = to - kStep;
    do {
      const auto below = [from](std::ptrdiff_t at) {
        return std::uint64_t{byte_vectors::bytesAtMost(from + at, kEndOfLogMark)};
      };
      const std::uint64_t marks =
          below(0) | below(kVector) << kVector | below(2 * kVector) << (2 * kVector);
      if (marks == 0) {
        from += kStep;
        continue;
      }
      const int at = std::countr_zero(marks);
      if (isLineSpecial(from[at])) return from + at;
      // A tab or another plain control byte: the search goes on after it.
      from += at + 1;
    } while (from <= lastStep);
  }
  while (from != to && !isLineSpecial(*from)) ++from;
  return from;
}

}  // namespace line_search
}  // namespace pellastrovin
