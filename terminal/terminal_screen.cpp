// The terminal device (every call sends at most one write of its own bytes), its port on a file
// descriptor, and the choice of device for standard output.
#include "terminal/terminal_screen.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "terminal/descriptor_output.h"
#include "terminal/terminal_mode.h"
#include "terminal/transcript_screen.h"

namespace pellastrovin {

TerminalSize terminalSizeOf(int fd) noexcept {
  winsize window{};
  if (ioctl(fd, TIOCGWINSZ, &window) != 0 || window.ws_row == 0 || window.ws_col == 0) {
    return TerminalSize{};
  }
  return TerminalSize{window.ws_row, window.ws_col};
}

TerminalScreen::TerminalScreen(std::unique_ptr<TerminalPort> port,
                               TerminalCapabilities capabilities, GlyphSet glyphs)
    : port_(std::move(port)), encoder_(std::move(capabilities), glyphs) {}

void TerminalScreen::send(std::string_view bytes) {
  if (bytes.empty() || error_ != 0) return;
  const int error = port_->send(bytes);
  // A terminal that has gone away gives EIO; the key wait ends the run as a hang-up for it.
  if (error != EIO) error_ = error;
}

void TerminalScreen::takeOver() {
  const TerminalCapabilities& capabilities = encoder_.capabilities();
  const bool lineDrawing = encoder_.glyphs() == GlyphSet::kLineDrawing;
  setScreenResetBytes(capabilities.resetAttributes +
                      (lineDrawing ? capabilities.exitLineDrawing : std::string()) +
                      capabilities.showCursor);
  send(capabilities.hideCursor);
}

// The terminal shows the grid as it stands at each present, so rows left and clears need
// nothing.
void TerminalScreen::rowEnded(const ScreenRow&, int) {}
void TerminalScreen::rowLeft(const ScreenRow&, int) {}
void TerminalScreen::cleared() {}

void TerminalScreen::bell() {
  send(encoder_.capabilities().ringBell);
}

void TerminalScreen::present(const ScreenGrid& grid, ScreenCursor cursor) {
  const bool repaint = std::exchange(repaintOwed_, false);
  if (!plainWritten_) {
    send(encoder_.encodeFrame(grid, cursor, port_->size()));
  } else if (repaint) {
    // Plain text started at the grid's cursor (a report and its key request): after the
    // whole grid it goes out again from there.
    std::string bytes = encoder_.encodeFrame(grid, cursor, port_->size());
    bytes += encoder_.encodeDefaultPen();
    bytes += plainText_;
    send(bytes);
    encoder_.cursorMoved();
  }
  if (error_ != 0) throw OutputFailed();
}

void TerminalScreen::invalidate() {
  encoder_.forget();
  repaintOwed_ = true;
}

void TerminalScreen::writePlain(std::string_view text) {
  std::string bytes = encoder_.encodeDefaultPen();
  bytes += text;
  send(bytes);
  encoder_.cursorMoved();
  plainWritten_ = true;
  plainText_ += text;
}

void TerminalScreen::release() {
  send(encoder_.encodeDefaultPen() + encoder_.capabilities().showCursor);
}

void TerminalScreen::reclaim() {
  send(encoder_.capabilities().hideCursor);
  encoder_.forget();
  repaintOwed_ = true;
}

void TerminalScreen::handBack(const ScreenGrid& grid, ScreenCursor cursor) {
  std::string bytes;
  if (!plainWritten_) bytes = encoder_.encodeFrame(grid, cursor, port_->size());
  bytes += encoder_.encodeDefaultPen();
  // The shell's prompt goes on a fresh line of its own, not behind the program's last prompt;
  // plain text has ended its own line.
  if (!plainWritten_ && cursor.column > 1) bytes += "\r\n";
  bytes += encoder_.capabilities().showCursor;
  send(bytes);
}

namespace {

class DescriptorPort final : public TerminalPort {
 public:
  explicit DescriptorPort(int fd) : fd_(fd) {}

  TerminalSize size() override { return terminalSizeOf(fd_); }

  int send(std::string_view bytes) override { return writeAllError(fd_, bytes); }

 private:
  int fd_;
};

}  // namespace

bool coloursWanted(const char* noColour) noexcept {
  return noColour == nullptr || *noColour == '\0';
}

ScreenChoices choicesOfEnvironment() {
  return ScreenChoices{localeGlyphSet(), coloursWanted(std::getenv("NO_COLOR"))};
}

std::unique_ptr<ScreenDevice> makeScreenDevice(const ScreenChoices& choices) {
  if (isatty(STDOUT_FILENO) == 1) {
    TerminalCapabilities capabilities = loadTerminalCapabilities(std::getenv("TERM"));
    if (capabilities.canDrawScreen()) {
      if (!choices.colours) capabilities = withoutColours(std::move(capabilities));
      // Where the locale has no box drawing, the terminal's own line-drawing set still does.
      const GlyphSet glyphs = choices.glyphs == GlyphSet::kAscii && capabilities.hasLineDrawing()
                                  ? GlyphSet::kLineDrawing
                                  : choices.glyphs;
      return std::make_unique<TerminalScreen>(std::make_unique<DescriptorPort>(STDOUT_FILENO),
                                              std::move(capabilities), glyphs);
    }
  }
  return std::make_unique<TranscriptScreen>(STDOUT_FILENO, choices.glyphs,
                                            isatty(STDOUT_FILENO) == 1);
}

std::unique_ptr<ScreenDevice> makeScreenDevice() {
  return makeScreenDevice(choicesOfEnvironment());
}

}  // namespace pellastrovin
