// Reading a number from text (decimal and based forms, type marks, the exact value read), and
// storing a value into a 32-bit float.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "base/byte_words.h"
#include "base/run_failure.h"
#include "base/text.h"
#include "log/exact_decimal.h"

namespace pellastrovin {

// What one reading gives: the 64-bit value and the exact decimal value the text says
// (its first 18 significant digits and their power of ten; based numbers are whole).
struct NumberReading {
  double value = 0.0;
  ExactDecimal exact;
  // Where the reading ended in the text: the offset of the first character it did not take
  // (an accepted type mark is taken). What stands there is why the number ended.
  std::size_t end = 0;
  // ExactSum::quickUnitsOf(exact), which readNumber works out with the reading (and
  // RememberedReadings remembers with it), so that the tally adds a reading to its sums in one
  // step; kNotQuick from readNumberInFull, and for a term the quick way does not take.
  std::int64_t quickUnits = ExactSum::kNotQuick;
};

// At most this many characters of a number are examined, counted from where it starts.
inline constexpr std::size_t kMaxNumberCharacters = 255;

// Decimal exponents are held within this bound: one written larger in magnitude counts as
// this large, so the value of such a number is an overflow or zero.
inline constexpr std::int32_t kExponentLimit = 999'999'999;

// Decimals of up to this many places, written with digits below 2^53, take one division.
inline constexpr int kShortDecimalPlaces = 3;
inline constexpr std::array<double, kShortDecimalPlaces + 1> kShortDecimalDivisors = {
    1.0, 10.0, 100.0, 1000.0};
inline constexpr std::uint64_t kExactDoubleDigits = std::uint64_t{1} << 53;

// Sets `value` to the 64-bit float that `digits` * 10^-`places` rounds to, when one exact
// conversion or division gives it, as it does for whole numbers and for a few decimals as hours
// are written; false for any other. `digits` are below 10^18.
// Whole digits (places 0, divided by 1 exactly) are held exactly by the 80-bit reading, so the
// one rounding to 64 bits is that of the conversion alone. For a few decimals, one division of
// two exact doubles, rounded once, gives the same double as the 80-bit quotient rounded to 64
// bits. The two roundings could only differ if the 80-bit quotient fell exactly on a midpoint M
// of 53-bit doubles. For q = digits / 10^k (k <= 3) that is not itself a double, |q - M| is at
// least 1 / (10^k 2^j) where 2^j scales M to a whole number, while |q| < 2^54 / 2^j: so q lies
// further than 2^-64 times its size from M, more than an 80-bit rounding moves it, whenever
// 10^k < 1024. A quotient the 80 bits hold exactly is rounded once either way.
inline bool roundShortDecimal(std::uint64_t digits, int places, double& value) {
  if (places < 0 || places > kShortDecimalPlaces || (places > 0 && digits >= kExactDoubleDigits)) {
    return false;
  }
  // Below 10^18 the digits convert as a signed number, in one instruction.
  const auto whole = static_cast<double>(static_cast<std::int64_t>(digits));
  // A whole number skips the division by 1, which would give it unchanged but take as long as
  // any other: the month and year of every line are whole.
  value = places == 0 ? whole : whole / kShortDecimalDivisors[static_cast<std::size_t>(places)];
  return true;
}

// `readNumber` by all its rules, decimal and based.
NumberReading readNumberInFull(TextView text, FailureLocation where);

// Sets `reading` to the reading of a text of at most 18 blanks, digits and one point, as the
// log's fields are, taken in one loop; false for any other text. That is the decimal rule
// itself on such a text: no sign, exponent or type mark can follow, since the text ends; every
// digit is significant or a leading zero, so the digits are all kept and each after the point
// moves it one place; it cannot reach the 255th character, and cannot fail. (The fuzz target
// text_to_number checks it against readNumberInFull.)
inline bool readPlainNumber(TextView text, NumberReading& reading) {
  if (text.size() > static_cast<std::size_t>(kExactSignificantDigits)) return false;
  std::uint64_t digits = 0;
  int places = 0;
  int pastPoint = 0;  // 1 once the point is passed
  for (const char c : text) {
    if (const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'}; digit <= 9) {
      digits = digits * 10 + digit;
      places += pastPoint;
    } else if (c == '.' && pastPoint == 0) {
      pastPoint = 1;
    } else if (c != ' ') {
      return false;
    }
  }
  double value = 0.0;
  if (digits == 0) {
    places = 0;  // zero has no sign and no places
  } else if (!roundShortDecimal(digits, places, value)) {
    return false;
  }
  reading = {value, {false, digits, -places}, text.size()};
  return true;
}

// Reads the number that `text` starts with. Fails 6 "Overflow" when the magnitude reaches the
// largest 64-bit float or when a based number's digits do not fit in 32 bits, and 13 "Type
// mismatch" on a type mark that is not accepted; `where` names the caller's step.
inline NumberReading readNumber(TextView text, FailureLocation where = failure_site::kReadNumber) {
  NumberReading reading;
  if (!readPlainNumber(text, reading)) reading = readNumberInFull(text, where);
  reading.quickUnits = ExactSum::quickUnitsOf(reading.exact);
  return reading;
}

// The readings of short texts, remembered by their bytes, for a reader of many log lines (the
// tally holds one): the hours and the approaches of a log repeat a few texts line after line,
// and a reading depends on its text alone. A failure is not remembered: the rules raise it
// again. Reads exactly as readNumber does; the fuzz target text_to_number checks it.
class RememberedReadings {
 public:
  // `readNumber(text, where)`, remembered. Every way ends at a slot, so that the reading comes
  // from there and is not first written where the caller keeps it.
  NumberReading read(TextView text, FailureLocation where) {
    const Slot* slot = nullptr;
    if (text.size() - 1 < kLongestText) {
      const std::uint64_t key = keyOf(text);
      slot = find(key);
      if (slot == nullptr) slot = &readAndRemember(text, key, where);
    } else {
      slot = &readUnremembered(text, where);
    }
    return slot->reading();
  }

 private:
  // Texts of 1 to this many bytes are remembered, with their length, in one 64-bit key.
  static constexpr std::size_t kLongestText = 7;

  // The key of `text` (1 to kLongestText bytes): its bytes, the first lowest, and its length.
  static std::uint64_t keyOf(TextView text) noexcept {
    const std::size_t size = text.size();
    std::uint64_t bytes = 0;
    // Two pieces, from the start and up to the end, overlapping on a shorter text.
    if (size >= 4) {
      bytes = byte_words::wordAt<4>(text.data()) | byte_words::wordAt<4>(text.data() + size - 4)
                                                       << (8 * (size - 4));
    } else if (size >= 2) {
      bytes = byte_words::wordAt<2>(text.data()) | byte_words::wordAt<2>(text.data() + size - 2)
                                                       << (8 * (size - 2));
    } else {
      bytes = static_cast<unsigned char>(text[0]);
    }
    return bytes | std::uint64_t{size} << 56;
  }

  // One reading as a slot holds it; any reading fits, that of a longer text too. Without
  // initial values, which the slots get when they are emptied.
  struct Slot {
    std::uint64_t key;
    double value;
    std::uint64_t digits;
    std::size_t end;
    std::int64_t quickUnits;
    std::int32_t exponent;
    bool negative;

    NumberReading reading() const noexcept {
      return {value, {negative, digits, exponent}, end, quickUnits};
    }
  };

  // The slot that remembers the reading of the text of `key`; null when there is none.
  const Slot* find(std::uint64_t key) noexcept {
    if (!emptied_) [[unlikely]]
      empty();
    const Slot& slot = slots_[slotOf(key)];
    return slot.key == key ? &slot : nullptr;
  }

  // Empties every slot: no text has key 0, whose length would be 0.
  [[gnu::cold]] void empty() noexcept;

  // The reading of `text`, of key `key`, by the rules, remembered in its slot. Fails as
  // `readNumber`, and then remembers nothing.
  const Slot& readAndRemember(TextView text, std::uint64_t key, FailureLocation where);

  // The reading of `text`, of any length, by the rules, in a slot of its own that the next such
  // reading reuses. Fails as `readNumber`.
  const Slot& readUnremembered(TextView text, FailureLocation where);

  // `slot` holding `reading`, the reading of the text of `key`.
  static void fill(Slot& slot, std::uint64_t key, const NumberReading& reading);

  static constexpr int kSlotBits = 9;

  // A slot for each key by Fibonacci hashing, which spreads keys that differ in a byte or two.
  static std::size_t slotOf(std::uint64_t key) noexcept {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
  }

  // Emptied at the first reading, not before, so that a run that reads nothing here (its
  // lines read the usual way) touches none of their memory.
  std::array<Slot, std::size_t{1} << kSlotBits> slots_;
  bool emptied_ = false;
  Slot unremembered_;
};

// The 64-bit value of `readNumber`.
inline double textToNumber(TextView text, FailureLocation where = failure_site::kReadNumber) {
  return readNumber(text, where).value;
}

// Whether `value` rounds to a finite 32-bit float: not beyond the float range, and a number.
inline bool fitsInFloat(double value) noexcept {
  // Exactly the doubles of this magnitude or more round to infinity as floats.
  constexpr double kRoundsToInfinity = 0x1.ffffffp127;
  return std::fabs(value) < kRoundsToInfinity;
}

// `value` rounded to a 32-bit float. Fails 6 "Overflow" when it does not fit, tested before the
// conversion, which would be undefined then.
inline float storeAsFloat(double value, FailureLocation where) {
  if (!fitsInFloat(value)) throw RunFailure(failure_number::kOverflow, where);
  return static_cast<float>(value);
}

}  // namespace pellastrovin
