// The terminal device: every call sends at most one write of its own bytes.
#include "console/terminal/terminal_screen.h"

#include <string>
#include <utility>

#include "console/terminal/terminal_restore.h"

namespace pellastrovin {

// Turns screen calls into bytes from the encoder and sends them through the port. The encoder
// works from its memory of what the terminal shows, so output it did not draw has to be reported
// to it, as writePlain and reclaim do. Plain text ends grid drawing for good.
TerminalScreen::TerminalScreen(std::unique_ptr<TerminalPort> port,
                               TerminalCapabilities capabilities, GlyphSet glyphs)
    : port_(std::move(port)), encoder_(std::move(capabilities), glyphs) {}

void TerminalScreen::send(std::string_view bytes) {
  if (!bytes.empty()) port_->send(bytes);
}

void TerminalScreen::takeOver() {
  const TerminalCapabilities& capabilities = encoder_.capabilities();
  // Set before the cursor is hidden, so that a signal arriving between the two steps already finds
  // the bytes to restore.
  setScreenResetBytes(capabilities.resetAttributes + capabilities.showCursor);
  send(capabilities.hideCursor);
}

// The terminal shows rows through the grid, scrolled or not, so a finished row needs nothing.
void TerminalScreen::rowEnded(const ScreenRow&) {}

void TerminalScreen::bell() {
  send(encoder_.capabilities().ringBell);
}

void TerminalScreen::present(const ScreenGrid& grid, ScreenCursor cursor) {
  if (plainWritten_) return;
  send(encoder_.encodeFrame(grid, cursor, port_->size()));
}

void TerminalScreen::invalidate() {
  encoder_.forget();
}

void TerminalScreen::writePlain(std::string_view text) {
  std::string bytes = encoder_.encodeDefaultPen();
  bytes += text;
  send(bytes);
  encoder_.cursorMoved();
  // Nothing clears this again: from here on present sends nothing and handBack leaves out its
  // frame, even if the text was empty.
  plainWritten_ = true;
}

void TerminalScreen::release() {
  send(encoder_.encodeDefaultPen() + encoder_.capabilities().showCursor);
}

void TerminalScreen::reclaim() {
  send(encoder_.capabilities().hideCursor);
  // Others may have written to the terminal during the stop, so the remembered contents no longer
  // hold.
  encoder_.forget();
}

void TerminalScreen::handBack(const ScreenGrid& grid, ScreenCursor cursor) {
  std::string bytes;
  if (!plainWritten_) bytes = encoder_.encodeFrame(grid, cursor, port_->size());
  bytes += encoder_.encodeDefaultPen();
  bytes += encoder_.capabilities().showCursor;
  send(bytes);
}

}  // namespace pellastrovin
