// The screen device for a file or a pipe: the screen comes out as plain UTF-8 (or ASCII) lines.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/screen_device.h"
#include "terminal/glyphs.h"

namespace pellastrovin {

// Writes each row as a line when the cursor leaves it (a line end always, a control code's move
// or a clear unless the row is blank), and the row the cursor stands on when the program waits
// or ends; never an escape sequence. A row goes out again only when it shows something else
// than when it last went out, or has been blanked since: every row the screen shows comes out
// once, in the order the screen showed them, also when the log's control codes move the cursor.
// On a terminal that cannot address its cursor (TERM=dumb) the row the program waits on goes
// out without its line end, up to the cursor, so that the cursor stands behind the prompt, and
// the bell sounds. A failed write stops the output and is kept as the outputError.
class TranscriptScreen final : public ScreenDevice {
 public:
  TranscriptScreen(int fd, GlyphSet glyphs, bool terminal = false);
  ~TranscriptScreen() override;
  TranscriptScreen(const TranscriptScreen&) = delete;
  TranscriptScreen& operator=(const TranscriptScreen&) = delete;

  // A file's pages are the screen's; a terminal's fit its rows, as it scrolls the lines up.
  int shownRows() override;
  void takeOver() override;
  void rowEnded(const ScreenRow& row, int rowNumber) override;
  void rowLeft(const ScreenRow& row, int rowNumber) override;
  void cleared() override;
  void bell() override;
  void present(const ScreenGrid& grid, ScreenCursor cursor) override;
  void invalidate() override;
  void writePlain(std::string_view text) override;
  void release() override;
  void reclaim() override;
  void handBack(const ScreenGrid& grid, ScreenCursor cursor) override;
  int outputError() const noexcept override { return error_; }

 private:
  // The row's glyphs, trailing blanks dropped except those before column `keptColumns` + 1:
  // a view of the device's own room for one line, good until the next call, so that no row
  // allocates.
  std::string_view lineOf(const ScreenRow& row, int keptColumns = 0);
  // Writes row `rowNumber`, left by the cursor, unless it went out so already; a blank row only
  // when a line end leaves it.
  void leaveRow(const ScreenRow& row, int rowNumber, bool byLineEnd);
  void writeUnfinishedRow(const ScreenRow& row, ScreenCursor cursor);
  // Ends the row that went out without its line end, if there is one.
  void endOpenRow() {
    if (openRow_ != 0) pending_ += '\n';
    openRow_ = 0;
  }
  void leaveCursorRow(bool byLineEnd);
  void flush();
  // Throws OutputFailed once a write has failed.
  void failIfBroken() const {
    if (error_ != 0) throw OutputFailed();
  }

  // What went out for a row of the print window since it was last blanked, if anything. Its
  // text keeps its storage from row to row, so that no row allocates.
  struct WrittenRow {
    bool any = false;
    std::string text;
    bool is(std::string_view line) const { return any && text == line; }
    void set(std::string_view line) {
      any = true;
      text.assign(line);
    }
  };

  int fd_;
  const GlyphTable& glyphs_;
  bool terminal_;
  std::string pending_;  // written at the next flush
  int error_ = 0;        // a write failed: the output is dropped from then on
  std::array<WrittenRow, kPrintWindowRows> written_;  // by row, from row 1
  int cursorRowNumber_ = 0;  // the cursor's row at the last present, 0 once it was left
  std::string cursorRow_;    // that row as a line
  std::array<char, kScreenColumns * GlyphTable::kRoom> line_;  // the room of lineOf
  bool plainWritten_ = false;   // plain text has left the cursor's row
  bool plainLineOpen_ = false;  // the plain text's last line has no line end yet
  int openRow_ = 0;  // the row that went out without its line end, 0 when none (terminal only)
};

}  // namespace pellastrovin
