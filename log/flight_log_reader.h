// The flight log "IFR.DAT" as the program's only file: open, end test, line reading, close.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "log/file_system.h"
#include "log/line_search.h"

namespace pellastrovin {

// The log's name, as opened and as shown everywhere.
inline constexpr char kLogFileName[] = "IFR.DAT";

// The UTF-8 byte-order mark some editors write at the start of a file; the log skips it.
inline constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Of the names in a directory, the one the log is read from when "IFR.DAT" itself does not
// exist: the first in byte order that equals it ignoring letter case; none when no name does.
std::optional<std::string> logNameInOtherCase(const std::vector<std::string>& names);

// Reads the log block by block. A line ends at a carriage return (a line feed right after it
// belongs to the same line end), at a line feed, or at the end of the log; byte 0 is dropped
// and byte 26 ends the log. A byte-order mark at the very start is skipped. Not copyable; one
// reader serves the whole run.
class FlightLogReader {
 public:
  // The size of one block read from the file.
  static constexpr std::size_t kDefaultBlockSize = 64 * 1024;

  // A closed reader that will read through `fileSystem`, which must outlive it, in blocks of
  // `blockSize` bytes (at least 1).
  explicit FlightLogReader(FileSystem& fileSystem = hostFileSystem(),
                           std::size_t blockSize = kDefaultBlockSize);
  ~FlightLogReader();
  FlightLogReader(const FlightLogReader&) = delete;
  FlightLogReader& operator=(const FlightLogReader&) = delete;

  // Opens the log at its first byte: "IFR.DAT", or when that does not exist the first name in
  // the current directory (in byte order) that equals it ignoring letter case. Fails 55 when
  // already open, 53 when no such file exists, and as the system's error says otherwise.
  void open();

  // Whether the end of the file or a byte 26 comes next (true when closed); may read a block.
  bool atEnd() {
    // Inline, as the program asks before every line: the next byte is nearly always at hand.
    if (!atEnd_ && next_ < filled_ && buffer_[next_] != kEndOfLogMark) return false;
    return atEndAfterThisBlock();
  }

  // The next line, without its line end, as a view that stays valid until the reader is used
  // again (an end test may read the next block into the buffer the view shows). Fails 62 at
  // the end of the log or when closed, 14 for a line that takes more than 32,767 bytes of the
  // file (the bytes 0 it drops counted), and on a read error.
  TextView readLineView() {
    TextView line;
    if (!readLineUnlessAtEnd(line)) failPastEnd();
    return line;
  }

  // The end test and the read in one: false at the end of the log (or when closed), as
  // `atEnd` answers; otherwise true, with `line` set to the next line as `readLineView` gives
  // it. Fails as those two.
  bool readLineUnlessAtEnd(TextView& line) {
    // Nearly every line ends with a carriage return or a line feed inside the block, before its
    // last byte (so that the byte after a carriage return is at hand), and holds no byte 0: it
    // is viewed where it stands, inline, as the first pass reads every line. Such a line is not
    // at the end of the log, so the end test is left to the other lines; a byte 26 (which the
    // search stops at too), the end of the block and a closed log lead to them. It must give
    // the line gatherLineUnlessAtEnd gives; the fuzz target log_pass checks that the lines are
    // the same whatever the block and read sizes, which move lines off this way.
    if (next_ < filled_) {
      const char* const block = buffer_.get();
      const char* const begin = block + next_;
      const char* const stop = line_search::findLineSpecial(begin, block + filled_);
      const auto length = static_cast<std::size_t>(stop - begin);
      const auto offset = static_cast<std::size_t>(stop - block);
      if (offset + 1 < filled_ && length <= kMaxTextLength) [[likely]] {
        // A line feed right after a carriage return belongs to the same line end. Told by
        // branches, which the processor foresees, so that the next line's search need not wait
        // for those bytes to be read.
        std::size_t lineEnd = offset + 1;
        bool lineEnds = *stop == '\n';
        if (*stop == '\r') [[likely]] {
          lineEnds = true;
          if (stop[1] == '\n') [[likely]]
            lineEnd = offset + 2;
        }
        if (lineEnds) [[likely]] {
          next_ = lineEnd;
          ++linesRead_;
          line = {begin, length};
          return true;
        }
      }
    }
    if (!gatherLineUnlessAtEnd()) return false;
    line = line_;
    return true;
  }

  // The bytes of the block from the next one on, for a caller that reads whole lines there
  // itself (the first pass, its lines in the usual layout); empty at the end of the log or
  // when closed. Valid until the reader is used again.
  TextView bytesAhead() const noexcept {
    if (atEnd_ || next_ >= filled_) return {};
    return {buffer_.get() + next_, filled_ - next_};
  }

  // Moves past `lines` lines that such a caller read from `bytesAhead`, `bytes` bytes with
  // their line ends; they count as lines read. Each must be a line `readLineView` would give
  // there: it ends with a carriage return or a line feed, with the line feed after a carriage
  // return included, and holds no byte 0 or 26.
  void skipLinesAhead(std::size_t bytes, std::size_t lines) noexcept {
    next_ += bytes;
    linesRead_ += lines;
  }

  // The next line, as `readLineView`, copied into `into` (reusing its storage).
  void readLine(Text& into);

  // The next line, as `readLineView`, in a text of its own.
  Text readLine();

  // Closes the log if open; nothing otherwise. A later open starts again at the first byte.
  void closeAll();

  // Whether the log is open.
  bool isOpen() const noexcept { return descriptor_ >= 0; }

  // How many bytes of the file the reader has taken: the offset in the file of the next byte,
  // a skipped byte-order mark and dropped bytes 0 counted. 0 when closed.
  std::size_t offset() const noexcept { return blockOffset_ + next_; }

  // How many lines the reader has returned since the last open; it stays after the close. A
  // line that fails to be read is not counted: it is the next one.
  std::size_t linesRead() const noexcept { return linesRead_; }

  // Whether the file the last open opened is a regular one, which reads the same when opened
  // again (not a FIFO or a device). False too while the reader gives its copy of such a log.
  bool readsAgain() const noexcept { return readsAgain_; }

  // Makes every later reading of a log that cannot be read twice (a FIFO, a device) give the
  // bytes its first reading gave: that reading keeps them, as it takes them, in a scratch file
  // of the file system (so memory stays flat), and each open after it reads them from there
  // instead of opening the log again, which might wait for ever for a writer that has gone.
  // A regular file is read again from the file system each time, and nothing is kept of it.
  void keepOnceOnlyLogs() noexcept { keepsOnceOnlyLogs_ = true; }

  // Why the last open could not list the current directory to look for the log's name in
  // other case (the system's error number), when that is why it found no log; 0 otherwise.
  int listingError() const noexcept { return listingError_; }

  // The name the last open opened, "IFR.DAT" or that name in other case, as the file system
  // shows it (with the path given on the command line), from the moment the open tries it (so
  // while a FIFO keeps the open waiting, too); empty before.
  const std::string& openedName() const noexcept { return openedName_; }

  // Sets what is asked before each block is read and whenever a signal interrupted an open or
  // a read: it may end the reading by throwing. So a log that never ends, or a FIFO without a
  // writer, cannot keep the program from a request to end. By default nothing is asked.
  void setInterruptionCheck(std::function<void()> check) { interruptionCheck_ = std::move(check); }

 private:
  // Asks the interruption check, when there is one.
  void checkInterruption() {
    if (interruptionCheck_) interruptionCheck_();
  }
  // Opens `name`, retrying when a signal interrupts the call (after asking the interruption
  // check); returns the system's result.
  FileSystem::OpenResult openRetrying(const char* name);
  // Opens the case-insensitive match of the log's name, or fails 53 when there is none; sets
  // `openedName_`.
  FileSystem::OpenResult openOtherCase();
  // `atEnd` when the buffer is used up, at a byte 26, at the end or closed.
  bool atEndAfterThisBlock();
  // Reads the next block when the buffer is used up; false at the end of the log.
  bool fillBuffer();
  // Reads up to `capacity` bytes into `into`; 0 at the end of the file. Fails on a read error.
  std::size_t readInto(char* into, std::size_t capacity);
  // Moves past a byte-order mark that the log's first block starts with, reading as much more
  // of the log as it takes to tell when the block is shorter than the mark.
  void skipByteOrderMark();
  // The offset in the block of the first line special at or after the next byte, or the end
  // of the block when none follows.
  std::size_t nextSpecial() const;
  // Moves past the line end or mark at offset `stop` in the block: a line feed, a carriage
  // return with the line feed right after it (which must be in the block), or a byte 26,
  // which stays.
  void takeLineEnd(std::size_t stop);
  // Gathers the line from the next byte on into `line_`, across blocks and byte 0s.
  void assembleLine();
  // `readLineUnlessAtEnd` for a line that cannot be viewed where it stands in the block, or at
  // the end: gathers it into `line_`. (The line is not handed back through a reference, which
  // would keep the caller's view of every line in memory.)
  bool gatherLineUnlessAtEnd();
  // Fails 62: a line is read at the end of the log.
  [[noreturn]] static void failPastEnd();
  // Opens the kept copy of the log in place of the log; fails 57, with the copy's error, when
  // it could not be kept.
  void openCopy();
  // Keeps `count` bytes just read from a log that cannot be read twice; a copy that cannot take
  // them is given up, and the next open fails with its error.
  void keepInCopy(const char* bytes, std::size_t count);

  // The bytes of a log that cannot be read twice, kept for the readings after the first.
  struct OnceOnlyCopy {
    int descriptor = -1;   // the scratch file; -1 when none is kept
    int error = 0;         // why the copy was given up; 0 while it holds every byte read
    bool reading = false;  // the open log is the copy
    std::size_t next = 0;  // while reading it, the offset of the next block
  };

  FileSystem& fileSystem_;
  std::size_t blockSize_;
  std::unique_ptr<char[]> buffer_;  // one block
  std::size_t filled_ = 0;          // bytes held in the buffer
  std::size_t next_ = 0;            // position of the next byte in the buffer
  std::size_t blockOffset_ = 0;     // offset in the file of the buffer's first byte
  std::size_t linesRead_ = 0;       // since the last open
  bool readsAgain_ = false;         // the file the last open opened is a regular one
  int descriptor_ = -1;
  bool atEnd_ = false;       // set at the end of the file or at a byte 26, until closed
  bool atLogStart_ = false;  // until the first block after an open has been read
  Text line_;                // the last line read, when it could not be viewed in the buffer
  std::string openedName_;   // the file the last open opened
  int listingError_ = 0;     // see listingError()
  std::function<void()> interruptionCheck_;  // asked between blocks, see above
  bool keepsOnceOnlyLogs_ = false;
  OnceOnlyCopy copy_;
};

}  // namespace pellastrovin
