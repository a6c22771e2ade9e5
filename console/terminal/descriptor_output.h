// Writing bytes to a file descriptor whole, without dying on a closed pipe.
#pragma once

#include <string_view>

namespace pellastrovin {

// Writes all of `bytes` to `fd` in as few write(2) calls as the system allows (one, unless it
// takes only part or a signal interrupts it). A closed pipe gives EPIPE here instead of
// SIGPIPE's default end of the process. False when the bytes could not all be written.
bool writeAll(int fd, std::string_view bytes) noexcept;

}  // namespace pellastrovin
