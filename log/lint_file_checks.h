// The log's check of the file as a whole: its bytes recorded as the reader reads them, and what
// the check says about them (UTF-16 text, a byte-order mark, bytes 0, a byte 26 before lines).
// Inside the lint only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "log/file_system.h"
#include "log/log_lint.h"

namespace pellastrovin::lint {

// Gathers what the check says about the file's bytes while the reader reads them: the start
// of the file, and the bytes 0 and the first byte 26 by their offsets in the file. Only the
// start and the rest of the block the mark came in are kept, so that the memory taken does
// not grow with the file (which may never end, as /dev/zero does not).
class RecordingFileSystem final : public ForwardingFileSystem {
 public:
  // UTF-16 text is told by this many bytes of the file's start.
  static constexpr std::size_t kStartSize = 256;

  explicit RecordingFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

  TextView start() const noexcept { return start_; }
  // Whether the start is known: kStartSize bytes of it, or all there is.
  bool startKnown() const noexcept { return start_.size() >= kStartSize || ended_; }
  // The bytes 0 before the first byte 26, and the offset of the first.
  std::size_t zeroCount() const noexcept { return zeroCount_; }
  const std::optional<std::size_t>& firstZero() const noexcept { return firstZero_; }
  // How many bytes come before the first byte 26, or in the file when there is none.
  std::size_t bytesBeforeMark() const noexcept { return mark_.value_or(offset_); }
  // The offset of the first byte 26, and whether a line end stands right before it.
  std::optional<std::size_t> mark() const noexcept { return mark_; }
  bool lineEndBeforeMark() const noexcept { return lineEndBeforeMark_; }
  // The lines after the mark that hold more than blanks and tabs, as the reader reads them;
  // none when they could not be read. Known after the close.
  std::optional<std::size_t> linesAfterMark() const noexcept { return linesAfterMark_; }

  // The close that follows reads no further: the rest of the file is not wanted.
  void readNoFurther() noexcept { readOnAtClose_ = false; }

  OpenResult openForReading(const char* name) override {
    const OpenResult opened = inner().openForReading(name);
    regular_ = opened.regular;
    return opened;
  }
  ReadResult read(int descriptor, char* into, std::size_t capacity) override {
    const ReadResult result = inner().read(descriptor, into, capacity);
    if (result.error == 0) note(TextView(into, std::min(result.count, capacity)));
    return result;
  }
  // Reads on to the mark when the reader stopped before it (a line too long), so that every
  // byte 0 before it is counted, and counts the lines after it. Only in a regular file, which
  // ends: a FIFO or a device (/dev/zero) may go on for ever.
  int close(int descriptor) override;

 private:
  // Takes in the next bytes of the file. The reader reads no block past the one holding the
  // mark, and the bytes after it there are kept for `countLinesAfterMark`.
  void note(TextView bytes);

  // The lines after the mark, read by a reader of their own block by block.
  void countLinesAfterMark(int descriptor);

  std::string start_;
  std::size_t offset_ = 0;  // of the next byte read
  char previous_ = '\0';
  bool ended_ = false;  // a read found the end of the file
  bool readOnAtClose_ = true;
  bool regular_ = true;  // the file opened is a regular one
  std::size_t zeroCount_ = 0;
  std::optional<std::size_t> firstZero_;
  std::optional<std::size_t> mark_;
  bool lineEndBeforeMark_ = false;
  std::string afterMark_;
  std::optional<std::size_t> linesAfterMark_;
};

// A place in the log as the reader splits it: a 1-based line and byte column.
struct Place {
  std::size_t line = 1;
  std::size_t column = 1;
};

// The findings on the start of the file, at its first line: UTF-16 text, a byte-order mark.
std::vector<LintFinding> fileStartFindings(TextView start);

// The findings that need the whole file, `file`, by line and column: the bytes 0 (the first at
// `zero`, not named in UTF-16 text), a byte 26 at `mark` before lines, and `totalHours`, the
// finding on total hours that overflow once the log is read.
std::vector<LintFinding> wholeFileFindings(const RecordingFileSystem& file,
                                           std::optional<Place> zero, std::optional<Place> mark,
                                           bool utf16, std::optional<LintFinding> totalHours);

}  // namespace pellastrovin::lint
