// Prints how many bytes the terminal device sends for summary-like and review-like frames,
// for a few terminal types: the figures behind the goal of a summary in at most 4 KiB.
#include <cstdio>
#include <string>

#include "console/terminal/frame_encoder.h"
#include "tests/terminal/sample_grids.h"

namespace {

using pellastrovin::testing::put;

// A full review page: the heading, 23 entries and the bottom row, the prompt below.
pellastrovin::ScreenGrid reviewLikeGrid() {
  pellastrovin::ScreenGrid grid{};
  put(grid, 1, 20, "╔════════╤═════╤═════╤═══════╤════════════╗");
  put(grid, 2, 20, "║  Date  │ Hrs │ App │ Ac/Gt │ Type(s)    ║");
  put(grid, 3, 20, "╠════════╪═════╪═════╪═══════╪════════════╣");
  for (int entry = 0; entry < 18; ++entry) {
    const std::string day = std::to_string(10 + entry);
    put(grid, 4 + entry, 20, "║05/" + day + "/24│ 1.5 │  2  │  ACT  │ PA28-181   ║");
  }
  put(grid, 22, 20, "╚════════╧═════╧═════╧═══════╧════════════╝");
  put(grid, 24, 1, "(C)ontinue, (Q)uit? ");
  return grid;
}

}  // namespace

int main() {
  using namespace pellastrovin;
  struct Kind {
    const char* name;
    TerminalCapabilities capabilities;
  };
  const Kind kinds[] = {{"xterm-256color", loadTerminalCapabilities("xterm-256color")},
                        {"screen", loadTerminalCapabilities("screen")},
                        {"vt100", loadTerminalCapabilities("vt100")},
                        {"ansi fallback", ansiCapabilities()}};
  std::printf("%-16s %-8s %9s %9s %9s\n", "terminal", "glyphs", "summary", "one total", "review");
  for (const Kind& kind : kinds) {
    for (GlyphSet glyphs : {GlyphSet::kUnicode, GlyphSet::kAscii}) {
      FrameEncoder encoder(kind.capabilities, glyphs);
      ScreenGrid grid = testing::summaryLikeGrid();
      const std::size_t summary = encoder.encodeFrame(grid, testing::kSummaryCursor, {}).size();
      put(grid, 10, 48, " 6.5");
      const std::size_t oneTotal = encoder.encodeFrame(grid, testing::kSummaryCursor, {}).size();
      const std::size_t review = encoder.encodeFrame(reviewLikeGrid(), {24, 21}, {}).size();
      std::printf("%-16s %-8s %9zu %9zu %9zu\n", kind.name,
                  glyphs == GlyphSet::kUnicode ? "UTF-8" : "ASCII", summary, oneTotal, review);
    }
  }
  return 0;
}
