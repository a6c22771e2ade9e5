// Fuzz target: key bytes fed to the key decoder in any pieces, with timeouts in between.
//
// Input: a script of operations, each an operation byte followed by the bytes it takes: low
// two bits 0 or 1 feed the next 1 to 16 bytes (bits 2-5 give the count), 2 is a timeout, 3
// takes up to 63 decoded keys (bits 2-7).
// Checks: the keys do not depend on the pieces (a second decoder fed the same bytes one at a
// time, with the timeouts at the same places, gives the same keys); every key is one byte, or
// two bytes starting with byte 0; a letter that is neither inside a sequence nor right after an
// Esc comes out as itself at once; an Esc followed by a timeout is the Esc key; a byte gives at
// most two keys and a timeout at most one, after which nothing is held; Esc and a letter is a
// key that types no character (Alt with the letter).
#include <vector>

#include "console/terminal/key_decoder.h"
#include "fuzz/fuzz_support.h"

namespace pellastrovin::fuzz {
namespace {

constexpr std::uint8_t kEsc = 27;

bool isLetter(std::uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// Whether the decoder can be inside a key that started earlier, tracked on the safe side: it
// says kGround only where no decoder that takes CSI and SS3 sequences whole, and Alt as Esc and
// a key, can be inside a sequence or right after an Esc. Bytes that a terminal never sends
// inside a sequence (controls, Delete and the upper half) end one.
class SequenceTracker {
 public:
  enum class Place { kGround, kAfterEsc, kSequenceStart, kInSequence, kLinuxFunction };

  Place place() const noexcept { return place_; }

  void take(std::uint8_t byte) {
    if (byte == kEsc) {
      place_ = Place::kAfterEsc;
      return;
    }
    const bool endsAnySequence = byte < 0x20 || byte >= 0x7F;
    switch (place_) {
      case Place::kGround:
        return;
      case Place::kAfterEsc:
        place_ = byte == '['   ? Place::kSequenceStart
                 : byte == 'O' ? Place::kInSequence
                               : Place::kGround;
        return;
      case Place::kSequenceStart:
        if (byte == '[') {  // the Linux console's function keys, "ESC [ [ A" to "E"
          place_ = Place::kLinuxFunction;
          return;
        }
        [[fallthrough]];
      case Place::kInSequence:
        // Parameters and intermediates continue a sequence; a final byte or a control ends it.
        place_ = (byte >= 0x20 && byte <= 0x3F) ? Place::kInSequence : Place::kGround;
        if (endsAnySequence) place_ = Place::kGround;
        return;
      case Place::kLinuxFunction:
        place_ = Place::kGround;
        return;
    }
  }

  void timeout() noexcept { place_ = Place::kGround; }

 private:
  Place place_ = Place::kGround;
};

void checkKey(const Text& key) {
  check(key.size() == 1 || (key.size() == 2 && key[0] == '\0'),
        "a key is one byte, or two bytes starting with byte 0");
}

// Every key the decoder holds, taken in order onto `into`; returns how many there were.
std::size_t takeAll(KeyDecoder& decoder, std::vector<Text>& into) {
  std::size_t taken = 0;
  while (decoder.hasKey()) {
    into.push_back(decoder.takeKey());
    checkKey(into.back());
    ++taken;
  }
  check(decoder.takeKey().empty(), "with no key left, a take gives the empty text");
  return taken;
}

// The decoder fed one byte at a time, checked after every byte and timeout.
class ByteByByte {
 public:
  void feed(std::uint8_t byte) {
    const SequenceTracker::Place place = tracker_.place();
    const bool mustBeItself = isLetter(byte) && place == SequenceTracker::Place::kGround;
    // "ESC O" starts a sequence instead.
    const bool altLetter =
        isLetter(byte) && byte != 'O' && place == SequenceTracker::Place::kAfterEsc;
    decoder_.feed(TextView(reinterpret_cast<const char*>(&byte), 1));
    tracker_.take(byte);
    const std::size_t count = takeAll(decoder_, keys_);
    check(count <= 2, "one byte gives at most two keys");
    if (mustBeItself) {
      check(count >= 1 && keys_.back() == Text(1, static_cast<char>(byte)),
            "a letter outside a sequence and not after an Esc is that letter, at once");
    }
    if (altLetter) {
      check(count >= 1 && keys_.back().size() == 2, "Esc and a letter is Alt with it, no letter");
    }
  }

  void timeout() {
    const bool held = decoder_.holdsIncomplete();
    const bool afterEsc = tracker_.place() == SequenceTracker::Place::kAfterEsc;
    decoder_.timeout();
    tracker_.timeout();
    const std::size_t count = takeAll(decoder_, keys_);
    check(count == (held ? 1u : 0u), "a timeout completes what is held as one key");
    check(!decoder_.holdsIncomplete(), "after a timeout nothing is held");
    if (afterEsc) check(keys_.back() == Text(1, '\x1b'), "an Esc and then a timeout is Esc");
  }

  const std::vector<Text>& keys() const noexcept { return keys_; }

 private:
  KeyDecoder decoder_;
  SequenceTracker tracker_;
  std::vector<Text> keys_;
};

void runOne(FuzzInput& input) {
  KeyDecoder inPieces;
  std::vector<Text> keysInPieces;
  ByteByByte byteByByte;
  while (!input.empty()) {
    const std::uint8_t operation = input.byte();
    switch (operation & 3) {
      case 0:
      case 1: {
        const TextView piece = input.bytes(1 + (operation >> 2 & 15));
        inPieces.feed(piece);
        for (const char byte : piece) byteByByte.feed(static_cast<std::uint8_t>(byte));
        break;
      }
      case 2:
        inPieces.timeout();
        byteByByte.timeout();
        break;
      default:
        for (int take = 0; take < operation >> 2 && inPieces.hasKey(); ++take) {
          keysInPieces.push_back(inPieces.takeKey());
          checkKey(keysInPieces.back());
        }
        break;
    }
  }
  takeAll(inPieces, keysInPieces);
  check(keysInPieces == byteByByte.keys(), "the keys do not depend on the pieces fed");
}

}  // namespace
}  // namespace pellastrovin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pellastrovin::fuzz::FuzzInput input(data, size);
  pellastrovin::fuzz::runOne(input);
  return 0;
}
