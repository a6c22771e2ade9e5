// The sixteen-byte tests, in vectors and in words, against a test of each byte alone.
#include "base/byte_vectors.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace pellastrovin {
namespace {

using Block = std::array<char, byte_vectors::kBytes>;

// The bits a byte-by-byte test sets.
template <typename Passes>
std::uint32_t bitsOf(const Block& block, Passes passes) {
  std::uint32_t bits = 0;
  for (std::size_t at = 0; at < block.size(); ++at) {
    // Byte 0 gives bit 0 and byte 15 gives bit 15, so bits 16 to 31 stay clear. The cast makes
    // '\x80' count as 128 where a signed char would make it negative.
    if (passes(static_cast<std::uint8_t>(block[at]))) bits |= std::uint32_t{1} << at;
  }
  return bits;
}

// Blocks of bytes drawn from those beside every bound the tests draw, and any byte at all.
std::vector<Block> sampleBlocks() {
  // The bounds 0, 26, 46 and 127 stand here with their neighbours. 128, 154 and 155 are 0, 26 and
  // 27 with the high bit set, so a test that ignored that bit would mark them wrongly.
  constexpr std::array<std::uint8_t, 14> kNearBounds{0,  1,   25,  26,  27,  45,  46,
                                                     47, 126, 127, 128, 154, 155, 255};
  // The fixed seed gives the same blocks on every run, so a failure can be repeated.
  std::mt19937 random(20261224);
  std::vector<Block> blocks;
  for (int sample = 0; sample < 4000; ++sample) {
    Block block{};
    for (char& byte : block) {
      byte = static_cast<char>(sample % 2 == 0 ? kNearBounds[random() % kNearBounds.size()]
                                               : random() % 256);
    }
    blocks.push_back(block);
  }
  return blocks;
}

TEST(ByteVectors, MarkExactlyTheBytesAtMostABound) {
  for (const Block& block : sampleBlocks()) {
    for (const std::uint8_t highest : std::array<std::uint8_t, 4>{0, 26, 46, 127}) {
      const std::uint32_t expected = bitsOf(block, [&](std::uint8_t b) { return b <= highest; });
      EXPECT_EQ(byte_vectors::bytesAtMost(block.data(), highest), expected) << int{highest};
      // Both forms are held to the same sixteen bits, so a stray mark in either one fails.
      EXPECT_EQ(byte_vectors::in_words::bytesAtMost(block.data(), highest), expected)
          << int{highest};
    }
  }
}

TEST(ByteVectors, MarkExactlyTheBytesEqualToOne) {
  for (const Block& block : sampleBlocks()) {
    // '\x80' and '\xFF' have the high bit set and are negative where char is signed.
    for (const char byte : {'\0', '\x1A', '.', '\x7F', '\x80', '\xFF'}) {
      const std::uint32_t expected =
          bitsOf(block, [&](std::uint8_t b) { return b == static_cast<std::uint8_t>(byte); });
      EXPECT_EQ(byte_vectors::bytesEqual(block.data(), byte), expected) << int{byte};
      EXPECT_EQ(byte_vectors::in_words::bytesEqual(block.data(), byte), expected) << int{byte};
    }
  }
}

}  // namespace
}  // namespace pellastrovin
