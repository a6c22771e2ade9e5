// The transcript device: rows become lines as they are finished, so scrolled rows are kept.
#include "terminal/transcript_screen.h"

#include <algorithm>
#include <array>

#include "terminal/descriptor_output.h"
#include "terminal/terminal_screen.h"

namespace pellastrovin {
namespace {

// Past this much the buffer is written out even before the next wait.
constexpr std::size_t kFlushThreshold = 64 * 1024;

}  // namespace

TranscriptScreen::TranscriptScreen(int fd, GlyphSet glyphs, bool terminal)
    : fd_(fd), glyphs_(glyphTable(glyphs)), terminal_(terminal) {}

TranscriptScreen::~TranscriptScreen() {
  flush();
}

int TranscriptScreen::shownRows() {
  return terminal_ ? terminalSizeOf(fd_).rows : kScreenRows;
}

void TranscriptScreen::takeOver() {}

void TranscriptScreen::rowEnded(const ScreenRow& row, int rowNumber) {
  leaveRow(row, rowNumber, true);
  if (rowNumber == kPrintWindowRows) {
    // The print window scrolls up: what went out for each row moves up with it.
    std::rotate(written_.begin(), written_.begin() + 1, written_.end());
    written_.back().any = false;
  }
  if (pending_.size() >= kFlushThreshold) flush();
  failIfBroken();
}

void TranscriptScreen::rowLeft(const ScreenRow& row, int rowNumber) {
  leaveRow(row, rowNumber, false);
  if (pending_.size() >= kFlushThreshold) flush();
  failIfBroken();
}

void TranscriptScreen::cleared() {
  for (WrittenRow& written : written_) written.any = false;
}

void TranscriptScreen::leaveRow(const ScreenRow& row, int rowNumber, bool byLineEnd) {
  WrittenRow& written = written_[static_cast<std::size_t>(rowNumber - 1)];
  const std::string_view line = lineOf(row);
  if (openRow_ == rowNumber) {
    // The row stands on the terminal without its line end: what it gained goes behind it.
    openRow_ = 0;
    if (line.starts_with(written.text)) {
      pending_.append(line, written.text.size()).push_back('\n');
      written.set(line);
    } else if (written.text.starts_with(line)) {
      pending_ += '\n';
    } else {
      pending_.append("\n").append(line).push_back('\n');
      written.set(line);
    }
  } else if (!written.is(line) && (byLineEnd || !line.empty())) {
    // Not when the row shows what went out for it already, as when a control code brought the
    // cursor back to it; and a blank row only when a line end leaves it.
    endOpenRow();
    pending_.append(line).push_back('\n');
    written.set(line);
  }
  cursorRowNumber_ = 0;
  cursorRow_.clear();
}

// A file has no bell; a terminal, even a dumb one, has.
void TranscriptScreen::bell() {
  if (!terminal_) return;
  pending_ += '\a';
  flush();
}

void TranscriptScreen::present(const ScreenGrid& grid, ScreenCursor cursor) {
  if (!plainWritten_) writeUnfinishedRow(grid[static_cast<std::size_t>(cursor.row - 1)], cursor);
  flush();
  failIfBroken();
}

// A transcript keeps what it wrote; there is nothing to repaint.
void TranscriptScreen::invalidate() {}

void TranscriptScreen::writePlain(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool lineEnd = text[at] == '\n' || text.compare(at, 2, "\r\n") == 0;
    if (!plainWritten_) {
      leaveCursorRow(lineEnd);
      if (lineEnd) {
        if (text[at] == '\r') ++at;
        continue;
      }
    }
    if (lineEnd) {
      if (text[at] == '\r') ++at;
      pending_ += '\n';
      plainLineOpen_ = false;
    } else {
      pending_ += text[at];
      plainLineOpen_ = true;
    }
  }
  flush();
}

void TranscriptScreen::release() {
  flush();
}

void TranscriptScreen::reclaim() {}

void TranscriptScreen::handBack(const ScreenGrid& grid, ScreenCursor cursor) {
  if (!plainWritten_) writeUnfinishedRow(grid[static_cast<std::size_t>(cursor.row - 1)], cursor);
  // A transcript ends with a whole line, also after plain text without a line end.
  endOpenRow();
  if (plainLineOpen_) pending_ += '\n';
  plainLineOpen_ = false;
  flush();
}

std::string_view TranscriptScreen::lineOf(const ScreenRow& row, int keptColumns) {
  // A reference of its own, which the glyphs stored are not taken to change.
  const GlyphTable& glyphs = glyphs_;
  // 1 for a cell that shows as a blank, else 0: a number, so that four join in one test.
  const auto blank = [&](std::size_t cell) { return glyphs.isBlank(row[cell].code) ? 1u : 0u; };
  // The cells up to the last that does not show as a blank, or up to the kept ones: four
  // blanks a step, with one test for the four, as the rows end in runs of blanks.
  const auto kept = static_cast<std::size_t>(std::clamp(keptColumns, 0, kScreenColumns));
  std::size_t shown = row.size();
  while (shown >= kept + 4 &&
         (blank(shown - 1) & blank(shown - 2) & blank(shown - 3) & blank(shown - 4)) != 0) {
    shown -= 4;
  }
  while (shown > kept && blank(shown - 1) != 0) --shown;
  // Each glyph copied whole into room for the longest; four a step, as the loop's own count and
  // test would otherwise cost nearly as much as the copy.
  char* const line = line_.data();
  std::size_t length = 0;
#pragma GCC unroll 4
  for (std::size_t cell = 0; cell < shown; ++cell) {
    length += glyphs.put(row[cell].code, line + length);
  }
  return {line, length};
}

void TranscriptScreen::writeUnfinishedRow(const ScreenRow& row, ScreenCursor cursor) {
  cursorRow_.assign(lineOf(row, terminal_ ? std::min(cursor.column, kScreenColumns + 1) - 1 : 0));
  cursorRowNumber_ = cursor.row;
  const std::string& line = cursorRow_;
  WrittenRow& written = written_[static_cast<std::size_t>(cursor.row - 1)];
  if (line.empty() || written.is(line)) return;
  if (!terminal_) {
    pending_.append(line).push_back('\n');
  } else if (openRow_ == cursor.row && line.starts_with(written.text)) {
    pending_.append(line, written.text.size());
  } else {
    endOpenRow();
    pending_ += line;
  }
  if (terminal_) openRow_ = cursor.row;
  written.set(line);
}

void TranscriptScreen::leaveCursorRow(bool byLineEnd) {
  // As on a terminal: a line end leaves the cursor's row, which goes out if it was not written
  // yet, blank or not, so the text starts on the line after it. Text without a line end first
  // would go on that row; a transcript starts it on a line of its own, after the row's glyphs.
  // On a terminal the row may stand without its line end: the text's line end ends it there.
  const bool written = cursorRowNumber_ != 0 &&
                       written_[static_cast<std::size_t>(cursorRowNumber_ - 1)].is(cursorRow_);
  if (written && openRow_ != 0 && byLineEnd) pending_ += '\n';
  if (!written && (byLineEnd || !cursorRow_.empty())) {
    endOpenRow();
    pending_.append(cursorRow_).push_back('\n');
  }
  openRow_ = 0;
  plainWritten_ = true;
}

void TranscriptScreen::flush() {
  if (error_ == 0 && !pending_.empty()) error_ = writeAllError(fd_, pending_);
  pending_.clear();
}

}  // namespace pellastrovin
