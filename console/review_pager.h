// The review: the in-window entries of the log in a framed table, 23 to a page.
#pragma once

#include "console/key_source.h"
#include "console/screen_writer.h"
#include "log/flight_log_reader.h"
#include "log/month_window.h"

namespace pellastrovin {

class ReviewPager {
 public:
  static constexpr int kEntriesPerPage = 23;

  ReviewPager(ScreenWriter& writer, KeySource& keys) noexcept : writer_(writer), keys_(keys) {}

  // Lists the in-window entries of the open `log` from where it stands, page by page, until
  // the user quits with Q or the log ends; the caller closes the log.
  void run(FlightLogReader& log, const MonthWindow& window);

 private:
  // Writes one page of at most 23 entries; returns whether the log has lines left.
  bool writePage(FlightLogReader& log, const MonthWindow& window);

  ScreenWriter& writer_;
  KeySource& keys_;
  Text line_;  // the line being listed, its storage reused from line to line
};

}  // namespace pellastrovin
