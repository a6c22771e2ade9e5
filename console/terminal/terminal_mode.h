// Standard input's terminal mode: recorded once, switched for single key presses, put back.
#pragma once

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

}  // namespace pellastrovin
