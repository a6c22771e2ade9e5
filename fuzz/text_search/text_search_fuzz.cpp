// Fuzz target: the first occurrence of a pattern in a text, with its quick way for one byte.
//
// Input: a byte whose lowest two bits are the pattern's length (0 to 3), the pattern, then the
// text.
// Checks: positionOf gives the 1-based place of the pattern's first occurrence among the text's
// first 32,767 bytes as a plain search finds it: 0 when it is absent or the text is empty, 1 for
// an empty pattern in a text that is not.
#include <cstdint>

#include "base/text.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellastrovin;
  fuzz::FuzzInput input(data, size);
  const TextView pattern = input.bytes(input.byte() & 3);
  const TextView text = input.rest();
  const TextView searched = text.substr(0, kMaxTextLength);
  const std::size_t found = searched.find(pattern);
  const std::size_t expected = searched.empty() || found == TextView::npos ? 0 : found + 1;
  fuzz::check(static_cast<std::size_t>(positionOf(text, pattern)) == expected,
              "the first occurrence is found");
  return 0;
}
