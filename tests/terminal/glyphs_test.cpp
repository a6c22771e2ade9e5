// Tests of the code-page-437 glyph table, its ASCII stand-ins and the locale's choice of set.
#include "terminal/glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <set>
#include <string>

#include "tests/terminal/sample_grids.h"

namespace pellastrovin {
namespace {

struct GlyphCase {
  int code;
  const char* unicode;
  const char* ascii;
};

TEST(Glyphs, EachRangeShowsItsCodePageGlyph) {
  const GlyphCase cases[] = {
      {0, " ", " "},   {1, "☺", "?"},   {3, "♥", "?"},   {7, "•", "?"},   {9, "○", "?"},
      {10, "◙", "?"},  {13, "♪", "?"},  {26, "→", "?"},  {27, "←", "?"},  {31, "▼", "?"},
      {32, " ", " "},  {65, "A", "A"},  {126, "~", "~"}, {127, "⌂", "?"}, {128, "Ç", "?"},
      {130, "é", "?"}, {176, "░", "?"}, {179, "│", "|"}, {186, "║", "|"}, {196, "─", "-"},
      {205, "═", "="}, {201, "╔", "+"}, {187, "╗", "+"}, {204, "╠", "+"}, {185, "╣", "+"},
      {200, "╚", "+"}, {188, "╝", "+"}, {209, "╤", "+"}, {216, "╪", "+"}, {207, "╧", "+"},
      {218, "┌", "+"}, {219, "█", "?"}, {224, "α", "?"}, {254, "■", "?"}, {255, " ", " "},
  };
  for (const GlyphCase& c : cases) {
    // The table holds int so that a failure prints a number; a uint8_t would be streamed as a
    // character.
    const auto code = static_cast<std::uint8_t>(c.code);
    EXPECT_EQ(glyphOf(code, GlyphSet::kUnicode), c.unicode) << "code " << c.code;
    EXPECT_EQ(glyphOf(code, GlyphSet::kAscii), c.ascii) << "code " << c.code;
  }
}

// Counts the characters of well-formed UTF-8 text; -1 when it is not well formed.
int utf8Characters(std::string_view text) {
  int characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong forms. The
    // length check keeps the loop below inside the text.
    if ((lead >= 0x80 && lead < 0xC2) || at + length > text.size()) return -1;
    for (std::size_t i = 1; i < length; ++i) {
      if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return -1;
    }
    at += length;
  }
  return characters;
}

TEST(Glyphs, EveryCodeIsOneSafeCharacterAndOnlyBlanksRepeat) {
  std::set<std::string_view> seen;
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const std::string_view unicode = glyphOf(byte, GlyphSet::kUnicode);
    const std::string_view ascii = glyphOf(byte, GlyphSet::kAscii);
    EXPECT_EQ(utf8Characters(unicode), 1) << "code " << code;
    // Fatal, because the next check reads ascii[0].
    ASSERT_EQ(ascii.size(), 1u) << "code " << code;
    EXPECT_TRUE(ascii[0] >= 32 && ascii[0] <= 126) << "code " << code;
    for (char c : unicode) {
      const auto unit = static_cast<unsigned char>(c);
      EXPECT_FALSE(unit < 32 || unit == 127) << "code " << code;
    }
    const bool blank = code == 0 || code == 32 || code == 255;
    // The insert stands before the || so that it runs for blanks too: code 0 enters the space, and
    // 32 and 255 may then repeat it.
    EXPECT_EQ(seen.insert(unicode).second || blank, true) << "code " << code << " repeats";
  }
}

// Decodes one UTF-8 character of two or three bytes.
char32_t decodeUtf8(std::string_view text) {
  const auto byte = [&](std::size_t index) {
    // Going through unsigned char keeps bytes from 0x80 up from turning negative where char is
    // signed.
    return char32_t{static_cast<unsigned char>(text[index])};
  };
  // For é, C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
  if (text.size() == 2) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
  // For ─, E2 94 80 gives 0x2000 | 0x500 | 0 = 0x2500.
  return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}

TEST(Glyphs, TypedCharactersOfTheUpperHalfFindTheirCodes) {
  // Stops before 255, whose glyph is a one-byte space that decodeUtf8 cannot take; its code is
  // reached from U+00A0 instead.
  for (int code = 128; code < 255; ++code) {
    const std::string_view glyph = glyphOf(static_cast<std::uint8_t>(code), GlyphSet::kUnicode);
    EXPECT_EQ(upperHalfCodeOf(decodeUtf8(glyph)), code) << glyph;
  }
  EXPECT_EQ(upperHalfCodeOf(U'\u00A0'), 255);
  for (char32_t other : {U'a', U'\u263A', U'\u20AC', U'\U0001F600', char32_t{0}}) {
    EXPECT_EQ(upperHalfCodeOf(other), std::nullopt) << std::uint32_t{other};
  }
}

TEST(Glyphs, BoxDrawingTakesTheSingleLineSymbolOfItsShape) {
  const struct {
    const char* glyphs;
    char symbol;
  } shapes[] = {
      {"│║", 'x'},   {"─═", 'q'},   {"┌╔╒╓", 'l'}, {"┐╗╕╖", 'k'}, {"└╚╘╙", 'm'}, {"┘╝╛╜", 'j'},
      {"├╠╞╟", 't'}, {"┤╣╡╢", 'u'}, {"┬╦╤╥", 'w'}, {"┴╩╧╨", 'v'}, {"┼╬╪╫", 'n'},
  };
  std::set<int> covered;
  for (const auto& shape : shapes) {
    for (char code : testing::codesOf(shape.glyphs)) {
      const auto byte = static_cast<std::uint8_t>(code);
      EXPECT_EQ(lineDrawingSymbol(byte), shape.symbol) << glyphOf(byte, GlyphSet::kUnicode);
      covered.insert(byte);
    }
  }
  // Every other code, shades and blocks included, keeps its glyph or stand-in.
  for (int code = 0; code < 256; ++code) {
    if (covered.count(code) == 0) {
      EXPECT_EQ(lineDrawingSymbol(static_cast<std::uint8_t>(code)), std::nullopt) << code;
    }
  }
  // 40 distinct codes with least 179 and greatest 218 leave no gap, since 218 - 179 + 1 = 40.
  EXPECT_EQ(covered.size(), 40u);  // the box-drawing codes 179-218
  EXPECT_EQ(*covered.begin(), 179);
  EXPECT_EQ(*covered.rbegin(), 218);
}

TEST(Glyphs, LocaleCodesetChoosesTheSetAndLeavesTheLocaleAlone) {
  const char* saved = std::getenv("LC_ALL");
  // Copied because setenv may invalidate what getenv returned; afterwards the pointer only tells
  // unset from empty.
  const std::string savedValue = saved != nullptr ? saved : "";
  const std::string before = std::setlocale(LC_CTYPE, nullptr);

  const struct {
    const char* locale;
    GlyphSet set;
  } cases[] = {
      {"C.UTF-8", GlyphSet::kUnicode}, {"C", GlyphSet::kAscii}, {"POSIX", GlyphSet::kAscii}};
  for (const auto& c : cases) {
    // LC_ALL overrides LC_CTYPE and LANG, so the rest of the environment cannot sway the case.
    setenv("LC_ALL", c.locale, 1);
    EXPECT_EQ(localeGlyphSet(), c.set) << c.locale;
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before) << c.locale;
    // The choice of the locale leaves printable ASCII to any set, and asks the locale for the
    // first text that shows otherwise in another, also after such a text.
    GlyphChoice choice = GlyphChoice::ofLocale();
    choice.setFor("08-10-26");
    // The literal is split because a hex escape takes every hex digit after it, so "\xF810" would
    // be one escape.
    EXPECT_EQ(choice.setFor("08\xF8"
                            "10\xF8"
                            "26"),
              c.set)
        << c.locale;
    EXPECT_EQ(choice.setFor("08-10-26"), c.set) << c.locale;
  }

  if (saved != nullptr) {
    setenv("LC_ALL", savedValue.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace pellastrovin
