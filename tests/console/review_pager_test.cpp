// The review pager over a log in memory: which entries it lists, its pages and its prompt.
#include "console/review_pager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/memory_file_system.h"
#include "testkit/recording_screen.h"
#include "testkit/scripted_keys.h"

namespace pellastrovin {
namespace {

constexpr char kPrompt[] = "(C)ontinue, (Q)uit?";

using testing::ScriptedKeys;

// An in-window entry of December 2026 whose aircraft field names it.
std::string entry(int number) {
  return "12-01-26   1.5  2  SIM     N" + std::to_string(number) + "\r\n";
}

// Runs the pager on `log` today, 23 December 2026, with `keys`, on a screen of `rows` rows;
// gives every row that ended, as the transcript of the screen shows them, blanks on the right
// removed, and where the cursor waited at each prompt.
struct Review {
  std::vector<std::string> rows;
  std::size_t keysLeft = 0;
  bool inputEnded = false;
  std::vector<int> waitRows;  // the row the cursor stands on at each poll for a key
};

// Polls `keys`, noting at each poll the row the writer's cursor waits on.
class WatchedKeys final : public KeySource {
 public:
  WatchedKeys(KeySource& keys, const ScreenWriter& writer, std::vector<int>& rows)
      : keys_(keys), writer_(writer), rows_(rows) {}
  std::optional<Text> poll() override {
    rows_.push_back(writer_.cursor().row);
    return keys_.poll();
  }
  void waitForKey() override { keys_.waitForKey(); }

 private:
  KeySource& keys_;
  const ScreenWriter& writer_;
  std::vector<int>& rows_;
};
Review review(const std::string& log, std::vector<Text> keys, int rows = kScreenRows) {
  MemoryFileSystem files(log);
  FlightLogReader reader(files);
  testing::RecordingScreen device;
  ScreenWriter writer(device);
  ScriptedKeys scripted(std::move(keys));
  writer.start();
  reader.open();
  Review result;
  WatchedKeys watched(scripted, writer, result.waitRows);
  ReviewPager(writer, watched, [rows] { return rows; }).run(reader, MonthWindow("12-23-2026"));
  result.inputEnded = scripted.endsFound > 0;
  const std::string ended = "rowEnded '";
  for (const std::string& event : device.events) {
    if (event.rfind(ended, 0) != 0) continue;
    const std::size_t close = event.rfind('\'');
    std::string row = event.substr(ended.size(), close - ended.size());
    row.erase(0, row.find_first_not_of(' '));
    result.rows.push_back(row);
  }
  result.keysLeft = scripted.left();
  return result;
}

// The aircraft of the entry rows listed, in order ("N3" for entry(3)); "|" for each prompt.
std::vector<std::string> listed(const Review& result) {
  std::vector<std::string> names;
  for (const std::string& row : result.rows) {
    if (row == kPrompt) names.push_back("|");
    const std::size_t at = row.find(" N");
    if (at != std::string::npos)
      names.push_back(row.substr(at + 1, row.find(' ', at + 1) - at - 1));
  }
  return names;
}

std::vector<std::string> names(int first, int last) {
  std::vector<std::string> result;
  for (int number = first; number <= last; ++number) result.push_back("N" + std::to_string(number));
  return result;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ReviewPager, ListsInWindowEntriesSeventeenToAPage) {
  std::string log =
      "Date      Hrs App Type    Aircraft\r\n"  // month 0: no entry
      "05-01-26   1.0  1  SIM     OLD\r\n"      // before the window
      "\r\n";
  for (int number = 1; number <= 25; ++number) log += entry(number);
  struct Case {
    const char* name;
    std::vector<Text> keys;
    std::vector<std::string> listed;
    std::size_t keysLeft;
  };
  for (const Case& c : std::vector<Case>{
           {"C turns the page; the last page asks nothing",
            {"c", "x"},
            names(1, 17) + std::vector<std::string>{"|"} + names(18, 25),
            1},
           {"Q ends the review", {"x", "Q", "C"}, names(1, 17) + std::vector<std::string>{"|"}, 1},
       }) {
    SCOPED_TRACE(c.name);
    const Review result = review(log, c.keys);
    EXPECT_FALSE(result.inputEnded);
    EXPECT_EQ(listed(result), c.listed);
    EXPECT_EQ(result.keysLeft, c.keysLeft);
  }
}

TEST(ReviewPager, AsksForTheNextPageWhileTheLogHasLinesLeft) {
  // 17 entries fill the page; a line outside the window after them still makes a next page,
  // which lists nothing.
  std::string log;
  for (int number = 1; number <= 17; ++number) log += entry(number);
  const Review exact = review(log, {});
  EXPECT_EQ(listed(exact), names(1, 17));
  EXPECT_FALSE(exact.inputEnded);

  const Review trailing = review(log + "05-01-26   1.0  1  SIM     OLD\r\n", {"C"});
  EXPECT_EQ(listed(trailing), names(1, 17) + std::vector<std::string>{"|"});
  EXPECT_FALSE(trailing.inputEnded);
}

// A page, its prompt and the row the cursor waits on fit the screen: 24 rows or more take 17
// entries, a smaller screen of R rows R - 7, and one of 8 rows or fewer still one.
TEST(ReviewPager, PagesFitTheScreenTheyStartOn) {
  const struct {
    int rows;
    int entries;
  } sizes[] = {{25, 17}, {60, 17}, {24, 17}, {23, 16}, {20, 13}, {12, 5}, {8, 1}, {3, 1}};
  for (const auto& size : sizes) {
    EXPECT_EQ(ReviewPager::entriesPerPage(size.rows), size.entries) << size.rows;
  }

  // Each page asks the screen again, so every entry is listed once at any size, and the cursor
  // waits on the screen's last row.
  std::string log;
  for (int number = 1; number <= 30; ++number) log += entry(number);
  const Review small = review(log, {"c", "c"}, 20);
  EXPECT_EQ(listed(small), names(1, 13) + std::vector<std::string>{"|"} + names(14, 26) +
                               std::vector<std::string>{"|"} + names(27, 30));
  EXPECT_EQ(small.waitRows, (std::vector<int>{20, 20}));
  EXPECT_EQ(review(log, {"c"}).waitRows, (std::vector<int>{24}));
}

TEST(ReviewPager, ShowsTheFieldsAsWrittenInAFramedTable) {
  const Review result = review(
      "03-14-26  12.5 12  GRT     SIMULATOR\r\n"
      "12-23-26    .5  3  sim\r\n"
      "12-01-26   1.0   9 GRT\r\n"
      "12-01-26   1.0 123 GRT     C172\r\n",
      {});
  ASSERT_EQ(result.rows.size(), 8u);
  EXPECT_EQ(result.rows[0],
            "\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xd1\xcd\xcd\xcd\xcd\xcd\xd1"
            "\xcd\xcd\xcd\xcd\xcd\xd1\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xd1\xcd\xcd"
            "\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbb");
  EXPECT_EQ(result.rows[1], "\xba  Date  \xb3 Hrs \xb3 App \xb3 Ac/Gt \xb3 Type(s)    \xba");
  // March is outside the window of December; the short line's fields are as short as it is.
  EXPECT_EQ(result.rows[3],
            "\xba"
            "12-23-26\xb3   .5\xb3   3 \xb3  sim  \xb3            \xba");
  // The approaches show all of columns 16-18, which they are read from.
  EXPECT_EQ(result.rows[4],
            "\xba"
            "12-01-26\xb3  1.0\xb3    9\xb3  GRT  \xb3            \xba");
  EXPECT_EQ(result.rows[5],
            "\xba"
            "12-01-26\xb3  1.0\xb3  123\xb3  GRT  \xb3 C172       \xba");
  EXPECT_EQ(result.rows[6].substr(0, 1), "\xc8");
  EXPECT_EQ(result.rows[7], "");
}

TEST(ReviewPager, StopsOnALineThatCannotBeRead) {
  MemoryFileSystem files(entry(1) + "%2-01-26   1.0  1  SIM\r\n" + entry(2));
  FlightLogReader reader(files);
  testing::RecordingScreen device(false);
  ScreenWriter writer(device);
  ScriptedKeys keys({});
  writer.start();
  reader.open();
  try {
    ReviewPager(writer, keys).run(reader, MonthWindow("12-23-2026"));
    ADD_FAILURE() << "the month with a type mark did not fail";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.number(), failure_number::kTypeMismatch);
  }
}

}  // namespace
}  // namespace pellastrovin
