// The one restore of the terminal, shared by every end: input mode back, colours reset, cursor
// shown. It keeps its state in fixed storage so that a last-resort signal handler can run it.
#pragma once

#include <string_view>

namespace pellastrovin {

// Sets the bytes that give the terminal its look back (default colours, visible cursor).
// The screen device calls it when it takes the terminal over; at most 255 bytes are kept.
void setScreenResetBytes(std::string_view bytes) noexcept;

// Puts the terminal back: the input mode recorded when key input started, then the screen
// reset bytes. Idempotent, and async-signal-safe: it only calls tcsetattr and write.
void restoreTerminal() noexcept;

}  // namespace pellastrovin
