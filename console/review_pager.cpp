// The review pages: the heading, one table row per in-window entry, and the Continue/Quit prompt.
#include "console/review_pager.h"

#include <algorithm>
#include <initializer_list>

#include "console/key_choice.h"
#include "log/log_entry.h"

namespace pellastrovin {
namespace {

using namespace frame_glyph;

constexpr std::int16_t kTableIndent = 19;
constexpr std::size_t kAircraftWidth = 11;
constexpr std::initializer_list<int> kTableColumns = {8, 5, 5, 7, 12};

void writeTableRow(ScreenWriter& writer, TextView row) {
  writer.write(ScreenWriter::blanks(kTableIndent), Ending::StayOnLine);
  writer.write(row, Ending::EndLine);
}

// One entry as written in the log: every field cut by the column rules, so a short line gives
// short fields; only the aircraft field is padded to keep the right edge in place.
void writeEntryRow(ScreenWriter& writer, const LogEntry& entry) {
  const Text vertical(1, kVertical);
  const Text separator(1, kSeparator);
  writer.write(ScreenWriter::blanks(kTableIndent), Ending::StayOnLine);
  writer.write(vertical, Ending::StayOnLine);
  writer.write(entry.dateText(), Ending::StayOnLine);
  writer.write(joined({separator, " "}), Ending::StayOnLine);
  writer.write(entry.hoursShown(), Ending::StayOnLine);
  writer.write(joined({separator, "  "}), Ending::StayOnLine);
  writer.write(entry.approachesShown(), Ending::StayOnLine);
  writer.write(joined({separator, "  "}), Ending::StayOnLine);
  writer.write(entry.typeCode(), Ending::StayOnLine);
  writer.write(joined({"  ", separator, " "}), Ending::StayOnLine);
  const TextView aircraft = entry.aircraft();
  writer.write(aircraft, Ending::StayOnLine);
  writer.write(ScreenWriter::blanks(static_cast<std::int16_t>(kAircraftWidth - aircraft.size())),
               Ending::StayOnLine);
  writer.write(vertical, Ending::EndLine);
}

}  // namespace

int ReviewPager::entriesPerPage(int rows) noexcept {
  // Rows besides the entries: the three of the heading, the bottom, the empty line, the prompt
  // and the one the cursor waits on.
  constexpr int kRowsAround = 7;
  return std::clamp(rows - kRowsAround, 1, kEntriesPerPage);
}

void ReviewPager::run(FlightLogReader& log, const MonthWindow& window) {
  KeyChoice choice(keys_);
  while (writePage(log, window, entriesPerPage(screenRows_()))) {
    writer_.write("(C)ontinue, (Q)uit? ", Ending::EndLine);
    if (choice.choose("CQ") == "Q") return;
  }
}

bool ReviewPager::writePage(FlightLogReader& log, const MonthWindow& window, int entries) {
  writer_.clear();
  writeTableRow(writer_, frameRow(kTopLeft, kTopJoint, kTopRight, kTableColumns));
  writeTableRow(writer_, joined({Text(1, kVertical), "  Date  ", Text(1, kSeparator), " Hrs ",
                                 Text(1, kSeparator), " App ", Text(1, kSeparator), " Ac/Gt ",
                                 Text(1, kSeparator), " Type(s)    ", Text(1, kVertical)}));
  writeTableRow(writer_, frameRow(kMiddleLeft, kMiddleJoint, kMiddleRight, kTableColumns));

  int listed = 0;
  while (listed < entries && !log.atEnd()) {
    log.readLine(line_);
    if (!window.admits(line_)) continue;
    writeEntryRow(writer_, LogEntry(line_));
    ++listed;
  }

  writeTableRow(writer_, frameRow(kBottomLeft, kBottomJoint, kBottomRight, kTableColumns));
  writer_.write("", Ending::EndLine);
  return !log.atEnd();
}

}  // namespace pellastrovin
