// The command line: the program takes no arguments but answers --help and --version.
#pragma once

#include <optional>
#include <string_view>

namespace pellastrovin {

// The text to print instead of running when the arguments ask for the usage (--help) or the
// version (--version), whichever comes first; nothing when neither is there. Every other
// argument is ignored.
std::optional<std::string_view> informationRequested(int argc, const char* const argv[]);

}  // namespace pellastrovin
