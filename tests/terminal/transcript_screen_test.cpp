// Tests of the transcript device, read back through a pipe.
#include "terminal/transcript_screen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <cerrno>

#include <memory>
#include <string>
#include <vector>

#include "console/screen_writer.h"

#include "tests/terminal/sample_grids.h"

namespace pellastrovin {
namespace {

using testing::put;

// A transcript device writing into a pipe, and what came out of the pipe so far.
class PipeTranscript {
 public:
  explicit PipeTranscript(GlyphSet glyphs = GlyphSet::kUnicode, bool terminal = false) {
    EXPECT_EQ(pipe(fds_), 0);
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    screen = std::make_unique<TranscriptScreen>(fds_[1], glyphs, terminal);
  }
  ~PipeTranscript() {
    screen.reset();
    if (fds_[0] >= 0) close(fds_[0]);
    close(fds_[1]);
  }
  PipeTranscript(const PipeTranscript&) = delete;
  PipeTranscript& operator=(const PipeTranscript&) = delete;

  std::string output() {
    char buffer[4096];
    ssize_t count;
    while ((count = read(fds_[0], buffer, sizeof buffer)) > 0) {
      out_.append(buffer, static_cast<std::size_t>(count));
    }
    return out_;
  }

  // The reader goes away, as `head` does once it has its lines.
  void closeReader() {
    close(fds_[0]);
    fds_[0] = -1;
  }

  std::unique_ptr<TranscriptScreen> screen;

 private:
  int fds_[2] = {-1, -1};
  std::string out_;
};

// A grid whose row `at` holds `glyphs`.
ScreenGrid gridWith(int at, std::string_view glyphs) {
  ScreenGrid grid{};
  put(grid, at, 1, glyphs);
  return grid;
}

ScreenRow row(std::string_view glyphs) {
  return gridWith(1, glyphs)[0];
}

TEST(TranscriptScreen, RowsComeOutAsLinesWhenLineEndsLeaveThem) {
  PipeTranscript transcript;
  TranscriptScreen& screen = *transcript.screen;
  screen.takeOver();
  screen.rowEnded(row("  Title    "), 1);
  screen.rowEnded(row(""), 2);
  screen.rowEnded(row("╔══╗"), 3);
  screen.bell();
  screen.present(gridWith(4, "(R)eview or (Q)uit? "), {4, 21});
  EXPECT_EQ(transcript.output(), "  Title\n\n╔══╗\n(R)eview or (Q)uit?\n");
}

TEST(TranscriptScreen, GlyphsFollowTheSetAndNoEscapeByteIsWritten) {
  const std::string line = "\033[31m" + testing::codesOf("║x═│");
  const struct {
    GlyphSet glyphs;
    const char* expected;
  } cases[] = {{GlyphSet::kUnicode, "←[31m║x═│\n"}, {GlyphSet::kAscii, "?[31m|x=|\n"}};
  for (const auto& c : cases) {
    PipeTranscript transcript(c.glyphs);
    ScreenRow cells{};
    for (std::size_t i = 0; i < line.size(); ++i) {
      cells[i] = ScreenCell{static_cast<std::uint8_t>(line[i]), kNormalAttribute};
    }
    transcript.screen->rowEnded(cells, 1);
    transcript.screen->present(ScreenGrid{}, {2, 1});
    EXPECT_EQ(transcript.output(), c.expected);
  }
}

// The codes that show as a blank (0, 32 and 255, in any colour) end no line, whatever the
// length of the run they end it with; inside the row they show. On a dumb terminal the blanks
// before the cursor of the row the program waits on stay.
TEST(TranscriptScreen, TrailingBlanksOfEveryBlankCodeAreDropped) {
  for (const std::uint8_t code : {std::uint8_t{0}, std::uint8_t{' '}, std::uint8_t{255}}) {
    for (std::size_t inside = 0; inside + 2 <= kScreenColumns; ++inside) {
      for (const int cursorColumn : {1, 2, 3, 4, 5, 41, 42, 43, 44, kScreenColumns + 1}) {
        SCOPED_TRACE(::testing::Message() << "code " << int{code} << ", " << inside
                                          << " blanks inside, cursor in column " << cursorColumn);
        ScreenGrid grid{};
        grid[0].fill(ScreenCell{code, 0x1F});
        grid[0][0].code = 'a';
        grid[0][inside + 1].code = 'b';
        const std::string shown = "a" + std::string(inside, ' ') + "b";
        PipeTranscript file;
        file.screen->present(grid, {1, cursorColumn});
        EXPECT_EQ(file.output(), shown + "\n");
        PipeTranscript terminal(GlyphSet::kUnicode, true);
        terminal.screen->present(grid, {1, cursorColumn});
        const auto kept = static_cast<std::size_t>(cursorColumn - 1);
        EXPECT_EQ(terminal.output(),
                  kept > shown.size() ? shown + std::string(kept - shown.size(), ' ') : shown);
      }
    }
  }
}

TEST(TranscriptScreen, AnUnfinishedRowIsWrittenOnceUnlessItChanges) {
  PipeTranscript transcript;
  TranscriptScreen& screen = *transcript.screen;
  const ScreenGrid prompt = gridWith(16, "(C)ontinue, (Q)uit? ");
  screen.present(prompt, {16, 21});
  screen.invalidate();
  screen.present(prompt, {16, 21});           // a repaint after a resize writes nothing more
  screen.rowEnded(prompt[15], 16);            // the line end that leaves the prompt's row
  screen.present(gridWith(17, ""), {17, 1});  // a blank row is not written
  screen.rowEnded(row("next"), 17);
  screen.present(gridWith(18, "abc"), {18, 4});
  screen.handBack(gridWith(18, "abcdef"), {18, 7});  // changed since: written again
  EXPECT_EQ(transcript.output(), "(C)ontinue, (Q)uit?\nnext\nabc\nabcdef\n");
}

// The screen writer in front of the transcript: control codes in written text move the cursor
// off a row without a line end and back over rows written before.
TEST(TranscriptScreen, EveryRowTheScreenShowsComesOutOnceInOrder) {
  const struct {
    const char* name;
    std::vector<std::string> items;  // each written with a line end
    const char* expected;
  } cases[] = {
      // A log field holding byte 11: the cursor goes home, and the rows below it are written
      // over; the row it left, and the row an empty line ends again, show nothing new.
      {"home",
       {"top", "head", "E1", "E2",
        "E3 AB\x0b"
        "CD",
        "E4", "", "(C)ontinue, (Q)uit? "},
       "top\nhead\nE1\nE2\nE3 AB\nCDp\nE4ad\n(C)ontinue, (Q)uit?\n"},
      // Up and back down: the row passed over is not written again; the one that changed is.
      {"up and down", {"one", "two", "three\x1e\x1e\x1fX"}, "one\ntwo\nthree\ntwo  X\n"},
      // A clear in the text, and one by the writer: the rows written before it came out.
      {"clear",
       {"kept",
        "half\x0c"
        "after",
        "again"},
       "kept\nhalf\nafter\nagain\n"},
      // A blank row that only moves pass over is no line of the transcript.
      {"blank rows",
       {"\x1f\x1f\x1e"
        "below"},
       "below\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PipeTranscript transcript;
    ScreenWriter writer(*transcript.screen);
    writer.start();
    writer.clear();
    for (const std::string& item : c.items) writer.write(item, Ending::EndLine);
    writer.presentFrame();
    writer.finish();
    EXPECT_EQ(transcript.output(), c.expected);
  }
}

TEST(TranscriptScreen, HandBackWritesTheRowTheCursorStandsOn) {
  PipeTranscript transcript;
  transcript.screen->rowEnded(row("done"), 4);
  transcript.screen->handBack(gridWith(5, "last words"), {5, 11});
  EXPECT_EQ(transcript.output(), "done\nlast words\n");
}

TEST(TranscriptScreen, PlainTextStartsAfterTheLineEndThatLeavesTheCursorRow) {
  const struct {
    const char* name;
    ScreenGrid grid;
    ScreenCursor cursor;
    const char* expected;
  } cases[] = {
      {"after a clear", gridWith(1, ""), {1, 1}, "\nFile not found\nHit\n"},
      {"below a prompt",
       gridWith(16, "(R)eview or (Q)uit? "),
       {16, 21},
       "(R)eview or (Q)uit?\nFile not found\nHit\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PipeTranscript transcript;
    TranscriptScreen& screen = *transcript.screen;
    screen.present(c.grid, c.cursor);
    screen.writePlain("\r\nFile not found\r\n");
    screen.writePlain("Hit");
    screen.handBack(c.grid, c.cursor);  // ends the open line; the grid is not written again
    EXPECT_EQ(transcript.output(), c.expected);
  }
}

// A terminal that cannot address its cursor: the row waited on stays open behind the cursor,
// the bell sounds, and whatever follows starts behind it or on the next line.
TEST(TranscriptScreen, OnADumbTerminalThePromptKeepsTheCursorAndTheBellSounds) {
  const ScreenCursor behindPrompt{16, 21};
  ScreenGrid summary = gridWith(16, "(R)eview or (Q)uit? ");
  PipeTranscript file;
  PipeTranscript terminal(GlyphSet::kUnicode, true);
  for (PipeTranscript* transcript : {&file, &terminal}) {
    transcript->screen->rowEnded(row("Your IFR currency has EXPIRED"), 13);
    transcript->screen->present(summary, behindPrompt);
    transcript->screen->bell();
    transcript->screen->present(summary, behindPrompt);
  }
  EXPECT_EQ(file.output(), "Your IFR currency has EXPIRED\n(R)eview or (Q)uit?\n");
  EXPECT_EQ(terminal.output(), "Your IFR currency has EXPIRED\n(R)eview or (Q)uit? \a");

  // The review replaces the summary: its first row starts on a line of its own.
  terminal.screen->rowLeft(summary[15], 16);  // the review's clear
  terminal.screen->cleared();
  terminal.screen->rowEnded(row("Date"), 1);
  // A page prompt that grows on its row goes out piece by piece.
  ScreenGrid page = gridWith(24, "(C)ontinue");
  terminal.screen->present(page, {24, 11});
  put(page, 24, 11, ", (Q)uit? ");
  terminal.screen->present(page, {24, 21});
  terminal.screen->handBack(page, {24, 21});
  EXPECT_EQ(terminal.output(),
            "Your IFR currency has EXPIRED\n(R)eview or (Q)uit? \a\nDate\n"
            "(C)ontinue, (Q)uit? \n");

  PipeTranscript reported(GlyphSet::kUnicode, true);
  reported.screen->present(summary, behindPrompt);
  reported.screen->writePlain("\r\nFile not found\r\n\r\nHit any key");
  EXPECT_EQ(reported.output(), "(R)eview or (Q)uit? \nFile not found\n\nHit any key");
}

TEST(TranscriptScreen, AClosedPipeOrAFullDiskStopsTheOutputAndKeepsTheError) {
  PipeTranscript transcript;
  transcript.closeReader();
  transcript.screen->rowEnded(row("nobody reads this"), 1);  // held until the present
  EXPECT_THROW(transcript.screen->present(gridWith(2, "nor this"), {2, 9}), OutputFailed);
  EXPECT_THROW(transcript.screen->rowEnded(row("nor this"), 2), OutputFailed);
  transcript.screen->writePlain("\r\nFile not found\r\n");  // the end's calls stay quiet
  transcript.screen->handBack(gridWith(2, "nor this"), {2, 9});
  EXPECT_EQ(transcript.screen->outputError(), EPIPE);
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);  // no SIGPIPE left to strike later

  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  {
    TranscriptScreen screen(full, GlyphSet::kUnicode);
    screen.rowEnded(row("no space"), 1);
    screen.handBack(gridWith(2, "left"), {2, 5});
    EXPECT_EQ(screen.outputError(), ENOSPC);
  }
  close(full);
}

}  // namespace
}  // namespace pellastrovin
