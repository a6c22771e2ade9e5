// Reading the flight log: line ends, special bytes, block sizes, opening and system errors.
#include "log/flight_log_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "testkit/expect_failure.h"
#include "testkit/memory_file_system.h"
#include "testkit/scratch_directory.h"

namespace pellastrovin {
namespace {

using namespace std::string_literals;
using Lines = std::vector<Text>;

// Every line of an open reader, testing the end before each read as the program does.
Lines readAllLines(FlightLogReader& reader) {
  Lines lines;
  Text line = "left over";  // readLine must replace, not extend, what it is given
  while (!reader.atEnd()) {
    reader.readLine(line);
    lines.push_back(line);
  }
  return lines;
}

// Every line of an open reader as the program's first pass reads them, each view copied before
// the reader is used again.
Lines readAllViews(FlightLogReader& reader) {
  Lines lines;
  while (!reader.atEnd()) lines.emplace_back(reader.readLineView());
  return lines;
}

// Each test in a fresh current directory, where it writes its log.
class LogDirectoryTest : public testing::ScratchDirectoryTest {
 protected:
  static void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // The lines of `bytes` written as IFR.DAT and read in blocks of `blockSize`.
  static Lines linesOf(const std::string& bytes, std::size_t blockSize) {
    writeFile("IFR.DAT", bytes);
    FlightLogReader reader(hostFileSystem(), blockSize);
    reader.open();
    Lines lines = readAllLines(reader);
    reader.closeAll();
    return lines;
  }
};

// Block sizes that put every special byte at every place in a block, and the usual one.
constexpr std::size_t kBlockSizes[] = {1, 2, 3, 7, FlightLogReader::kDefaultBlockSize};

TEST_F(LogDirectoryTest, LineEndsAndSpecialBytesReadTheSameInAnyBlockSize) {
  struct Case {
    std::string bytes;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\r\nB\r\n\r\n", {"A", "B", ""}},  // one more empty line at the end
      {"A\r\nB", {"A", "B"}},              // the last line needs no line end
      {"A\rB\r", {"A", "B"}},
      {"A\nB\n", {"A", "B"}},        // a line feed alone ends a line
      {"A\n\rB", {"A", "", "B"}},    // LF then CR: a line end, then an empty line
      {"A\r\n\nB", {"A", "", "B"}},  // CR LF then LF: a line, then an empty line
      {"A\r\rB", {"A", "", "B"}},
      {"A\r\n\x1a"
       "B\r\n",
       {"A"}},  // nothing after a byte 26 is read
      {"A\x1a"
       "B\r\n",
       {"A"}},  // a byte 26 inside a line ends it and the log
      {"A\r\x1a\n", {"A"}},
      {"\x1a", {}},
      {"A\0B\r\n"s, {"AB"}},  // a byte 0 vanishes
      {"\0\0\r\n"s, {""}},
      {"\0"s, {""}},
      {"A\r\0\nB"s, {"A", "", "B"}},  // the 0 parts CR from LF: the LF ends an empty line
      {"  \"x\",y  \t\r\n", {"  \"x\",y  \t"}},
      // A byte-order mark at the very start is skipped, and only there.
      {"\xEF\xBB\xBF"
       "A\r\nB",
       {"A", "B"}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\x1a", {}},
      {"\xEF\xBB\xBF\r\n", {""}},
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "A",
       {"\xEF\xBB\xBF"
        "A"}},
      {"\xEF\xBB"
       "A\r\n",
       {"\xEF\xBB"
        "A"}},
      {"\xEF\xBB", {"\xEF\xBB"}},
      {"A\r\n\xEF\xBB\xBF"
       "B",
       {"A",
        "\xEF\xBB\xBF"
        "B"}},
      // Lines with other bytes below 32 before their ends, which the search for line ends
      // must pass over.
      {Text(47, 'a') + "\r\n" + Text(48, 'b') + "\r\n" + Text(46, 'c') + "\t\x19\x01\n\x0C",
       {Text(47, 'a'), Text(48, 'b'), Text(46, 'c') + "\t\x19\x01", "\x0C"}},
  };
  for (const std::size_t blockSize : kBlockSizes) {
    for (const Case& c : cases) {
      EXPECT_EQ(linesOf(c.bytes, blockSize), c.expected)
          << "block size " << blockSize << ", bytes " << ::testing::PrintToString(c.bytes);
    }
  }
}

TEST_F(LogDirectoryTest, ReadsLongLinesWholeUpToTheLongestText) {
  const Text line300(300, 'x');
  const Text longest(kMaxTextLength, 'y');
  for (const std::size_t blockSize : kBlockSizes) {
    EXPECT_EQ(linesOf(line300 + "\r\n" + longest + "\r\nz", blockSize),
              (Lines{line300, longest, "z"}))
        << "block size " << blockSize;
    // A dropped byte 0 counts toward the limit, as the line took it from the file.
    EXPECT_EQ(linesOf(Text(kMaxTextLength - 1, 'y') + "\0\r\n"s, blockSize),
              Lines{Text(kMaxTextLength - 1, 'y')});
  }
}

TEST_F(LogDirectoryTest, ALineThatTakesMoreThanTheLongestTextFails14) {
  const std::string longest(kMaxTextLength, 'y');
  const std::string zeros(kMaxTextLength + 1, '\0');
  const std::vector<std::string> logs = {
      "ok\r\n" + longest + "y",
      longest + "\0\r\n"s,  // the byte 0 is one byte too many
      "\0"s + longest,      // and so it is before the line's bytes
      zeros,                // nothing but bytes 0, as /dev/zero gives
      "ok\r\n" + zeros + "\r\nnever",
  };
  for (const std::size_t blockSize :
       {std::size_t{1}, std::size_t{7}, FlightLogReader::kDefaultBlockSize}) {
    for (const std::string& log : logs) {
      expectFailure([&] { linesOf(log, blockSize); },
                    {14, "Out of string space", failure_site::kReadLineTooLong});
    }
  }
}

TEST_F(LogDirectoryTest, AtTheEndStaysAtTheEndAndAReadFails62) {
  writeFile("IFR.DAT",
            "A\r\n\x1a"
            "B\r\n");
  FlightLogReader reader;
  reader.open();
  EXPECT_EQ(reader.readLine(), "A");
  EXPECT_TRUE(reader.atEnd());
  EXPECT_TRUE(reader.atEnd());
  expectFailure([&] { reader.readLine(); },
                {62, "Input past end of file", failure_site::kReadLineAtEnd});
}

TEST_F(LogDirectoryTest, OpensAgainFromTheFirstByteAndRefusesASecondOpen) {
  writeFile("IFR.DAT", "first\r\nsecond\r\n");
  FlightLogReader reader;
  reader.closeAll();  // nothing open: nothing happens
  reader.open();
  EXPECT_EQ(reader.readLine(), "first");
  expectFailure([&] { reader.open(); },
                {55, "File already open", failure_site::kOpenLogAlreadyOpen});
  reader.closeAll();
  EXPECT_FALSE(reader.isOpen());
  EXPECT_TRUE(reader.atEnd());
  reader.open();
  EXPECT_EQ(readAllLines(reader), (Lines{"first", "second"}));
  reader.closeAll();
  reader.closeAll();
}

TEST_F(LogDirectoryTest, SkipsAByteOrderMarkAtEachOpening) {
  writeFile("IFR.DAT",
            "\xEF\xBB\xBF"
            "first\r\nsecond");
  for (const std::size_t blockSize : kBlockSizes) {
    FlightLogReader reader(hostFileSystem(), blockSize);
    for (int opening = 1; opening <= 2; ++opening) {
      reader.open();
      EXPECT_EQ(readAllLines(reader), (Lines{"first", "second"}))
          << "block size " << blockSize << ", opening " << opening;
      reader.closeAll();
    }
  }
}

TEST(LogReaderOffset, CountsEveryByteAndLineTakenInAnyBlockSize) {
  // The mark skipped, a carriage return alone, a byte 0 dropped, and the stop on a byte 26.
  const std::string bytes =
      "\xEF\xBB\xBF"
      "ab\r"
      "\0c\r\n"s +
      "d\ne\x1azz";
  for (const std::size_t blockSize : kBlockSizes) {
    MemoryFileSystem files(bytes);
    FlightLogReader reader(files, blockSize);
    reader.open();
    std::vector<std::size_t> offsets{reader.offset()};
    std::vector<std::size_t> lines{reader.linesRead()};
    while (!reader.atEnd()) {
      static_cast<void>(reader.readLineView());
      offsets.push_back(reader.offset());
      lines.push_back(reader.linesRead());
    }
    offsets.push_back(reader.offset());
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 6, 10, 12, 13, 13}))
        << "block size " << blockSize;
    EXPECT_EQ(lines, (std::vector<std::size_t>{0, 1, 2, 3, 4})) << "block size " << blockSize;
    reader.closeAll();
    EXPECT_EQ(reader.offset(), 0u);
    EXPECT_EQ(reader.linesRead(), 4u);  // kept for a report after the close
    reader.open();
    EXPECT_EQ(reader.linesRead(), 0u);
    reader.closeAll();
  }
}

TEST_F(LogDirectoryTest, AMissingLogFails53) {
  writeFile("IFR.DAT.bak", "x");
  writeFile("IFR.DA", "x");
  FlightLogReader reader;
  expectFailure([&] { reader.open(); }, {53, "File not found", failure_site::kOpenLog});
  EXPECT_FALSE(reader.isOpen());
}

TEST_F(LogDirectoryTest, ALogThatIsADirectoryFails75WhenRead) {
  std::filesystem::create_directory("IFR.DAT");
  FlightLogReader reader;
  reader.open();
  expectFailure([&] { reader.atEnd(); },
                {75, "Path/File access error", failure_site::kReadLogBlock});
}

TEST_F(LogDirectoryTest, FindsTheLogUnderItsNameInAnyCase) {
  struct Case {
    std::vector<std::string> names;  // each file holds its own name
    Text expected;
  };
  const std::vector<Case> cases = {
      {{"ifr.dat"}, "ifr.dat"},
      {{"ifr.dat", "Ifr.Dat", "iFR.dat"}, "Ifr.Dat"},  // the first in byte order
      {{"ifr.dat", "IFR.DAT"}, "IFR.DAT"},             // the exact name comes first
  };
  for (const Case& c : cases) {
    for (const std::string& name : c.names) writeFile(name, name);
    FlightLogReader reader;
    reader.open();
    EXPECT_EQ(reader.readLine(), c.expected);
    reader.closeAll();
    EXPECT_EQ(reader.openedName(), c.expected);  // still known once closed
    for (const std::string& name : c.names) std::filesystem::remove(name);
  }
  // A dangling link named IFR.DAT does not hide the log under its other name.
  std::filesystem::create_symlink("nowhere", "IFR.DAT");
  writeFile("ifr.dat", "ifr.dat");
  FlightLogReader reader;
  reader.open();
  EXPECT_EQ(reader.readLine(), "ifr.dat");
}

struct ErrorCase {
  int error;
  std::uint8_t number;
  std::string_view message;
};

TEST(FlightLogReaderErrors, MapsTheErrorsOfOpeningAndOfTheOtherCaseSearch) {
  struct OpenCase {
    std::string fileName;        // the one file in the directory, if any
    std::deque<int> openErrors;  // for the opening of IFR.DAT, then of its other-case match
    int listError;
    ExpectedFailure failure;
  };
  std::vector<OpenCase> cases;
  for (const ErrorCase& c : {
           ErrorCase{EACCES, 75, "Path/File access error"},
           ErrorCase{EPERM, 75, "Path/File access error"},
           ErrorCase{EISDIR, 75, "Path/File access error"},
           ErrorCase{ENOTDIR, 76, "Path not found"}, ErrorCase{ELOOP, 76, "Path not found"},
           ErrorCase{ENAMETOOLONG, 76, "Path not found"}, ErrorCase{EIO, 57, "Device I/O error"},
           ErrorCase{ENXIO, 68, "Device unavailable"}, ErrorCase{ENODEV, 68, "Device unavailable"},
           ErrorCase{EMFILE, 53, "File not found"}, ErrorCase{ENFILE, 53, "File not found"},
           ErrorCase{ENOMEM, 7, "Out of memory"}, ErrorCase{EAGAIN, 70, "Permission denied"},
           ErrorCase{ETXTBSY, 70, "Permission denied"}, ErrorCase{ENOMEDIUM, 71, "Disk not ready"},
           ErrorCase{EMEDIUMTYPE, 72, "Disk-media error"},
           ErrorCase{EOVERFLOW, 53, "File not found"},  // anything else on opening
       }) {
    cases.push_back(
        {"IFR.DAT", {c.error}, 0, {c.number, c.message, failure_site::kOpenLog, c.error}});
  }
  // IFR.DAT is not there; ifr.dat refuses.
  cases.push_back({"ifr.dat",
                   {0, EACCES},
                   0,
                   {75, "Path/File access error", failure_site::kOpenLogOtherCase, EACCES}});
  cases.push_back({"", {}, ENOMEM, {7, "Out of memory", failure_site::kListLogDirectory, ENOMEM}});
  cases.push_back({"", {}, EIO, {57, "Device I/O error", failure_site::kListLogDirectory, EIO}});
  // A directory that cannot be listed leaves the log not found, as IFR.DAT's open said.
  cases.push_back({"", {}, EACCES, {53, "File not found", failure_site::kOpenLog, ENOENT}});
  cases.push_back({"", {}, 0, {53, "File not found", failure_site::kOpenLog, ENOENT}});
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.fileName << ", open errors " << ::testing::PrintToString(c.openErrors)
                 << ", list error " << c.listError);
    MemoryFileSystem files;
    if (!c.fileName.empty()) files.files[c.fileName] = "x";
    files.openErrors = c.openErrors;
    files.listError = c.listError;
    FlightLogReader reader(files);
    expectFailure([&] { reader.open(); }, c.failure);
    EXPECT_FALSE(reader.isOpen());
  }
}

TEST(FlightLogReaderErrors, MapsReadErrorsWhereverTheyComeAndCloseErrors) {
  for (const ErrorCase& c : {
           ErrorCase{EISDIR, 75, "Path/File access error"},
           ErrorCase{EACCES, 75, "Path/File access error"},
           ErrorCase{EIO, 57, "Device I/O error"},
           ErrorCase{ENXIO, 68, "Device unavailable"},
           ErrorCase{ENOMEM, 7, "Out of memory"},
           ErrorCase{EAGAIN, 70, "Permission denied"},
           ErrorCase{ENOMEDIUM, 71, "Disk not ready"},
           ErrorCase{EMEDIUMTYPE, 72, "Disk-media error"},
           ErrorCase{EINVAL, 57, "Device I/O error"},  // anything else on reading or closing
           ErrorCase{ENOSPC, 57, "Device I/O error"},
       }) {
    SCOPED_TRACE(c.error);
    MemoryFileSystem files("12345");
    FlightLogReader reader(files, 2);
    reader.open();
    files.readErrors = {c.error};
    expectFailure([&] { reader.atEnd(); },
                  {c.number, c.message, failure_site::kReadLogBlock, c.error});
    // Within a line, on the block after the first.
    files.readErrors = {0, c.error};
    reader.closeAll();
    reader.open();
    expectFailure([&] { reader.readLine(); }, {c.number, c.message, failure_site::kReadLogBlock});
    // Closing fails the same way and leaves the log closed.
    files.closeErrors = {c.error};
    expectFailure([&] { reader.closeAll(); },
                  {c.number, c.message, failure_site::kCloseLog, c.error});
    EXPECT_FALSE(reader.isOpen());
  }
}

TEST(FlightLogReaderErrors, RetriesCallsInterruptedBySignals) {
  MemoryFileSystem files("A\r\nB");
  files.openErrors = {EINTR, EINTR};
  files.readErrors = {EINTR, 0, EINTR};
  FlightLogReader reader(files, 2);
  reader.open();
  EXPECT_EQ(readAllLines(reader), (Lines{"A", "B"}));
  files.closeErrors = {EINTR};  // the descriptor is released all the same
  reader.closeAll();
  EXPECT_EQ(files.closes, 1);
  EXPECT_FALSE(reader.isOpen());
}

// A log that cannot be read twice, as a FIFO is told: its second opening would give other
// bytes (here "gone"; a real FIFO would wait for a writer that may never come).
TEST(FlightLogReaderOnceOnlyLogs, ReadingsAfterTheFirstGiveTheFirstReadingsBytes) {
  const std::string log =
      "\xEF\xBB\xBF"
      "A\r\n\0B\r\n\r\nC\x1a"
      "after the mark\r\n"s;
  for (const std::size_t blockSize : {std::size_t{1}, std::size_t{3}, kBlockSizes[4]}) {
    SCOPED_TRACE(blockSize);
    MemoryFileSystem files(log);
    files.regularFiles = false;
    FlightLogReader reader(files, blockSize);
    reader.keepOnceOnlyLogs();
    reader.open();
    const Lines first = readAllLines(reader);
    EXPECT_EQ(first, (Lines{"A", "B", "", "C"}));
    reader.closeAll();
    files.files[kLogFileName] = "gone\r\n";
    for (int again = 0; again < 2; ++again) {
      reader.open();
      EXPECT_FALSE(reader.readsAgain());
      EXPECT_EQ(readAllViews(reader), first);
      EXPECT_EQ(reader.linesRead(), first.size());
      reader.closeAll();
    }
    EXPECT_EQ(files.opens, 1);
    EXPECT_EQ(files.closes, 1);
  }
  // A regular file, or a reader not asked to keep, opens the log again and reads what it holds.
  for (const bool regular : {true, false}) {
    MemoryFileSystem files("A\r\n");
    files.regularFiles = regular;
    FlightLogReader reader(files);
    if (regular) reader.keepOnceOnlyLogs();
    reader.open();
    readAllLines(reader);
    reader.closeAll();
    files.files[kLogFileName] = "gone\r\n";
    reader.open();
    EXPECT_EQ(readAllLines(reader), Lines{"gone"});
    reader.closeAll();
    EXPECT_EQ(files.opens, 2);
    EXPECT_EQ(files.openCount(), 0u);
  }
}

TEST(FlightLogReaderOnceOnlyLogs, ACopyThatCouldNotBeKeptFailsTheNextOpening) {
  struct Case {
    std::deque<int> scratchErrors;
    std::deque<int> appendErrors;
    ExpectedFailure failure;
  };
  const std::vector<Case> cases = {
      {{EROFS}, {}, {57, "Device I/O error", failure_site::kReadLogCopy, EROFS}},
      {{ENOENT}, {}, {57, "Device I/O error", failure_site::kReadLogCopy, ENOENT}},
      {{}, {0, ENOSPC}, {57, "Device I/O error", failure_site::kReadLogCopy, ENOSPC}},
      {{}, {EFBIG}, {57, "Device I/O error", failure_site::kReadLogCopy, EFBIG}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure.systemError.value_or(0));
    MemoryFileSystem files("A\r\nB\r\n");
    files.regularFiles = false;
    files.scratchErrors = c.scratchErrors;
    files.appendErrors = c.appendErrors;
    FlightLogReader reader(files, 3);
    reader.keepOnceOnlyLogs();
    reader.open();
    EXPECT_EQ(readAllLines(reader), (Lines{"A", "B"}));  // the first reading goes on
    reader.closeAll();
    EXPECT_EQ(files.openCount(), 0u);  // a copy given up is closed at once
    expectFailure([&] { reader.open(); }, c.failure);
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(files.opens, 1);
  }
}

// The line rules applied one byte at a time, as a reference for the block-wise reader.
Lines linesByTheRules(const std::string& bytes) {
  Lines lines;
  std::size_t next = 0;
  const auto atEnd = [&] { return next >= bytes.size() || bytes[next] == kEndOfLogMark; };
  while (!atEnd()) {
    Text line;
    while (!atEnd()) {
      const char byte = bytes[next++];
      if (byte == '\n') break;
      if (byte == '\r') {
        if (next < bytes.size() && bytes[next] == '\n') ++next;
        break;
      }
      if (byte != '\0') line += byte;
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(FlightLogReaderRandomLogs, ReadLikeTheRulesAppliedByteByByte) {
  std::mt19937 random(1995);
  for (int round = 0; round < 300; ++round) {
    // Mostly text, with line-end bytes, zeros and (rarely) a 26 anywhere, and other control
    // bytes and bytes above 127, which the search for line ends must pass over. Some logs have
    // short lines, some long ones.
    std::string bytes(random() % 600, ' ');
    const auto specialOdds = 1 + random() % 4;  // in 100, for each of CR, LF and 0
    for (char& byte : bytes) {
      const auto pick = random() % 100;
      if (pick < specialOdds)
        byte = '\r';
      else if (pick < 2 * specialOdds)
        byte = '\n';
      else if (pick < 3 * specialOdds)
        byte = '\0';
      else if (pick == 12 && random() % 8 == 0)
        byte = kEndOfLogMark;
      else if (pick > 95)
        byte = "\t\x01\x0C\x19\x1B\x1F\x7F\x80\x9A\xFF"[random() % 10];
      else
        byte = static_cast<char>('!' + random() % 90);
    }
    // Blocks of one byte, of a few, about a line long, and larger than the whole log.
    for (const std::size_t blockSize :
         {std::size_t{1}, std::size_t{5}, std::size_t{8}, std::size_t{13}, std::size_t{17},
          std::size_t{47}, std::size_t{48}, std::size_t{49}, FlightLogReader::kDefaultBlockSize}) {
      MemoryFileSystem files(bytes);
      FlightLogReader reader(files, blockSize);
      const Lines expected = linesByTheRules(bytes);
      reader.open();
      ASSERT_EQ(readAllLines(reader), expected)
          << "block size " << blockSize << ", bytes " << ::testing::PrintToString(bytes);
      reader.closeAll();
      reader.open();
      ASSERT_EQ(readAllViews(reader), expected)
          << "block size " << blockSize << ", bytes " << ::testing::PrintToString(bytes);
    }
  }
}

}  // namespace
}  // namespace pellastrovin
