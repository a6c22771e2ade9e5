// The reading notice: an alarm of the key input writes row 1, the end of the pass clears it.
#include "app/reading_notice.h"

#include "console/screen_writer.h"

namespace pellastrovin {

ReadingNotice::ReadingNotice(RunResources& run) : run_(run) {
  if (run_.device.replacesRows()) run_.keyboard.setAlarm(kDelay, [this] { show(); });
}

ReadingNotice::~ReadingNotice() {
  run_.keyboard.cancelAlarm();
  if (shown_) run_.writer.clear();
}

void ReadingNotice::show() {
  Text notice = "Reading ";
  notice += run_.log.openedName();
  notice += " ...";
  // Verbatim: a file's name may hold any byte, which must not act on the screen.
  run_.writer.writeVerbatim(notice, Ending::StayOnLine);
  shown_ = true;
  run_.writer.presentFrame();
  // Now that the pilot sees what the program waits for, Q leaves the wait.
  run_.keyboard.watchForQuit();
}

}  // namespace pellastrovin
