// Cutting the fields of one log line.
#include "log/log_entry.h"

#include <gtest/gtest.h>

#include "testkit/expect_failure.h"
#include "tests/log/log_lines.h"

namespace pellastrovin {
namespace {

// Builds log lines with text at chosen columns and checks what LogEntry cuts and reads from them.
// Most fields sit at fixed columns, but the hours run from column 11 to one character past the
// first point in the line, so that point decides their width. Missing columns read as empty or 0,
// while a misplaced point or an unreadable number fails with an error number and the place of the
// step that failed.
TEST(LogEntry, CutsEveryFieldOfTheUsualLayout) {
  const Text line = logLine("03-14-95", " 1.5", " 2", "SIM", "SINGLE");
  // Holds the helper to the literal layout first, so that a wrong column in it is not taken for a
  // fault in the cutting.
  ASSERT_EQ(line, "03-14-95   1.5  2  SIM     SINGLE");
  const LogEntry entry(line);
  EXPECT_EQ(entry.dateText(), "03-14-95");
  EXPECT_EQ(entry.month(), 3);
  EXPECT_EQ(entry.year(), 95);
  EXPECT_EQ(entry.hours(), 1.5);
  EXPECT_EQ(entry.approaches(), 2);
  EXPECT_EQ(entry.typeCode(), "SIM");
  EXPECT_EQ(entry.aircraft(), "SINGLE");
  EXPECT_EQ(entry.hoursShown(), " 1.5");
  // The shown field is columns 16-18 whole, so the blank in column 18 stays.
  EXPECT_EQ(entry.approachesShown(), " 2 ");
  EXPECT_EQ(entry.approachesReading().exact, (ExactDecimal{false, 2, 0}));
  // The exact reading is an integer and a power of ten: 15 and -1 make 1.5.
  EXPECT_EQ(entry.hoursReading().exact, (ExactDecimal{false, 15, -1}));
}

TEST(LogEntry, ShortLinesGiveShorterOrEmptyFields) {
  const LogEntry entry("03-14-95   1.5  2  SI");
  EXPECT_EQ(entry.typeCode(), "SI");
  EXPECT_EQ(entry.aircraft(), "");
  EXPECT_EQ(LogEntry("3").dateText(), "3");
  // Columns 7-8 lie beyond the line's end, and an empty field reads as 0 instead of failing.
  EXPECT_EQ(LogEntry("3").year(), 0);
  EXPECT_EQ(LogEntry("").approaches(), 0);
}

TEST(LogEntry, ReadsTheHoursFromColumn11ToTheCharacterAfterThePoint) {
  struct Case {
    Text line;
    Text field;
    double hours;
  };
  // The point sets the field's end: "5.25" from column 12 has it in column 13, so columns 11-14
  // give " 5.2" and the last 5 is dropped. A point in column 40 makes a field of 29 blanks and the
  // point, which reads as 0.
  for (const Case& c : {
           Case{lineWithFields({{1, "03-14-95"}, {12, "1.5"}}), " 1.5", 1.5},
           Case{lineWithFields({{1, "03-14-95"}, {11, "12.5"}}), "12.5", 12.5},
           Case{lineWithFields({{1, "03-14-95"}, {12, "12.5"}}), " 12.5", 12.5},
           Case{lineWithFields({{1, "03-14-95"}, {11, ".5"}}), ".5", 0.5},
           Case{lineWithFields({{1, "03-14-95"}, {10, ".5"}}), "", 0},  // point in column 10
           Case{lineWithFields({{1, "03-14-95"}, {12, "5.25"}}), " 5.2", 5.2},
           Case{lineWithFields({{1, "03-14-95"}, {12, "1."}}), " 1.", 1},
           Case{lineWithFields({{1, "03-14-95"}, {11, "1 . 5"}}), "1 . ", 1},
           Case{lineWithFields({{1, "03-14-95"}, {40, "."}}), Text(29, ' ') + ".", 0},
       }) {
    const LogEntry entry(c.line);
    EXPECT_EQ(entry.hoursField(), c.field) << c.line;
    EXPECT_EQ(entry.hours(), c.hours) << c.line;
  }
}

TEST(LogEntry, HoursOfALineWithoutAUsablePointFail5) {
  // The first point in the line counts, even one inside the date: in "03.14.95" it stands in
  // column 3, and the good "1.5" further on does not help. Column 9 is still too early, whereas
  // column 10 gives an empty field.
  for (const TextView line :
       {"03-14-95   15  2  SIM", "03.14.95   1.5  2  SIM", "", "03-14-95.  1.5  2  SIM"}) {
    SCOPED_TRACE(line);
    expectFailure([&] { LogEntry(line).hours(); },
                  {5, "Illegal function call", failure_site::kEntryHoursCut});
  }
}

TEST(LogEntry, ReadsTheApproachesFromColumns16To18) {
  struct Case {
    Text line;
    double approaches;
  };
  for (const Case& c : {Case{logLine("03-14-95", " 1.5", "12", "SIM"), 12},
                        Case{logLine("03-14-95", " 1.5", " 12", "SIM"), 12},
                        Case{logLine("03-14-95", " 1.5", " 2", "SIM"), 2},
                        Case{logLine("03-14-95", " 1.5", "123", "SIM"), 123},
                        Case{logLine("03-14-95", " 1.5", "", "SIM"), 0}}) {
    EXPECT_EQ(LogEntry(c.line).approaches(), c.approaches) << c.line;
  }
}

TEST(LogEntry, SaysWhereTheHoursOfEachTypeCodeGo) {
  struct Case {
    TextView typeCode;
    HoursKind kind;
  };
  // The code must match in case and length; "sim" and "GR" count nowhere.
  for (const Case& c : {Case{"GRT", HoursKind::kGroundTrainer}, Case{"SIM", HoursKind::kInFlight},
                        Case{"ACT", HoursKind::kInFlight}, Case{"sim", HoursKind::kNone},
                        Case{"Act", HoursKind::kNone}, Case{"GR", HoursKind::kNone},
                        Case{"", HoursKind::kNone}, Case{"XC ", HoursKind::kNone}}) {
    EXPECT_EQ(LogEntry(logLine("03-14-95", " 1.5", " 2", c.typeCode)).hoursKind(), c.kind)
        << c.typeCode;
  }
  // Only columns 20-22 are the code: a longer word there is cut to them.
  EXPECT_EQ(LogEntry(logLine("03-14-95", " 1.5", " 2", "SIMULATOR")).hoursKind(),
            HoursKind::kInFlight);
}

TEST(LogEntry, NumberFieldsFailAsTheirReadingAtTheirOwnStep) {
  const ExpectedFailure mismatch{13, "Type mismatch", {}};
  // Copies the common failure and fills in its place, so each check below differs only in the step
  // expected to fail.
  const auto at = [&](FailureLocation where) {
    ExpectedFailure expected = mismatch;
    expected.location = where;
    return expected;
  };
  expectFailure([] { LogEntry("%3-14-95").month(); }, at(failure_site::kEntryMonth));
  expectFailure([] { LogEntry("03-14-%5").year(); }, at(failure_site::kEntryYear));
  // The character after the point belongs to the field, so the % in column 13 is read and fails.
  expectFailure([] { LogEntry(logLine("03-14-95", "1.%", " 2", "SIM")).hours(); },
                at(failure_site::kEntryHours));
  expectFailure([] { LogEntry(logLine("03-14-95", " 1.5", "2.%", "SIM")).approaches(); },
                at(failure_site::kEntryApproaches));
  // Not every odd character fails: "& " in the month's columns reads as 0.
  EXPECT_EQ(LogEntry("& 3-14-95").month(), 0);
}

}  // namespace
}  // namespace pellastrovin
