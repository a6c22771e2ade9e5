// What every fuzz target shares: taking values from the input bytes, and stopping on a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "base/run_failure.h"

// The entry point that libFuzzer, or the corpus replay driver, calls once per input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace pellastrovin::fuzz {

// Reads values off the front of a fuzz input. Past its end every read gives zero or empty, so
// a short input is still a whole, valid script.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : bytes_(reinterpret_cast<const char*>(data), size) {}

  bool empty() const noexcept { return bytes_.empty(); }
  std::size_t size() const noexcept { return bytes_.size(); }

  // The next byte, or 0 at the end.
  std::uint8_t byte() noexcept {
    if (bytes_.empty()) return 0;
    const auto value = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return value;
  }

  // The next two bytes as a signed 16-bit number, low byte first.
  std::int16_t int16() noexcept {
    const std::uint8_t low = byte();
    const std::uint8_t high = byte();
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
  }

  // The next four bytes as a 32-bit pattern, low byte first.
  std::uint32_t uint32() noexcept {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= std::uint32_t{byte()} << shift;
    return value;
  }

  // Up to `count` next bytes (fewer at the end).
  std::string_view bytes(std::size_t count) noexcept {
    const std::string_view taken = bytes_.substr(0, count);
    bytes_.remove_prefix(taken.size());
    return taken;
  }

  // Everything left.
  std::string_view rest() noexcept { return bytes(bytes_.size()); }

 private:
  std::string_view bytes_;
};

// Stops the run with `what` when `holds` is false: a fault the fuzzer keeps the input for.
inline void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Stops the run when `failure` does not have one of `allowed` numbers, or has none of the
// message table's own texts.
inline void checkFailure(const RunFailure& failure, std::initializer_list<std::uint8_t> allowed,
                         const char* where) {
  bool listed = false;
  for (const std::uint8_t number : allowed) listed = listed || failure.number() == number;
  if (!listed) std::fprintf(stderr, "unexpected failure %d at %s\n", failure.number(), where);
  check(listed, "a failure has a number this step may raise");
  check(failure.message() != "Unprintable error", "a failure names itself");
}

}  // namespace pellastrovin::fuzz
