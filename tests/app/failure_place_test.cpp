// Where a failure stands: the line at fault with the check's reason, or the file and the
// directory, as the line on standard error and as the fields of the JSON error object.
#include "app/failure_place.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/program_run.h"
#include "app/status_report.h"
#include "log/currency_history.h"
#include "testkit/json_schema.h"
#include "testkit/memory_file_system.h"

namespace pellastrovin {
namespace {

using nlohmann::json;

const MonthWindow kDecember(dateText({2026, 12, 15}));

// The failure of the first pass over `files`, and where it stands.
struct Stopped {
  RunFailure failure;
  FailurePlace place;
};

Stopped firstPassOver(MemoryFileSystem& files) {
  FlightLogReader log(files);
  try {
    static_cast<void>(evaluateLog(log, kDecember));
  } catch (const RunFailure& failure) {
    return {failure, placeOfFailure(failure, log, files, &kDecember)};
  }
  ADD_FAILURE() << "the pass read through";
  return {RunFailure(0, {}), {}};
}

TEST(FailurePlace, ALineAtFaultIsNamedWithTheChecksReason) {
  const std::string directory = std::filesystem::current_path().string();
  const std::string entries =
      "12-01-26   1.5  2  SIM\r\n"
      "12-02-26   15   2  SIM\r\n";  // line 2: no point
  struct Case {
    const char* name;
    std::string content;
    std::string line;   // on standard error
    json fields;        // of the JSON error object
    int listError = 0;  // of the listing of the directory, for a missing log
  };
  const Case cases[] = {
      {"a line without a point",
       entries,
       "pellastrovin: IFR.DAT:2:12: the hours have no decimal point\n"
       "pellastrovin: pellastrovin --lint lists every line\n",
       {{"file", "IFR.DAT"},
        {"line", 2},
        {"column", 12},
        {"reason", "the hours have no decimal point"}}},
      // The hours are stored before the approaches are read.
      {"hours that overflow the float",
       "12-01-26  1E39. %  SIM\r\n",
       "pellastrovin: IFR.DAT:1:11: the hours, 1e+39, overflow their 32-bit number\n"
       "pellastrovin: pellastrovin --lint lists every line\n",
       {{"file", "IFR.DAT"},
        {"line", 1},
        {"column", 11},
        {"reason", "the hours, 1e+39, overflow their 32-bit number"}}},
      // After the last line, on the entry with which they came to overflow.
      {"total hours",
       "12-01-26  3E38.    GRT\r\n12-02-26  3E38.    ACT\r\n",
       "pellastrovin: IFR.DAT:2:11: this entry overflows the 32-bit total hours\n"
       "pellastrovin: pellastrovin --lint lists every line\n",
       {{"file", "IFR.DAT"},
        {"line", 2},
        {"column", 11},
        {"reason", "this entry overflows the 32-bit total hours"}}},
      {"a missing log",
       "",
       "pellastrovin: IFR.DAT: No such file or directory (in " + directory + ")\n",
       {{"file", "IFR.DAT"}, {"line", nullptr}, {"column", nullptr}, {"reason", nullptr}}},
      // Searchable but not listable (mode 311): the other spellings could not be looked for.
      {"a missing log in a directory that cannot be listed",
       "",
       "pellastrovin: IFR.DAT: No such file or directory, and the directory cannot be listed to "
       "look for other spellings (Permission denied)\n",
       {{"file", "IFR.DAT"}, {"line", nullptr}, {"column", nullptr}, {"reason", nullptr}},
       EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files(c.content);
    if (c.content.empty()) files.files.clear();
    files.listError = c.listError;
    const Stopped stopped = firstPassOver(files);
    EXPECT_EQ(failurePlaceLine(stopped.place), c.line);
    const std::string text = failureJson(stopped.failure, stopped.place);
    EXPECT_TRUE(testing::matchesStatusSchema(text));
    json error = json::parse(text)["error"];
    for (const char* kept : {"number", "message", "location"}) error.erase(kept);
    EXPECT_EQ(error, c.fields);
  }
}

TEST(FailurePlace, AnEntryOutsideTheWindowThatAHistoryReadsIsNamedToo) {
  // --history reads every month's entries: the check warns of this one, which would stop it.
  MemoryFileSystem files("01-10-20   15   2  SIM\r\n");
  FlightLogReader log(files);
  LogHistory history(kDecember.lastCountedMonth());
  try {
    static_cast<void>(evaluateLog(log, kDecember, &history));
    ADD_FAILURE() << "the pass read through";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failurePlaceLine(placeOfFailure(failure, log, files, &kDecember)),
              "pellastrovin: IFR.DAT:1:12: the hours have no decimal point\n"
              "pellastrovin: pellastrovin --lint lists every line\n");
  }
}

// Under -C the log is named by a path that works from where the program started, and the check
// it points to is the one run there; a path's bytes never reach the terminal raw.
TEST(FailurePlace, TheLogIsNamedAsGivenAndEscaped) {
  FailurePlace place{"IFR.DAT", 3, 11, "the hours have no decimal point", "", "", "pilot/"};
  EXPECT_EQ(failurePlaceLine(place),
            "pellastrovin: pilot/IFR.DAT:3:11: the hours have no decimal point\n"
            "pellastrovin: pellastrovin -C pilot/ --lint lists every line\n");
  const std::string hostile = "/tmp/x\x1b]0;PWNED\x07\x1b[31m\nnext/";
  place = FailurePlace{"IFR.DAT", {}, {}, {}, "No such file or directory", hostile, hostile};
  EXPECT_EQ(failurePlaceLine(place),
            "pellastrovin: /tmp/x\\x1B]0;PWNED\\x07\\x1B[31m\\x0Anext/IFR.DAT: No such file or "
            "directory (in /tmp/x\\x1B]0;PWNED\\x07\\x1B[31m\\x0Anext/)\n");
}

TEST(FailurePlace, AFileThatWouldNotGiveItsLinesAgainIsNotReadAgain) {
  // A FIFO gives its lines once, and might keep the program waiting for a writer.
  MemoryFileSystem files("12-02-26   15   2  SIM\r\n");
  files.regularFiles = false;
  const Stopped stopped = firstPassOver(files);
  EXPECT_EQ(files.closes, 1);  // opened once
  EXPECT_EQ(failurePlaceLine(stopped.place), "");
  EXPECT_EQ(stopped.place.file, "IFR.DAT");
  EXPECT_FALSE(stopped.place.line);
}

TEST(FailurePlace, ACopyOfAFifoThatCouldNotBeKeptIsNamedAsTheCopy) {
  MemoryFileSystem files("12-02-26   1.5  2  SIM\r\n");
  files.regularFiles = false;
  files.appendErrors = {ENOSPC};
  FlightLogReader log(files);
  log.keepOnceOnlyLogs();
  static_cast<void>(evaluateLog(log, kDecember));
  try {
    log.open();  // as the review opens it
    ADD_FAILURE() << "the copy was read";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failurePlaceLine(placeOfFailure(failure, log, files, &kDecember)),
              "pellastrovin: the temporary copy of IFR.DAT: No space left on device\n");
  }
}

TEST(FailurePlace, ALogChangedSinceTheRunStandsNowhere) {
  MemoryFileSystem files("12-02-26   15   2  SIM\r\n");
  FlightLogReader log(files);
  std::optional<RunFailure> failure;
  try {
    static_cast<void>(evaluateLog(log, kDecember));
  } catch (const RunFailure& caught) {
    failure = caught;
  }
  ASSERT_TRUE(failure);
  files.files[kLogFileName] = "12-02-26   1.5  2  SIM\r\n";  // mended meanwhile
  EXPECT_EQ(failurePlaceLine(placeOfFailure(*failure, log, files, &kDecember)), "");
  files.files.clear();  // or gone
  EXPECT_EQ(failurePlaceLine(placeOfFailure(*failure, log, files, &kDecember)), "");
}

}  // namespace
}  // namespace pellastrovin
