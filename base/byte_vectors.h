// Sixteen bytes of a text tested at once, for the searches that run over every line of a log.
#pragma once

#include <cstdint>

#include "base/byte_words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pellastrovin::byte_vectors {

inline constexpr int kBytes = 16;

// The tests as two 64-bit words, for processors without the 16-byte vector compares below; kept
// in reach everywhere, so that both ways are tested on any machine. Each gives a bit for each of
// the sixteen bytes from `at`, the first byte's lowest, set exactly for the bytes that pass.
namespace in_words {

// The high bits of the bytes of `word` gathered into one byte, the first byte's lowest.
constexpr std::uint32_t gatherHighBits(std::uint64_t word) noexcept {
  // Each high bit, moved down to its byte's lowest bit, lands in the top byte at its own place;
  // no two of the products meet.
  constexpr std::uint64_t kGather = 0x0102040810204080;
  return static_cast<std::uint32_t>((((word & byte_words::kHighBits) >> 7) * kGather) >> 56);
}

// The high bits of the bytes of `word` that are at most `highest` (below 128).
constexpr std::uint64_t highBitsAtMost(std::uint64_t word, std::uint8_t highest) noexcept {
  // Adding 127 - highest to a byte's low seven bits carries into its high bit exactly when the
  // byte is above `highest`, and never on into the next byte; a byte of 128 or more is above.
  constexpr std::uint64_t kLowBits = ~byte_words::kHighBits;
  const std::uint64_t above =
      ((word & kLowBits) + byte_words::kEveryByte * (127u - highest)) | word;
  return ~above & byte_words::kHighBits;
}

inline std::uint32_t bytesAtMost(const char* at, std::uint8_t highest) noexcept {
  return gatherHighBits(highBitsAtMost(byte_words::wordAt(at), highest)) |
         gatherHighBits(highBitsAtMost(byte_words::wordAt(at + byte_words::kBytes), highest))
             << byte_words::kBytes;
}

inline std::uint32_t bytesEqual(const char* at, char byte) noexcept {
  const std::uint64_t every = byte_words::kEveryByte * static_cast<unsigned char>(byte);
  // A byte equal to `byte` is 0 after the exclusive or, the one byte that stays below 128.
  const auto equal = [every](std::uint64_t word) { return highBitsAtMost(word ^ every, 0); };
  return gatherHighBits(equal(byte_words::wordAt(at))) |
         gatherHighBits(equal(byte_words::wordAt(at + byte_words::kBytes))) << byte_words::kBytes;
}

}  // namespace in_words

// A bit for each of the sixteen bytes from `at`, the first byte's lowest, set for those at most
// `highest` (below 128).
inline std::uint32_t bytesAtMost(const char* at, std::uint8_t highest) noexcept {
#if defined(__SSE2__)
  // A byte at most `highest` is 0 after the subtraction that stops at 0.
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i beyond = _mm_subs_epu8(bytes, _mm_set1_epi8(static_cast<char>(highest)));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(beyond, _mm_setzero_si128())));
#else
  return in_words::bytesAtMost(at, highest);
#endif
}

// A bit for each of the sixteen bytes from `at`, the first byte's lowest, set for those equal to
// `byte`.
inline std::uint32_t bytesEqual(const char* at, char byte) noexcept {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte))));
#else
  return in_words::bytesEqual(at, byte);
#endif
}

}  // namespace pellastrovin::byte_vectors
