// Sixteen bytes of a text tested at once: as a bit for each byte, for the searches that run over
// every line of a log, and as marks that many tests combine before one look, for the log check's
// quick way past a plain entry.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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

// ---- Marks: the tests of sixteen bytes combined before one look at them. ----
// A vector of the compiler's (a GNU extension, which GCC and Clang make into the processor's
// vector instructions, or into plain code where it has none), each byte all ones where its test
// passed and 0 where it failed, so that marks combine with &, | and ~ as sets of bytes do.
using Marks = std::uint8_t __attribute__((vector_size(kBytes)));

// The sixteen bytes from `at`, to be tested.
inline Marks vectorAt(const void* at) noexcept {
  Marks bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

// The marks of the bytes of `bytes` equal to `byte`.
inline Marks equalMarks(Marks bytes, char byte) noexcept {
  return std::bit_cast<Marks>(bytes == static_cast<std::uint8_t>(byte));
}

// The marks of the bytes of `bytes` from `lowest` to `highest`.
inline Marks betweenMarks(Marks bytes, std::uint8_t lowest, std::uint8_t highest) noexcept {
  const Marks fromLowest = bytes - lowest;
  return std::bit_cast<Marks>(fromLowest <= static_cast<std::uint8_t>(highest - lowest));
}

// The marks of the bytes of `bytes` below `bound`.
inline Marks belowMarks(Marks bytes, std::uint8_t bound) noexcept {
  return std::bit_cast<Marks>(bytes < bound);
}

// The lower byte of `a` and `b` at each place: one test of the lowest then stands for a test of
// both.
inline Marks lowerBytes(Marks a, Marks b) noexcept {
  return a < b ? a : b;
}

// A bit for each byte of `marks`, the first byte's lowest, set where it is marked.
inline std::uint32_t markBits(Marks marks) noexcept {
#if defined(__SSE2__)
  return static_cast<std::uint32_t>(_mm_movemask_epi8(std::bit_cast<__m128i>(marks)));
#else
  std::array<char, kBytes> bytes;
  std::memcpy(bytes.data(), &marks, sizeof bytes);
  return in_words::gatherHighBits(byte_words::wordAt(bytes.data())) |
         in_words::gatherHighBits(byte_words::wordAt(bytes.data() + byte_words::kBytes))
             << byte_words::kBytes;
#endif
}

// Whether any byte of `marks` is marked.
inline bool isAnyMarked(Marks marks) noexcept {
#if defined(__SSE2__)
  // A marked byte is all ones, so its high bit alone tells it: one step gathers them all.
  return _mm_movemask_epi8(std::bit_cast<__m128i>(marks)) != 0;
#else
  std::array<std::uint64_t, 2> halves;
  std::memcpy(halves.data(), &marks, sizeof halves);
  return (halves[0] | halves[1]) != 0;
#endif
}

}  // namespace pellastrovin::byte_vectors
