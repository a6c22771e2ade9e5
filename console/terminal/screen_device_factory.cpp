// The device choice: isatty on standard output, TERM for the capabilities, the locale for glyphs.
#include "console/terminal/screen_device_factory.h"

#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "console/terminal/terminal_port.h"
#include "console/terminal/terminal_screen.h"
#include "console/terminal/transcript_screen.h"

namespace pellastrovin {

std::unique_ptr<ScreenDevice> makeScreenDevice() {
  const GlyphSet glyphs = localeGlyphSet();
  if (isatty(STDOUT_FILENO) == 1) {
    TerminalCapabilities capabilities = loadTerminalCapabilities(std::getenv("TERM"));
    if (capabilities.canDrawScreen()) {
      return std::make_unique<TerminalScreen>(makeDescriptorPort(STDOUT_FILENO),
                                              std::move(capabilities), glyphs);
    }
  }
  return std::make_unique<TranscriptScreen>(STDOUT_FILENO, glyphs);
}

}  // namespace pellastrovin
