// The key decoder's state machine and its one table of key codes.
#include "terminal/key_decoder.h"

#include <optional>
#include <string>
#include <utility>

#include "terminal/glyphs.h"

namespace pellastrovin {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kBell = 7;
// The C1 controls, 0x80 to 0x9F: each is ESC and the byte 0x40 below it (0x9B is "ESC [").
constexpr char32_t kFirstC1 = 0x80;
constexpr char32_t kLastC1 = 0x9F;
constexpr char32_t kC1Offset = 0x40;
constexpr std::uint8_t kStringTerminator = 0x9C;  // ST, "ESC \" in one byte
constexpr std::uint8_t kUtf8C1Lead = 0xC2;        // the first byte of every encoded C1 control
// The parameter of the sequence "ESC [ 200 ~" that begins a bracketed paste, and the marker
// that ends it.
constexpr std::string_view kPasteStartParameter = "200";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// The modifiers a terminal reports as "1 + bits" in a sequence's second parameter.
struct Modifiers {
  bool shift = false;
  bool alt = false;  // Alt or Meta
  bool ctrl = false;
};

Modifiers modifiersOfParameter(int value) {
  if (value < 2) return {};
  const int bits = value - 1;
  return {(bits & 1) != 0, (bits & (2 | 8)) != 0, (bits & 4) != 0};
}

// The codes of one key plain and with each modifier; with several, Alt wins, then Ctrl.
struct KeyCodes {
  std::uint8_t plain;
  std::uint8_t shift;
  std::uint8_t ctrl;
  std::uint8_t alt;

  std::uint8_t with(Modifiers modifiers) const {
    if (modifiers.alt) return alt;
    if (modifiers.ctrl) return ctrl;
    if (modifiers.shift) return shift;
    return plain;
  }
};

// The keys that sequences name, PC keyboard codes: plain, Shift, Ctrl, Alt. Shift leaves the
// cursor and editing keys as they are.
constexpr KeyCodes kF1{key_code::kF1, 84, 94, 104};
constexpr KeyCodes kF2{60, 85, 95, 105};
constexpr KeyCodes kF3{61, 86, 96, 106};
constexpr KeyCodes kF4{62, 87, 97, 107};
constexpr KeyCodes kF5{63, 88, 98, 108};
constexpr KeyCodes kF6{64, 89, 99, 109};
constexpr KeyCodes kF7{65, 90, 100, 110};
constexpr KeyCodes kF8{66, 91, 101, 111};
constexpr KeyCodes kF9{67, 92, 102, 112};
constexpr KeyCodes kF10{key_code::kF10, 93, 103, 113};
constexpr KeyCodes kF11{key_code::kF11, 135, 137, 139};
constexpr KeyCodes kF12{key_code::kF12, 136, 138, 140};
constexpr KeyCodes kHome{key_code::kHome, key_code::kHome, 119, 151};
constexpr KeyCodes kUp{key_code::kUp, key_code::kUp, 141, 152};
constexpr KeyCodes kPageUp{key_code::kPageUp, key_code::kPageUp, 132, 153};
constexpr KeyCodes kLeft{key_code::kLeft, key_code::kLeft, 115, 155};
constexpr KeyCodes kCenter{key_code::kCenter, key_code::kCenter, 143, 76};
constexpr KeyCodes kRight{key_code::kRight, key_code::kRight, 116, 157};
constexpr KeyCodes kEnd{key_code::kEnd, key_code::kEnd, 117, 159};
constexpr KeyCodes kDown{key_code::kDown, key_code::kDown, 145, 160};
constexpr KeyCodes kPageDown{key_code::kPageDown, key_code::kPageDown, 118, 161};
constexpr KeyCodes kInsert{key_code::kInsert, key_code::kInsert, 146, 162};
constexpr KeyCodes kDelete{key_code::kDelete, key_code::kDelete, 147, 163};

// A sequence's name: what follows "ESC [" or "ESC O" with the parameters taken out.
struct NamedKey {
  std::string_view name;
  KeyCodes codes;
};

// Every key a sequence names. A capital letter is a final byte ("ESC [ A", "ESC O A",
// "ESC [ 1 ; 5 A"); a number and "~" is "ESC [ n ~" (also rxvt's "^", "$" and "@" for the
// modifiers); "[A" to "[E" are the Linux console's "ESC [ [ A" to "E"; "a" to "d" are rxvt's
// modified arrows ("ESC [ a" is Shift+Up, "ESC O a" Ctrl+Up).
constexpr NamedKey kKeyTable[] = {
    {"A", kUp},      {"B", kDown},  {"C", kRight}, {"D", kLeft},    {"E", kCenter},
    {"G", kCenter},  {"F", kEnd},   {"H", kHome},  {"P", kF1},      {"Q", kF2},
    {"R", kF3},      {"S", kF4},    {"1~", kHome}, {"7~", kHome},   {"2~", kInsert},
    {"3~", kDelete}, {"4~", kEnd},  {"8~", kEnd},  {"5~", kPageUp}, {"6~", kPageDown},
    {"11~", kF1},    {"12~", kF2},  {"13~", kF3},  {"14~", kF4},    {"15~", kF5},
    {"17~", kF6},    {"18~", kF7},  {"19~", kF8},  {"20~", kF9},    {"21~", kF10},
    {"23~", kF11},   {"24~", kF12}, {"[A", kF1},   {"[B", kF2},     {"[C", kF3},
    {"[D", kF4},     {"[E", kF5},   {"a", kUp},    {"b", kDown},    {"c", kRight},
    {"d", kLeft},
};

std::optional<KeyCodes> keyNamed(std::string_view name) {
  for (const NamedKey& key : kKeyTable) {
    if (key.name == name) return key.codes;
  }
  return std::nullopt;
}

// The key of a sequence ending in `final` with nothing between the introducer and it but
// parameters.
std::optional<KeyCodes> keyOfFinal(std::uint8_t final) {
  const char name = static_cast<char>(final);
  return keyNamed(std::string_view(&name, 1));
}

bool isSmallLetter(std::uint8_t byte) {
  return byte >= 'a' && byte <= 'z';
}

// Alt with a key: the PC key's scan code. Each row holds keys whose codes follow on from
// `first`; a letter has the same code in either case.
struct ScanCodeRow {
  std::uint8_t first;
  std::string_view keys;
};
constexpr ScanCodeRow kAltKeys[] = {
    {16, "qwertyuiop[]"}, {30, "asdfghjkl;'`"}, {43, "\\zxcvbnm,./"}, {120, "1234567890-="},
    {14, "\b"},           {14, "\x7f"},         {165, "\t"},          {28, "\r"},
};

// The code of Alt with the key that sends `byte`.
std::uint8_t altCodeOf(std::uint8_t byte) {
  const char key = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
  for (const ScanCodeRow& row : kAltKeys) {
    const std::size_t at = row.keys.find(key);
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first + at);
  }
  return key_code::kAltOther;
}

// The character a keypad key types in the terminal's application mode ("ESC O p" is 0).
constexpr std::string_view kKeypadFinals = "jklmnopqrstuvwxyMXI";
constexpr std::string_view kKeypadCharacters = "*+,-./0123456789\r=\t";

std::optional<std::uint8_t> keypadCharacterOf(std::uint8_t final) {
  const std::size_t at = kKeypadFinals.find(static_cast<char>(final));
  if (at == std::string_view::npos) return std::nullopt;
  return static_cast<std::uint8_t>(kKeypadCharacters[at]);
}

// The numbers of a sequence's parameters "n;m" (":"-sub-parameters are skipped).
struct Parameters {
  std::array<int, 2> values{-1, -1};  // -1: not given
  int count = 0;
  bool plain = true;  // only digits, ";" and ":"; anything else marks a sequence keys never send
};

Parameters parametersOf(std::string_view bytes) {
  Parameters parameters;
  if (bytes.empty()) return parameters;
  parameters.count = 1;
  bool inSubParameter = false;
  for (const char byte : bytes) {
    if (byte == ';') {
      ++parameters.count;
      inSubParameter = false;
    } else if (byte == ':') {
      inSubParameter = true;
    } else if (byte >= '0' && byte <= '9') {
      if (inSubParameter || parameters.count > 2) continue;
      int& value = parameters.values[static_cast<std::size_t>(parameters.count - 1)];
      value = value < 0 ? 0 : value;
      if (value < 10000) value = value * 10 + (byte - '0');
    } else {
      parameters.plain = false;
    }
  }
  return parameters;
}

// The key code of a whole CSI sequence: `bytes` between "ESC [" and the final byte.
std::uint8_t csiKeyCode(std::string_view bytes, std::uint8_t final) {
  const Parameters parameters = parametersOf(bytes);
  if (!parameters.plain || parameters.count > 2) return key_code::kUnknownKey;
  const Modifiers given = modifiersOfParameter(parameters.values[1]);
  if (final == 'Z') return key_code::kShiftTab;
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    const std::optional<KeyCodes> key = keyNamed(std::to_string(parameters.values[0]) + '~');
    if (!key) return key_code::kUnknownKey;
    if (final == '^') return key->with({.ctrl = true});
    if (final == '$') return key->with({.shift = true});
    if (final == '@') return key->with({.shift = true, .ctrl = true});
    return key->with(given);
  }
  const std::optional<KeyCodes> key = keyOfFinal(final);
  if (!key) return key_code::kUnknownKey;
  if (isSmallLetter(final)) {
    return parameters.count == 0 ? key->with({.shift = true}) : key_code::kUnknownKey;
  }
  if (parameters.count == 2 && parameters.values[0] <= 1) return key->with(given);
  return parameters.count == 0 ? key->plain : key_code::kUnknownKey;
}

bool isParameterByte(std::uint8_t byte) {
  return byte >= 0x30 && byte <= 0x3F;
}
// rxvt ends modified keys with "$", which would otherwise be an intermediate byte.
bool isFinalByte(std::uint8_t byte) {
  return (byte >= 0x40 && byte <= 0x7E) || byte == '$';
}
bool isIntermediateByte(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x2F && byte != '$';
}

}  // namespace

Text extendedKey(std::uint8_t code) {
  return Text{'\0', static_cast<char>(code)};
}

void KeyDecoder::feed(std::string_view bytes) {
  for (const char byte : bytes) take(static_cast<std::uint8_t>(byte));
}

void KeyDecoder::feedAt(std::string_view bytes, Clock::time_point at) {
  feed(bytes);
  lastByteAt_ = at;
}

KeyDecoder::Clock::duration KeyDecoder::waitLeft(Clock::time_point now) const noexcept {
  if (!holdsIncomplete()) return Clock::duration::zero();
  const Clock::duration left = kSequenceWait - (now - lastByteAt_);
  return left > Clock::duration::zero() ? left : Clock::duration::zero();
}

void KeyDecoder::expireAt(Clock::time_point now) {
  if (holdsIncomplete() && waitLeft(now) == Clock::duration::zero()) timeout();
}

void KeyDecoder::timeout() {
  switch (state_) {
    case State::kGround:
      return;
    case State::kEscape:
      state_ = State::kGround;
      emitByte(kEsc);
      return;
    case State::kCsi:
    case State::kSs3:
      abandonSequence();
      return;
    case State::kLinuxFunction:
    case State::kUtf8:
      state_ = State::kGround;
      emitExtended(key_code::kUnknownKey);
      return;
    case State::kMouseReport:
    case State::kString:
    case State::kStringEscape:
    case State::kPaste:
      // A report, a string or a paste cut off is dropped like a whole one.
      state_ = State::kGround;
      return;
  }
}

Text KeyDecoder::takeKey() {
  if (keys_.empty()) return {};
  Text key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void KeyDecoder::clear() noexcept {
  keys_.clear();
  state_ = State::kGround;
  sequenceLength_ = 0;
  sequenceOverflow_ = false;
}

// Advances the state machine by one byte.
void KeyDecoder::take(std::uint8_t byte) {
  switch (state_) {
    case State::kGround:
      takeInGround(byte);
      return;
    case State::kEscape:
      takeAfterEscape(byte);
      return;
    case State::kCsi:
    case State::kSs3:
      takeInSequence(byte);
      return;
    case State::kLinuxFunction:
      state_ = State::kGround;
      if (const std::optional<KeyCodes> key = keyNamed(std::string{'[', static_cast<char>(byte)})) {
        emitExtended(key->plain);
      } else {
        emitExtended(key_code::kUnknownKey);
        if (byte < 0x20 || byte >= 0x7F) take(byte);  // not part of it: a key of its own
      }
      return;
    case State::kUtf8:
      takeInUtf8(byte);
      return;
    case State::kMouseReport:
      if (--mouseBytesLeft_ == 0) state_ = State::kGround;
      return;
    case State::kString:
      takeInString(byte);
      return;
    case State::kStringEscape:
      if (byte == '\\') {
        state_ = State::kGround;  // ST: the string is over
        return;
      }
      // Any other ESC ends the string there and begins a key.
      takeAfterEscape(byte);
      return;
    case State::kPaste:
      takeInPaste(byte);
      return;
  }
}

void KeyDecoder::takeInGround(std::uint8_t byte) {
  if (byte == kEsc) {
    state_ = State::kEscape;
  } else if (byte < 0x80) {
    emitByte(byte);
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    startUtf8(byte, false);
  } else if (!eightBitIntroducers_ || !takeC1Control(byte, false)) {
    emitExtended(key_code::kUnknownKey);  // a stray continuation, or a lead UTF-8 never uses
  }
}

// The byte after an ESC: what it introduces, a second ESC, or Alt with a key.
void KeyDecoder::takeAfterEscape(std::uint8_t byte) {
  state_ = State::kGround;
  if (beginIntroduced(byte)) return;
  if (eightBitIntroducers_ && takeC1Control(byte, true)) return;
  if (byte == kEsc) {
    emitByte(kEsc);
    state_ = State::kEscape;  // the second ESC starts afresh and stays held
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    startUtf8(byte, true);
  } else {
    emitExtended(altCodeOf(byte));
  }
}

// One byte of a terminal string: its end, or one more byte of it, which gives no key.
void KeyDecoder::takeInString(std::uint8_t byte) {
  const bool afterC1Lead = std::exchange(stringAfterC1Lead_, false);
  if (byte == kEsc) {
    state_ = State::kStringEscape;
    return;
  }
  const bool terminator = (byte == kBell && stringEndsAtBell_) ||
                          (byte == kStringTerminator && (eightBitIntroducers_ || afterC1Lead));
  if (terminator || ++stringLength_ >= kMaxStringBytes) {
    state_ = State::kGround;
    return;
  }
  stringAfterC1Lead_ = !eightBitIntroducers_ && byte == kUtf8C1Lead;
}

// One byte of a paste, which gives no key: its end marker ends the paste.
void KeyDecoder::takeInPaste(std::uint8_t byte) {
  if (byte == static_cast<std::uint8_t>(kPasteEnd[pasteEndMatched_])) {
    if (++pasteEndMatched_ == kPasteEnd.size()) state_ = State::kGround;
    return;
  }
  // The marker holds one ESC, at its start: a byte that breaks it off may begin it afresh.
  pasteEndMatched_ = byte == kEsc ? 1 : 0;
}

// Begins what `introducer` introduces after an ESC: a sequence, or a terminal string. False,
// with nothing begun, for a byte that introduces neither.
bool KeyDecoder::beginIntroduced(std::uint8_t introducer) {
  switch (introducer) {
    case '[':
      startSequence(State::kCsi);
      return true;
    case 'O':
      startSequence(State::kSs3);
      return true;
    case ']':  // OSC
    case 'P':  // DCS
    case '_':  // APC
    case '^':  // PM
    case 'X':  // SOS
      state_ = State::kString;
      stringLength_ = 0;
      stringEndsAtBell_ = introducer == ']';
      stringAfterC1Lead_ = false;
      return true;
    default:
      return false;
  }
}

// A C1 control that introduces a sequence or a string begins it as its ESC form does; an ESC
// right before it is the Esc key. False, with nothing begun, for any other code.
bool KeyDecoder::takeC1Control(char32_t control, bool afterEscape) {
  if (control < kFirstC1 || control > kLastC1) return false;
  if (!beginIntroduced(static_cast<std::uint8_t>(control - kC1Offset))) return false;
  if (afterEscape) emitByte(kEsc);
  return true;
}

void KeyDecoder::takeInSequence(std::uint8_t byte) {
  const bool csi = state_ == State::kCsi;
  if (csi && byte == '[' && sequenceLength_ == 0 && !sequenceOverflow_) {
    state_ = State::kLinuxFunction;
    return;
  }
  if (csi && byte == 'M' && sequenceLength_ == 0 && !sequenceOverflow_) {
    state_ = State::kMouseReport;  // the old mouse report: three bytes of any value follow
    mouseBytesLeft_ = kMouseReportBytes;
    return;
  }
  if (isParameterByte(byte) || (csi && isIntermediateByte(byte))) {
    if (sequenceLength_ < sequence_.size()) {
      sequence_[sequenceLength_++] = static_cast<char>(byte);
    } else {
      sequenceOverflow_ = true;
    }
    return;
  }
  if (!isFinalByte(byte)) {
    // A control or upper-half byte cannot be part of the sequence: it was cut off there,
    // and the byte is a key of its own.
    abandonSequence();
    take(byte);
    return;
  }
  state_ = State::kGround;
  if (sequenceOverflow_) {
    emitExtended(key_code::kUnknownKey);
  } else if (csi && byte == '~' && sequence() == kPasteStartParameter) {
    state_ = State::kPaste;
    pasteEndMatched_ = 0;
  } else if (csi) {
    emitExtended(csiKeyCode(sequence(), byte));
  } else if (const std::optional<std::uint8_t> character = keypadCharacterOf(byte)) {
    emitByte(*character);
  } else if (const std::optional<KeyCodes> key = keyOfFinal(byte)) {
    if (isSmallLetter(byte)) {
      emitExtended(sequenceLength_ == 0 ? key->with({.ctrl = true}) : key_code::kUnknownKey);
      return;
    }
    // Some terminals put the modifier alone or as "1;m" between "ESC O" and the letter.
    const Parameters parameters = parametersOf(sequence());
    const int modifier =
        parameters.count == 0 ? 1 : parameters.values[parameters.count > 1 ? 1 : 0];
    emitExtended(parameters.plain && parameters.count <= 2
                     ? key->with(modifiersOfParameter(modifier))
                     : key_code::kUnknownKey);
  } else {
    emitExtended(key_code::kUnknownKey);
  }
}

void KeyDecoder::takeInUtf8(std::uint8_t byte) {
  if (byte < nextLow_ || byte > nextHigh_) {
    state_ = State::kGround;
    emitExtended(key_code::kUnknownKey);
    take(byte);  // the byte that ended the character too soon is read afresh
    return;
  }
  codePoint_ = (codePoint_ << 6) | (byte & 0x3Fu);
  nextLow_ = 0x80;
  nextHigh_ = 0xBF;
  if (--continuationsLeft_ > 0) return;
  state_ = State::kGround;
  if (!eightBitIntroducers_ && takeC1Control(codePoint_, altCharacter_)) return;
  if (altCharacter_) {
    emitExtended(key_code::kAltOther);
  } else if (const std::optional<std::uint8_t> code = upperHalfCodeOf(codePoint_)) {
    emitByte(*code);
  } else {
    emitExtended(key_code::kOtherCharacter);
  }
}

void KeyDecoder::startSequence(State state) {
  state_ = state;
  sequenceLength_ = 0;
  sequenceOverflow_ = false;
}

// Sets up a UTF-8 character after its lead byte (0xC2 to 0xF4), with the range its first
// continuation byte must lie in, which rules out over-long forms, surrogates and codes
// beyond U+10FFFF.
void KeyDecoder::startUtf8(std::uint8_t lead, bool afterEscape) {
  state_ = State::kUtf8;
  altCharacter_ = afterEscape;
  nextLow_ = 0x80;
  nextHigh_ = 0xBF;
  if (lead < 0xE0) {
    continuationsLeft_ = 1;
    codePoint_ = lead & 0x1Fu;
  } else if (lead < 0xF0) {
    continuationsLeft_ = 2;
    codePoint_ = lead & 0x0Fu;
    if (lead == 0xE0) nextLow_ = 0xA0;
    if (lead == 0xED) nextHigh_ = 0x9F;
  } else {
    continuationsLeft_ = 3;
    codePoint_ = lead & 0x07u;
    if (lead == 0xF0) nextLow_ = 0x90;
    if (lead == 0xF4) nextHigh_ = 0x8F;
  }
}

// Ends a sequence that stopped short: "ESC [" and "ESC O" alone were Alt+[ and Alt+O; any
// longer start is an unknown key.
void KeyDecoder::abandonSequence() {
  const State state = state_;
  state_ = State::kGround;
  if (sequenceLength_ == 0 && !sequenceOverflow_) {
    emitExtended(altCodeOf(state == State::kCsi ? '[' : 'O'));
  } else {
    emitExtended(key_code::kUnknownKey);
  }
}

void KeyDecoder::emitByte(std::uint8_t byte) {
  keys_.emplace_back(1, static_cast<char>(byte));
}

void KeyDecoder::emitExtended(std::uint8_t code) {
  keys_.push_back(extendedKey(code));
}

}  // namespace pellastrovin
