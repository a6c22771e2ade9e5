// End to end: the terminal device inside tmux, read back from the pane as a user would see it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/terminal/virtual_terminal.h"

namespace pellastrovin {
namespace {

using Lines = std::vector<std::string>;

// Runs a shell command and returns what it printed.
std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  pclose(pipe);
  return output;
}

Lines linesOf(const std::string& text) {
  Lines lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The terminal type tmux's panes are best described by on this machine.
std::string paneTerminalType() {
  for (const char* name : {"tmux-256color", "screen-256color"}) {
    if (std::system((std::string("infocmp ") + name + " >/dev/null 2>&1").c_str()) == 0) {
      return name;
    }
  }
  return "screen";
}

// A private tmux server with one 80x25 pane running the probe; killed when this goes.
class ProbePane {
 public:
  explicit ProbePane(const std::string& locale) {
    static int panes = 0;
    socket_ = "pellastrovin-terminal-" + std::to_string(getpid()) + "-" + std::to_string(++panes);
    char config[] = "/tmp/pellastrovin-tmux-XXXXXX";
    const int fd = mkstemp(config);
    EXPECT_GE(fd, 0);
    const std::string settings = "set -g status off\n";
    EXPECT_EQ(write(fd, settings.data(), settings.size()), static_cast<ssize_t>(settings.size()));
    close(fd);
    config_ = config;
    tmux("new-session -d -s probe -x 80 -y 25 \"env TERM=" + paneTerminalType() +
         " LC_ALL=" + locale + " '" PELLASTROVIN_TERMINAL_PROBE "'\"");
  }
  ~ProbePane() {
    tmux("kill-server");
    unlink(config_.c_str());
  }
  ProbePane(const ProbePane&) = delete;
  ProbePane& operator=(const ProbePane&) = delete;

  // Runs a tmux command against this server.
  std::string tmux(const std::string& arguments) {
    return run("env -u TMUX tmux -u -L " + socket_ + " -f " + config_ + " " + arguments + " 2>&1");
  }

  // The pane's lines, with SGR sequences when `colours` is set.
  Lines capture(bool colours = false) {
    return linesOf(tmux(std::string("capture-pane -p -t probe") + (colours ? " -e" : "")));
  }

  // The pane's lines once `ready` holds for them, or after 20 s the last ones seen.
  Lines waitFor(const std::function<bool(const Lines&)>& ready, bool colours = false) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Lines lines = capture(colours);
    while (!ready(lines) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      lines = capture(colours);
    }
    return lines;
  }

  std::string paneFormat(const std::string& format) {
    std::string value = tmux("display -p -t probe '" + format + "'");
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

 private:
  std::string socket_;
  std::string config_;
};

std::string lineAt(const Lines& lines, std::size_t row) {
  return row <= lines.size() ? lines[row - 1] : std::string("<no row ") + std::to_string(row) + ">";
}

auto rowIs(std::size_t row, std::string text) {
  return [row, text](const Lines& lines) { return lineAt(lines, row) == text; };
}

std::string joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The probe's first five rows as the pane shows them: in UTF-8, in the terminal's own line
// drawing where the locale is not UTF-8, and in the ASCII stand-ins.
struct ProbeRow {
  std::string utf8;
  std::string lineDrawn;
  std::string ascii;
};
const ProbeRow kProbeRows[] = {
    {"╔══════════╤═══╗", "┌──────────┬───┐", "+==========+===+"},
    {"║Light red │ok ║", "│Light red │ok │", "|Light red |ok |"},
    {"╚══════════╧═══╝", "└──────────┴───┘", "+==========+===+"},
    {"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼", std::string(31, '?'), std::string(31, '?')},
    {"←[2J⌂é normal text" + std::string(29, ' ') + "clipped-here|RIGHT-EDGE",
     "?[2J?? normal text" + std::string(29, ' ') + "clipped-here|RIGHT-EDGE",
     "?[2J?? normal text" + std::string(29, ' ') + "clipped-here|RIGHT-EDGE"},
};

void expectProbeRows(const Lines& lines, bool utf8) {
  for (std::size_t row = 1; row <= std::size(kProbeRows); ++row) {
    const ProbeRow& expected = kProbeRows[row - 1];
    EXPECT_EQ(lineAt(lines, row), utf8 ? expected.utf8 : expected.ascii) << joined(lines);
  }
}

// Lines captured with their escape sequences as the pane draws them: characters written in
// the line-drawing set (shifted out to G1, which the pane's enacs makes line drawing, or with
// G0 designated as line drawing) become the lines they show; colours are dropped. The capture
// sends a set once where it starts, so the set in use carries over from line to line.
Lines withLineDrawing(const Lines& captured) {
  Lines shownLines;
  bool g0LineDrawing = false;
  bool g1LineDrawing = true;
  bool shiftedOut = false;
  for (const std::string& line : captured) {
    std::string shown;
    for (std::size_t at = 0; at < line.size(); ++at) {
      const char c = line[at];
      if (c == '\033' && at + 2 < line.size() && (line[at + 1] == '(' || line[at + 1] == ')')) {
        (line[at + 1] == '(' ? g0LineDrawing : g1LineDrawing) = line[at + 2] == '0';
        at += 2;
      } else if (c == '\033') {
        at = line.find('m', at);
      } else if (c == '\016' || c == '\017') {
        shiftedOut = c == '\016';
      } else if (shiftedOut ? g1LineDrawing : g0LineDrawing) {
        shown += testing::lineDrawingGlyphOf(c);
      } else {
        shown += c;
      }
    }
    shownLines.push_back(shown);
  }
  return shownLines;
}

// The foreground of each character of a line captured with its SGR sequences: 'r' for bright
// red, '.' for the default colour, '?' for any other; a blank shows no foreground, so ' '.
std::string foregroundsOf(const std::string& line) {
  std::string marks;
  char colour = '.';
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '\033') {
      const std::size_t end = line.find('m', at);
      const std::string parameters = line.substr(at + 2, end - at - 2);
      colour = parameters == "91"                                                ? 'r'
               : (parameters == "39" || parameters == "0" || parameters.empty()) ? '.'
                                                                                 : '?';
      at = end;
    } else if ((static_cast<unsigned char>(line[at]) & 0xC0) != 0x80) {
      marks += line[at] == ' ' ? ' ' : colour;
    }
  }
  return marks;
}

TEST(TerminalInTmux, ShowsGlyphsAndColoursAndHandsTheTerminalBack) {
  ASSERT_EQ(std::system("tmux -V >/dev/null 2>&1"), 0) << "tmux is needed for this test";
  ProbePane pane("C.UTF-8");

  const Lines lines = pane.waitFor(rowIs(24, "BOTTOM-ROW"));
  expectProbeRows(lines, true);
  EXPECT_EQ(lines.size(), 25u) << joined(lines);
  EXPECT_EQ(lineAt(lines, 25), "");
  EXPECT_EQ(pane.paneFormat("#{cursor_x},#{cursor_y},#{cursor_flag}"), "0,6,0");

  // Light red is the terminal's bright red; the normal colour is the terminal's default.
  const Lines coloured = pane.capture(true);
  for (std::size_t row : {1u, 3u, 4u, 5u}) {
    EXPECT_EQ(lineAt(coloured, row).find('\033'), std::string::npos) << lineAt(coloured, row);
  }
  EXPECT_EQ(foregroundsOf(lineAt(coloured, 2)), ".rrrrr rrr ... .") << lineAt(coloured, 2);

  // Handing back shows the cursor where the writer's stands and leaves the frame on the
  // screen, since the device never switched to the alternate screen.
  run("kill -USR1 " + pane.paneFormat("#{pane_pid}"));
  pane.waitFor([&](const Lines&) { return pane.paneFormat("#{cursor_flag}") == "1"; });
  EXPECT_EQ(pane.paneFormat("#{cursor_x},#{cursor_y},#{cursor_flag},#{alternate_on}"), "0,6,1,0");
  EXPECT_EQ(pane.capture(), lines);
}

TEST(TerminalInTmux, ASmallerTerminalShowsThePartThatFitsAndGrowingBringsBackTheWhole) {
  ASSERT_EQ(std::system("tmux -V >/dev/null 2>&1"), 0) << "tmux is needed for this test";
  ProbePane pane("C.UTF-8");
  pane.waitFor(rowIs(24, "BOTTOM-ROW"));

  pane.tmux("resize-window -t probe -x 60 -y 20");
  const std::string& row5 = kProbeRows[4].utf8;
  const std::string clippedRow5 = row5.substr(0, row5.find("RIGHT-EDGE"));
  Lines lines = pane.waitFor(rowIs(5, clippedRow5));
  EXPECT_EQ(lineAt(lines, 5), clippedRow5) << joined(lines);
  EXPECT_EQ(lines.size(), 20u) << joined(lines);
  for (std::size_t row = 6; row <= lines.size(); ++row) {
    EXPECT_EQ(lineAt(lines, row), "") << "row " << row << " must stay blank\n" << joined(lines);
  }
  EXPECT_EQ(lineAt(lines, 1), kProbeRows[0].utf8);

  pane.tmux("resize-window -t probe -x 80 -y 25");
  lines = pane.waitFor(rowIs(24, "BOTTOM-ROW"));
  expectProbeRows(lines, true);
  EXPECT_EQ(lineAt(lines, 24), "BOTTOM-ROW") << joined(lines);
  EXPECT_EQ(lineAt(lines, 6), "") << joined(lines);
}

TEST(TerminalInTmux, ALocaleThatIsNotUtf8DrawsTheFrameInTheTerminalsLineDrawing) {
  ASSERT_EQ(std::system("tmux -V >/dev/null 2>&1"), 0) << "tmux is needed for this test";
  ProbePane pane("C");
  const Lines plain = pane.waitFor(rowIs(24, "BOTTOM-ROW"));
  const Lines drawn = withLineDrawing(pane.capture(true));
  for (std::size_t row = 1; row <= std::size(kProbeRows); ++row) {
    EXPECT_EQ(lineAt(drawn, row), kProbeRows[row - 1].lineDrawn) << joined(plain);
  }
}

}  // namespace
}  // namespace pellastrovin
