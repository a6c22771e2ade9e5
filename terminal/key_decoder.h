// Turns the bytes a terminal sends for key presses into key texts, whatever pieces they come in.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "base/text.h"

namespace pellastrovin {

// The second byte of a two-byte key text, for a key that types no character. The PC keyboard's
// extended codes where it has one; the modified codes of each key are in the table of
// key_decoder.cpp (for example Ctrl+Up 141, Alt+F1 104, Alt+Q 16, Alt+R 19).
namespace key_code {
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF1 = 59;  // F1 to F10 are 59 to 68
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kCenter = 76;  // the keypad's 5 when it moves no cursor
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
// Codes the PC keyboard has no counterpart for.
inline constexpr std::uint8_t kUnknownKey = 240;      // a sequence not in the table, or bad UTF-8
inline constexpr std::uint8_t kOtherCharacter = 241;  // a character that code page 437 lacks
inline constexpr std::uint8_t kAltOther = 242;        // Alt with a key that has no code of its own
}  // namespace key_code

// The two-byte key text of a key that types no character.
Text extendedKey(std::uint8_t code);

// Decodes key bytes into key texts: one byte for a key that types a character (its code-page-437
// code; UTF-8 input is converted), two bytes (zero, then a key_code) for one that types none.
// It does no I/O and reads no clock: the caller feeds what the terminal sent with the time it came
// (feedAt) and, while holdsIncomplete() is true, waits at most waitLeft() for more before
// calling expireAt(). A key that has begun waits kSequenceWait for its next byte, long enough
// that a slow link cannot split a function key into letters (Esc itself does nothing here).
//
// Rules: escape sequences (CSI "ESC [ ... final", SS3 "ESC O x", the Linux console's
// "ESC [ [ A" to "E") are taken whole, so the letters inside them never act as letters; an
// unknown or over-long sequence is consumed to its final byte and gives kUnknownKey. What a
// terminal reports rather than a key gives no key at all, however many letters it holds: an
// old-style mouse report ("ESC [ M" and three bytes), and a terminal string (OSC "ESC ]" up to
// BEL or ST "ESC \"; DCS "ESC P", APC "ESC _", PM "ESC ^" and SOS "ESC X" up to ST); a string
// is dropped once 4 KiB of it came without its end, or when its wait runs out. An ESC inside a
// string that is not the start of ST ends the string and begins a key. A paste is no key either:
// every byte between the bracketed-paste markers "ESC [ 200 ~" and "ESC [ 201 ~" is dropped,
// escapes included, however long the paste; one whose end marker was lost ends when its wait
// runs out. ESC and any other byte
// is Alt with that key. ESC then a timeout is the Esc key (27). ESC ESC is the Esc key followed
// by a new start, so that terminals that send Alt+arrows as ESC ESC [ A give Esc then the arrow.
// The C1 controls CSI, SS3, OSC, DCS, APC, PM and SOS begin what their ESC forms begin, and ST
// ends a string: as single bytes (0x9B and the like) in a locale that is not UTF-8, encoded
// ("C2 9B") in UTF-8. Malformed UTF-8 gives kUnknownKey and never consumes the byte that showed
// it bad. A letter byte outside a sequence, report or string and not after an ESC is always
// that letter.
class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  // How long a key that has begun waits for its next byte.
  static constexpr std::chrono::milliseconds kSequenceWait{500};

  // With `eightBitIntroducers` (a locale that is not UTF-8), the C1 controls come as single
  // bytes (0x9B begins a sequence as "ESC [" does); otherwise they come encoded in UTF-8.
  explicit KeyDecoder(bool eightBitIntroducers = false) noexcept
      : eightBitIntroducers_(eightBitIntroducers) {}

  // Takes bytes from the terminal, in whatever pieces its reads returned them.
  void feed(std::string_view bytes);
  // As feed, the bytes having come at `at`.
  void feedAt(std::string_view bytes, Clock::time_point at);
  // How long from `now` the held start of a key still waits for its next byte; zero when
  // nothing is held or the wait is over.
  Clock::duration waitLeft(Clock::time_point now) const noexcept;
  // Takes what is held as complete when its wait is over at `now`.
  void expireAt(Clock::time_point now);
  // Tells that the wait passed with no further byte: what is held is complete as it stands.
  void timeout();
  // Whether the start of a key is held that more bytes may complete (then wait with a timeout).
  bool holdsIncomplete() const noexcept { return state_ != State::kGround; }
  // Whether a decoded key waits to be taken.
  bool hasKey() const noexcept { return !keys_.empty(); }
  // The oldest decoded key not taken yet, or the empty text when there is none.
  Text takeKey();
  // How many decoded keys wait to be taken, and the one at `index` (from 0, the oldest) of
  // them, which stays.
  std::size_t keyCount() const noexcept { return keys_.size(); }
  const Text& keyAt(std::size_t index) const { return keys_.at(index); }
  // Forgets every decoded key and every held byte.
  void clear() noexcept;

 private:
  enum class State {
    kGround,
    kEscape,
    kCsi,
    kSs3,
    kLinuxFunction,
    kUtf8,
    kMouseReport,   // after "ESC [ M": the button, column and row bytes
    kString,        // inside a terminal string
    kStringEscape,  // an ESC inside a string: ST if a backslash follows
    kPaste,         // between the bracketed-paste markers
  };
  // Longest parameter and intermediate part of a sequence that is kept; the rest is skipped.
  static constexpr std::size_t kMaxSequenceBytes = 16;
  // The bytes of a mouse report after "ESC [ M".
  static constexpr int kMouseReportBytes = 3;
  // Longest terminal string taken; one that goes on is dropped there, so that a string whose
  // end was lost cannot swallow every key that follows.
  static constexpr std::size_t kMaxStringBytes = 4096;

  void take(std::uint8_t byte);
  void takeInGround(std::uint8_t byte);
  void takeInSequence(std::uint8_t byte);
  void takeInUtf8(std::uint8_t byte);
  void takeAfterEscape(std::uint8_t byte);
  void takeInString(std::uint8_t byte);
  void takeInPaste(std::uint8_t byte);
  bool beginIntroduced(std::uint8_t introducer);
  bool takeC1Control(char32_t control, bool afterEscape);
  void startSequence(State state);
  void startUtf8(std::uint8_t lead, bool afterEscape);
  void abandonSequence();
  void emitByte(std::uint8_t byte);
  void emitExtended(std::uint8_t code);
  std::string_view sequence() const noexcept { return {sequence_.data(), sequenceLength_}; }

  bool eightBitIntroducers_;
  Clock::time_point lastByteAt_{};
  State state_ = State::kGround;
  std::array<char, kMaxSequenceBytes> sequence_{};  // parameter and intermediate bytes held
  std::size_t sequenceLength_ = 0;
  bool sequenceOverflow_ = false;  // more bytes came than sequence_ holds
  char32_t codePoint_ = 0;         // the UTF-8 character built so far
  int continuationsLeft_ = 0;
  std::uint8_t nextLow_ = 0x80;  // the range the next continuation byte must lie in
  std::uint8_t nextHigh_ = 0xBF;
  bool altCharacter_ = false;  // the UTF-8 character came after an ESC
  int mouseBytesLeft_ = 0;
  std::size_t stringLength_ = 0;     // the bytes of the string taken so far
  bool stringEndsAtBell_ = false;    // an OSC string, which BEL ends too
  bool stringAfterC1Lead_ = false;   // the string's last byte was 0xC2, ST's encoded first byte
  std::size_t pasteEndMatched_ = 0;  // how many bytes of the paste's end marker came last
  std::deque<Text> keys_;
};

}  // namespace pellastrovin
