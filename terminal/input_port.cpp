// Reading and waiting on standard input with poll(2) and read(2).
#include "terminal/input_port.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace pellastrovin {

namespace {

constexpr short kGone = POLLHUP | POLLERR | POLLNVAL;

}  // namespace

InputRead InputPort::readAvailable(std::span<char> buffer) const noexcept {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  int ready = 0;
  do {
    ready = ::poll(&input, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return {0, true};
  if (ready == 0) return {};
  // A terminal that hung up is gone even if it still reports bytes; redirected input may
  // hold bytes after its writer closed, and a read tells its end.
  if (terminal_ && (input.revents & kGone) != 0) return {0, true};
  ssize_t count = 0;
  do {
    count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
  } while (count < 0 && errno == EINTR);
  if (count > 0) return {static_cast<std::size_t>(count), false};
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {};
  return {0, true};
}

InputRead InputPort::readWaiting(std::span<char> buffer) const noexcept {
  const ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
  if (count > 0) return {static_cast<std::size_t>(count), false};
  if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return {};
  return {0, true};
}

InputWake InputPort::wait(int wakeDescriptor, int timeoutMs) const noexcept {
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeDescriptor, POLLIN, 0}};
  const nfds_t count = wakeDescriptor >= 0 ? 2 : 1;
  const int ready = ::poll(watched, count, timeoutMs < 0 ? -1 : timeoutMs);
  if (ready < 0) return errno == EINTR ? InputWake::kSignal : InputWake::kEnded;
  if (ready == 0) return InputWake::kTimeout;
  if (count == 2 && watched[1].revents != 0) return InputWake::kSignal;
  if (terminal_ && (watched[0].revents & kGone) != 0) return InputWake::kEnded;
  return InputWake::kInput;
}

}  // namespace pellastrovin
