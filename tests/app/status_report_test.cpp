// The answer without a screen, with today pinned: the plain lines, the JSON parsed back and
// checked against its schema, the exit status at the --warn boundary.
#include "app/status_report.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "testkit/generated_file_system.h"
#include "testkit/json_schema.h"
#include "testkit/scratch_directory.h"

namespace pellastrovin {
namespace {

using nlohmann::json;

// A log line: date in 1-8, hours in 11-14, approaches in 16-17, type code in 20-22.
std::string logLine(const std::string& date, const std::string& hours,
                    const std::string& approaches, const std::string& typeCode) {
  // Nothing is padded here, so the arguments must already have their full width: 8 characters of
  // date, 4 of hours, 2 of approaches. A shorter "3.0" would pull the approaches and the type code
  // one column to the left.
  std::string line = date + "  " + hours + " " + approaches + "  " + typeCode + "     C172";
  return line;
}

// Each test in a fresh current directory, where it writes its log.
class StatusReportTest : public testing::ScratchDirectoryTest {
 protected:
  // The answer on `today` for a log of `lines`, written under `name`, with `history`.
  static StatusAnswer answerOn(const CalendarDate& today, const std::vector<std::string>& lines,
                               const std::string& name = "IFR.DAT",
                               HistoryPart history = HistoryPart::kNone) {
    std::ofstream log(name, std::ios::binary);
    for (const std::string& line : lines) log << line << "\r\n";
    log.close();
    RoutedFileSystem files(hostFileSystem());
    FlightLogReader reader(files);
    return answerFor(reader, files, today, history);
  }
  static StatusAnswer historyOn(const CalendarDate& today, const std::vector<std::string>& lines,
                                HistoryPart history = HistoryPart::kPeriods) {
    return answerOn(today, lines, "IFR.DAT", history);
  }
};

// 23 December 2026; in flight 0.1 + 2.1 + 0.8, exactly 3, with August's 3 ground-trainer
// hours needed: current through January 2027.
const CalendarDate kDecember23{2026, 12, 23};
// The first four entries reach the minimums exactly: 6.0 hours in all, 3.0 of them in flight, and
// 2 + 2 + 1 + 1 = 6 approaches. Changing one figure therefore changes the verdict in several
// tests. The date with \xF8 is split into pieces because a hex escape takes in the digits that
// follow it, so "\xF810" would be read as one escape.
const std::vector<std::string> kCurrentLog = {
    logLine("08\xF8"
            "10\xF8"
            "26",
            " 3.0", " 2", "GRT"),  // separators of code 248, a degree sign
    logLine("10-01-26", " 0.1", " 2", "SIM"),
    logLine("11-01-26", " 2.1", " 1", "ACT"),
    logLine("12-01-26", " 0.8", " 1", "SIM"),
    logLine("01-05-27", " 9.0", " 9", "SIM"),  // not flown yet: not counted
};

// The JSON object of `answer`, checked against the schema before it is parsed back.
json checkedJson(const StatusAnswer& answer) {
  // A schema mismatch is only recorded, and the parse goes on, so a test still compares the fields
  // and shows which of them differ.
  const std::string text = statusJson(answer);
  EXPECT_TRUE(testing::matchesStatusSchema(text));
  return json::parse(text);
}

// The totals shown are the exact sums that decide: through the summary's pictures in "shown",
// whole in the plain lines and the month table, whose columns stay apart however wide.
TEST_F(StatusReportTest, TotalsAreShownFromTheExactSumsAndWrittenWhole) {
  const StatusAnswer zero = answerOn(kDecember23, {logLine("12-01-26", " 0.7", " 1", "SIM"),
                                                   logLine("12-01-26", "-0.6", " 1", "SIM"),
                                                   logLine("12-01-26", "-0.1", " 1", "SIM")});
  EXPECT_EQ(checkedJson(zero)["shown"]["inFlightHours"], "0.0");  // not -0.0
  std::vector<std::string> many(10000, logLine("12-01-26", " 0.1", " 0", "SIM"));
  const json answer = checkedJson(answerOn(kDecember23, many));
  EXPECT_EQ(answer["shown"]["inFlightHours"], "%1000.0");  // not %999.9
  EXPECT_EQ(answer["shown"]["totalHours"], "%1000.0");
  std::vector<std::string> wide(16384, logLine("12-01-26", "99.9", "99", "GRT"));
  wide.push_back(logLine("12-01-26", "99.9", "99", "SIM"));
  const StatusAnswer big = historyOn(kDecember23, wide, HistoryPart::kMonths);
  const std::string status = statusLines(big, GlyphSet::kUnicode);
  EXPECT_NE(status.find("Totals: ground trainer 1636761.6 hours, in flight 99.9, total "
                        "1636861.5; approaches 1622115\n"),
            std::string::npos)
      << status;
  const std::string months = historyLines(big, GlyphSet::kUnicode);
  EXPECT_NE(months.find("2026-12         1636761.6       99.9  1636861.5     1622115  current\n"),
            std::string::npos)
      << months;
}

TEST_F(StatusReportTest, TheJsonObjectParsesBackToTheAnswer) {
  const std::string text = statusJson(answerOn(kDecember23, kCurrentLog, "ifr.dat"));
  EXPECT_TRUE(testing::matchesStatusSchema(text));
  // The exact sum is written as 3.0, not as the binary sum 2.9999999999999996.
  EXPECT_NE(text.find("\"inFlightHours\": 3.0,"), std::string::npos) << text;
  const json answer = json::parse(text);
  EXPECT_EQ(answer["schemaVersion"], 1);
  EXPECT_EQ(answer["log"], "ifr.dat");
  EXPECT_EQ(answer["today"], "2026-12-23");
  EXPECT_EQ(answer["window"], json({{"first", "2026-07"}, {"last", "2026-12"}}));
  EXPECT_EQ(answer["totals"], json({{"groundTrainerHours", 3.0},
                                    {"inFlightHours", 3.0},
                                    {"totalHours", 6.0},
                                    {"approaches", 6}}));
  EXPECT_EQ(answer["shown"], json({{"groundTrainerHours", "3.0"},
                                   {"inFlightHours", "3.0"},
                                   {"totalHours", "6.0"},
                                   {"approaches", "6"}}));
  EXPECT_EQ(answer["met"],
            json({{"totalHours", true}, {"inFlightHours", true}, {"approaches", true}}));
  EXPECT_EQ(answer["current"], true);
  EXPECT_EQ(answer["qualifyingDate"], "2026-12-01");
  EXPECT_EQ(answer["qualifyingEntry"], json({{"line", 4}, {"date", "12-01-26"}}));
  EXPECT_EQ(answer["currentThrough"], "2027-01-31");
  EXPECT_EQ(answer["daysLeft"], 39);
  // The entry of next year, not counted yet, is what --lint names.
  EXPECT_EQ(answer["lint"], json({{"errors", 0}, {"warnings", 1}, {"lines", 1}}));
  EXPECT_EQ(answer["missingNow"],
            json({{"inFlightHours", 0.0}, {"anyHours", 0.0}, {"approaches", 0}}));
  // The February window holds September to February: what is logged from 1 September through
  // 31 January counts then.
  EXPECT_EQ(answer["missingToStayCurrent"], json({{"from", "2027-02-01"},
                                                  {"countFrom", "2026-09-01"},
                                                  {"countThrough", "2027-01-31"},
                                                  {"inFlightHours", 0.0},
                                                  {"anyHours", 3.0},
                                                  {"approaches", 2}}));
}

TEST_F(StatusReportTest, AnExpiredAnswerHasNoDatesAheadAndSaysWhatIsMissingNow) {
  const json answer =
      checkedJson(answerOn({2026, 6, 15}, {logLine("06\xF8"
                                                   "01-26",
                                                   " 1.0", " 1", "GRT"),
                                           logLine("06-02-26", " 2.5", " 3", "SIM")}));
  EXPECT_EQ(answer["current"], false);
  EXPECT_EQ(answer["met"],
            json({{"totalHours", false}, {"inFlightHours", false}, {"approaches", false}}));
  EXPECT_TRUE(answer["qualifyingDate"].is_null());
  EXPECT_TRUE(answer["qualifyingEntry"].is_null());
  EXPECT_TRUE(answer["currentThrough"].is_null());
  EXPECT_TRUE(answer["daysLeft"].is_null());
  EXPECT_TRUE(answer["missingToStayCurrent"].is_null());
  EXPECT_EQ(answer["missingNow"],
            json({{"inFlightHours", 0.5}, {"anyHours", 2.0}, {"approaches", 2}}));
}

TEST_F(StatusReportTest, AnExpiredAnswerNamesNoQualifyingEntry) {
  // Read top to bottom, the log meets the minimums on 14 September; the correction after it
  // takes the in-flight hours below 3 again.
  const StatusAnswer expired = answerOn({2026, 10, 2}, {logLine("09-14-26", " 6.0", " 6", "SIM"),
                                                        logLine("09-20-26", "-4.0", " 0", "SIM")});
  // The status itself keeps the date on which the minimums were first met, even though the total
  // ends at 2.0 hours. Leaving it out is up to the text and the JSON. Without this check the
  // searches below would also succeed for a log that had never met the minimums.
  ASSERT_EQ(expired.status.qualifyingDate, "09-14-26");
  const std::string lines = statusLines(expired, GlyphSet::kUnicode);
  EXPECT_EQ(lines.find("09-14-26"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("first met"), std::string::npos) << lines;
  const json answer = checkedJson(expired);
  EXPECT_TRUE(answer["qualifyingDate"].is_null());
  EXPECT_TRUE(answer["qualifyingEntry"].is_null());
}

TEST_F(StatusReportTest, PlainLinesSayItAtAGlance) {
  EXPECT_EQ(statusLines(answerOn(kDecember23, kCurrentLog), GlyphSet::kUnicode),
            "IFR current through 2027-01-31 (39 days)\n"
            "Months counted: 2026-07 to 2026-12, from IFR.DAT\n"
            "Totals: ground trainer 3.0 hours, in flight 3.0, total 6.0; approaches 6\n"
            "All three minimums are met.\n"
            "The log first met all three with the entry of 12-01-26, line 4.\n"
            "To stay current from 2027-02-01, log between 2026-09-01 and 2027-01-31: 3.0 more "
            "hours of either kind, 2 approaches.\n"
            // The last line, as the entry of next year is not counted yet.
            "1 line of IFR.DAT looks wrong: pellastrovin --lint names them.\n");
  EXPECT_EQ(statusLines(answerOn({2026, 6, 15}, {logLine("06-02-26", " 2.5", " 5", "SIM")}),
                        GlyphSet::kUnicode),
            "IFR currency EXPIRED\n"
            "Months counted: 2026-01 to 2026-06, from IFR.DAT\n"
            "Totals: ground trainer 0.0 hours, in flight 2.5, total 2.5; approaches 5\n"
            "Short of the minimums: total hours (6), in-flight hours (3), approaches (6).\n"
            "To be current today, log this month: 0.5 hours in flight, 3.0 more hours of either "
            "kind, 1 approach.\n");
}

TEST_F(StatusReportTest, TheQualifyingEntryIsShownAsTheScreenShowsItAndDatedWhenItsDayIsOne) {
  // Code 248 is a degree sign; the day between the odd separators is the 10th.
  const StatusAnswer oddSeparators = answerOn({2026, 8, 20}, {logLine("08\xF8"
                                                                      "10\xF8"
                                                                      "26",
                                                                      " 6.0", " 6", "SIM")});
  EXPECT_NE(statusLines(oddSeparators, GlyphSet::kUnicode).find("entry of 08°10°26, line 1."),
            std::string::npos);
  // A bare byte 248 is not valid UTF-8 and would make the parse throw, so the date must be
  // converted for the JSON as well as for the plain lines.
  const json answer = checkedJson(oddSeparators);
  EXPECT_EQ(answer["qualifyingDate"], "2026-08-10");
  EXPECT_EQ(answer["qualifyingEntry"], json({{"line", 1}, {"date", "08°10°26"}}));
  // A day that is none of its month leaves the date out, never a made-up one.
  const json noSuchDay =
      checkedJson(answerOn({2026, 3, 20}, {"", logLine("02-30-26", " 6.0", " 6", "SIM")}));
  EXPECT_EQ(noSuchDay["current"], true);
  EXPECT_TRUE(noSuchDay["qualifyingDate"].is_null());
  EXPECT_EQ(noSuchDay["qualifyingEntry"], json({{"line", 2}, {"date", "02-30-26"}}));
}

// The lines are written out in full because 999 approaches need three columns, 16 to 18, where
// logLine leaves room for two; the type code still starts in column 20. The sums are 99.9 + 99.9 =
// 199.8 hours and 999 + 1 = 1000 approaches.
TEST_F(StatusReportTest, PlainLinesGiveTheNumbersWhereTheScreenShowsPictures) {
  // 199.8 hours do not fit the summary's ##.#: the screen, and `shown`, write %199.8.
  const StatusAnswer wide = answerOn(
      {2026, 6, 15}, {"06-01-26  99.9 999 SIM     C172", "06-02-26  99.9   1 SIM     C172"});
  const std::string lines = statusLines(wide, GlyphSet::kUnicode);
  EXPECT_NE(lines.find("Totals: ground trainer 0.0 hours, in flight 199.8, total 199.8; "
                       "approaches 1000\n"),
            std::string::npos)
      << lines;
  EXPECT_EQ(lines.find('%'), std::string::npos) << lines;
  const json answer = checkedJson(wide);
  EXPECT_EQ(answer["shown"]["inFlightHours"], "%199.8");
  EXPECT_EQ(answer["shown"]["approaches"], "%1000");
  // The comparison is exact, so the JSON text has to read 199.8 and not the longer digits of a
  // nearby binary sum.
  EXPECT_EQ(answer["totals"]["inFlightHours"], 199.8);
}

TEST_F(StatusReportTest, ExitsOneWhenExpiredAndTwoWhenLapsingWithinTheWarning) {
  // Current through 2027-01-31: 39 days after 23 December 2026.
  const StatusAnswer current = answerOn(kDecember23, kCurrentLog);
  // This call overwrites the log behind the answer above, which is still used below: an answer
  // must not depend on its file once it is made.
  const StatusAnswer expired = answerOn(kDecember23, {});
  struct Case {
    const StatusAnswer* answer;
    std::optional<int> warnDays;
    int status;
  };
  // From 23 to 31 December are 8 days, and January adds 31, which makes 39. The warning starts
  // only when fewer days are left than asked for: 39 still exits 0, 40 exits 2. An expired answer
  // exits 1 with or without a warning.
  for (const Case& c : {Case{&current, std::nullopt, 0}, Case{&current, 0, 0},
                        Case{&current, 39, 0}, Case{&current, 40, 2}, Case{&current, 365, 2},
                        Case{&expired, std::nullopt, 1}, Case{&expired, 30, 1}}) {
    EXPECT_EQ(statusExitCode(*c.answer, c.warnDays), c.status)
        << (c.answer == &current ? "current" : "expired") << " --warn " << c.warnDays.value_or(-1);
  }
}

TEST_F(StatusReportTest, TheDaysLeftCountDownToNoneOnTheLastDayAndEndTheDayAfter) {
  // Current through 2027-01-31 while August's hours count; expired on 1 February.
  const std::vector<std::string> log(kCurrentLog.begin(), kCurrentLog.end() - 1);
  struct Case {
    CalendarDate today;
    std::optional<long> days;
    std::string firstLine;
  };
  for (const Case& c : {Case{{2027, 1, 30}, 1, "IFR current through 2027-01-31 (1 day)"},
                        Case{{2027, 1, 31}, 0, "IFR current through 2027-01-31 (0 days)"},
                        Case{{2027, 2, 1}, std::nullopt, "IFR currency EXPIRED"}}) {
    const StatusAnswer answer = answerOn(c.today, log);
    EXPECT_EQ(daysLeft(answer), c.days) << c.firstLine;
    const std::string lines = statusLines(answer, GlyphSet::kUnicode);
    EXPECT_EQ(lines.substr(0, lines.find('\n')), c.firstLine);
    const json object = checkedJson(answer);
    EXPECT_EQ(object["daysLeft"], c.days ? json(*c.days) : json(nullptr)) << c.firstLine;
  }
}

// 15 June 2026, the file not in date order: current from 14 February 2025 until January's
// hours leave the window, and again from 10 March 2026.
const CalendarDate kJune15{2026, 6, 15};
const std::vector<std::string> kHistoryLog = {
    logLine("02-14-25", " 3.0", " 3", "ACT"), logLine("01-20-25", " 3.0", " 3", "GRT"),
    logLine("03\xF8"
            "10\xF8"
            "26",
            " 6.0", " 6", "SIM"),
    logLine("07-01-26", " 9.0", " 9", "ACT"),  // not flown yet: not counted
};

// In the second log, March's window holds -3.0 and 8.0 hours, a total of 5.0, which is short of 6.
// July's window starts in February and drops the -3.0, so the total rises to 8.0 without a new
// entry. March's own entry leaves with September, hence the end on 31 August.
TEST_F(StatusReportTest, TheHistoryIsALineForEachPeriod) {
  EXPECT_EQ(historyLines(historyOn(kJune15, kHistoryLog), GlyphSet::kUnicode),
            "lapsed  from 2025-01-01 through 2025-02-13\n"
            "current from 2025-02-14 through 2025-06-30   (entry of 02-14-25, line 1)\n"
            "lapsed  from 2025-07-01 through 2026-03-09\n"
            "current from 2026-03-10 through 2026-08-31   (entry of 03°10°26, line 3; through: "
            "forecast)\n");
  // A period that begins when negative entries leave the window has no entry to name.
  EXPECT_EQ(historyLines(historyOn({2026, 7, 20}, {logLine("01-10-26", "-3.0", "  ", "ACT"),
                                                   logLine("03-10-26", " 8.0", " 6", "SIM")}),
                         GlyphSet::kUnicode),
            "lapsed  from 2026-01-01 through 2026-06-30\n"
            "current from 2026-07-01 through 2026-08-31   (entries of 2026-01 left the window; "
            "through: forecast)\n");
  // With its only entry in the month after today's, the history has no period to list and says so
  // in a sentence instead of returning nothing.
  EXPECT_EQ(historyLines(historyOn(kJune15, {logLine("07-01-26", " 9.0", " 9", "ACT")}),
                         GlyphSet::kUnicode),
            "No entry of IFR.DAT is dated 2026-06 or before.\n");
}

TEST_F(StatusReportTest, TheHistoryByMonthIsATableOfEveryWindow) {
  // March 2025 has no entry of its own but gets its row, with the sums of the window ending there.
  // The rows stop at the month of today, so the entry of March 2026 does not show.
  EXPECT_EQ(
      historyLines(historyOn({2025, 3, 1}, kHistoryLog, HistoryPart::kMonths), GlyphSet::kUnicode),
      "month      ground trainer  in flight  total  approaches  state\n"
      "2025-01               3.0        0.0    3.0           3  lapsed\n"
      "2025-02               3.0        3.0    6.0           6  current\n"
      "2025-03               3.0        3.0    6.0           6  current\n");
}

TEST_F(StatusReportTest, TheHistoryJoinsTheJsonAnswer) {
  const std::string text = statusJson(historyOn(kJune15, kHistoryLog));
  EXPECT_TRUE(testing::matchesStatusSchema(text));
  const json answer = json::parse(text);
  EXPECT_EQ(answer["asOf"], false);
  EXPECT_EQ(answer["current"], true);
  EXPECT_EQ(answer["history"], json::parse(R"([
              {"state": "lapsed", "from": "2025-01-01", "through": "2025-02-13", "entry": null},
              {"state": "current", "from": "2025-02-14", "through": "2025-06-30",
               "entry": {"line": 1, "date": "02-14-25"}},
              {"state": "lapsed", "from": "2025-07-01", "through": "2026-03-09", "entry": null},
              {"state": "current", "from": "2026-03-10", "through": "2026-08-31",
               "entry": {"line": 3, "date": "03°10°26"}}])"));
  EXPECT_FALSE(answer.contains("months"));
  // The count is --lint's, by today's window, with the history as without it: an old typo
  // that the history reads too is named once, a line of two findings once.
  const std::vector<std::string> typos = {logLine("01-10-25", " 3.0", " 3", "sim"),
                                          logLine("06-01-26", " 1.0", " 1", "sim") + "\t"};
  const json lint = {{"errors", 0}, {"warnings", 3}, {"lines", 2}};
  EXPECT_EQ(checkedJson(historyOn(kJune15, typos))["lint"], lint);
  EXPECT_EQ(checkedJson(historyOn(kJune15, typos, HistoryPart::kMonths))["lint"], lint);
  EXPECT_EQ(checkedJson(answerOn(kJune15, typos))["lint"], lint);
  const std::string monthsText =
      statusJson(historyOn({2025, 2, 14}, kHistoryLog, HistoryPart::kMonths));
  EXPECT_TRUE(testing::matchesStatusSchema(monthsText));
  const json months = json::parse(monthsText);
  EXPECT_EQ(months["months"], json::parse(R"([
              {"month": "2025-01", "groundTrainerHours": 3.0, "inFlightHours": 0.0,
               "totalHours": 3.0, "approaches": 3, "current": false},
              {"month": "2025-02", "groundTrainerHours": 3.0, "inFlightHours": 3.0,
               "totalHours": 6.0, "approaches": 6, "current": true}])"));
  EXPECT_FALSE(months.contains("history"));
  EXPECT_FALSE(json::parse(statusJson(answerOn(kJune15, kHistoryLog))).contains("history"));
}

TEST_F(StatusReportTest, TheHistoryCountsEveryLineUpToTodaysMonth) {
  // Six years back, without a point: never cut for today's answer, but the history counts it.
  const std::vector<std::string> lines = {logLine("01-10-20", "   1", " 2", "ACT")};
  // January 2020 is far outside the window from January to June 2026, so the malformed hours do no
  // harm here; the same line has to stop the history below.
  EXPECT_EQ(answerOn(kJune15, lines).status.verdict, Verdict::kExpired);
  try {
    historyOn(kJune15, lines);
    // Without this, a history that returned normally would let the test pass unnoticed.
    ADD_FAILURE() << "the history read past the line";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.number(), failure_number::kIllegalFunctionCall);
  }
}

TEST(StatusReport, TheHistoryOfMillionsOfLinesKeepsSumsNotEntries) {
  // 50,000 entries on the 15th of each of the 24 months up to December 2026: the heap grows
  // with the months, far below what keeping 1.2 million lines would take, and the second pass
  // still finds the 60th line, the first with which January 2025 met the minimums.
  std::vector<GeneratedFileSystem::Piece> pieces;
  for (const char* year : {"25", "26"}) {
    for (int month = 1; month <= 12; ++month) {
      const std::string date =
          std::string{static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10)} +
          "-15-" + year;
      pieces.push_back({logLine(date, " 0.1", " 1", "SIM") + "\r\n", 50'000});
    }
  }
  GeneratedFileSystem generated(std::move(pieces));
  RoutedFileSystem files(generated);
  FlightLogReader reader(files);
  const StatusAnswer answer = answerFor(reader, files, {2026, 12, 20}, HistoryPart::kPeriods);
  ASSERT_TRUE(answer.periods);
  ASSERT_EQ(answer.periods->size(), 1u);
  const CurrencyPeriod& period = answer.periods->front();
  ASSERT_TRUE(period.entry);
  EXPECT_EQ(period.entry->line, 60u);
  EXPECT_EQ(period.entry->date, "01-15-25");
  EXPECT_LT(generated.mostHeapGrowth(), std::size_t{1} << 20);
}

TEST(StatusReport, AFailureIsAnErrorObject) {
  const std::string text =
      failureJson(RunFailure(failure_number::kFileNotFound, failure_site::kOpenLog),
                  FailurePlace{"IFR.DAT", {}, {}, {}, "No such file or directory", "/logbook", ""});
  EXPECT_TRUE(testing::matchesStatusSchema(text));
  EXPECT_EQ(json::parse(text), json({{"schemaVersion", 1},
                                     {"log", "IFR.DAT"},
                                     {"error",
                                      {{"number", 53},
                                       {"message", "File not found"},
                                       {"location", "1000:0010"},
                                       {"file", "IFR.DAT"},
                                       {"line", nullptr},
                                       {"column", nullptr},
                                       {"reason", nullptr}}}}));
}

TEST(StatusReport, TheSchemaRefusesWhatTheProgramMustNotWrite) {
  // The validator really validates: a date in the log's form, a missing field, a stray one.
  const std::string answer =
      R"({"schemaVersion": 1, "log": "IFR.DAT", "today": "2026-12-23", "asOf": false,
          "window": {"first": "2026-07", "last": "2026-12"},
          "totals": {"groundTrainerHours": 0.0, "inFlightHours": 0.0, "totalHours": 0.0,
                     "approaches": 0},
          "shown": {"groundTrainerHours": "0.0", "inFlightHours": "0.0", "totalHours": "0.0",
                    "approaches": "0"},
          "met": {"totalHours": false, "inFlightHours": false, "approaches": false},
          "current": false, "qualifyingDate": null, "qualifyingEntry": null,
          "currentThrough": null, "daysLeft": null,
          "missingNow": {"inFlightHours": 3.0, "anyHours": 3.0, "approaches": 6},
          "missingToStayCurrent": null,
          "lint": {"errors": 0, "warnings": 0, "lines": 0}})";
  EXPECT_TRUE(testing::matchesStatusSchema(answer));
  struct Case {
    std::string from, to;
  };
  for (const Case& c :
       {Case{R"("today": "2026-12-23")", R"("today": "12-23-26")"},
        Case{R"("today": "2026-12-23")", R"("today": "2026-02-30")"},
        Case{R"("schemaVersion": 1)", R"("schemaVersion": 2)"}, Case{R"("current": false, )", ""},
        Case{R"("current": false)", R"("current": false, "verdict": "expired")"},
        Case{R"("asOf": false)", R"("asOf": null)"},
        Case{R"("daysLeft": null)", R"("daysLeft": -1)"}, Case{R"("lines": 0)", R"("lines": -1)"},
        Case{R"(, "lines": 0)", ""},
        Case{R"("missingToStayCurrent": null)", R"("missingToStayCurrent": null, "history": [
               {"state": "expired", "from": "2026-01-01", "through": "2026-12-23",
                "entry": null}])"},
        Case{R"("qualifyingEntry": null)", R"("qualifyingEntry": {"line": 0,
                             "date": "12-01-26"})"}}) {
    std::string broken = answer;
    broken.replace(broken.find(c.from), c.from.size(), c.to);
    EXPECT_FALSE(testing::matchesStatusSchema(broken)) << c.to;
  }
  // An error object always says where it stands, if only with nulls.
  EXPECT_FALSE(testing::matchesStatusSchema(
      R"({"schemaVersion": 1, "error": {"number": 53, "message": "File not found",
          "location": "1000:0010"}})"));
}

}  // namespace
}  // namespace pellastrovin
