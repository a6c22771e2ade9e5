// The summary screen, row by row.
#include "console/summary_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/key_choice.h"
#include "log/exact_decimal.h"

namespace pellastrovin {
namespace {

using namespace frame_glyph;

// Lays out the summary as one 80-column page and then waits for the reader's choice. The totals,
// verdict, forecast and month window arrive already worked out, so this code only turns them into
// text and places it. Everything goes through one writer whose cursor and colour carry over from
// call to call, so the writes must keep their order and a changed colour must be set back before
// normal text follows.
constexpr std::int16_t kBannerIndent = 34;
constexpr std::int16_t kSubtitleIndent = 28;
// The smallest indent that still makes the bottom border wrap: the box is 51 columns wide, so 15 +
// 51 + 15 = 81 overruns the 80-column row, whereas 14 + 51 + 14 = 79 would fit and start the
// border on row 10.
constexpr std::int16_t kBoxIndent = 15;
constexpr std::int16_t kNormalColour = 7;
constexpr std::int16_t kShortColour = 12;  // light red: a total below its minimum
// Inner widths, without the verticals. Each equals the length of its title with the blanks around
// it, so a changed title needs its width changed here and its blanks changed in writeTotalsRow.
constexpr std::initializer_list<int> kBoxColumns = {16, 11, 7, 12};

constexpr std::string_view kExpiredText = "Your IFR currency has EXPIRED";
constexpr std::string_view kCurrentText =
    "You are IFR current.  Currency will expire 6 months from: ";

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

Text monthName(const CalendarMonth& month) {
  // The month must be 1 to 12, as the index is not checked; month 4 of 2027 gives "Apr 2027".
  Text name(kMonthNames[static_cast<std::size_t>(month.month - 1)]);
  name += ' ';
  name += std::to_string(month.year);
  return name;
}

// `text` after `indent` blanks, verbatim: the rows name the log and the date of one of its
// entries, whose bytes are shown and never obeyed, and the summary's own texts hold no codes
// that act.
void writeIndented(ScreenWriter& writer, std::int16_t indent, TextView text) {
  writer.write(ScreenWriter::blanks(indent), Ending::StayOnLine);
  writer.writeVerbatim(text, Ending::EndLine);
}

void writeEmptyLine(ScreenWriter& writer) {
  writer.write("", Ending::EndLine);
}

// A row centred by the verdict's rule; a text wider than the row starts in column 1 and wraps.
void writeCentred(ScreenWriter& writer, TextView text) {
  const int blanks = std::max(centringBlanks(static_cast<int>(text.size())), 0);
  writeIndented(writer, static_cast<std::int16_t>(blanks), text);
}

// Row 15: the lines that look wrong, centred, in light red from the text's first character on;
// else empty.
void writeLintRow(ScreenWriter& writer, const SummaryFacts& facts) {
  if (facts.linesLookingWrong == 0) {
    writeEmptyLine(writer);
    return;
  }
  const Text text = lintNoticeText(facts.linesLookingWrong, facts.logName);
  const int blanks = std::max(centringBlanks(static_cast<int>(text.size())), 0);
  writer.write(ScreenWriter::blanks(static_cast<std::int16_t>(blanks)), Ending::StayOnLine);
  writer.setForeground(kShortColour);
  writer.writeVerbatim(text, Ending::StayOnLine);
  writer.setForeground(kNormalColour);
  writer.write("", Ending::EndLine);
}

// Row 10: each value under its title, the short ones in light red. The in-flight colour is set
// before its separator, so that separator shows red with it. The values are the exact sums
// that the minimums are tested on, so that what is shown is what decides.
void writeTotalsRow(ScreenWriter& writer, const CurrencyStatus& status) {
  const CurrencySums sums = windowSums(status.sumsByMonth);
  const Text blank = " ";
  const Text separator(1, kSeparator);
  writer.write(ScreenWriter::blanks(kBoxIndent), Ending::StayOnLine);
  writer.write(joined({Text(1, kVertical), ScreenWriter::blanks(6)}), Ending::StayOnLine);
  writer.writePicture(sums.groundTrainerHours, kHoursPicture);

  if (!status.inFlightHoursMet) writer.setForeground(kShortColour);
  writer.write(joined({ScreenWriter::blanks(6), separator, ScreenWriter::blanks(4)}),
               Ending::StayOnLine);
  writer.writePicture(sums.inFlightHours, kHoursPicture);
  writer.setForeground(kNormalColour);

  writer.write(joined({ScreenWriter::blanks(3), separator, ScreenWriter::blanks(2)}),
               Ending::StayOnLine);
  if (!status.totalHoursMet) writer.setForeground(kShortColour);
  writer.writePicture(sums.totalHours(), kHoursPicture);
  writer.setForeground(kNormalColour);

  writer.write(joined({blank, separator, ScreenWriter::blanks(4)}), Ending::StayOnLine);
  if (!status.approachesMet) writer.setForeground(kShortColour);
  writer.writePicture(sums.approaches, kApproachesPicture);
  writer.setForeground(kNormalColour);

  writer.write(joined({ScreenWriter::blanks(5), Text(1, kVertical)}), Ending::StayOnLine);
}

}  // namespace

Text verdictText(const CurrencyStatus& status) {
  if (status.verdict == Verdict::kExpired) return Text(kExpiredText);
  return joined({kCurrentText, status.qualifyingDate});
}

Text forecastText(const CurrencyForecast& forecast) {
  // The date is optional, so it is tested before it is dereferenced.
  if (forecast.current && forecast.currentThrough) {
    const CalendarDate& through = *forecast.currentThrough;
    return "Current through " + std::to_string(through.day) + " " +
           monthName(CalendarMonth{through.month, through.year}) + ".";
  }
  return "Still needed: " + missingWords(forecast.missingNow) + ".";
}

Text lintNoticeText(std::size_t lines, TextView logName) {
  const bool one = lines == 1;
  return joined({std::to_string(lines), one ? " line of " : " lines of ", logName,
                 one ? " looks wrong" : " look wrong", ": pellastrovin --lint names them."});
}

int centringBlanks(int textLength) {
  const int twice = 80 - textLength;  // twice the blanks wanted
  if (twice % 2 == 0) return twice / 2;
  // Here `twice` is odd, so taking 1 off makes the division exact, for negative values too. A
  // 29-character text gives 51, then 25, which is odd and becomes 26; a 27-character text gives
  // 53, then 26, which stays.
  const int below = (twice - 1) / 2;
  return below % 2 == 0 ? below : below + 1;
}

void drawSummary(ScreenWriter& writer, const SummaryFacts& facts) {
  const CurrencyStatus& status = facts.status;
  writeIndented(writer, kBannerIndent, "Pellastrovin");
  writeIndented(writer, kBannerIndent, "Version 1.0");
  writeEmptyLine(writer);
  writeIndented(writer, kSubtitleIndent, joined({"Instrument currency from ", facts.logName}));
  writeIndented(writer, kSubtitleIndent,
                joined({"Months counted: ", monthName(facts.window.firstCountedMonth()), " - ",
                        monthName(facts.window.lastCountedMonth())}));
  writeEmptyLine(writer);

  writeIndented(writer, kBoxIndent, frameRow(kTopLeft, kTopJoint, kTopRight, kBoxColumns));
  writeIndented(writer, kBoxIndent,
                joined({Text(1, kVertical), " Ground Trainer ", Text(1, kSeparator), " In Flight ",
                        Text(1, kSeparator), " Total ", Text(1, kSeparator), " Approaches ",
                        Text(1, kVertical)}));
  writeIndented(writer, kBoxIndent, frameRow(kMiddleLeft, kMiddleJoint, kMiddleRight, kBoxColumns));
  writeTotalsRow(writer, status);
  // The blanks do not fit behind the 66-column totals row, so they start row 11 themselves.
  writeIndented(writer, kBoxIndent, frameRow(kBottomLeft, kBottomJoint, kBottomRight, kBoxColumns));
  writeEmptyLine(writer);

  if (status.verdict == Verdict::kExpired) writer.bell();
  writeCentred(writer, verdictText(status));
  // The verdict's date is the entry that first met the minimums; row 14 says when currency ends.
  writeCentred(writer, forecastText(facts.forecast));
  writeLintRow(writer, facts);
  writer.write("(R)eview or (Q)uit? ", Ending::StayOnLine);
}

std::optional<Text> SummaryScreen::show(const SummaryFacts& facts) {
  // Nothing here clears the screen or homes the cursor, so the caller must do both before each
  // call.
  drawSummary(writer_, facts);
  return KeyChoice(keys_).choose("RQ");
}

}  // namespace pellastrovin
