// The log's check of the file as a whole: its bytes recorded as the reader reads them.
#include "log/lint_file_checks.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "log/flight_log_reader.h"
#include "log/line_search.h"
#include "log/lint_judgements.h"
#include "log/lint_texts.h"

namespace pellastrovin::lint {
namespace {

// The log from the byte after its first byte 26 on: the rest of the block the mark came in,
// then what the open file still holds, so that a reader reads the lines there.
class AfterMarkFileSystem final : public ForwardingFileSystem {
 public:
  // Nothing is copied or owned: the bytes under `held` and the open descriptor must both outlast
  // this object.
  AfterMarkFileSystem(FileSystem& inner, int descriptor, TextView held)
      : ForwardingFileSystem(inner), descriptor_(descriptor), held_(held) {}
  // The name is ignored, as the file is already open and stands just past the block that held the
  // mark.
  OpenResult openForReading(const char*) override { return {descriptor_, 0}; }
  ReadResult read(int, char* into, std::size_t capacity) override {
    // The held bytes go out before the file is read again, which keeps the file's order. With 10
    // held and room for 4096, the first read gives 10 and the next one goes to the file.
    if (held_.empty()) return inner().read(descriptor_, into, capacity);
    const std::size_t count = std::min(capacity, held_.size());
    std::memcpy(into, held_.data(), count);
    held_.remove_prefix(count);
    return {count, 0};
  }
  int close(int) override { return 0; }  // the file is closed by its opener
  ListResult listCurrentDirectory() override { return {}; }

 private:
  int descriptor_;
  TextView held_;
};

LintFinding fileWarning(Place place, LintKind kind, std::string reason, std::string detail) {
  return {place.line,        place.column, LintSeverity::kWarning, kind, std::move(reason),
          std::move(detail), std::nullopt};
}

}  // namespace

// The inner close comes last because both steps before it still read from the descriptor.
int RecordingFileSystem::close(int descriptor) {
  std::array<char, 64 * 1024> block;
  // This calls the class's own `read`, which passes each block to `note`; that is what sets
  // `mark_` or `ended_` and so ends the loop. An interrupted read is tried again.
  while (readOnAtClose_ && regular_ && !mark_ && !ended_) {
    const ReadResult more = read(descriptor, block.data(), block.size());
    // A read error here only leaves the rest of the file unknown.
    if (more.error != 0 && more.error != EINTR) break;
  }
  if (readOnAtClose_ && regular_ && mark_) countLinesAfterMark(descriptor);
  return inner().close(descriptor);
}

// `offset_` is the file offset of the first byte of `bytes` until the last line moves it on. After
// a block of 100 bytes, a mark at index 5 of the next is recorded as 105. An empty read tells the
// end of the file.
void RecordingFileSystem::note(TextView bytes) {
  if (bytes.empty()) ended_ = true;
  // Filled across blocks: three reads of 100 bytes add 100, 100 and 56. It stands before the
  // return below, so bytes read after the mark can still complete the start.
  if (start_.size() < kStartSize) start_.append(bytes.substr(0, kStartSize - start_.size()));
  if (mark_) return;
  // A log seldom holds either byte, so each kind is looked for in one quick search.
  const std::size_t markAt = bytes.find(kEndOfLogMark);
  // Without a mark, `markAt` is npos and this is the whole block.
  const TextView before = bytes.substr(0, markAt);
  if (const std::size_t zero = before.find('\0'); zero != TextView::npos) {
    if (!firstZero_) firstZero_ = offset_ + zero;
    zeroCount_ += static_cast<std::size_t>(
        std::count(before.begin() + static_cast<std::ptrdiff_t>(zero), before.end(), '\0'));
  }
  if (markAt != TextView::npos) {
    mark_ = offset_ + markAt;
    // A mark that opens a block is judged by the last byte of the block before. At the very start
    // of the file `previous_` is still byte 0, which is no line end.
    const char previous = markAt > 0 ? bytes[markAt - 1] : previous_;
    lineEndBeforeMark_ = previous == '\r' || previous == '\n';
    // A copy, since `bytes` only views the buffer of whoever called `read`.
    afterMark_.assign(bytes.substr(markAt + 1));
  }
  if (!bytes.empty()) previous_ = bytes.back();
  offset_ += bytes.size();
}

void RecordingFileSystem::countLinesAfterMark(int descriptor) {
  // Built on the inner file system, so these reads do not pass through `note` again.
  AfterMarkFileSystem rest(inner(), descriptor, afterMark_);
  FlightLogReader reader(rest);
  std::size_t count = 0;
  try {
    reader.open();
    while (!reader.atEnd()) {
      if (reader.readLineView().find_first_not_of(" \t") != TextView::npos) ++count;
    }
    reader.closeAll();
  } catch (const RunFailure&) {
    return;  // a line too long or a read error: how many lines follow is not known
  }
  // Set only after a full pass, so a count broken off by a failure is never taken for the real
  // one.
  linesAfterMark_ = count;
}

std::vector<LintFinding> fileStartFindings(TextView start) {
  std::vector<LintFinding> findings;
  if (looksLikeUtf16(start)) {
    findings.push_back(fileWarning({}, LintKind::kUtf16Text, "the file is UTF-16 text",
                                   ": the program reads one byte a column and drops the bytes 0, "
                                   "so the columns do not stand where they show; save the log as "
                                   "ASCII or UTF-8 text"));
  }
  if (start.starts_with(kByteOrderMark)) {
    findings.push_back(fileWarning(
        {}, LintKind::kSkippedByteOrderMark, "the file starts with a UTF-8 byte-order mark",
        ": it is skipped, and the columns count from the byte after it"));
  }
  return findings;
}

// Call this after the file is closed: the close finishes the count of bytes 0 and makes the count
// of lines after the mark.
std::vector<LintFinding> wholeFileFindings(const RecordingFileSystem& file,
                                           std::optional<Place> zero, std::optional<Place> mark,
                                           bool utf16, std::optional<LintFinding> totalHours) {
  std::vector<LintFinding> findings;
  const std::size_t zeros = file.zeroCount();
  // Every byte before the mark, or in the whole file without one, is 0: 512 zeros in 512 bytes.
  // The test for more than none keeps an empty file out.
  if (zeros > 0 && zeros == file.bytesBeforeMark()) {
    findings.push_back(fileWarning(
        {}, LintKind::kOnlyBytesZero, "the file holds bytes 0 only, no entries",
        " (" + countOf(zeros, "byte", "bytes") +
            "): it may have been blanked, as a crash can leave a file; restore the log from a "
            "copy"));
  } else if (zero && !utf16) {
    findings.push_back(fileWarning(
        *zero, LintKind::kByteZero, countOf(zeros, "byte 0", "bytes 0") + " in the file",
        ", the first here: they are dropped, and the columns after them count without them"));
  }
  // An unknown count is taken as 0, so no warning is given about the mark.
  const std::size_t unread = file.linesAfterMark().value_or(0);
  if (mark && unread > 0) {
    findings.push_back(fileWarning(*mark, LintKind::kEndMarkBeforeEnd,
                                   "a byte 26 (Ctrl-Z) ends the log here",
                                   ": " + countOf(unread, "line", "lines") + " after it " +
                                       (unread == 1 ? "is" : "are") + " not read"));
  }
  if (totalHours) findings.push_back(*totalHours);
  // Stable, so findings at the same place keep the order they were added in, with the total hours
  // last.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const LintFinding& a, const LintFinding& b) {
                     return a.line != b.line ? a.line < b.line : a.column < b.column;
                   });
  return findings;
}

}  // namespace pellastrovin::lint
