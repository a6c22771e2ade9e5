// The row that names the log while a slow or blocked first pass keeps the summary waiting.
#pragma once

#include <chrono>

#include "app/end_sequence.h"

namespace pellastrovin {

// While it lives (around the first pass), a log that is not read through after kDelay is named
// on row 1, "Reading IFR.DAT ..." with the name of the file actually read, so that the pilot
// sees what the program waits for: a slow disk, or a FIFO that nobody writes yet. When it goes
// the screen is cleared again, so that the summary starts on row 1 of a cleared screen as ever.
// Shown only where a row can be replaced: a transcript never holds it. Once it shows, a Q typed
// on the terminal ends the run (EndByQuitKey); keys typed before stay the summary's type-ahead.
class ReadingNotice {
 public:
  static constexpr std::chrono::seconds kDelay{1};

  explicit ReadingNotice(RunResources& run);
  ~ReadingNotice();
  ReadingNotice(const ReadingNotice&) = delete;
  ReadingNotice& operator=(const ReadingNotice&) = delete;

 private:
  void show();

  RunResources& run_;
  bool shown_ = false;
};

}  // namespace pellastrovin
