// Key decoder tables: byte bursts, however split, and the pauses between them -> key texts.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace pellastrovin {
namespace {

using namespace std::string_literals;

Text key(std::uint8_t code) {
  return extendedKey(code);
}
Text one(char byte) {
  return Text(1, byte);
}
const Text kUnknown = key(key_code::kUnknownKey);

// Bursts are bytes that arrive without a pause; after each one the wait for more runs out.
struct DecoderCase {
  const char* name;
  std::vector<std::string> bursts;
  std::vector<Text> keys;
};

const std::vector<DecoderCase> kCases = {
    {"characters and control keys are themselves",
     {"aZ9 \x03\x1a\x1c\r\t\x7f\0"s},
     {"a", "Z", "9", " ", "\x03", "\x1a", "\x1c", "\r", "\t", "\x7f", "\0"s}},
    {"CSI cursor keys",
     {"\x1b[A\x1b[B\x1b[C\x1b[D\x1b[H\x1b[F\x1b[E"},
     {key(72), key(80), key(77), key(75), key(71), key(79), key(76)}},
    {"SS3 cursor keys and F1 to F4",
     {"\x1bOA\x1bOD\x1bOH\x1bOP\x1bOQ\x1bOR\x1bOS"},
     {key(72), key(75), key(71), key(59), key(60), key(61), key(62)}},
    {"editing keys",
     {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[1~\x1b[4~\x1b[7~\x1b[8~"},
     {key(82), key(83), key(73), key(81), key(71), key(79), key(71), key(79)}},
    {"F1 to F12 as numbers",
     {"\x1b[11~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"},
     {key(59), key(63), key(64), key(65), key(66), key(67), key(68), key(133), key(134)}},
    {"Linux console F1 to F5", {"\x1b[[A\x1b[[E"}, {key(59), key(63)}},
    {"xterm modifiers",
     {"\x1b[1;5A\x1b[1;3D\x1b[1;2A\x1b[1;7B\x1b[1;2P\x1b[15;5~\x1b[24;3~\x1b[3;5~\x1b[5;2~"},
     {key(141), key(155), key(72), key(160), key(84), key(98), key(140), key(147), key(73)}},
    {"SS3 with a modifier", {"\x1bO5P\x1bO1;3Q"}, {key(94), key(105)}},
    {"rxvt modifiers",
     {"\x1b[a\x1bOd\x1b[3^\x1b[23$\x1b[2@"},
     {key(72), key(115), key(147), key(135), key(146)}},
    {"Shift+Tab", {"\x1b[Z"}, {key(key_code::kShiftTab)}},
    {"keypad in application mode", {"\x1bOp\x1bOy\x1bOM\x1bOk"}, {"0", "9", "\r", "+"}},
    {"Alt with a key",
     {"\x1bq\x1bR\x1b"
      "1\x1b"
      "0\x1b\x7f\x1b\r\x1b!"},
     {key(16), key(19), key(120), key(129), key(14), key(28), key(key_code::kAltOther)}},
    {"a lone Esc after the pause", {"\x1b"}, {"\x1b"}},
    {"after Esc and a pause, letters are letters again", {"\x1b", "[A"}, {"\x1b", "[", "A"}},
    {"ESC [ and ESC O alone are Alt+[ and Alt+O", {"\x1b[", "\x1bO"}, {key(26), key(24)}},
    {"a cut-off sequence", {"\x1b[1;5"}, {kUnknown}},
    {"ESC ESC is Esc, then a fresh start",
     {"\x1b\x1b", "\x1b\x1b[A"},
     {"\x1b", "\x1b", "\x1b", key(72)}},
    {"unknown sequences are consumed whole",
     {"\x1b[99~x\x1b[?1;2cx\x1b[202~x\x1bOzx"},
     {kUnknown, "x", kUnknown, "x", kUnknown, "x", kUnknown, "x"}},
    {"an over-long sequence is consumed to its final byte",
     {"\x1b[" + std::string(40, '1') + "Aq"},
     {kUnknown, "q"}},
    {"a control byte cuts a sequence and counts itself",
     {"\x1b[1;\x03\x1bO\x1b[A\x1b[\x1b[B"},
     {kUnknown, "\x03", key(24), key(72), key(26), key(80)}},
    {"UTF-8 characters of code page 437",
     {"\xc3\xa9\xc3\xbc\xc2\xa3\xe2\x94\x80\xe2\x95\x90\xc3\x9f\xc2\xa0"},
     {one('\x82'), one('\x81'), one('\x9c'), one('\xc4'), one('\xcd'), one('\xe1'), one('\xff')}},
    {"UTF-8 characters code page 437 lacks",
     {"\xe2\x82\xac\xf0\x9f\x98\x80"},
     {key(key_code::kOtherCharacter), key(key_code::kOtherCharacter)}},
    {"Alt with a UTF-8 character", {"\x1b\xc3\xa9"}, {key(key_code::kAltOther)}},
    {"malformed UTF-8 keeps the next good byte",
     {"\xc3q\x80q\xe2\x94q\xc0\xafq\xffq\xed\xa0\x80q"},
     {kUnknown, "q", kUnknown, "q", kUnknown, "q", kUnknown, kUnknown, "q", kUnknown, "q", kUnknown,
      kUnknown, kUnknown, "q"}},
    {"a character cut off by the pause", {"\xe2\x94", "q"}, {kUnknown, "q"}},
    {"old-style mouse reports give no key, whatever their bytes",
     {"\x1b[M !Qx\x1b[M R%x\x1b[M#Cqx\x1b[M\x1b\xff\x07x"},
     {"x", "x", "x", "x"}},
    {"a mouse report cut off by the pause", {"\x1b[M !", "q"}, {"q"}},
    {"OSC strings end at BEL or ST", {"\x1b]0;Qx\ax\x1b]11;rgb:ffff/0000/0000\x1b\\x"}, {"x", "x"}},
    {"DCS, APC, PM and SOS strings end at ST only",
     {"\x1bP1$r0mQ\x1b\\x\x1b_Gi=1;OK\ar\x1b\\x\x1b^Rq\x1b\\x\x1bXcq\x1b\\x"},
     {"x", "x", "x", "x"}},
    {"an ESC in a string that is not ST ends it and begins a key",
     {"\x1b]0;Q\x1b[Ax\x1bPq\x1bqx\x1b]2;\x1b\x1b[B"},
     {key(72), "x", key(16), "x", "\x1b", key(80)}},
    {"a string cut off by the pause", {"\x1b]0;ab", "q", "\x1bPq\x1b", "q"}, {"q", "q"}},
    {"a bracketed paste is no key, whatever it holds",
     {"\x1b[200~qrcQRC\x1b[201~x\x1b[200~\x1b[A\x1bq\x1b[201q\x1b[20\x1b\x1b[201~r"},
     {"x", "r"}},
    {"only CSI 200 ~ begins a paste", {"\x1bO200~q\x1b[2000~q"}, {kUnknown, "q", kUnknown, "q"}},
    {"a paste cut off by the pause", {"\x1b[200~qq\x1b[201", "~r"}, {"~", "r"}},
    {"an encoded CSI begins a paste too",
     {"\xc2\x9b"
      "200~q\x1b[201~r"},
     {"r"}},
    {"encoded C1 controls begin sequences and strings",
     {"\xc2\x9bR\xc2\x8fR\xc2\x9b"
      "5~\xc2\x9dQ\ax\xc2\x90q\xc2\x9cx\xc2\x9b"
      "M !Qx"},
     {key(key_code::kF1 + 2), key(key_code::kF1 + 2), key(key_code::kPageUp), "x", "x", "x"}},
    {"an encoded C1 control after an ESC: the Esc key, then what it begins",
     {"\x1b\xc2\x9b"
      "A\x1b\xc2\x85"},
     {"\x1b", key(key_code::kUp), key(key_code::kAltOther)}},
    {"other C1 controls and ST alone are no letters",
     {"\xc2\x85\xc2\x9cq"},
     {key(key_code::kOtherCharacter), key(key_code::kOtherCharacter), "q"}},
};

std::vector<Text> takeAll(KeyDecoder& decoder) {
  std::vector<Text> keys;
  while (decoder.hasKey()) keys.push_back(decoder.takeKey());
  return keys;
}

// Feeds each burst in the pieces `split` makes of it, with a pause after each burst.
template <typename Split>
std::vector<Text> decode(const DecoderCase& decoderCase, Split split) {
  KeyDecoder decoder;
  for (std::size_t index = 0; index < decoderCase.bursts.size(); ++index) {
    for (const std::string& piece : split(index, decoderCase.bursts[index])) decoder.feed(piece);
    decoder.timeout();
  }
  EXPECT_FALSE(decoder.holdsIncomplete());
  return takeAll(decoder);
}

TEST(KeyDecoder, DecodesEachCaseWhole) {
  for (const DecoderCase& decoderCase : kCases) {
    EXPECT_EQ(decode(decoderCase,
                     [](std::size_t, const std::string& burst) {
                       return std::vector<std::string>{burst};
                     }),
              decoderCase.keys)
        << decoderCase.name;
  }
}

TEST(KeyDecoder, DecodesTheSameHoweverTheReadsSplitTheBytes) {
  for (const DecoderCase& decoderCase : kCases) {
    EXPECT_EQ(decode(decoderCase,
                     [](std::size_t, const std::string& burst) {
                       std::vector<std::string> bytes;
                       for (const char byte : burst) bytes.emplace_back(1, byte);
                       return bytes;
                     }),
              decoderCase.keys)
        << decoderCase.name << ", byte by byte";
    for (std::size_t burst = 0; burst < decoderCase.bursts.size(); ++burst) {
      for (std::size_t at = 1; at < decoderCase.bursts[burst].size(); ++at) {
        EXPECT_EQ(decode(decoderCase,
                         [&](std::size_t index, const std::string& bytes) {
                           if (index != burst) return std::vector<std::string>{bytes};
                           return std::vector<std::string>{bytes.substr(0, at), bytes.substr(at)};
                         }),
                  decoderCase.keys)
            << decoderCase.name << ", burst " << burst << " split at " << at;
      }
    }
  }
}

TEST(KeyDecoder, TellsWhenItHoldsTheStartOfAKey) {
  struct Held {
    std::string bytes;
    bool incomplete;
  };
  for (const Held& held : std::vector<Held>{{"\x1b", true},
                                            {"\x1b[1;5", true},
                                            {"\x1bO", true},
                                            {"\xe2\x94", true},
                                            {"a", false},
                                            {"\x1b[A", false},
                                            {"\xc3\xa9", false}}) {
    KeyDecoder decoder;
    decoder.feed(held.bytes);
    EXPECT_EQ(decoder.holdsIncomplete(), held.incomplete) << held.bytes;
    EXPECT_EQ(decoder.hasKey(), !held.incomplete) << held.bytes;
  }
}

TEST(KeyDecoder, ClearForgetsKeysAndHeldBytes) {
  KeyDecoder decoder;
  decoder.feed("ab\x1b[1");
  decoder.clear();
  EXPECT_FALSE(decoder.hasKey());
  EXPECT_FALSE(decoder.holdsIncomplete());
  EXPECT_EQ(decoder.takeKey(), "");
  decoder.feed("A");  // no longer the end of the sequence that was dropped
  EXPECT_EQ(takeAll(decoder), std::vector<Text>{"A"});
}

// Every way of starting a key, cut off by the pause, leaves the next letter a letter.
TEST(KeyDecoder, ALetterAfterAPauseIsAlwaysItself) {
  const std::string alphabet = "\x1b[O1;~A\xc3\xe2\x94\xf0]PM\xc2\x9b\\";
  std::vector<std::string> prefixes{""};
  for (int length = 0; length < 4; ++length) {
    const std::vector<std::string> shorter = prefixes;
    for (const std::string& prefix : shorter) {
      if (prefix.size() != static_cast<std::size_t>(length)) continue;
      for (const char byte : alphabet) prefixes.push_back(prefix + byte);
    }
  }
  for (const std::string& prefix : prefixes) {
    KeyDecoder decoder;
    decoder.feed(prefix);
    decoder.timeout();
    decoder.feed("q");
    const std::vector<Text> keys = takeAll(decoder);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), "q") << testing::PrintToString(prefix);
  }
}

// Bytes that arrive apart by the gaps given: a begun key waits half a second for its next byte.
TEST(KeyDecoder, AKeySplitByASlowLinkIsTakenWhole) {
  using std::chrono::milliseconds;
  struct Piece {
    milliseconds after;  // the gap before the bytes since the last ones
    std::string bytes;
  };
  struct SplitCase {
    const char* name;
    std::vector<Piece> pieces;
    std::vector<Text> keys;
  };
  const std::vector<SplitCase> cases = {
      {"F2 as ESC O, 60 ms, Q",
       {{milliseconds(0), "O"}, {milliseconds(60), "Q"}},
       {key(key_code::kF1 + 1)}},
      {"F3 as ESC O, 499 ms, R",
       {{milliseconds(0), "O"}, {milliseconds(499), "R"}},
       {key(key_code::kF1 + 2)}},
      {"Right as ESC [, 300 ms, C",
       {{milliseconds(0), "["}, {milliseconds(300), "C"}},
       {key(key_code::kRight)}},
      {"ESC, 200 ms, r is Alt+R", {{milliseconds(0), ""}, {milliseconds(200), "r"}}, {key(19)}},
      {"ESC O, 500 ms, Q: Alt+O, then the letter",
       {{milliseconds(0), "O"}, {milliseconds(500), "Q"}},
       {key(24), "Q"}},
      {"ESC, 500 ms, q: Esc, then the letter",
       {{milliseconds(0), ""}, {milliseconds(500), "q"}},
       {one(''), "q"}},
  };
  for (const SplitCase& splitCase : cases) {
    KeyDecoder decoder;
    KeyDecoder::Clock::time_point now{};
    for (const Piece& piece : splitCase.pieces) {
      now += piece.after;
      decoder.expireAt(now);  // what a wait that ran out until now would do
      decoder.feedAt(piece.bytes, now);
    }
    EXPECT_EQ(decoder.waitLeft(now), KeyDecoder::Clock::duration::zero()) << splitCase.name;
    EXPECT_EQ(takeAll(decoder), splitCase.keys) << splitCase.name;
  }
  KeyDecoder decoder;
  decoder.feedAt("[", KeyDecoder::Clock::time_point{});
  EXPECT_EQ(decoder.waitLeft(KeyDecoder::Clock::time_point{} + milliseconds(120)),
            milliseconds(380));
}

// In a locale that is not UTF-8 the one-byte introducers begin sequences as ESC [ and ESC O do.
TEST(KeyDecoder, EightBitIntroducersBeginSequencesOutsideUtf8) {
  const struct {
    const char* bytes;
    std::vector<Text> keys;
  } cases[] = {
      {"\x9bR", {key(key_code::kF1 + 2)}},
      {"\x9b"
       "C",
       {key(key_code::kRight)}},
      {"\x8fQ", {key(key_code::kF1 + 1)}},
      {"\x9b"
       "5~",
       {key(key_code::kPageUp)}},
      {"\x9b"
       "M !Qx",
       {"x"}},
      {"\x9d"
       "0;Q\ax\x90q\x9cx\x1b]Q\x9cx",
       {"x", "x", "x"}},
      {"\x1b\x9b"
       "A",
       {"\x1b", key(key_code::kUp)}},
      {"\x9c\xc2\x9bq", {kUnknown, key(key_code::kOtherCharacter), "q"}},
  };
  for (const auto& c : cases) {
    KeyDecoder eightBit(true);
    eightBit.feed(c.bytes);
    EXPECT_EQ(takeAll(eightBit), c.keys) << testing::PrintToString(std::string(c.bytes));
  }
}

// A string whose end never comes is dropped after 4 KiB, and what follows is keys again.
TEST(KeyDecoder, AStringIsDroppedAfterFourKibibytes) {
  struct Long {
    std::string bytes;
    std::vector<Text> keys;
  };
  const std::string body(4095, 'Q');
  for (const Long& c : std::vector<Long>{{"\x1b]" + body + "\aq", {"q"}},
                                         {"\x1bP" + body + "Rq", {"q"}},
                                         {"\x1b_" + body + "\x1b\\q", {"q"}}}) {
    KeyDecoder decoder;
    decoder.feed(c.bytes);
    EXPECT_EQ(takeAll(decoder), c.keys) << testing::PrintToString(c.bytes.substr(0, 2));
  }
  // The 4096th byte of the string was its last; the next one is a key.
  KeyDecoder decoder;
  decoder.feed("\xc2\x9d" + body + "Q");
  EXPECT_FALSE(decoder.holdsIncomplete());
  decoder.feed("q");
  EXPECT_EQ(takeAll(decoder), std::vector<Text>{"q"});
}

// Malformed UTF-8 of any shape never gives a letter and never takes the good byte after it.
TEST(KeyDecoder, MalformedUtf8NeverSwallowsTheNextByte) {
  const std::string alphabet = "\x80\xbf\xc0\xc3\xe0\xe2\xed\xf0\xf4\xf5\xff";
  for (const char first : alphabet) {
    for (const char second : alphabet) {
      for (const char third : alphabet) {
        KeyDecoder decoder;
        decoder.feed(std::string{first, second, third, 'q'});
        const std::vector<Text> keys = takeAll(decoder);
        const std::string shown = testing::PrintToString(std::string{first, second, third});
        ASSERT_FALSE(keys.empty()) << shown;
        EXPECT_EQ(keys.back(), "q") << shown;
        for (std::size_t index = 0; index + 1 < keys.size(); ++index) {
          const bool character = keys[index].size() == 1 && (keys[index][0] & 0x80) != 0;
          EXPECT_TRUE(character || keys[index].size() == 2) << shown;
        }
      }
    }
  }
}

}  // namespace
}  // namespace pellastrovin
