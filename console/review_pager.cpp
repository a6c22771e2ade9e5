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

// The items of an entry's row that are the same on every row, as texts of their own: a row is
// written item by item from these and from views of its line, with nothing made for it.
constexpr TextView kBlanks = "                   ";
static_assert(kBlanks.size() >= kTableIndent && kBlanks.size() >= kAircraftWidth);
constexpr TextView kIndent = kBlanks.substr(0, kTableIndent);
constexpr char kLeftEdge[] = {kVertical};
constexpr char kAfterDate[] = {kSeparator, ' '};
constexpr char kAfterHours[] = {kSeparator, ' ', ' '};
constexpr char kAfterApproaches[] = {kSeparator, ' ', ' '};
constexpr char kAfterTypeCode[] = {' ', ' ', kSeparator, ' '};
constexpr char kRightEdge[] = {kVertical};

template <std::size_t length>
constexpr TextView itemOf(const char (&characters)[length]) {
  return {characters, length};
}

void writeTableRow(ScreenWriter& writer, TextView row) {
  writer.write({kIndent, row}, Ending::EndLine);
}

// One entry as written in the log: every field cut by the column rules, so a short line gives
// short fields; only the aircraft field is padded to keep the right edge in place. Verbatim:
// the log's bytes are shown, never obeyed, so that each row keeps its width.
void writeEntryRow(ScreenWriter& writer, const LogEntry& entry) {
  const TextView aircraft = entry.aircraft();
  writer.writeVerbatim(
      {kIndent, itemOf(kLeftEdge), entry.dateText(), itemOf(kAfterDate), entry.hoursShown(),
       itemOf(kAfterHours), entry.approachesShown(), itemOf(kAfterApproaches), entry.typeCode(),
       itemOf(kAfterTypeCode), aircraft, kBlanks.substr(0, kAircraftWidth - aircraft.size()),
       itemOf(kRightEdge)},
      Ending::EndLine);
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
  RememberedMonths months(window);
  while (writePage(log, months, entriesPerPage(screenRows_()))) {
    writer_.write("(C)ontinue, (Q)uit? ", Ending::EndLine);
    // A quit, or input that ran out, ends the review.
    if (choice.choose("CQ") != "C") return;
  }
}

bool ReviewPager::writePage(FlightLogReader& log, RememberedMonths& months, int entries) {
  // The frame's rows, the same on every page, made once.
  static const Text kTop = frameRow(kTopLeft, kTopJoint, kTopRight, kTableColumns);
  static const Text kHeading = joined({Text(1, kVertical), "  Date  ", Text(1, kSeparator), " Hrs ",
                                       Text(1, kSeparator), " App ", Text(1, kSeparator), " Ac/Gt ",
                                       Text(1, kSeparator), " Type(s)    ", Text(1, kVertical)});
  static const Text kMiddle = frameRow(kMiddleLeft, kMiddleJoint, kMiddleRight, kTableColumns);
  static const Text kBottom = frameRow(kBottomLeft, kBottomJoint, kBottomRight, kTableColumns);
  writer_.clear();
  writeTableRow(writer_, kTop);
  writeTableRow(writer_, kHeading);
  writeTableRow(writer_, kMiddle);

  int listed = 0;
  while (listed < entries && !log.atEnd()) {
    // Viewed in the reader's block, which stays as it is until the row has been written.
    const TextView line = log.readLineView();
    if (months.monthsBack(line) == MonthWindow::kNotCounted) continue;
    writeEntryRow(writer_, LogEntry(line));
    ++listed;
  }

  writeTableRow(writer_, kBottom);
  writer_.write("", Ending::EndLine);
  return !log.atEnd();
}

}  // namespace pellastrovin
