// The summary screen drawn into the writer's grid: rows, colours, widened totals, the bell.
#include "console/summary_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/recording_screen.h"

namespace pellastrovin {
namespace {

// The row as text, in code-page-437 bytes, trailing blanks removed.
std::string rowText(const ScreenWriter& writer, int row) {
  std::string text;
  // Rows and columns count from 1, as the screen numbers them, while the grid is indexed from 0,
  // so row 10 is grid()[9].
  for (const ScreenCell& cell : writer.grid()[static_cast<std::size_t>(row - 1)]) {
    text += static_cast<char>(cell.code);
  }
  // On a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is the
  // empty string that the tests expect for an empty row.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The columns of `row` drawn in light red.
std::vector<int> redColumns(const ScreenWriter& writer, int row) {
  std::vector<int> columns;
  const ScreenRow& cells = writer.grid()[static_cast<std::size_t>(row - 1)];
  for (int column = 1; column <= kScreenColumns; ++column) {
    // Attribute 12 is light red. Blank cells count as well, so a list of red columns also shows
    // where coloured blanks begin and end.
    if (cells[static_cast<std::size_t>(column - 1)].attribute == 12) columns.push_back(column);
  }
  return columns;
}

// The columns from first to last, both included; empty when last is less than first.
std::vector<int> span(int first, int last) {
  std::vector<int> columns;
  for (int column = first; column <= last; ++column) columns.push_back(column);
  return columns;
}

// A status whose window's totals, all of the current month, are the exact values written.
CurrencyStatus status(const char* ground, const char* flight, const char* approaches,
                      bool current) {
  CurrencyStatus result;
  CurrencySums& sums = result.sumsByMonth[0];
  sums.groundTrainerHours.add(readNumber(ground).exact);
  sums.inFlightHours.add(readNumber(flight).exact);
  sums.approaches.add(readNumber(approaches).exact);
  // The flags for the three minimums are worked out from the sums, but the verdict is taken from
  // the argument as given. A caller has to pass a `current` that agrees with its numbers, or the
  // red totals and the verdict row would tell different stories.
  const MinimumsMet met = minimumsMetBy(sums);
  result.inFlightHoursMet = met.inFlightHours;
  result.totalHoursMet = met.totalHours;
  result.approachesMet = met.approaches;
  result.verdict = current ? Verdict::kCurrent : Verdict::kExpired;
  if (current) result.qualifyingDate = "11-07-26";
  return result;
}

// Gives each test a started and cleared writer over a recording device. Tests draw through draw()
// or drawSummary(), then read characters and attributes back from the writer's grid and bells from
// the device.
class SummaryScreenTest : public ::testing::Test {
 protected:
  SummaryScreenTest() {
    writer.start();
    writer.clear();
  }
  // Draws the summary of `status` in `window`, with the forecast of its months' sums.
  void draw(const CurrencyStatus& status, const MonthWindow& window, TextView logName = "IFR.DAT") {
    // The forecast is made from the same sums as the totals, so row 14 follows from the status
    // drawn. SummaryFacts gets no line count here, which leaves row 15 empty.
    const CurrencyForecast forecast =
        forecastCurrency(window.lastCountedMonth(), status.sumsByMonth);
    drawSummary(writer, SummaryFacts{status, forecast, window, logName});
  }

  testing::RecordingScreen device{false};  // counts the bells; the grid is what is read
  // Declared after device because members are initialised in order of declaration and the writer
  // is built on the device.
  ScreenWriter writer{device};
  const MonthWindow december{"12-23-2026"};
};

// The left edge of the box stands in column 16, after 15 blanks. \xBA ends its literal, since a
// hex digit right after it would be read as part of the escape.
const std::string kBox = std::string(15, ' ') + "\xBA";
const std::string kSeparator = "\xB3";

// Row 10 is compared as a whole, so a total shifted by one column fails even when its digits are
// right. Ground trainer hours have no minimum of their own and stay uncoloured; they matter
// through the total, as in 4.0 + 2.5 = 6.5, where just the in-flight 2.5 is short.
TEST_F(SummaryScreenTest, DrawsTheTotalsUnderTheirTitlesWithTheShortOnesInRed) {
  struct Case {
    const char* name;
    CurrencyStatus status;
    std::string totalsRow;
    std::vector<int> red;
    int bells;
    std::string verdictRow;
  };
  // In the wide case 99.96 rounds to 100.0, and 99.96 + 900 = 999.96 rounds to 1000.0. The % marks
  // a value that outgrew its picture: %100.0 takes six columns where 2.0 has four, which moves
  // everything after it two columns right.
  const std::vector<Case> cases = {
      {"all zero", status("0", "0", "0", false),
       kBox + "       0.0      " + kSeparator + "     0.0   " + kSeparator + "   0.0 " +
           kSeparator + "      0     \xBA",
       [] {
         // The ground value ends in column 26. The red run then takes in the blanks 27 to 32, the
         // separator in 33 and the in-flight field up to 41. The total's field is 48 to 51 and
         // that of the approaches 58 to 60, leading blanks included.
         auto red = span(27, 41);  // the in-flight separator item and value
         for (int column : span(48, 51)) red.push_back(column);
         for (int column : span(58, 60)) red.push_back(column);
         return red;
       }(),
       1, std::string(26, ' ') + "Your IFR currency has EXPIRED"},
      {"all met",
       status("2.0", "4.0", "6", true),
       kBox + "       2.0      " + kSeparator + "     4.0   " + kSeparator + "   6.0 " +
           kSeparator + "      6     \xBA",
       {},
       0,
       std::string(7, ' ') + "You are IFR current.  Currency will expire 6 months from: 11-07-26"},
      {"only in flight short", status("4.0", "2.5", "8", false),
       kBox + "       4.0      " + kSeparator + "     2.5   " + kSeparator + "   6.5 " +
           kSeparator + "      8     \xBA",
       span(27, 41), 1, std::string(26, ' ') + "Your IFR currency has EXPIRED"},
      // Values too wide for their picture push the rest of the row right; the bottom edge
      // still starts row 11.
      {"wide values",
       status("99.96", "900", "999.5", true),
       kBox + "      %100.0      " + kSeparator + "    %900.0   " + kSeparator + "  %1000.0 " +
           kSeparator + "    %1000     \xBA",
       {},
       0,
       std::string(7, ' ') + "You are IFR current.  Currency will expire 6 months from: 11-07-26"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one writer and one device, so each begins with a cleared screen and a bell
    // count of zero.
    writer.clear();
    device.bells = 0;
    draw(c.status, december);
    writer.presentFrame();  // the bell rings once the summary is shown
    EXPECT_EQ(rowText(writer, 10), c.totalsRow);
    EXPECT_EQ(redColumns(writer, 10), c.red);
    EXPECT_EQ(rowText(writer, 11).substr(0, 16), std::string(15, ' ') + "\xC8");
    EXPECT_EQ(rowText(writer, 13), c.verdictRow);
    EXPECT_EQ(device.bells, c.bells);
    EXPECT_EQ(rowText(writer, 16), "(R)eview or (Q)uit?");
    // The prompt is 19 characters long, so column 21 leaves one blank between it and what the user
    // types.
    EXPECT_EQ(writer.cursor(), (ScreenCursor{16, 21}));
    // The normal attribute must be back after drawing, or later text would come out in the colour
    // of the last red item.
    EXPECT_EQ(writer.attribute(), 7);
  }
}

// The log's name appears in the letter case it was given. The window is six months ending with
// today's month, so 1 March 2027 reaches back to October 2026.
TEST_F(SummaryScreenTest, BannerNamesTheLogReadAndTheMonthsCounted) {
  const struct {
    const char* today;
    const char* logName;
    const char* months;
  } cases[] = {{"12-23-2026", "IFR.DAT", "Jul 2026 - Dec 2026"},
               {"03-01-2027", "ifr.dat", "Oct 2026 - Mar 2027"},
               {"06-30-2000", "Ifr.Dat", "Jan 2000 - Jun 2000"}};
  for (const auto& c : cases) {
    writer.clear();
    draw(status("0", "0", "0", false), MonthWindow(c.today), c.logName);
    EXPECT_EQ(rowText(writer, 1), std::string(34, ' ') + "Pellastrovin");
    EXPECT_EQ(rowText(writer, 2), std::string(34, ' ') + "Version 1.0");
    EXPECT_EQ(rowText(writer, 4), std::string(28, ' ') + "Instrument currency from " + c.logName);
    EXPECT_EQ(rowText(writer, 5), std::string(28, ' ') + "Months counted: " + c.months);
  }
}

// The log's bytes are shown, never obeyed: a form feed in the qualifying entry's date, or a
// bell and a line end in the log's name, leave every row where it stands.
TEST_F(SummaryScreenTest, TheLogsBytesAreShownAndNeverActOnTheScreen) {
  CurrencyStatus current = status("2.0", "4.0", "6", true);
  current.qualifyingDate = "12-05\f26";
  draw(current, december, "IFR\a\r\n.DAT");
  // Bells reach the device when the frame is presented, so without this call the count of zero
  // below would prove nothing. The status is current, which rings no bell itself.
  writer.presentFrame();
  EXPECT_EQ(rowText(writer, 1), std::string(34, ' ') + "Pellastrovin");
  EXPECT_EQ(rowText(writer, 4), std::string(28, ' ') + "Instrument currency from IFR\a\r\n.DAT");
  // The top left corner of the box still opens row 7; a line end obeyed in row 4 would have pushed
  // it down.
  EXPECT_EQ(rowText(writer, 7).substr(0, 16), std::string(15, ' ') + "\xC9");
  EXPECT_EQ(rowText(writer, 13),
            std::string(7, ' ') +
                "You are IFR current.  Currency will expire 6 months from: " + "12-05\f26");
  EXPECT_EQ(rowText(writer, 16), "(R)eview or (Q)uit?");
  EXPECT_EQ(device.bells, 0);
}

// Row 14, today 23 December 2026: the last day of currency, forecast from the entries logged,
// or what is missing today; centred as the verdict is, in the normal colour.
TEST_F(SummaryScreenTest, Row14SaysUntilWhenCurrentOrWhatIsStillNeeded) {
  // In the case with all three short, 2.5 hours in flight lack 0.5. The total of 4.0 lacks 2.0,
  // but that 0.5 will count toward it too, so 1.5 of either kind remain. Four approaches leave two
  // to fly.
  const struct {
    const char* name;
    std::vector<std::string> log;
    std::string verdict;
    std::string forecast;
  } cases[] = {
      {"current: November's flight counts through April",
       {"11-15-26   3.0   3 ACT", "12-10-26   3.0   3 GRT"},
       std::string(7, ' ') + "You are IFR current.  Currency will expire 6 months from: 12-10-26",
       std::string(26, ' ') + "Current through 30 Apr 2027."},
      {"lapsing this month: July's flight leaves January's window",
       {"07-15-26   3.0   3 ACT", "12-10-26   3.0   3 GRT"},
       std::string(7, ' ') + "You are IFR current.  Currency will expire 6 months from: 12-10-26",
       std::string(26, ' ') + "Current through 31 Dec 2026."},
      {"expired: all three short",
       {"12-01-26   2.5  4  ACT", "12-02-26   1.5  0  GRT"},
       std::string(26, ' ') + "Your IFR currency has EXPIRED",
       std::string(3, ' ') +
           "Still needed: 0.5 hours in flight, 1.5 hours of either kind, 2 approaches."},
      {"expired: only the approaches short, by one",
       {"12-01-26   6.0  5  ACT"},
       std::string(26, ' ') + "Your IFR currency has EXPIRED",
       std::string(28, ' ') + "Still needed: 1 approach."},
      {"expired: the hours met, the approaches short",
       {"12-01-26   3.0  3  ACT", "12-01-26   3.0  1  GRT"},
       std::string(26, ' ') + "Your IFR currency has EXPIRED",
       std::string(26, ' ') + "Still needed: 2 approaches."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The entries go through the real tally, so verdict and forecast both come from log lines and
    // cannot be set at odds by hand.
    CurrencyTally tally(december);
    for (const std::string& line : c.log) tally.add(line);
    writer.clear();
    draw(tally.finish(), december);
    EXPECT_EQ(rowText(writer, 13), c.verdict);
    EXPECT_EQ(rowText(writer, 14), c.forecast);
    // Index 13 is row 14. The entire row is checked, blanks included.
    for (const ScreenCell& cell : writer.grid()[13]) EXPECT_EQ(cell.attribute, kNormalAttribute);
    EXPECT_EQ(rowText(writer, 15), "");
    EXPECT_EQ(rowText(writer, 16), "(R)eview or (Q)uit?");
    EXPECT_EQ(writer.cursor(), (ScreenCursor{16, 21}));
  }
}

// Row 15: when --lint would name lines, how many, centred as the verdict is, the text alone in
// light red; empty otherwise.
TEST_F(SummaryScreenTest, Row15SaysInLightRedHowManyLinesLintNames) {
  // The blanks follow from the text's length: 62 characters give (80 - 62) / 2 = 9, while 63 give
  // 8.5, which goes to the even 8. One line takes "line" and "looks", more take "lines" and
  // "look".
  const struct {
    std::size_t lines;
    const char* logName;
    int blanks;
    std::string text;
  } cases[] = {
      {1, "IFR.DAT", 9, "1 line of IFR.DAT looks wrong: pellastrovin --lint names them."},
      {3, "ifr.dat", 9, "3 lines of ifr.dat look wrong: pellastrovin --lint names them."},
      {12, "IFR.DAT", 8, "12 lines of IFR.DAT look wrong: pellastrovin --lint names them."},
  };
  const CurrencyStatus current = status("2.0", "4.0", "6", true);
  const CurrencyForecast forecast =
      forecastCurrency(december.lastCountedMonth(), current.sumsByMonth);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    writer.clear();
    // Calls drawSummary directly because draw() has no way to pass the count of lines.
    drawSummary(writer, SummaryFacts{current, forecast, december, c.logName, c.lines});
    // All sums lie in December 2026, which the window from December to May still holds and the one
    // ending in June does not.
    EXPECT_EQ(rowText(writer, 14), std::string(26, ' ') + "Current through 31 May 2027.");
    EXPECT_EQ(rowText(writer, 15), std::string(static_cast<std::size_t>(c.blanks), ' ') + c.text);
    // Red starts after the centring blanks and stops with the last character, so neither margin is
    // coloured.
    EXPECT_EQ(redColumns(writer, 15),
              span(c.blanks + 1, c.blanks + static_cast<int>(c.text.size())));
    EXPECT_EQ(rowText(writer, 16), "(R)eview or (Q)uit?");
    EXPECT_EQ(redColumns(writer, 16), std::vector<int>{});
    EXPECT_EQ(writer.cursor(), (ScreenCursor{16, 21}));
    EXPECT_EQ(writer.attribute(), 7);
  }
  writer.clear();
  drawSummary(writer, SummaryFacts{current, forecast, december, "IFR.DAT", 0});
  EXPECT_EQ(rowText(writer, 15), "");
  EXPECT_EQ(rowText(writer, 16), "(R)eview or (Q)uit?");
}

// The missing amounts are set by hand, large enough to make the text 102 characters long, wider
// than any row.
TEST_F(SummaryScreenTest, ALongerRow14WrapsAndMovesThePromptDown) {
  CurrencyForecast forecast;
  forecast.missingNow.inFlightHours.add(ExactDecimal{false, 123456789012, -1});
  forecast.missingNow.anyHours.add(ExactDecimal{false, 123456789042, -1});
  forecast.missingNow.approaches.add(ExactDecimal{false, 123456789, 0});
  const std::string text =
      "Still needed: 12345678901.2 hours in flight, 12345678904.2 hours of either kind, "
      "123456789 approaches.";
  // Checked first, since the rows below are cut from this text.
  ASSERT_EQ(forecastText(forecast), text);
  drawSummary(writer, SummaryFacts{status("0", "0", "0", false), forecast, december, "IFR.DAT"});
  // The break falls after 80 characters and not at a word: row 14 ends with the comma after "kind"
  // and row 15 opens with the blank that follows it. The empty row before the prompt is kept,
  // which puts the prompt in row 17.
  EXPECT_EQ(rowText(writer, 14), text.substr(0, 80));
  EXPECT_EQ(rowText(writer, 15), text.substr(80));
  EXPECT_EQ(rowText(writer, 16), "");
  EXPECT_EQ(rowText(writer, 17), "(R)eview or (Q)uit?");
  EXPECT_EQ(writer.cursor(), (ScreenCursor{17, 21}));
}

// Blanks are (80 - length) / 2, with a half going to the even neighbour: 65 gives 7.5 and so 8, 67
// gives 6.5 and so 6. Always rounding up or always down would fail one of these.
TEST(SummaryVerdict, IsCentredWithHalvesGoingToTheEvenNeighbour) {
  for (const auto& [length, blanks] : std::vector<std::pair<int, int>>{
           {29, 26}, {66, 7}, {0, 40}, {80, 0}, {1, 40}, {3, 38}, {64, 8}, {65, 8}, {67, 6}}) {
    EXPECT_EQ(centringBlanks(length), blanks) << length;
  }
}

}  // namespace
}  // namespace pellastrovin
