// Standard input's terminal mode (recorded once, switched for single key presses, put back) and
// the one restore of the terminal shared by every end: input mode back, colours reset, cursor
// shown. Both keep their state in fixed storage so that a last-resort signal handler can run it.
#pragma once

#include <string_view>

namespace pellastrovin {

// Records standard input's mode as the one every restore puts back. False, and nothing
// recorded, when standard input is not a terminal whose mode can be read.
bool recordInputMode() noexcept;

// Sets the mode the key polls need, derived from the recorded one: no line editing, no echo,
// no signals from keys, no flow control, reads that never wait. Switched at once (type-ahead
// is kept). Nothing happens when no mode was recorded.
void setKeyMode() noexcept;

// Puts the recorded mode back if the key mode was set since the last restore. Idempotent and
// async-signal-safe (one tcsetattr).
void restoreInputMode() noexcept;

// Discards what the terminal received but nobody read yet.
void discardTypeAhead() noexcept;

// Sets the bytes that give the terminal its look back (default colours, visible cursor).
// The screen device calls it when it takes the terminal over; at most 255 bytes are kept.
void setScreenResetBytes(std::string_view bytes) noexcept;

// Puts the terminal back: the input mode recorded when key input started, then the screen
// reset bytes. Idempotent, and async-signal-safe: it only calls tcsetattr and write.
void restoreTerminal() noexcept;

}  // namespace pellastrovin
