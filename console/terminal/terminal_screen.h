// The screen device for a terminal: shows the grid at the top left, sending only what changed.
#pragma once

#include <memory>
#include <string_view>

#include "console/screen_device.h"
#include "console/terminal/frame_encoder.h"
#include "console/terminal/terminal_port.h"

namespace pellastrovin {

class TerminalScreen final : public ScreenDevice {
 public:
  TerminalScreen(std::unique_ptr<TerminalPort> port, TerminalCapabilities capabilities,
                 GlyphSet glyphs);

  void takeOver() override;
  void rowEnded(const ScreenRow& row) override;
  void bell() override;
  void present(const ScreenGrid& grid, ScreenCursor cursor) override;
  void invalidate() override;
  void writePlain(std::string_view text) override;
  void release() override;
  void reclaim() override;
  void handBack(const ScreenGrid& grid, ScreenCursor cursor) override;

 private:
  // Sends `bytes` in one write; nothing at all when there are none.
  void send(std::string_view bytes);

  std::unique_ptr<TerminalPort> port_;
  FrameEncoder encoder_;
  bool plainWritten_ = false;  // plain text stands at the cursor and must not be drawn over
};

}  // namespace pellastrovin
