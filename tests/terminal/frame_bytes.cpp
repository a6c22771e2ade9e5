// Prints how many bytes the terminal device sends for the summary screen, as the program
// draws it, and for a review-like page, for a few terminal types: the figures behind the goal
// of a summary in at most 4 KiB.
#include <cstdio>
#include <string>

#include "console/summary_screen.h"
#include "terminal/frame_encoder.h"
#include "testkit/recording_screen.h"
#include "tests/terminal/sample_grids.h"

namespace {

using pellastrovin::testing::put;

// The summary of an expired log with three totals short, so that it holds red cells too.
pellastrovin::ScreenGrid summaryGrid(pellastrovin::ScreenCursor& cursor) {
  using namespace pellastrovin;
  testing::RecordingScreen device(false);  // only the writer's grid is encoded here
  ScreenWriter writer(device);
  writer.start();
  writer.clear();
  CurrencyStatus status;
  status.groundTrainerHours = 4.5f;
  status.inFlightHours = 1.5f;
  status.totalHours = 6.0f;
  status.approaches = 4;
  status.totalHoursMet = true;
  const MonthWindow december("12-23-2026");
  const CurrencyForecast forecast =
      forecastCurrency(december.lastCountedMonth(), status.sumsByMonth);
  drawSummary(writer, SummaryFacts{status, forecast, december, "IFR.DAT"});
  cursor = writer.cursor();
  return writer.grid();
}

// A full review page: the heading, 17 entries and the bottom row, the prompt below.
pellastrovin::ScreenGrid reviewLikeGrid() {
  pellastrovin::ScreenGrid grid{};
  put(grid, 1, 20, "╔════════╤═════╤═════╤═══════╤════════════╗");
  put(grid, 2, 20, "║  Date  │ Hrs │ App │ Ac/Gt │ Type(s)    ║");
  put(grid, 3, 20, "╠════════╪═════╪═════╪═══════╪════════════╣");
  for (int entry = 0; entry < 17; ++entry) {
    const std::string day = std::to_string(10 + entry);
    put(grid, 4 + entry, 20, "║05/" + day + "/24│ 1.5 │  2  │  ACT  │ PA28-181   ║");
  }
  put(grid, 21, 20, "╚════════╧═════╧═════╧═══════╧════════════╝");
  put(grid, 23, 1, "(C)ontinue, (Q)uit? ");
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
  const struct {
    const char* name;
    GlyphSet glyphs;
    bool colours;
  } renderings[] = {{"UTF-8", GlyphSet::kUnicode, true},
                    {"ASCII", GlyphSet::kAscii, true},
                    {"lines", GlyphSet::kLineDrawing, true},
                    {"UTF-8 no colour", GlyphSet::kUnicode, false}};
  std::printf("%-16s %-16s %9s %9s %9s\n", "terminal", "glyphs", "summary", "one total", "review");
  for (const Kind& kind : kinds) {
    for (const auto& rendering : renderings) {
      FrameEncoder encoder(
          rendering.colours ? kind.capabilities : withoutColours(kind.capabilities),
          rendering.glyphs);
      ScreenCursor cursor;
      ScreenGrid grid = summaryGrid(cursor);
      const std::size_t summary = encoder.encodeFrame(grid, cursor, {}).size();
      put(grid, 10, 48, " 6.5");
      const std::size_t oneTotal = encoder.encodeFrame(grid, cursor, {}).size();
      const std::size_t review = encoder.encodeFrame(reviewLikeGrid(), {24, 1}, {}).size();
      std::printf("%-16s %-16s %9zu %9zu %9zu\n", kind.name, rendering.name, summary, oneTotal,
                  review);
    }
  }
  return 0;
}
