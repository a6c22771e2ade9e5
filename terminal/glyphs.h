// The glyph each code-page-437 character code shows as on a terminal: Unicode, or ASCII stand-ins.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace pellastrovin {

// How codes become text on the terminal: UTF-8 glyphs, or plain ASCII where the locale is not
// UTF-8. kLineDrawing is ASCII with the frame drawn from the terminal's own line-drawing set,
// which the frame encoder sends; as text alone it is the ASCII stand-ins.
enum class GlyphSet { kUnicode, kAscii, kLineDrawing };

// The text that shows `code` in `set`: never a control byte, always one terminal column wide.
std::string_view glyphOf(std::uint8_t code, GlyphSet set) noexcept;

// The glyphs of every code in one set, as `glyphOf` gives them, each in four bytes with its
// length in the last (no glyph is longer than three): a row of cells becomes text by copying,
// one load a cell, without a call for each. The tables are made by glyphTable.
class GlyphTable {
 public:
  using Entries = std::array<std::uint32_t, 256>;
  using Blanks = std::array<bool, 256>;

  // Writes the glyph of `code` at `into`, which has room for four bytes (the fourth is left
  // undefined); returns its length.
  std::size_t put(std::uint8_t code, char* into) const noexcept {
    const std::uint32_t glyph = glyphs_[code];
    std::memcpy(into, &glyph, sizeof glyph);
    return (glyph >> kLengthShift) & 0xFF;
  }
  // Whether `code` shows as a blank.
  bool isBlank(std::uint8_t code) const noexcept { return blanks_[code]; }
  // The glyph of `code`: the first bytes of its entry as the machine stores it.
  std::string_view glyph(std::uint8_t code) const noexcept {
    return {reinterpret_cast<const char*>(&glyphs_[code]), (glyphs_[code] >> kLengthShift) & 0xFF};
  }

  // The room one glyph takes when put.
  static constexpr std::size_t kRoom = sizeof(std::uint32_t);

 private:
  // Where the length lies in an entry: its last byte as the machine stores it.
  static constexpr int kLengthShift = std::endian::native == std::endian::little ? 24 : 0;

  friend const GlyphTable& glyphTable(GlyphSet set) noexcept;
  constexpr GlyphTable(const Entries& glyphs, const Blanks& blanks) noexcept
      : glyphs_(glyphs), blanks_(blanks) {}

  Entries glyphs_{};
  Blanks blanks_{};
};

// The table of `set`, made when the program is compiled (a run starts with nothing to build).
const GlyphTable& glyphTable(GlyphSet set) noexcept;

// The VT100 line-drawing symbol (terminfo's acsc names: q, x, l, k, m, j, t, u, w, v, n) of a
// box-drawing code 179-218, by the lines it joins; the set has single lines only, so double
// lines get the single symbol of the same shape. None for any other code.
std::optional<char> lineDrawingSymbol(std::uint8_t code) noexcept;

// The code of the upper half of the set (128-255) that shows as `character`, if there is one;
// the no-break space U+00A0 is code 255.
std::optional<std::uint8_t> upperHalfCodeOf(char32_t character) noexcept;

// The set the user's locale can show: kUnicode when its codeset is UTF-8, kAscii otherwise.
// The process's own locale is left as it was.
GlyphSet localeGlyphSet();

// The set in which lines of plain text show the log's bytes: a given one, or the user's
// locale's, asked of the locale only when a byte is shown that the sets show otherwise. Every
// set shows printable ASCII as itself, and asking loads the locale's data, a good part of a
// short run's time, which the usual answer (dates of digits and dashes) does without.
class GlyphChoice {
 public:
  // The given set. Implicit, so that a set stands wherever a choice is asked for.
  GlyphChoice(GlyphSet set) noexcept : set_(set) {}
  // The user's locale's set, as localeGlyphSet gives it, asked once at most.
  static GlyphChoice ofLocale() noexcept { return GlyphChoice(); }

  // The set to show `bytes` in.
  GlyphSet setFor(std::string_view bytes);

 private:
  GlyphChoice() noexcept = default;
  std::optional<GlyphSet> set_;
};

}  // namespace pellastrovin
