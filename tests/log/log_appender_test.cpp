// Adding a line to the log on real files: the log's habits kept, the name the run reads, links
// followed, what is refused, and a failure at any step leaving the log as it was.
#include "log/log_appender.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "log/file_system.h"
#include "log/flight_log_reader.h"
#include "testkit/scratch_directory.h"

namespace pellastrovin {
namespace {

// Adds one line at a time to real files in the current directory through addLogLine and compares
// the bytes, names, modes and reported line number afterwards. Most tests use the host's own
// calls. The failure test wraps them in FaultyLogFiles, first to record the calls a good add makes
// and then to fail each of those in turn. Paths are relative, so a test must run in its own empty
// directory, and a stray file shows up in namesHere().
const Text kLine = "01-04-27   1.5  2  SIM     C172";

// Binary mode keeps CR, LF and byte 26 as they stand. A file that cannot be opened gives an empty
// string, so a caller that must tell a missing log from an empty one has to ask for its existence
// as well.
std::string contentOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the add under test opens it. Truncating an existing file keeps its mode.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The names in the current directory.
std::set<std::string> namesHere() {
  // A set, because a directory is listed in no fixed order; comparing it whole catches a leftover
  // file as well as a missing one.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

unsigned modeOf(const std::string& path) {
  // stat follows a symbolic link, so the mode is that of the file the link names. The mask keeps
  // the permission, set-id and sticky bits and drops the file type.
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return status.st_mode & 07777;
}

// The lines of the log as the run reads them.
std::vector<Text> linesRead() {
  // Goes through the real reader, so a line placed after byte 26, or joined to its neighbour, is
  // missed here even when the bytes look plausible.
  FlightLogReader reader(hostFileSystem());
  reader.open();
  std::vector<Text> lines;
  while (!reader.atEnd()) lines.push_back(reader.readLine());
  reader.closeAll();
  return lines;
}

// The host's calls, with one of them made to fail: the call numbered `failing` (from 0) gives
// `error`, or with a short write writes half of its bytes and says so. Records every call.
class FaultyLogFiles final : public LogFiles {
 public:
  // With no value no call fails, and the object only records the sequence.
  std::optional<std::size_t> failing;
  int error = EIO;
  // Matters only when the failing call is a write; `error` is then not given to the caller, who
  // sees just a count below what was asked.
  bool shortWrite = false;
  std::vector<std::string> calls;

  // Here and in the calls below, step() runs first, so a failing call is recorded but never
  // reaches the host, and its output argument stays as the caller left it. Two calls differ: a
  // short write and close.
  int facts(const std::string& path, Facts& into) override {
    return step("facts") ? error : host_.facts(path, into);
  }
  int linkFacts(const std::string& path, Facts& into) override {
    return step("linkFacts") ? error : host_.linkFacts(path, into);
  }
  int openFacts(int descriptor, Facts& into) override {
    return step("openFacts") ? error : host_.openFacts(descriptor, into);
  }
  ListResult listCurrentDirectory() override {
    if (step("list")) return {{}, error};
    return host_.listCurrentDirectory();
  }
  int resolve(const std::string& path, std::string& into) override {
    return step("resolve") ? error : host_.resolve(path, into);
  }
  int openForUpdate(const std::string& path, int& descriptor) override {
    return step("openForUpdate") ? error : host_.openForUpdate(path, descriptor);
  }
  int createNew(const std::string& path, unsigned mode, int& descriptor) override {
    return step("createNew") ? error : host_.createNew(path, mode, descriptor);
  }
  int lock(int descriptor) override { return step("lock") ? error : host_.lock(descriptor); }
  ReadResult readAt(int descriptor, std::uint64_t offset, char* into,
                    std::size_t capacity) override {
    if (step("readAt")) return {0, error};
    return host_.readAt(descriptor, offset, into, capacity);
  }
  WriteResult write(int descriptor, std::string_view bytes) override {
    if (!step("write")) return host_.write(descriptor, bytes);
    if (!shortWrite) return {0, error};
    // Half of the bytes really land in the file, so the add has something to undo: a write of 33
    // bytes puts down 16.
    return host_.write(descriptor, bytes.substr(0, bytes.size() / 2));
  }
  int truncate(int descriptor, std::uint64_t size) override {
    return step("truncate") ? error : host_.truncate(descriptor, size);
  }
  int sync(int descriptor) override { return step("sync") ? error : host_.sync(descriptor); }
  int setOwner(int descriptor, unsigned owner, unsigned group) override {
    return step("setOwner") ? error : host_.setOwner(descriptor, owner, group);
  }
  int setMode(int descriptor, unsigned mode) override {
    return step("setMode") ? error : host_.setMode(descriptor, mode);
  }
  int close(int descriptor) override {
    // The descriptor goes whatever the close says, as it does on the host.
    const int result = host_.close(descriptor);
    return step("close") ? error : result;
  }
  int rename(const std::string& from, const std::string& to) override {
    return step("rename") ? error : host_.rename(from, to);
  }
  int link(const std::string& from, const std::string& to) override {
    return step("link") ? error : host_.link(from, to);
  }
  int remove(const std::string& path) override {
    return step("remove") ? error : host_.remove(path);
  }
  int syncDirectory(const std::string& path) override {
    return step("syncDirectory") ? error : host_.syncDirectory(path);
  }

 private:
  // Records the call; whether it is the one to fail.
  bool step(const char* name) {
    // Recording comes before the comparison, so the index of the current call is the size less
    // one: the first call makes the size 1 and is number 0.
    calls.emplace_back(name);
    return failing && *failing == calls.size() - 1;
  }
  LogFiles& host_ = hostLogFiles();
};

using LogAppenderTest = testing::ScratchDirectoryTest;

TEST_F(LogAppenderTest, KeepsTheLogsLineEndsMarkAndEndOfLogMark) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
    std::size_t lineNumber;
  };
  const std::string L = kLine;
  const std::string bom = "\xEF\xBB\xBF";
  // The new line takes the last line end before the end mark, or CR LF when there is none, and a
  // last line without an end is given one first. Byte 26 and what follows it move behind the new
  // line: "A\nB\x1a\x1a" becomes A, B and the new line, each with LF, then both bytes 26, and the
  // new line is number 3. Strings holding byte 0 need their length given, and the literal before
  // "B\r\n" is split because B would be read as another hex digit of \x1a.
  const std::vector<Case> cases = {
      {"CR LF", "A\r\nB\r\n", "A\r\nB\r\n" + L + "\r\n", 3},
      {"LF", "A\nB\n", "A\nB\n" + L + "\n", 3},
      {"CR", "A\rB\r", "A\rB\r" + L + "\r", 3},
      {"the last line end decides", "A\nB\r\n", "A\nB\r\n" + L + "\r\n", 3},
      {"no last line end", "A\r\nB", "A\r\nB\r\n" + L + "\r\n", 3},
      {"no last line end, LF", "A\nB", "A\nB\n" + L + "\n", 3},
      {"one line without an end", "A", "A\r\n" + L + "\r\n", 2},
      {"empty", "", L + "\r\n", 1},
      {"byte-order mark", bom + "A\n", bom + "A\n" + L + "\n", 2},
      {"byte-order mark alone", bom, bom + L + "\r\n", 1},
      {"an empty last line", "A\r\n\r\n", "A\r\n\r\n" + L + "\r\n", 3},
      {"byte 0 in a line", std::string("A\0\r\n", 4), std::string("A\0\r\n", 4) + L + "\r\n", 2},
      {"byte 26 with bytes after it", "A\r\nB\r\n\x1aJUNK\r\nC\r\n",
       "A\r\nB\r\n" + L + "\r\n\x1aJUNK\r\nC\r\n", 3},
      {"byte 26 after a line without an end", "A\nB\x1a\x1a", "A\nB\n" + L + "\n\x1a\x1a", 3},
      {"byte 26 first", "\x1aX", L + "\r\n\x1aX", 1},
      {"byte 26 inside a line",
       "A\r\nBB\x1a"
       "B\r\n",
       "A\r\nBB\r\n" + L +
           "\r\n\x1a"
           "B\r\n",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("IFR.DAT", c.before);
    ::chmod("IFR.DAT", 0640);
    const AddedLine added = addLogLine(hostLogFiles(), kLine);
    EXPECT_EQ(contentOf("IFR.DAT"), c.after);
    EXPECT_EQ(added.logName, "IFR.DAT");
    EXPECT_EQ(added.lineNumber, c.lineNumber);
    EXPECT_FALSE(added.created);
    // 0640 is neither of the modes that the usual umasks 022 and 077 give a new file, so a log
    // replaced by a fresh file without its mode carried over would show here.
    EXPECT_EQ(modeOf("IFR.DAT"), 0640u);
    EXPECT_EQ(namesHere(), std::set<std::string>{"IFR.DAT"});
    // The run reads the new line where the add says it is, as the last.
    const std::vector<Text> lines = linesRead();
    // Stops the test on a mismatch, since back() on an empty vector is undefined. Equal counts
    // also show that nothing from byte 26 on is read as a line.
    ASSERT_EQ(lines.size(), c.lineNumber);
    EXPECT_EQ(lines.back(), kLine);
  }
}

TEST_F(LogAppenderTest, MakesANewLogWhenThereIsNoneWithTheUmasksMode) {
  // The expected modes are 0666 with the umask's bits taken off: 022 leaves 0644 and 077 leaves
  // 0600.
  for (const auto& [umask, mode] : {std::pair{022u, 0644u}, std::pair{077u, 0600u}}) {
    std::filesystem::remove("IFR.DAT");
    // The umask belongs to the whole process, so it is put back right after the add, before
    // anything else creates a file.
    const mode_t previous = ::umask(umask);
    const AddedLine added = addLogLine(hostLogFiles(), kLine);
    ::umask(previous);
    EXPECT_TRUE(added.created);
    EXPECT_EQ(added.lineNumber, 1u);
    EXPECT_EQ(contentOf("IFR.DAT"), kLine + "\r\n");
    EXPECT_EQ(modeOf("IFR.DAT"), mode);
    EXPECT_EQ(namesHere(), std::set<std::string>{"IFR.DAT"});
  }
}

TEST_F(LogAppenderTest, WritesTheLogTheRunReadsUnderItsOtherSpelling) {
  // No file is spelled IFR.DAT, so the choice falls between these two. This needs a file system
  // that tells case apart; otherwise the second write would overwrite the first.
  writeFile("ifr.dat", "A\n");
  writeFile("Ifr.Dat", "B\n");
  const AddedLine added = addLogLine(hostLogFiles(), kLine);
  EXPECT_EQ(added.logName, "Ifr.Dat");  // the first in byte order, as the reader picks it
  EXPECT_EQ(contentOf("Ifr.Dat"), "B\n" + kLine + "\n");
  EXPECT_EQ(contentOf("ifr.dat"), "A\n");
  EXPECT_EQ(namesHere(), (std::set<std::string>{"Ifr.Dat", "ifr.dat"}));
}

TEST_F(LogAppenderTest, WritesThroughASymbolicLinkToTheFileItNames) {
  std::filesystem::create_directory("logbook");
  // The target is relative to the link's own directory, and the link may be made before the file
  // it names exists.
  std::filesystem::create_symlink("logbook/pilot.dat", "IFR.DAT");
  // One log ends without byte 26 and one has bytes after it, so both ways of writing, adding at
  // the end and replacing the file, are taken through the link.
  for (const std::string before : {"A\r\n", "A\r\n\x1aZ"}) {
    writeFile("logbook/pilot.dat", before);
    ::chmod("logbook/pilot.dat", 0604);
    addLogLine(hostLogFiles(), kLine);
    // A rename onto the link's own name would have put a regular file in its place.
    EXPECT_TRUE(std::filesystem::is_symlink("IFR.DAT"));
    // The first three bytes are "A\r\n". The rest is empty for the first log, as substr may start
    // at the very end, and "\x1aZ" for the second.
    const std::string after = before.substr(0, 3) + kLine + "\r\n" + before.substr(3);
    EXPECT_EQ(contentOf("logbook/pilot.dat"), after);
    EXPECT_EQ(modeOf("logbook/pilot.dat"), 0604u);
    // A replacement file would be left beside the target, not beside the link, so its directory is
    // counted too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("logbook"), {}), 1);
  }
}

TEST_F(LogAppenderTest, RefusesALogThatIsNoRegularFileOrALinkToNothing) {
  struct Case {
    const char* name;
    void (*make)();
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"a directory", [] { std::filesystem::create_directory("IFR.DAT"); },
       "is a directory, not a regular file"},
      // Refused without opening it, which would wait for a writer.
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("IFR.DAT", 0644), 0); }, "is a FIFO, not a regular file"},
      {"a link to nothing", [] { std::filesystem::create_symlink("gone.dat", "IFR.DAT"); },
       "is a symbolic link to a file that does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears whichever kind of entry the last case made; a symbolic link is itself removed, not
    // followed.
    std::filesystem::remove_all("IFR.DAT");
    c.make();
    // A dry run must refuse with the same reason and exit status, so that it foretells what a real
    // add would do.
    for (const AddMode mode : {AddMode::kWrite, AddMode::kDryRun}) {
      try {
        addLogLine(hostLogFiles(), kLine, mode);
        ADD_FAILURE() << "added";
      } catch (const LogWriteFailure& failure) {
        EXPECT_EQ(failure.file, "IFR.DAT");
        EXPECT_EQ(failure.reason, c.reason);
        EXPECT_EQ(failure.exitStatus, kCannotCreateExit);
      }
    }
    EXPECT_EQ(namesHere(), std::set<std::string>{"IFR.DAT"});
  }
}

TEST_F(LogAppenderTest, ADryRunPlacesTheLineAndWritesNothing) {
  // With no log, `created` tells what a real add would do, though no file appears.
  const AddedLine none = addLogLine(hostLogFiles(), kLine, AddMode::kDryRun);
  EXPECT_EQ(none.lineNumber, 1u);
  EXPECT_TRUE(none.created);
  EXPECT_TRUE(namesHere().empty());
  // B has no line end and byte 26 follows it, so the new line would be the third.
  writeFile("IFR.DAT", "A\r\nB\x1aZ");
  const AddedLine added = addLogLine(hostLogFiles(), kLine, AddMode::kDryRun);
  EXPECT_EQ(added.lineNumber, 3u);
  EXPECT_FALSE(added.created);
  EXPECT_EQ(contentOf("IFR.DAT"), "A\r\nB\x1aZ");
}

// Whatever call fails, the log is exactly as it was, or exactly as it is meant to be when the
// add went on or only the final sync of the directory failed; nothing is left beside it.
TEST_F(LogAppenderTest, AFailureAtAnyStepLeavesTheLogAsItWasOrAsMeant) {
  struct Start {
    const char* name;
    std::optional<std::string> before;  // none: no log
    std::string after;
  };
  // Each start leads the add down a different sequence of calls: writing at the end, replacing the
  // file because bytes follow the place of the new line, and making a new log.
  const std::vector<Start> starts = {
      {"appended", "A\r\n", "A\r\n" + kLine + "\r\n"},
      {"replaced", "A\r\n\x1aZ", "A\r\n" + kLine + "\r\n\x1aZ"},
      {"created", std::nullopt, kLine + "\r\n"},
  };
  for (const Start& start : starts) {
    const auto reset = [&] {
      std::filesystem::remove("IFR.DAT");
      if (start.before) writeFile("IFR.DAT", *start.before);
    };
    reset();
    // A run without failures gives the list of calls. Later runs start from the same state, so
    // they make the same calls up to the failing one, and steps[failing] names it.
    FaultyLogFiles recording;
    addLogLine(recording, kLine);
    const std::vector<std::string> steps = recording.calls;
    for (std::size_t failing = 0; failing < steps.size(); ++failing) {
      for (const auto& [error, shortWrite] :
           {std::pair{EIO, false}, std::pair{ENOSPC, false}, std::pair{EFBIG, true}}) {
        // Only a write can fall short, so the third pair is tried on writes alone; its EFBIG
        // serves just to label the trace.
        if (shortWrite && steps[failing] != "write") continue;
        SCOPED_TRACE(std::string(start.name) + ": call " + std::to_string(failing) + " (" +
                     steps[failing] + ") fails with " + std::to_string(error) +
                     (shortWrite ? " short" : ""));
        reset();
        FaultyLogFiles files;
        files.failing = failing;
        files.error = error;
        files.shortWrite = shortWrite;
        bool failed = false;
        // Stays true when addLogLine returns normally, so an add that carried on past a failed
        // call must have left the full result.
        bool written = true;
        try {
          addLogLine(files, kLine);
        } catch (const LogWriteFailure& failure) {
          failed = true;
          // The exception itself says whether the log holds the line, and the checks below hold it
          // to that.
          written = failure.written;
          EXPECT_TRUE(failure.exitStatus == kCannotCreateExit ||
                      failure.exitStatus == kInputOutputErrorExit);
          EXPECT_EQ(failure.file, "IFR.DAT");
        }
        const bool exists = std::filesystem::exists("IFR.DAT");
        if (written) {
          EXPECT_EQ(contentOf("IFR.DAT"), start.after);
          // Only the last sync may fail once the log holds the line.
          if (failed) {
            EXPECT_EQ(steps[failing], "syncDirectory");
          }
        } else if (start.before) {
          EXPECT_EQ(contentOf("IFR.DAT"), *start.before);
        } else {
          EXPECT_FALSE(exists);
        }
        // A file beside the log is gone, unless removing it is what failed.
        if (steps[failing] != "remove") {
          EXPECT_EQ(namesHere().size(), exists ? 1u : 0u);
        }
      }
    }
  }
}

// Adds at once, each with its own open of the log, land one after the other, whichever way
// each writes.
TEST_F(LogAppenderTest, AddsAtOnceAllLandWhole) {
  // The three starts make the threads append, replace the file, and race to create it, as an empty
  // string here means no log at all. A thread that waits while another replaces the log must not
  // go on to write to the old file.
  for (const std::string before : {"A\r\n", "A\r\n\x1a", ""}) {
    std::filesystem::remove("IFR.DAT");
    if (!before.empty()) writeFile("IFR.DAT", before);
    constexpr int kThreads = 8;
    constexpr int kAddsEach = 12;
    std::vector<std::thread> threads;
    // One slot for each thread, sized beforehand, so the threads share no element and the
    // references they hold stay valid.
    std::vector<std::string> failures(kThreads);
    for (int thread = 0; thread < kThreads; ++thread) {
      threads.emplace_back([&failure = failures[static_cast<std::size_t>(thread)]] {
        // An exception that left the thread's function would end the whole process, so it is
        // turned into text here and compared after the join.
        try {
          for (int add = 0; add < kAddsEach; ++add) addLogLine(hostLogFiles(), kLine);
        } catch (const LogWriteFailure& failed) {
          failure = failed.file + ": " + failed.reason;
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<std::string>(kThreads));
    std::string expected = before.substr(0, 3);
    // All 96 lines (8 threads of 12 adds) have the same text, so their order does not matter; a
    // lost, torn or doubled line still changes the bytes.
    for (int add = 0; add < kThreads * kAddsEach; ++add) expected += kLine + "\r\n";
    // The size is checked first because substr(3) on the empty start would throw.
    expected += before.size() > 3 ? before.substr(3) : "";
    EXPECT_EQ(contentOf("IFR.DAT"), expected);
    EXPECT_EQ(namesHere(), std::set<std::string>{"IFR.DAT"});
  }
}

}  // namespace
}  // namespace pellastrovin
