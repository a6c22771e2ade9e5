// The transcript device: rows become lines as they are finished, so scrolled rows are kept.
#include "console/terminal/transcript_screen.h"

#include <algorithm>

#include "console/terminal/descriptor_output.h"

namespace pellastrovin {
namespace {

// Past this much the buffer is written out even before the next wait.
constexpr std::size_t kFlushThreshold = 64 * 1024;

}  // namespace

TranscriptScreen::TranscriptScreen(int fd, GlyphSet glyphs, bool terminal)
    : fd_(fd), glyphs_(glyphs), terminal_(terminal) {}

TranscriptScreen::~TranscriptScreen() {
  flush();
}

void TranscriptScreen::takeOver() {}

void TranscriptScreen::rowEnded(const ScreenRow& row) {
  std::string line = lineOf(row);
  if (rowOpen_) {
    // The row stands on the terminal without its line end: what it gained goes behind it.
    rowOpen_ = false;
    if (line.starts_with(*shown_)) {
      pending_ += line.substr(shown_->size()) + '\n';
    } else if (shown_->starts_with(line)) {
      pending_ += '\n';
    } else {
      pending_ += '\n' + line + '\n';
    }
  } else if (!(shown_ && *shown_ == line)) {
    // The row was written already when the program waited on it; only a change writes it again.
    pending_ += line + '\n';
  }
  shown_.reset();
  cursorRow_.clear();
  if (pending_.size() >= kFlushThreshold) flush();
  failIfBroken();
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

std::string TranscriptScreen::lineOf(const ScreenRow& row, int keptColumns) const {
  std::string line;
  std::size_t kept = 0;  // the length up to the last glyph that is not a blank
  int column = 0;        // counts the cells, for the blanks kept
  for (const ScreenCell& cell : row) {
    ++column;
    const std::string_view glyph = glyphOf(cell.code, glyphs_);
    line += glyph;
    if (glyph != " " || column <= keptColumns) kept = line.size();
  }
  line.resize(kept);
  return line;
}

void TranscriptScreen::writeUnfinishedRow(const ScreenRow& row, ScreenCursor cursor) {
  std::string line =
      terminal_ ? lineOf(row, std::min(cursor.column, kScreenColumns + 1) - 1) : lineOf(row);
  cursorRow_ = line;
  if (line.empty() || (shown_ && *shown_ == line)) return;
  if (!terminal_) {
    pending_ += line + '\n';
  } else if (rowOpen_ && line.starts_with(*shown_)) {
    pending_ += line.substr(shown_->size());
  } else {
    endOpenRow();
    pending_ += line;
  }
  rowOpen_ = terminal_;
  shown_ = std::move(line);
}

void TranscriptScreen::endOpenRow() {
  if (rowOpen_) pending_ += '\n';
  rowOpen_ = false;
}

void TranscriptScreen::leaveCursorRow(bool byLineEnd) {
  // As on a terminal: a line end leaves the cursor's row, which goes out if it was not written
  // yet, blank or not, so the text starts on the line after it. Text without a line end first
  // would go on that row; a transcript starts it on a line of its own, after the row's glyphs.
  // On a terminal the row may stand without its line end: the text's line end ends it there.
  const bool written = shown_ && *shown_ == cursorRow_;
  if (written && rowOpen_ && byLineEnd) pending_ += '\n';
  if (!written && (byLineEnd || !cursorRow_.empty())) {
    endOpenRow();
    pending_ += cursorRow_ + '\n';
  }
  rowOpen_ = false;
  plainWritten_ = true;
}

void TranscriptScreen::flush() {
  if (error_ == 0 && !pending_.empty()) error_ = writeAllError(fd_, pending_);
  pending_.clear();
}

void TranscriptScreen::failIfBroken() const {
  if (error_ != 0) throw OutputFailed();
}

}  // namespace pellastrovin
