// The review: the in-window entries of the log in a framed table, a screenful to a page.
#pragma once

#include <functional>
#include <utility>

#include "console/key_source.h"
#include "console/screen_grid.h"
#include "console/screen_writer.h"
#include "log/flight_log_reader.h"
#include "log/month_window.h"

namespace pellastrovin {

// How many rows the screen the review is shown on has now; a terminal smaller than the grid
// gets pages that fit it.
using ScreenRowCount = std::function<int()>;

// The count of a screen that shows the whole grid.
inline int wholeGridRows() noexcept {
  return kScreenRows;
}

class ReviewPager {
 public:
  // The most entries a page lists: with the heading (3 rows), the bottom, an empty line and the
  // prompt they fill rows 1-23 of the print window, and the cursor waits on row 24, so that
  // nothing of the page scrolls out of sight.
  static constexpr int kEntriesPerPage = 17;

  // The entries a page lists on a screen of `rows` rows: as many as leave the whole page and the
  // cursor below its prompt on it, at least 1, at most kEntriesPerPage.
  static int entriesPerPage(int rows) noexcept;

  ReviewPager(ScreenWriter& writer, KeySource& keys, ScreenRowCount screenRows = wholeGridRows)
      : writer_(writer), keys_(keys), screenRows_(std::move(screenRows)) {}

  // Lists the in-window entries of the open `log` from where it stands, page by page, until
  // the user quits with Q or the log ends; the caller closes the log.
  void run(FlightLogReader& log, const MonthWindow& window);

 private:
  // Writes one page of at most `entries` entries; returns whether the log has lines left.
  bool writePage(FlightLogReader& log, RememberedMonths& months, int entries);

  ScreenWriter& writer_;
  KeySource& keys_;
  ScreenRowCount screenRows_;
};

}  // namespace pellastrovin
