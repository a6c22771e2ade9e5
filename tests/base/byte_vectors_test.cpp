// The sixteen-byte tests, in vectors and in words, against a test of each byte alone.
#include "base/byte_vectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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
    // The cast makes the byte unsigned before the test sees it; 0x80 at index 3 then reaches the
    // test as 128 and, if it passes, sets bit 3, value 8.
    if (passes(static_cast<std::uint8_t>(block[at]))) bits |= std::uint32_t{1} << at;
  }
  return bits;
}

// Blocks of bytes drawn from those beside every bound the tests draw, and any byte at all.
std::vector<Block> sampleBlocks() {
  constexpr std::array<std::uint8_t, 14> kNearBounds{0,  1,   25,  26,  27,  45,  46,
                                                     47, 126, 127, 128, 154, 155, 255};
  // The fixed seed makes each call return the same blocks, so a failing block comes up again on
  // the next run.
  std::mt19937 random(20261224);
  std::vector<Block> blocks;
  for (int sample = 0; sample < 4000; ++sample) {
    Block block{};
    for (char& byte : block) {
      // Even samples crowd the listed bounds, odd ones draw from all 256 values; digits and the
      // bytes around 32 come only from the odd ones.
      byte = static_cast<char>(sample % 2 == 0 ? kNearBounds[random() % kNearBounds.size()]
                                               : random() % 256);
    }
    blocks.push_back(block);
  }
  return blocks;
}

TEST(ByteVectors, MarkExactlyTheBytesAtMostABound) {
  for (const Block& block : sampleBlocks()) {
    // With 127 as the bound, a signed comparison would wrongly mark 128, which it reads as -128.
    for (const std::uint8_t highest : std::array<std::uint8_t, 4>{0, 26, 46, 127}) {
      const std::uint32_t expected = bitsOf(block, [&](std::uint8_t b) { return b <= highest; });
      EXPECT_EQ(byte_vectors::bytesAtMost(block.data(), highest), expected) << int{highest};
      EXPECT_EQ(byte_vectors::in_words::bytesAtMost(block.data(), highest), expected)
          << int{highest};
    }
  }
}

TEST(ByteVectors, MarkExactlyTheBytesEqualToOne) {
  for (const Block& block : sampleBlocks()) {
    for (const char byte : {'\0', '\x1A', '.', '\x7F', '\x80', '\xFF'}) {
      // Without the cast, '\x80' is -128 where char is signed and could not equal a b of 128, so
      // the expected bits would be 0.
      const std::uint32_t expected =
          bitsOf(block, [&](std::uint8_t b) { return b == static_cast<std::uint8_t>(byte); });
      EXPECT_EQ(byte_vectors::bytesEqual(block.data(), byte), expected) << int{byte};
      EXPECT_EQ(byte_vectors::in_words::bytesEqual(block.data(), byte), expected) << int{byte};
    }
  }
}

// The bits of the bytes marked in `marks`, the first byte's lowest.
std::uint32_t bitsOfMarks(byte_vectors::Marks marks) {
  std::array<std::uint8_t, byte_vectors::kBytes> bytes;
  std::memcpy(bytes.data(), &marks, bytes.size());
  std::uint32_t bits = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // Checked here because the returned bits hide a partial mark: 0x01 would set its bit just as
    // 0xFF does.
    EXPECT_TRUE(bytes[at] == 0 || bytes[at] == 0xFF) << "a mark is all ones or 0";
    if (bytes[at] != 0) bits |= std::uint32_t{1} << at;
  }
  return bits;
}

TEST(ByteVectors, MarksSetExactlyTheBytesThatPass) {
  using namespace byte_vectors;
  for (const Block& block : sampleBlocks()) {
    const Marks bytes = vectorAt(block.data());
    EXPECT_EQ(bitsOfMarks(equalMarks(bytes, '.')), bitsOf(block, [](auto b) { return b == '.'; }));
    EXPECT_EQ(bitsOfMarks(betweenMarks(bytes, '0', '9')),
              bitsOf(block, [](auto b) { return b >= '0' && b <= '9'; }));
    // This range crosses 127 to 128: read as signed, 155 is -101, and no byte could be both at
    // least 127 and at most -101.
    EXPECT_EQ(bitsOfMarks(betweenMarks(bytes, 127, 155)),
              bitsOf(block, [](auto b) { return b >= 127 && b <= 155; }));
    EXPECT_EQ(bitsOfMarks(belowMarks(bytes, 32)), bitsOf(block, [](auto b) { return b < 32; }));
    // The reversed block is a second operand. The lesser of two bytes is below 27 exactly when
    // either is, as with 200 and 5, so the expected bits are the two blocks' bits joined by OR.
    Block reversed;
    std::reverse_copy(block.begin(), block.end(), reversed.begin());
    EXPECT_EQ(bitsOfMarks(belowMarks(lowerBytes(bytes, vectorAt(reversed.data())), 27)),
              bitsOf(block, [](auto b) { return b < 27; }) |
                  bitsOf(reversed, [](auto b) { return b < 27; }));
    // The lambda compares with 128 because b is unsigned, while the call takes the same byte as a
    // char.
    EXPECT_EQ(isAnyMarked(equalMarks(bytes, '\x80')),
              bitsOf(block, [](auto b) { return b == 128; }) != 0);
  }
}

}  // namespace
}  // namespace pellastrovin
