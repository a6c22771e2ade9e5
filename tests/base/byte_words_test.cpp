// Marks in the high bits of a word's bytes, and the first marked byte among them.
#include "base/byte_words.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pellastrovin {
namespace {

// A word whose bytes from `first` on (0-7; 8 for none) are marked.
std::uint64_t marksFrom(int first) {
  std::uint64_t marks = 0;
  for (int byte = first; byte < byte_words::kBytes; ++byte) {
    marks |= std::uint64_t{0x80} << (8 * byte);
  }
  return marks;
}

TEST(ByteWords, FindTheFirstMarkedByteOfOneWordOrOfTwo) {
  // The marks after the first one, in either word, must not count.
  for (int first = 0; first <= byte_words::kBytes; ++first) {
    EXPECT_EQ(byte_words::firstMarkedByte(marksFrom(first)), first);
    for (int second = 0; second <= byte_words::kBytes; ++second) {
      if (first == byte_words::kBytes && second == byte_words::kBytes) continue;
      const int expected = first < byte_words::kBytes ? first : byte_words::kBytes + second;
      EXPECT_EQ(byte_words::firstMarkedByteOfTwo(marksFrom(first), marksFrom(second)), expected)
          << "first word from " << first << ", second from " << second;
    }
  }
}

}  // namespace
}  // namespace pellastrovin
