// Writing bytes to a file descriptor whole, without dying on a closed pipe; standard descriptors.
#pragma once

#include <string_view>

namespace pellastrovin {

// Writes all of `bytes` to `fd` in as few write(2) calls as the system allows (one, unless it
// takes only part or a signal interrupts it). A closed pipe gives EPIPE here instead of
// SIGPIPE's default end of the process. False when the bytes could not all be written.
bool writeAll(int fd, std::string_view bytes) noexcept;

// As writeAll, but gives the system's error number of the failed write, 0 when all was written.
int writeAllError(int fd, std::string_view bytes) noexcept;

// Opens each of standard input, output and error that is closed on /dev/null for reading, so
// that nothing the program opens later lands on 0, 1 or 2: a closed input then reads as empty,
// and a closed output still fails its writes (EBADF) rather than swallowing them.
void openMissingStandardDescriptors() noexcept;

}  // namespace pellastrovin
