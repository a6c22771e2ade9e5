// The glyph each code-page-437 character code shows as on a terminal: Unicode, or ASCII stand-ins.
#pragma once

#include <cstdint>
#include <string_view>

namespace pellastrovin {

// How codes become text on the terminal: UTF-8 glyphs, or plain ASCII where the locale is not
// UTF-8.
enum class GlyphSet { kUnicode, kAscii };

// The text that shows `code` in `set`: never a control byte, always one terminal column wide.
std::string_view glyphOf(std::uint8_t code, GlyphSet set) noexcept;

// The set the user's locale can show: kUnicode when its codeset is UTF-8, kAscii otherwise.
// The process's own locale is left as it was.
GlyphSet localeGlyphSet();

}  // namespace pellastrovin
