// Eight bytes of a text as one 64-bit word, for the searches that test a word's bytes at once.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace pellastrovin::byte_words {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080;
inline constexpr int kBytes = 8;

// The `count` bytes from `at` (2, 4 or 8) as one word, the first byte lowest, as a
// little-endian machine loads them.
template <int count = kBytes>
std::uint64_t wordAt(const char* at) noexcept {
  static_assert(count == 2 || count == 4 || count == 8);
  using Word = std::conditional_t<count == 8, std::uint64_t,
                                  std::conditional_t<count == 4, std::uint32_t, std::uint16_t>>;
  Word word = 0;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    Word reversed = 0;
    for (int byte = 0; byte < count; ++byte, word >>= 8) {
      reversed = static_cast<Word>(reversed << 8 | (word & 0xFF));
    }
    word = reversed;
  }
  return word;
}

// `word` with the high bit set of its first byte equal to `byte`, and of none before it; bytes
// after it may be marked wrongly, by the borrow it takes from them, which no search looks at.
constexpr std::uint64_t firstByteEqual(std::uint64_t word, char byte) noexcept {
  const std::uint64_t differences = word ^ (kEveryByte * static_cast<unsigned char>(byte));
  return (differences - kEveryByte) & ~differences & kHighBits;
}

// The offset in its word of the first byte whose high bit `marks` has set; kBytes when none is.
constexpr int firstMarkedByte(std::uint64_t marks) noexcept {
  return std::countr_zero(marks) / kBytes;
}

// The offset of the first marked byte of the sixteen whose high bits `first` and `second` (not
// both 0) hold, the first word's bytes first, found without a branch on which word holds it.
constexpr int firstMarkedByteOfTwo(std::uint64_t first, std::uint64_t second) noexcept {
  // Each word is counted with its top bit set, so that neither count meets a word of 0, which
  // would cost a test of its own: the first word then counts 7 when it has no mark, and the
  // second word's count, one byte on, is added.
  constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
  const int inFirst = std::countr_zero(first | kTopBit) / kBytes;
  const int inSecond = std::countr_zero(second | kTopBit) / kBytes;
  return inFirst + (-static_cast<int>(first == 0) & (1 + inSecond));
}

}  // namespace pellastrovin::byte_words
