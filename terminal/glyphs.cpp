// The code-page-437 glyph table and the locale test that chooses between Unicode and ASCII.
#include "terminal/glyphs.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <string>

namespace pellastrovin {
namespace {

// Codes 0 and 255 show as a blank; 1-31 and 127 as the pictures the PC shows for them.
constexpr std::array<std::string_view, 256> kUnicodeGlyphs = {
    " ", "☺", "☻",  "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀",  "♪", "♫", "☼",  // 0-15
    "►", "◄", "↕",  "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟",  "↔", "▲", "▼",  // 16-31
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",",  "-", ".", "/",  // 32-47
    "0", "1", "2",  "3", "4", "5", "6", "7", "8", "9", ":", ";", "<",  "=", ">", "?",  // 48-63
    "@", "A", "B",  "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",  "M", "N", "O",  // 64-79
    "P", "Q", "R",  "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",  // 80-95
    "`", "a", "b",  "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",  "m", "n", "o",  // 96-111
    "p", "q", "r",  "s", "t", "u", "v", "w", "x", "y", "z", "{", "|",  "}", "~", "⌂",  // 112-127
    "Ç", "ü", "é",  "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î",  "ì", "Ä", "Å",  // 128-143
    "É", "æ", "Æ",  "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£",  "¥", "₧", "ƒ",  // 144-159
    "á", "í", "ó",  "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼",  "¡", "«", "»",  // 160-175
    "░", "▒", "▓",  "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝",  "╜", "╛", "┐",  // 176-191
    "└", "┴", "┬",  "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠",  "═", "╬", "╧",  // 192-207
    "╨", "╤", "╥",  "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄",  "▌", "▐", "▀",  // 208-223
    "α", "ß", "Γ",  "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞",  "φ", "ε", "∩",  // 224-239
    "≡", "±", "≥",  "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ",  "²", "■", " ",  // 240-255
};

// The ASCII stand-in of one code: itself when printable, box drawing as + - = |, else "?".
constexpr char asciiStandIn(int code) {
  if (code == 0 || code == 255) return ' ';
  if (code >= 32 && code <= 126) return static_cast<char>(code);
  if (code == 179 || code == 186) return '|';  // single and double verticals
  if (code == 196) return '-';                 // single horizontal
  if (code == 205) return '=';                 // double horizontal
  if (code >= 179 && code <= 218) return '+';  // corners and joints
  return '?';
}

constexpr std::array<char, 256> makeAsciiGlyphs() {
  std::array<char, 256> glyphs{};
  for (int code = 0; code < 256; ++code)
    glyphs[static_cast<std::size_t>(code)] = asciiStandIn(code);
  return glyphs;
}

constexpr std::array<char, 256> kAsciiGlyphs = makeAsciiGlyphs();

// The line-drawing symbols of codes 179-218 in order: each names the single-line shape that
// joins the same sides as the code's glyph (x: up and down, q: left and right, l k m j: the
// corners, t u w v: the tees, n: the cross).
constexpr std::string_view kLineDrawingSymbols = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
constexpr std::uint8_t kFirstBoxCode = 179;
static_assert(kLineDrawingSymbols.size() == 218 - kFirstBoxCode + 1);

// True for the spellings of UTF-8 that C libraries report as a codeset.
bool isUtf8Codeset(std::string_view codeset) {
  std::string folded;
  for (char c : codeset) {
    if (c == '-' || c == '_') continue;
    folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return folded == "utf8";
}

constexpr std::string_view glyphAt(std::uint8_t code, GlyphSet set) {
  if (set == GlyphSet::kUnicode) return kUnicodeGlyphs[code];
  return std::string_view(&kAsciiGlyphs[code], 1);
}

// The glyphs of `set` as GlyphTable keeps them: each in four bytes, its length in the last.
constexpr GlyphTable::Entries packedGlyphs(GlyphSet set) {
  GlyphTable::Entries entries{};
  for (std::size_t code = 0; code < entries.size(); ++code) {
    const std::string_view glyph = glyphAt(static_cast<std::uint8_t>(code), set);
    std::array<char, GlyphTable::kRoom> bytes{};
    std::copy(glyph.begin(), glyph.end(), bytes.begin());
    bytes[GlyphTable::kRoom - 1] = static_cast<char>(glyph.size());
    entries[code] = std::bit_cast<std::uint32_t>(bytes);
  }
  return entries;
}

// The codes that show as a blank in `set`.
constexpr GlyphTable::Blanks blankCodes(GlyphSet set) {
  GlyphTable::Blanks blanks{};
  for (std::size_t code = 0; code < blanks.size(); ++code) {
    blanks[code] = glyphAt(static_cast<std::uint8_t>(code), set) == " ";
  }
  return blanks;
}

}  // namespace

std::string_view glyphOf(std::uint8_t code, GlyphSet set) noexcept {
  // From the table: the glyphs' own texts are only read while compiling, so that the program
  // holds no table of 256 pointers, which the loader would fix up at every start.
  return glyphTable(set).glyph(code);
}

const GlyphTable& glyphTable(GlyphSet set) noexcept {
  if (set == GlyphSet::kUnicode) {
    static constexpr GlyphTable unicode(packedGlyphs(GlyphSet::kUnicode),
                                        blankCodes(GlyphSet::kUnicode));
    return unicode;
  }
  static constexpr GlyphTable ascii(packedGlyphs(GlyphSet::kAscii), blankCodes(GlyphSet::kAscii));
  return ascii;
}

std::optional<char> lineDrawingSymbol(std::uint8_t code) noexcept {
  const auto index = static_cast<std::size_t>(code - kFirstBoxCode);
  if (code < kFirstBoxCode || index >= kLineDrawingSymbols.size()) return std::nullopt;
  return kLineDrawingSymbols[index];
}

std::optional<std::uint8_t> upperHalfCodeOf(char32_t character) noexcept {
  if (character == U'\u00A0') return 255;  // shown as a plain blank, typed as a no-break space
  if (character < 0x80 || character > 0xFFFF) return std::nullopt;
  // The character in UTF-8, to compare with the glyphs (all of them one to three bytes long).
  char utf8[3];
  std::size_t length = 0;
  if (character < 0x800) {
    utf8[length++] = static_cast<char>(0xC0 | (character >> 6));
  } else {
    utf8[length++] = static_cast<char>(0xE0 | (character >> 12));
    utf8[length++] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
  }
  utf8[length++] = static_cast<char>(0x80 | (character & 0x3F));
  const std::string_view encoded(utf8, length);
  for (std::size_t code = 128; code < 255; ++code) {
    if (glyphOf(static_cast<std::uint8_t>(code), GlyphSet::kUnicode) == encoded) {
      return static_cast<std::uint8_t>(code);
    }
  }
  return std::nullopt;
}

GlyphSet localeGlyphSet() {
  // Ask the user's locale, then put the process's character type back as it was, so that
  // nothing else in the program sees another locale than before.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  GlyphSet set = GlyphSet::kAscii;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = nl_langinfo(CODESET);
    if (codeset != nullptr && isUtf8Codeset(codeset)) set = GlyphSet::kUnicode;
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return set;
}

GlyphSet GlyphChoice::setFor(std::string_view bytes) {
  if (set_) return *set_;
  const bool printableAscii =
      std::all_of(bytes.begin(), bytes.end(), [](char byte) { return byte >= ' ' && byte <= '~'; });
  // Any set shows these bytes alike: the choice stays open for the next text.
  if (printableAscii) return GlyphSet::kAscii;
  set_ = localeGlyphSet();
  return *set_;
}

}  // namespace pellastrovin
