// Standard input at the byte level: reads that never wait, and the one wait in poll(2).
#pragma once

#include <cstddef>
#include <span>

namespace pellastrovin {

// What a wait for standard input ended with.
enum class InputWake {
  kInput,    // bytes (or, when not a terminal, possibly the end) are there to read
  kSignal,   // the wake descriptor became readable, or a signal interrupted the wait
  kTimeout,  // the time given passed
  kEnded,    // the terminal has gone away (hang-up, error, closed descriptor)
};

// What a read gave: the number of bytes, and whether standard input is at its end or gone.
struct InputRead {
  std::size_t count = 0;
  bool ended = false;
};

// Standard input, a terminal or redirected. A terminal that hangs up, fails a read with EIO
// or reads 0 bytes when poll(2) said it was ready is at its end; redirected input is at its
// end when a read gives 0 bytes.
class InputPort {
 public:
  explicit InputPort(bool terminal) noexcept : terminal_(terminal) {}

  // Reads the bytes that are there, at most buffer.size(), without waiting.
  InputRead readAvailable(std::span<char> buffer) const noexcept;
  // Redirected input: reads at most buffer.size() bytes, waiting for one in read(2) itself,
  // which a signal breaks as it breaks a wait. Gives none, not at the end, when a signal broke
  // the read or the descriptor does not wait (another process made it non-blocking).
  InputRead readWaiting(std::span<char> buffer) const noexcept;
  // Blocks until standard input has something, `wakeDescriptor` is readable, or `timeoutMs`
  // milliseconds passed (a negative time: no limit). No CPU is spent meanwhile.
  InputWake wait(int wakeDescriptor, int timeoutMs) const noexcept;

 private:
  bool terminal_;
};

}  // namespace pellastrovin
