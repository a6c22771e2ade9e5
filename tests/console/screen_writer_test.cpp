// The screen writer's grid rules, its colours and failures, and what it tells its device when.
#include "console/screen_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/run_failure.h"
#include "testkit/recording_screen.h"

namespace pellastrovin {
namespace {

using namespace std::string_literals;

using testing::RecordingScreen;

// Blanks at the right end are dropped, so a blank row reads as the empty text. A blank that was
// written and one that was never touched look alike here; tests that must tell them apart by
// colour look at the cell.
std::string rowText(const ScreenRow& row) {
  return RecordingScreen::textOf(row);
}

// Gives "row:column", the form the recorded device events use, so expected events can be built
// with it.
std::string at(ScreenCursor cursor) {
  return RecordingScreen::at(cursor);
}

// A started writer on a cleared screen, cursor home, with no device calls recorded yet.
class ScreenWriterTest : public ::testing::Test {
 protected:
  // The writer is started and cleared before the event list is emptied. Otherwise the calls made
  // by this set-up would stand in front of the events each test expects.
  ScreenWriterTest() {
    device.observe(writer);
    writer.start();
    writer.clear();
    device.events.clear();
  }

  // Takes the row number from 1, as the cursor counts, while the grid is indexed from 0.
  std::string row(int number) const {
    return rowText(writer.grid()[static_cast<std::size_t>(number - 1)]);
  }
  // Refers into the writer's own grid, so what it shows changes with the next write. Row and
  // column count from 1.
  const ScreenCell& cell(int rowNumber, int column) const {
    return writer
        .grid()[static_cast<std::size_t>(rowNumber - 1)][static_cast<std::size_t>(column - 1)];
  }
  // Must stay above the writer, which is built on it: members are constructed in the order
  // declared and destroyed in reverse.
  RecordingScreen device;
  ScreenWriter writer{device};
};

// The count must not be negative, since the cast would turn it into a huge length.
std::string repeat(char code, int count) {
  return std::string(static_cast<std::size_t>(count), code);
}

// One script for a cleared writer with the cursor home, and the state it must leave.
struct GridCase {
  const char* name;
  std::function<void(ScreenWriter&)> act;
  // Column 81 means the row is full and the wrap is pending: the cursor goes to the next row only
  // when something more is written.
  ScreenCursor cursor;
  std::map<int, std::string> rows;  // every other row stays blank
};

// An item longer than the rest of the row starts on the next row, unless it already starts in
// column 1, where it just wraps after column 80. Control codes count towards its length.
TEST_F(ScreenWriterTest, ItemsFitWrapAndEndLines) {
  const auto stay = Ending::StayOnLine;
  const auto end = Ending::EndLine;
  const std::vector<GridCase> cases = {
      {"item ending in column 80, then a line end",
       [&](ScreenWriter& w) {
         // The row is full and its wrap pending when the line ends. Both together must make one
         // move down, to row 2; a wrap and then a line end would put "b" on row 3.
         w.write(repeat('a', 80), end);
         w.write("b", stay);
       },
       {2, 2},
       {{1, repeat('a', 80)}, {2, "b"}}},
      {"item ending in column 80, then a one-character item",
       [&](ScreenWriter& w) {
         // Here the wrap is carried out by the next item, with the same result as a line end.
         w.write(repeat('a', 80), stay);
         w.write("b", stay);
       },
       {2, 2},
       {{1, repeat('a', 80)}, {2, "b"}}},
      {"item of 100 characters from column 1",
       [&](ScreenWriter& w) { w.write(repeat('a', 80) + repeat('b', 20), stay); },
       {2, 21},
       {{1, repeat('a', 80)}, {2, repeat('b', 20)}}},
      {"item of 30 characters at column 60 starts a new row",
       [&](ScreenWriter& w) {
         // 59 + 30 = 89 is more than 80, so the second item moves to row 2 as a whole and leaves
         // columns 60-80 blank.
         w.write(repeat('a', 59), stay);
         w.write(repeat('b', 30), stay);
       },
       {2, 31},
       {{1, repeat('a', 59)}, {2, repeat('b', 30)}}},
      {"item of exactly the rest of the row fits and leaves the pending wrap",
       [&](ScreenWriter& w) {
         // 59 + 21 = 80 still fits, and the cursor stops at column 81 without moving down.
         w.write(repeat('a', 59), stay);
         w.write(repeat('b', 21), stay);
       },
       {1, 81},
       {{1, repeat('a', 59) + repeat('b', 21)}}},
      {"empty item in the pending wrap changes nothing",
       [&](ScreenWriter& w) {
         // With no character to place, nothing carries out the pending wrap.
         w.write(repeat('a', 80), stay);
         w.write("", stay);
       },
       {1, 81},
       {{1, repeat('a', 80)}}},
      {"empty item with a line end in the pending wrap is one line end",
       [&](ScreenWriter& w) {
         w.write(repeat('a', 80), stay);
         w.write("", end);
       },
       {2, 1},
       {{1, repeat('a', 80)}}},
      {"empty item with a line end is a bare line end",
       [&](ScreenWriter& w) {
         w.write("", end);
         w.write("", end);
       },
       {3, 1},
       {}},
      {"control codes count for the fit rule",
       [&](ScreenWriter& w) {
         // Only column 80 is free and the item counts two codes, so "b" goes to row 2 although the
         // bell takes no cell.
         w.write(repeat('a', 79), stay);
         w.write("b\a", stay);
       },
       {2, 2},
       {{1, repeat('a', 79)}, {2, "b"}}},
      {"a picture is not fitted: it wraps after column 80",
       [&](ScreenWriter& w) {
         // The picture gives " 3.0". Its first three characters fill columns 78-80 and the last
         // goes to row 2; as an item, all four would have moved there.
         w.write(repeat('a', 77), stay);
         w.writePicture(3.0f, "##.#");
       },
       {2, 2},
       {{1, repeat('a', 77) + " 3."}, {2, "0"}}},
      {"tab in column 1 writes 8 blanks",
       [&](ScreenWriter& w) { w.write("abcdefghij\x0b\tX", stay); },
       {1, 10},
       {{1, "        Xj"}}},
      {"tabs stop every 8 columns",
       [&](ScreenWriter& w) { w.write("a\tb\tcdefghijk\tl", stay); },
       {1, 34},
       {{1, "a       b       cdefghijk       l"}}},
      {"tab in column 80 writes one blank and leaves the pending wrap",
       [&](ScreenWriter& w) {
         // Fills the row, goes home and steps right 79 times to column 80. It is one item from
         // column 1, so the fit rule does not move it. The tab then blanks the last "a".
         w.write(repeat('a', 80) + "\x0b" + repeat('\x1c', 79), stay);
         w.write("\t", stay);
       },
       {1, 81},
       {{1, repeat('a', 79)}}},
      {"tab in the pending wrap writes 8 blanks on the next row",
       [&](ScreenWriter& w) { w.write(repeat('a', 80) + "\tX", stay); },
       {2, 10},
       {{1, repeat('a', 80)}, {2, "        X"}}},
      {"codes 10 and 13 end the line",
       [&](ScreenWriter& w) { w.write("ab\ncd\ref", stay); },
       {3, 3},
       {{1, "ab"}, {2, "cd"}, {3, "ef"}}},
      {"code 11 homes the cursor",
       [&](ScreenWriter& w) { w.write("abc\ndef\x0bX", stay); },
       {1, 2},
       {{1, "Xbc"}, {2, "def"}}},
      {"code 12 clears the screen in the middle of an item",
       [&](ScreenWriter& w) {
         // The clear inside the item also homes the cursor, so "X" lands at 1:1 and neither "abc"
         // nor "de" remains.
         w.write("abc", end);
         w.write("de\x0cX", stay);
       },
       {1, 2},
       {{1, "X"}}},
      {"every other code is stored as its glyph",
       [&](ScreenWriter& w) { w.write("\x00\x01\x06\x08\x0e\x1b\x7f\xff"s, stay); },
       {1, 9},
       {{1, "\x00\x01\x06\x08\x0e\x1b\x7f\xff"s}}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one writer, so each needs a blank grid and the cursor home again.
    writer.clear();
    c.act(writer);
    EXPECT_EQ(writer.cursor(), c.cursor) << at(writer.cursor());
    // Row 25 is checked too; a row not named in the case must be blank.
    for (int number = 1; number <= kScreenRows; ++number) {
      const auto expected = c.rows.find(number);
      EXPECT_EQ(row(number), expected == c.rows.end() ? "" : expected->second) << "row " << number;
    }
  }
}

TEST_F(ScreenWriterTest, TotalsRowAfterA66ColumnRowContinuesOnTheVeryNextRow) {
  writer.write(repeat('.', 80), Ending::StayOnLine);
  writer.write(repeat('.', 80), Ending::StayOnLine);
  writer.write("\x0b", Ending::StayOnLine);  // home; the line end before it ended row 2
  device.events.clear();

  // The cursor is home again over two rows of dots, which will show exactly which cells the next
  // items overwrite.
  writer.write(repeat('t', 66), Ending::StayOnLine);
  // 66 + 15 = 81 is one too many, so the blanks themselves open row 2. With the 51 characters
  // after them that row also ends at column 67.
  writer.write(ScreenWriter::blanks(15), Ending::StayOnLine);
  writer.write(repeat('b', 51), Ending::EndLine);

  // The 14 dots left on each row show that a line end does not blank the rest of its row.
  EXPECT_EQ(row(1), repeat('t', 66) + repeat('.', 14));
  EXPECT_EQ(row(2), repeat(' ', 15) + repeat('b', 51) + repeat('.', 14));
  EXPECT_EQ(row(3), "");
  EXPECT_EQ(writer.cursor(), (ScreenCursor{3, 1}));
  EXPECT_EQ(device.events, (std::vector<std::string>{"rowEnded '" + row(1) + "' at 1:67",
                                                     "rowEnded '" + row(2) + "' at 2:67"}));
}

// Text from outside is written verbatim: every code a glyph, none acting, and the fit rule and
// the wrap as for any item.
TEST_F(ScreenWriterTest, VerbatimItemsStoreEveryCodeAsItsGlyph) {
  std::string everyCode;
  for (int code = 0; code < 32; ++code) everyCode += static_cast<char>(code);
  writer.write(repeat('a', 60), Ending::StayOnLine);
  // The codes 0-31 and 127 are 33 characters, and 60 + 33 is more than 80, so they start row 2.
  writer.writeVerbatim(everyCode + "\x7f", Ending::StayOnLine);  // 33 codes do not fit in 20
  // The three parts are written one after the other as one text, with the line end after the last.
  writer.writeVerbatim({"x\f", "\a\t", "\r\n"}, Ending::EndLine);
  // Bells are held until a frame is presented, so the count of none below would prove nothing
  // without this call.
  writer.presentFrame();
  EXPECT_EQ(row(1), repeat('a', 60));
  EXPECT_EQ(row(2), everyCode + "\x7fx\f\a\t\r\n");
  EXPECT_EQ(writer.cursor(), (ScreenCursor{3, 1}));
  EXPECT_EQ(device.bells, 0);
  // A row filled to its end wraps to the next, as shown characters do.
  writer.writeVerbatim(repeat('\x0b', 85), Ending::StayOnLine);
  EXPECT_EQ(row(3), repeat('\x0b', 80));
  EXPECT_EQ(row(4), repeat('\x0b', 5));
  EXPECT_EQ(writer.cursor(), (ScreenCursor{4, 6}));
}

// A single cursor code with the position before and after it.
struct MoveCase {
  ScreenCursor from;
  char code;
  ScreenCursor to;
};

// Codes that take the cursor from home to `cursor` within one item; column 81 is reached by
// a tab from column 80, which blanks that cell.
std::string codesToReach(ScreenCursor cursor) {
  // Going down first keeps the cursor in column 1, and the steps right then stay within the row.
  // For 5:81 that is 4 down, 79 right and a tab; another step right from column 80 would go to row
  // 6 instead.
  std::string codes =
      repeat('\x1f', cursor.row - 1) + repeat('\x1c', std::min(cursor.column, 80) - 1);
  if (cursor.column == 81) codes += '\t';
  return codes;
}

// Right from column 80 and left from column 1 pass to the neighbouring row, except at 24:80 and
// 1:1, where the cursor stays. Up and down keep the column, even the pending 81, and no code
// reaches row 25.
TEST_F(ScreenWriterTest, CursorCodesStopAtTheEdgesOfThePrintWindow) {
  const std::vector<MoveCase> cases = {
      {{5, 10}, '\x1c', {5, 11}},   {{5, 80}, '\x1c', {6, 1}},    {{5, 81}, '\x1c', {6, 1}},
      {{24, 80}, '\x1c', {24, 80}}, {{24, 81}, '\x1c', {24, 81}}, {{5, 10}, '\x1d', {5, 9}},
      {{5, 1}, '\x1d', {4, 80}},    {{1, 1}, '\x1d', {1, 1}},     {{5, 81}, '\x1d', {5, 80}},
      {{5, 10}, '\x1e', {4, 10}},   {{1, 10}, '\x1e', {1, 10}},   {{5, 81}, '\x1e', {4, 81}},
      {{5, 10}, '\x1f', {6, 10}},   {{24, 10}, '\x1f', {24, 10}}, {{23, 81}, '\x1f', {24, 81}},
      {{12, 40}, '\x0b', {1, 1}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " from " + at(c.from));
    // Items from column 1 are never moved by the fit rule, so one item can bring the cursor
    // into the pending wrap and then apply the code there.
    writer.clear();
    device.events.clear();
    // The first run only goes to the starting position, to record the grid and events that belong
    // to the way there.
    writer.write(codesToReach(c.from), Ending::StayOnLine);
    ASSERT_EQ(writer.cursor(), c.from);
    // A copy, because the writer's grid is cleared and written again below.
    const ScreenGrid reached = writer.grid();
    // The device hears of each row a code leaves, and of nothing else: no line end is made.
    std::vector<std::string> expectedEvents = device.events;
    if (c.to.row != c.from.row) {
      // The event names the position before the move. The row text is read now, while the grid
      // still holds the first run.
      expectedEvents.push_back("rowLeft '" + row(c.from.row) + "' at " + at(c.from));
    }

    writer.clear();
    device.events.clear();
    writer.write(codesToReach(c.from) + c.code, Ending::StayOnLine);
    EXPECT_EQ(writer.cursor(), c.to) << at(writer.cursor());
    // Cursor codes change no cell, neither its character nor its attribute.
    EXPECT_EQ(writer.grid(), reached);
    EXPECT_EQ(device.events, expectedEvents);
  }
}

// A clear reports the row under the cursor before it wipes the grid, whether it comes from code 12
// in an item or from a direct call.
TEST_F(ScreenWriterTest, ClearsTellTheDeviceOfTheRowTheCursorLeaves) {
  writer.write("ab", Ending::EndLine);
  writer.write("cd", Ending::StayOnLine);
  device.events.clear();
  // The literal is split because "e" is a hexadecimal digit: in one piece it would be read as part
  // of the escape.
  writer.write(
      "\x0c"
      "e",
      Ending::StayOnLine);
  writer.clear();
  EXPECT_EQ(device.events, (std::vector<std::string>{"rowLeft 'cd' at 2:3", "cleared",
                                                     "rowLeft 'e' at 1:2", "cleared"}));
}

// The full-width form is padded to 80 characters, so its line end comes in the pending wrap.
std::string lineLabel(int number, bool fullWidth) {
  const std::string label = "line " + std::to_string(number);
  return fullWidth ? label + repeat('.', 80 - static_cast<int>(label.size())) : label;
}

TEST_F(ScreenWriterTest, LineEndsScrollRows1To24AndLeaveRow25Blank) {
  for (const bool fullWidth : {false, true}) {
    // 23 lines are the most that fit without scrolling. The 24th line's end scrolls for the first
    // time, and 47 lines replace everything the first 24 showed.
    for (const int written : {1, 23, 24, 25, 47}) {
      SCOPED_TRACE(std::to_string(written) + (fullWidth ? " full rows" : " short rows"));
      writer.clear();
      device.events.clear();
      std::vector<std::string> expectedEvents;
      for (int number = 1; number <= written; ++number) {
        writer.write(lineLabel(number, fullWidth), Ending::EndLine);
        const int cursorRow = std::min(number, 24);
        const int column = static_cast<int>(lineLabel(number, fullWidth).size()) + 1;
        expectedEvents.push_back("rowEnded '" + lineLabel(number, fullWidth) + "' at " +
                                 std::to_string(cursorRow) + ":" + std::to_string(column));
      }
      // Rows 1-23 show the last 23 lines once 24 or more were written; the cursor waits on
      // the empty row below them.
      const int firstShown = std::max(1, written - 22);
      for (int number = 1; number <= kScreenRows; ++number) {
        const int shown = firstShown + number - 1;
        EXPECT_EQ(row(number), shown <= written && number <= 23 ? lineLabel(shown, fullWidth) : "")
            << "row " << number;
      }
      EXPECT_EQ(writer.cursor(), (ScreenCursor{std::min(written + 1, 24), 1}));
      EXPECT_EQ(device.events, expectedEvents);
    }
  }
}

// Clears fill the grid with attribute 12 before the colour changes to 9, so a cell's attribute
// tells whether it was there before the scroll or came in with it.
TEST_F(ScreenWriterTest, ScrollingFillsRow24InTheCurrentAttributeAndNeverMovesRow25) {
  writer.setForeground(12);
  writer.clear();
  writer.write("\x0c\x18\x19", Ending::StayOnLine);  // cleared again, then two glyphs
  writer.setForeground(9);
  // The first 23 line ends take the cursor from row 1 to row 24, and only the last one scrolls.
  for (int i = 0; i < 24; ++i) writer.endLine();

  EXPECT_EQ(row(1), "");  // the glyphs of row 1 left the screen
  // This row was row 2 and row 23 was row 24; both keep the attribute they were cleared with.
  EXPECT_EQ(cell(1, 1).attribute, 12);
  EXPECT_EQ(cell(23, 80).attribute, 12);
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(cell(24, column), (ScreenCell{' ', 9})) << column;
    EXPECT_EQ(cell(25, column), (ScreenCell{' ', 12})) << column;
  }
}

// The bell comes after the frame that holds what was written before it, so that the screen
// shows it when the bell rings.
TEST_F(ScreenWriterTest, BellsRingOnceTheTextWrittenSoFarIsPresented) {
  // The bell code is held back and takes no cell: four characters are stored and the cursor stands
  // in column 5.
  writer.write("ab\acd", Ending::StayOnLine);
  const ScreenGrid before = writer.grid();
  writer.bell();
  EXPECT_EQ(device.events, std::vector<std::string>{});
  EXPECT_EQ(writer.grid(), before);
  EXPECT_EQ(writer.cursor(), (ScreenCursor{1, 5}));

  // The first frame rings both bells held so far, the second none, so a bell rings once only.
  writer.presentFrame();
  writer.presentFrame();
  writer.bell();
  // A bell still held when the writer finishes is not lost; it rings after the screen is handed
  // back.
  writer.finish();
  EXPECT_EQ(device.events,
            (std::vector<std::string>{"present at 1:5", "bell 'abcd' at 1:5", "bell 'abcd' at 1:5",
                                      "present at 1:5", "handBack at 1:5", "bell 'abcd' at 1:5"}));
}

// Colours 0-15 are the attribute itself. From 16 on, the low four bits are kept and 128 is added:
// 28 gives 12 + 128 = 140.
TEST_F(ScreenWriterTest, ForegroundSetsTheAttributeOnBlack) {
  const std::vector<std::pair<std::int16_t, std::uint8_t>> cases = {
      {0, 0}, {7, 7}, {12, 12}, {15, 15}, {16, 128}, {23, 135}, {28, 140}, {31, 143}};
  for (const auto& [colour, attribute] : cases) {
    writer.setForeground(colour);
    EXPECT_EQ(writer.attribute(), attribute) << colour;
  }
}

TEST_F(ScreenWriterTest, NewColourAppliesOnlyToCellsWrittenAfterwards) {
  writer.write("a", Ending::StayOnLine);
  writer.setForeground(12);
  // "b" is in column 2, the tab blanks columns 3-8, the two blanks take 9-10 and the glyph 11. The
  // picture then fills 12-15, so all the cells in colour 12 are columns 2-15, blanks included.
  writer.write("b\t" + ScreenWriter::blanks(2) + "\xba", Ending::StayOnLine);
  writer.writePicture(6.5f, "##.#");
  writer.setForeground(7);
  writer.write("c", Ending::StayOnLine);

  EXPECT_EQ(row(1), "ab" + repeat(' ', 8) + "\xba 6.5c");
  EXPECT_EQ(cell(1, 1).attribute, 7);
  for (int column = 2; column <= 15; ++column) EXPECT_EQ(cell(1, column).attribute, 12) << column;
  EXPECT_EQ(cell(1, 16).attribute, 7);
  EXPECT_EQ(cell(1, 17).attribute, 7);  // never written: still as cleared
}

// The location is compared as well as the number, since failures from different calls share the
// same number and message. An exception of another type is not caught here and fails the test.
template <typename Operation>
void expectIllegalFunctionCall(Operation operation, FailureLocation site) {
  try {
    operation();
    ADD_FAILURE() << "no failure";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.number(), 5);
    EXPECT_EQ(failure.message(), "Illegal function call");
    EXPECT_EQ(failure.location(), site);
  }
}

TEST_F(ScreenWriterTest, ArgumentsOutOfRangeFailAndChangeNothing) {
  constexpr std::int16_t kLowest = std::numeric_limits<std::int16_t>::min();
  constexpr std::int16_t kHighest = std::numeric_limits<std::int16_t>::max();
  writer.setForeground(12);
  writer.write("state", Ending::StayOnLine);
  // Copied, so that a change made by a failing call would show in the comparison at the end.
  const ScreenGrid grid = writer.grid();

  // -1 and 32 lie just outside the accepted 0-31; the other two are the ends of the 16-bit range.
  for (const std::int16_t colour : {std::int16_t{-1}, std::int16_t{32}, kLowest, kHighest}) {
    SCOPED_TRACE(colour);
    expectIllegalFunctionCall([&] { writer.setForeground(colour); }, failure_site::kSetForeground);
  }
  for (const std::int16_t count : {std::int16_t{-1}, kLowest}) {
    SCOPED_TRACE(count);
    expectIllegalFunctionCall([&] { ScreenWriter::blanks(count); }, failure_site::kBlanks);
  }
  // The malformed picture is reported under the number picture's own location, and none of it
  // reaches the grid.
  expectIllegalFunctionCall([&] { writer.writePicture(1.0f, "#,#"); },
                            failure_site::kNumberPicture);

  EXPECT_EQ(writer.grid(), grid);
  EXPECT_EQ(writer.cursor(), (ScreenCursor{1, 6}));
  EXPECT_EQ(writer.attribute(), 12);
  EXPECT_EQ(device.events, std::vector<std::string>{});
}

TEST(ScreenWriterBlanksTest, GivesThatManyBlanks) {
  EXPECT_EQ(ScreenWriter::blanks(0), "");
  EXPECT_EQ(ScreenWriter::blanks(1), " ");
  EXPECT_EQ(ScreenWriter::blanks(15), repeat(' ', 15));
  // The largest count a signed 16-bit value can hold.
  EXPECT_EQ(ScreenWriter::blanks(32767), repeat(' ', 32767));
}

// Finishing resets the current attribute to 7 and blanks row 25 with it, but leaves the other rows
// in the colours they were written in.
TEST_F(ScreenWriterTest, FinishRestoresColoursBlanksRow25AndHandsBackOnce) {
  writer.setForeground(28);
  writer.clear();
  writer.write("bye", Ending::StayOnLine);
  writer.finish();
  // The second call must add no event: the device is handed back once.
  writer.finish();

  EXPECT_EQ(device.events,
            (std::vector<std::string>{"rowLeft '' at 1:1", "cleared", "handBack at 1:4"}));
  // Compares addresses: the device is shown the writer's own grid.
  EXPECT_EQ(device.lastGrid, &writer.grid());
  EXPECT_EQ(writer.attribute(), 7);
  EXPECT_EQ(row(1), "bye");
  EXPECT_EQ(cell(1, 1).attribute, 140);
  EXPECT_EQ(cell(24, 80).attribute, 140);
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(cell(25, column), (ScreenCell{' ', 7})) << column;
  }
}

// Taking over the device belongs to starting, not to construction, so a writer that never started
// has nothing to hand back.
TEST(ScreenWriterLifecycleTest, StartTakesOverAndFinishWithoutStartLeavesTheDeviceAlone) {
  RecordingScreen device;
  ScreenWriter unstarted(device);
  unstarted.finish();
  EXPECT_EQ(device.events, std::vector<std::string>{});

  ScreenWriter writer(device);
  writer.start();
  EXPECT_EQ(device.events, std::vector<std::string>{"takeOver"});
  EXPECT_EQ(writer.attribute(), 7);
  EXPECT_EQ(writer.cursor(), (ScreenCursor{1, 1}));
}

TEST_F(ScreenWriterTest, WaitingForAKeyForwardsToTheDevice) {
  writer.write("ab", Ending::StayOnLine);
  writer.presentFrame();
  EXPECT_EQ(device.lastGrid, &writer.grid());
  // A repaint first invalidates what the device has shown and then presents the frame again, which
  // makes two events from one call.
  writer.repaintFrame();
  writer.releaseScreen();
  writer.reclaimScreen();
  EXPECT_EQ(device.events, (std::vector<std::string>{"present at 1:3", "invalidate",
                                                     "present at 1:3", "release", "reclaim"}));
}

TEST_F(ScreenWriterTest, RandomItemsAndCodesKeepTheCursorInThePrintWindow) {
  // The fixed seed repeats the same operations on each run, so the operation number in a failure
  // message can be found again.
  std::mt19937 random(20240613);
  // Gives 0 to limit - 1, which keeps the colours drawn below within the accepted 0-31.
  const auto below = [&](unsigned limit) { return static_cast<unsigned>(random() % limit); };
  for (int operation = 0; operation < 20000; ++operation) {
    switch (below(10)) {
      case 0:
        writer.endLine();
        break;
      case 1:
        writer.setForeground(static_cast<std::int16_t>(below(32)));
        break;
      case 2:
        // Any 32-bit pattern is used as a float, so infinities, NaN and values far too wide for
        // the picture occur too.
        writer.writePicture(std::bit_cast<float>(static_cast<std::uint32_t>(random())),
                            below(2) == 0 ? "##.#" : "###");
        break;
      case 3:
        // About one operation in 200 clears, rarely enough for the screen to fill and scroll in
        // between.
        if (below(20) == 0) writer.clear();
        break;
      default: {
        // Control codes are frequent: half of the characters are any byte at all.
        std::string item(below(120), ' ');
        for (char& code : item) {
          code = static_cast<char>(below(2) == 0 ? 'a' + below(26) : below(256));
        }
        writer.write(item, below(3) == 0 ? Ending::EndLine : Ending::StayOnLine);
      }
    }
    const ScreenCursor cursor = writer.cursor();
    // Column 81 is allowed as the pending wrap; row 25 is outside the print window.
    ASSERT_TRUE(cursor.row >= 1 && cursor.row <= 24 && cursor.column >= 1 && cursor.column <= 81)
        << "after operation " << operation << ": " << at(cursor);
    ASSERT_EQ(row(25), "") << "after operation " << operation;
  }
}

}  // namespace
}  // namespace pellastrovin
