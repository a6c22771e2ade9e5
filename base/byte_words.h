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

}  // namespace pellastrovin::byte_words
