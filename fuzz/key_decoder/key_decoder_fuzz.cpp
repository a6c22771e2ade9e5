// Fuzz target: key bytes fed to the key decoder in any pieces, with timeouts in between.
//
// Input: a script of operations, each an operation byte followed by the bytes it takes: low
// two bits 0 or 1 feed the next 1 to 16 bytes (bits 2-5 give the count), 2 is a timeout, 3
// takes up to 63 decoded keys (bits 2-7).
// Checks: the keys do not depend on the pieces (a second decoder fed the same bytes one at a
// time, with the timeouts at the same places, gives the same keys); every key is one byte, or
// two bytes starting with byte 0; a letter that is neither inside a sequence, a mouse report or
// a terminal string nor right after an Esc comes out as itself at once; a byte inside a mouse
// report or a terminal string gives no key, and such a report or string is held until it ends,
// is dropped at its 4 KiB or is cut by a timeout, which gives no key either; an Esc followed by
// a timeout is the Esc key; a byte gives at most two keys and a timeout at most one, after which
// nothing is held; Esc and a letter that introduces nothing is a key that types no character
// (Alt with the letter); no byte of a bracketed paste (from "ESC [ 200 ~" to "ESC [ 201 ~", or
// to a timeout) is a key. The decoder is the one of a UTF-8 locale, where the C1 controls come
// encoded ("C2 9B" is CSI).
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "terminal/key_decoder.h"

namespace pellastrovin::fuzz {
namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kC1Lead = 0xC2;  // the first byte of an encoded C1 control
constexpr std::size_t kStringLimit = 4096;

bool isLetter(std::uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// Where the decoder stands, as far as a terminal's sequences, reports and strings go. Outside
// reports and strings it is kept on the safe side: it says kGround only where no decoder that
// takes CSI and SS3 sequences whole, and Alt as Esc and a key, can be inside a sequence or right
// after an Esc; bytes that a terminal never sends inside a sequence (controls, Delete and the
// upper half) end one and count afresh. Mouse reports ("ESC [ M" and three bytes) and terminal
// strings (OSC to BEL or ST, DCS, APC, PM and SOS to ST, at most 4 KiB) it follows exactly.
class SequenceTracker {
 public:
  enum class Place {
    kGround,
    kAfterEsc,
    kSequenceStart,
    kInSequence,
    kLinuxFunction,
    kAfterC1Lead,
    kMouseReport,
    kString,
    kStringEscape,
    kPaste,
  };

  Place place() const noexcept { return place_; }
  // Whether a mouse report, a terminal string or a paste has begun and not ended.
  bool inReport() const noexcept {
    return place_ == Place::kMouseReport || place_ == Place::kString ||
           place_ == Place::kStringEscape || place_ == Place::kPaste;
  }

  void take(std::uint8_t byte) {
    const bool endsAnySequence = byte < 0x20 || byte >= 0x7F;
    switch (place_) {
      case Place::kGround:
        takeInGround(byte);
        return;
      case Place::kAfterEsc:
        takeAfterEsc(byte);
        return;
      case Place::kSequenceStart:
        if (byte == 'M') {
          place_ = Place::kMouseReport;
          mouseBytesLeft_ = 3;
          return;
        }
        if (byte == '[') {  // the Linux console's function keys, "ESC [ [ A" to "E"
          place_ = Place::kLinuxFunction;
          return;
        }
        [[fallthrough]];
      case Place::kInSequence:
        // Parameters and intermediates continue a sequence; a final byte or a control ends it.
        place_ = (byte >= 0x20 && byte <= 0x3F) ? Place::kInSequence : Place::kGround;
        if (place_ == Place::kInSequence) {
          sequence_ += static_cast<char>(byte);
        } else if (csi_ && byte == '~' && sequence_ == "200") {
          place_ = Place::kPaste;
          pasteEnd_ = 0;
        }
        if (endsAnySequence) takeInGround(byte);
        return;
      case Place::kLinuxFunction:
        place_ = Place::kGround;
        if (endsAnySequence) takeInGround(byte);
        return;
      case Place::kAfterC1Lead:
        place_ = Place::kGround;
        if (byte >= 0x80 && byte <= 0x9F) {
          beginC1(byte);
        } else if (byte < 0x80 || byte > 0xBF) {
          takeInGround(byte);  // no continuation: the byte counts afresh
        }
        return;
      case Place::kMouseReport:
        if (--mouseBytesLeft_ == 0) place_ = Place::kGround;
        return;
      case Place::kString: {
        const bool afterLead = stringAfterLead_;
        stringAfterLead_ = false;
        if (byte == kEsc) {
          place_ = Place::kStringEscape;
        } else if ((byte == kBell && osc_) || (afterLead && byte == 0x9C) ||
                   ++stringLength_ >= kStringLimit) {
          place_ = Place::kGround;
        } else {
          stringAfterLead_ = byte == kC1Lead;
        }
        return;
      }
      case Place::kStringEscape:
        if (byte == '\\') {
          place_ = Place::kGround;
        } else {
          takeAfterEsc(byte);
        }
        return;
      case Place::kPaste: {
        constexpr std::string_view kEnd = "\x1b[201~";
        if (byte == static_cast<std::uint8_t>(kEnd[pasteEnd_])) {
          if (++pasteEnd_ == kEnd.size()) place_ = Place::kGround;
        } else {
          pasteEnd_ = byte == kEsc ? 1 : 0;
        }
        return;
      }
    }
  }

  void timeout() noexcept { place_ = Place::kGround; }

 private:
  void takeInGround(std::uint8_t byte) {
    if (byte == kEsc) place_ = Place::kAfterEsc;
    if (byte == kC1Lead) place_ = Place::kAfterC1Lead;
  }

  void takeAfterEsc(std::uint8_t byte) {
    place_ = Place::kGround;
    if (byte == '[') {
      beginSequence(Place::kSequenceStart, true);
    } else if (byte == 'O') {
      beginSequence(Place::kInSequence, false);
    } else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
      beginString(byte == ']');
    } else {
      takeInGround(byte);  // a second Esc, or the lead of an encoded C1 control
    }
  }

  // An encoded C1 control: CSI, SS3 and the string introducers begin as their ESC forms do.
  void beginC1(std::uint8_t control) {
    if (control == 0x9B) beginSequence(Place::kSequenceStart, true);
    if (control == 0x8F) beginSequence(Place::kInSequence, false);
    if (control == 0x9D || control == 0x90 || control == 0x9F || control == 0x9E ||
        control == 0x98) {
      beginString(control == 0x9D);
    }
  }

  void beginSequence(Place place, bool csi) {
    place_ = place;
    csi_ = csi;
    sequence_.clear();
  }

  void beginString(bool osc) {
    place_ = Place::kString;
    osc_ = osc;
    stringLength_ = 0;
    stringAfterLead_ = false;
  }

  Place place_ = Place::kGround;
  int mouseBytesLeft_ = 0;
  bool osc_ = false;
  std::size_t stringLength_ = 0;
  bool stringAfterLead_ = false;
  bool csi_ = false;          // the sequence begun is a CSI one
  std::string sequence_;      // its parameter and intermediate bytes so far
  std::size_t pasteEnd_ = 0;  // how many bytes of a paste's end marker came last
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
    const bool inReport = place == SequenceTracker::Place::kMouseReport ||
                          place == SequenceTracker::Place::kString ||
                          place == SequenceTracker::Place::kPaste;
    // "ESC O" starts a sequence, "ESC P" and "ESC X" a string.
    const bool altLetter = isLetter(byte) && byte != 'O' && byte != 'P' && byte != 'X' &&
                           (place == SequenceTracker::Place::kAfterEsc ||
                            place == SequenceTracker::Place::kStringEscape);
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
    if (inReport) {
      check(count == 0, "a byte of a mouse report, a terminal string or a paste is no key");
    }
    if (tracker_.inReport()) {
      check(decoder_.holdsIncomplete(),
            "a mouse report, a string or a paste that has not ended is held");
    }
  }

  void timeout() {
    const bool held = decoder_.holdsIncomplete();
    const bool afterEsc = tracker_.place() == SequenceTracker::Place::kAfterEsc;
    const bool report = tracker_.inReport();
    decoder_.timeout();
    tracker_.timeout();
    const std::size_t count = takeAll(decoder_, keys_);
    check(count == (held && !report ? 1u : 0u),
          "a timeout completes what is held as one key, and drops a report or a string");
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
