// What the screen writer tells the device that shows its grid: a terminal or a plain transcript.
#pragma once

#include <string_view>

#include "base/run_failure.h"  // OutputFailed
#include "console/screen_grid.h"

namespace pellastrovin {

class ScreenDevice {
 public:
  virtual ~ScreenDevice() = default;

  // The system's error number of the first write the device could not make, 0 when none
  // failed (a terminal that went away is not counted: the key wait tells that). From then on
  // the device writes nothing; present, rowEnded and rowLeft throw OutputFailed, the others
  // stay quiet.
  virtual int outputError() const noexcept { return 0; }

  // How many rows of the grid the device can show at once now: a terminal's rows, or all of
  // them where every row is kept as it leaves (a transcript).
  virtual int shownRows() { return kScreenRows; }

  // The writer takes over the screen: its visible cursor is hidden from now on.
  virtual void takeOver() = 0;
  // A line end is about to leave `row`, which is row `rowNumber` (1-24) of the print window;
  // on row 24 it then scrolls the print window up by one row.
  virtual void rowEnded(const ScreenRow& row, int rowNumber) = 0;
  // The cursor is about to leave row `rowNumber`, which holds `row`, without a line end: a
  // control code moves it to another row, or a clear blanks the screen.
  virtual void rowLeft(const ScreenRow& row, int rowNumber) = 0;
  // The writer blanked every row.
  virtual void cleared() = 0;
  // Sounds the bell now.
  virtual void bell() = 0;
  // Shows the grid as it stands, the device's cursor placed at the writer's `cursor`.
  virtual void present(const ScreenGrid& grid, ScreenCursor cursor) = 0;
  // Forgets what the device shows, so the next present sends the whole grid.
  virtual void invalidate() = 0;
  // Whether a row once shown can be replaced where it stands (a terminal), rather than staying
  // in what was written (a transcript); only then is a passing notice worth showing.
  virtual bool replacesRows() const noexcept { return false; }

  // Writes plain text at the device's cursor, outside the grid and its colours; "\r\n" ends
  // a line. Nothing is presented over it afterwards.
  virtual void writePlain(std::string_view text) = 0;
  // Gives the screen back for a while (before the process stops): default colours, cursor shown.
  virtual void release() = 0;
  // Takes it over again after a release: cursor hidden, whole grid sent at the next present.
  virtual void reclaim() = 0;
  // Gives the screen back for good: the last frame shown, default colours, visible cursor at
  // the start of `cursor`'s row, or of the next row when `cursor` stands behind text on its
  // row (unless plain text was written since the last present, which keeps its place).
  virtual void handBack(const ScreenGrid& grid, ScreenCursor cursor) = 0;
};

}  // namespace pellastrovin
