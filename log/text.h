// Texts: byte strings of code-page-437 characters, at most 32,767 bytes long.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pellastrovin {

using Text = std::string;
using TextView = std::string_view;

inline constexpr std::size_t kMaxTextLength = 32767;

}  // namespace pellastrovin
