// Eight bytes of a text as one 64-bit word, for the searches that test a word's bytes at once.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace pellastrovin::byte_words {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080;
inline constexpr int kBytes = 8;

// The `count` bytes from `at` (at most 8) as one word, the first byte lowest, as a
// little-endian machine loads them.
template <int count = kBytes>
std::uint64_t wordAt(const char* at) noexcept {
  static_assert(count == 4 || count == 8);
  using Word = std::conditional_t<count == 8, std::uint64_t, std::uint32_t>;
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

// The offset in its word of the first byte whose high bit `marks` (not 0) has set.
constexpr int firstMarkedByte(std::uint64_t marks) noexcept {
  return std::countr_zero(marks) / kBytes;
}

}  // namespace pellastrovin::byte_words
