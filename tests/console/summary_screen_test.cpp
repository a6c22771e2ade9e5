// The summary screen drawn into the writer's grid: rows, colours, widened totals, the bell.
#include "console/summary_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recording_screen.h"

namespace pellastrovin {
namespace {

// The row as text, in code-page-437 bytes, trailing blanks removed.
std::string rowText(const ScreenWriter& writer, int row) {
  std::string text;
  for (const ScreenCell& cell : writer.grid()[static_cast<std::size_t>(row - 1)]) {
    text += static_cast<char>(cell.code);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The columns of `row` drawn in light red.
std::vector<int> redColumns(const ScreenWriter& writer, int row) {
  std::vector<int> columns;
  const ScreenRow& cells = writer.grid()[static_cast<std::size_t>(row - 1)];
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (cells[static_cast<std::size_t>(column - 1)].attribute == 12) columns.push_back(column);
  }
  return columns;
}

std::vector<int> span(int first, int last) {
  std::vector<int> columns;
  for (int column = first; column <= last; ++column) columns.push_back(column);
  return columns;
}

CurrencyStatus status(float ground, float flight, float approaches, bool current) {
  CurrencyStatus result;
  result.groundTrainerHours = ground;
  result.inFlightHours = flight;
  result.totalHours = ground + flight;
  result.approaches = approaches;
  result.inFlightHoursMet = flight >= 3;
  result.totalHoursMet = ground + flight >= 6;
  result.approachesMet = approaches >= 6;
  result.verdict = current ? Verdict::kCurrent : Verdict::kExpired;
  if (current) result.qualifyingDate = "11-07-26";
  return result;
}

class SummaryScreenTest : public ::testing::Test {
 protected:
  SummaryScreenTest() {
    writer.start();
    writer.clear();
  }
  testing::RecordingScreen device{false};  // counts the bells; the grid is what is read
  ScreenWriter writer{device};
  const MonthWindow december{"12-23-2026"};
};

const std::string kBox = std::string(15, ' ') + "\xBA";
const std::string kSeparator = "\xB3";

TEST_F(SummaryScreenTest, DrawsTheTotalsUnderTheirTitlesWithTheShortOnesInRed) {
  struct Case {
    const char* name;
    CurrencyStatus status;
    std::string totalsRow;
    std::vector<int> red;
    int bells;
    std::string verdictRow;
  };
  const std::vector<Case> cases = {
      {"all zero", status(0, 0, 0, false),
       kBox + "       0.0      " + kSeparator + "     0.0   " + kSeparator + "   0.0 " +
           kSeparator + "      0     \xBA",
       [] {
         auto red = span(27, 41);  // the in-flight separator item and value
         for (int column : span(48, 51)) red.push_back(column);
         for (int column : span(58, 60)) red.push_back(column);
         return red;
       }(),
       1, std::string(26, ' ') + "Your IFR currency has EXPIRED"},
      {"all met",
       status(2, 4, 6, true),
       kBox + "       2.0      " + kSeparator + "     4.0   " + kSeparator + "   6.0 " +
           kSeparator + "      6     \xBA",
       {},
       0,
       std::string(7, ' ') + "You are IFR current.  Currency will expire 6 months from: 11-07-26"},
      {"only in flight short", status(4, 2.5f, 8, false),
       kBox + "       4.0      " + kSeparator + "     2.5   " + kSeparator + "   6.5 " +
           kSeparator + "      8     \xBA",
       span(27, 41), 1, std::string(26, ' ') + "Your IFR currency has EXPIRED"},
      // Values too wide for their picture push the rest of the row right; the bottom edge
      // still starts row 11.
      {"wide values",
       status(99.96f, 900, 999.5f, true),
       kBox + "      %100.0      " + kSeparator + "    %900.0   " + kSeparator + "  %1000.0 " +
           kSeparator + "    %1000     \xBA",
       {},
       0,
       std::string(7, ' ') + "You are IFR current.  Currency will expire 6 months from: 11-07-26"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writer.clear();
    device.bells = 0;
    drawSummary(writer, c.status, december);
    writer.presentFrame();  // the bell rings once the summary is shown
    EXPECT_EQ(rowText(writer, 10), c.totalsRow);
    EXPECT_EQ(redColumns(writer, 10), c.red);
    EXPECT_EQ(rowText(writer, 11).substr(0, 16), std::string(15, ' ') + "\xC8");
    EXPECT_EQ(rowText(writer, 13), c.verdictRow);
    EXPECT_EQ(device.bells, c.bells);
    EXPECT_EQ(rowText(writer, 16), "(R)eview or (Q)uit?");
    EXPECT_EQ(writer.cursor(), (ScreenCursor{16, 21}));
    EXPECT_EQ(writer.attribute(), 7);
  }
}

TEST_F(SummaryScreenTest, BannerNamesTheMonthsCounted) {
  for (const auto& [today, months] :
       std::vector<std::pair<const char*, const char*>>{{"12-23-2026", "Jul 2026 - Dec 2026"},
                                                        {"03-01-2027", "Oct 2026 - Mar 2027"},
                                                        {"06-30-2000", "Jan 2000 - Jun 2000"}}) {
    writer.clear();
    drawSummary(writer, status(0, 0, 0, false), MonthWindow(today));
    EXPECT_EQ(rowText(writer, 1), std::string(34, ' ') + "Pellastrovin");
    EXPECT_EQ(rowText(writer, 2), std::string(34, ' ') + "Version 1.0");
    EXPECT_EQ(rowText(writer, 4), std::string(28, ' ') + "Instrument currency from IFR.DAT");
    EXPECT_EQ(rowText(writer, 5), std::string(28, ' ') + "Months counted: " + months);
  }
}

TEST(SummaryVerdict, IsCentredWithHalvesGoingToTheEvenNeighbour) {
  for (const auto& [length, blanks] : std::vector<std::pair<int, int>>{
           {29, 26}, {66, 7}, {0, 40}, {80, 0}, {1, 40}, {3, 38}, {64, 8}, {65, 8}, {67, 6}}) {
    EXPECT_EQ(centringBlanks(length), blanks) << length;
  }
}

}  // namespace
}  // namespace pellastrovin
