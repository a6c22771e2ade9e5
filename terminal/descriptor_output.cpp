// writeAll: the one loop over write(2) that both screen devices use; the standard descriptors.
#include "terminal/descriptor_output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "terminal/signal_watch.h"

namespace pellastrovin {

bool writeAll(int fd, std::string_view bytes) noexcept {
  return writeAllError(fd, bytes) == 0;
}

int writeAllError(int fd, std::string_view bytes) noexcept {
  const int savedErrno = errno;
  SigpipeGuard guard;
  int error = 0;
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A descriptor left non-blocking by someone else: wait until it takes more.
      pollfd ready{fd, POLLOUT, 0};
      if (poll(&ready, 1, -1) >= 0 || errno == EINTR) {
        if ((ready.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0) continue;
      }
    }
    if (count < 0 && errno == EPIPE) guard.noteBrokenPipe();
    error = count < 0 ? errno : EIO;  // a write of 0 bytes takes nothing more
    break;
  }
  errno = savedErrno;
  return error;
}

void openMissingStandardDescriptors() noexcept {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor is this one, as the lower ones exist by now.
    const int opened = open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

}  // namespace pellastrovin
