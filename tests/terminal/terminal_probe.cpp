// A probe for the tmux tests: shows a grid of glyphs and colours through the real device,
// repaints it after each SIGWINCH and hands the terminal back on SIGUSR1; it ends on "q", at
// the end of its input, or after 60 s.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "terminal/terminal_screen.h"
#include "tests/terminal/sample_grids.h"

namespace {

volatile sig_atomic_t resized = 0;
volatile sig_atomic_t handBackAsked = 0;

void noteResize(int) {
  resized = 1;
}
void noteHandBack(int) {
  handBackAsked = 1;
}

// Frame characters, light red text, codes 1-31, Esc, 127 and 130, and text out at the edges.
pellastrovin::ScreenGrid probeGrid() {
  using pellastrovin::testing::put;
  pellastrovin::ScreenGrid grid{};
  put(grid, 1, 1, "╔══════════╤═══╗");
  put(grid, 2, 1, "║");
  put(grid, 2, 2, "Light red", 12);
  put(grid, 2, 12, "│ok ║");
  put(grid, 3, 1, "╚══════════╧═══╝");
  for (int code = 1; code < 32; ++code) {
    grid[3][static_cast<std::size_t>(code - 1)] =
        pellastrovin::ScreenCell{static_cast<std::uint8_t>(code), pellastrovin::kNormalAttribute};
  }
  const std::string codes = "\033[2J\x7f\x82 normal text";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    grid[4][i] = pellastrovin::ScreenCell{static_cast<std::uint8_t>(codes[i]),
                                          pellastrovin::kNormalAttribute};
  }
  put(grid, 5, 48, "clipped-here|RIGHT-EDGE");  // a 60-column terminal ends at the bar
  put(grid, 24, 1, "BOTTOM-ROW");
  return grid;
}

}  // namespace

int main() {
  struct sigaction action {};
  action.sa_handler = noteResize;
  sigaction(SIGWINCH, &action, nullptr);
  action.sa_handler = noteHandBack;
  sigaction(SIGUSR1, &action, nullptr);

  const pellastrovin::ScreenGrid grid = probeGrid();
  const pellastrovin::ScreenCursor cursor{7, 1};
  auto screen = pellastrovin::makeScreenDevice();
  screen->takeOver();
  screen->present(grid, cursor);

  // A signal rather than a key, since the probe's terminal echoes what is typed.
  bool handedBack = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (resized != 0 && !handedBack) {
      resized = 0;
      screen->invalidate();
      screen->present(grid, cursor);
    }
    if (handBackAsked != 0 && !handedBack) {
      screen->handBack(grid, cursor);
      handedBack = true;
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 100) <= 0) continue;
    char byte = 0;
    if (read(STDIN_FILENO, &byte, 1) <= 0 || byte == 'q') break;
  }
  if (!handedBack) screen->handBack(grid, cursor);
  return 0;
}
