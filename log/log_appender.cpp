// Adding a line to the log: the name the run reads, the lock, the log's habits, and the two
// ways of writing it that leave the log either as it was or as it is meant to be.
#include "log/log_appender.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "base/run_failure.h"
#include "log/file_system.h"
#include "log/flight_log_reader.h"

namespace pellastrovin {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr std::string_view kCrLf = "\r\n";
// Permission bits of a new log, less the umask.
constexpr unsigned kNewLogMode = 0644;
// A file written beside the log is the user's alone until it has the log's bits.
constexpr unsigned kBesideMode = 0600;
constexpr std::size_t kCopyBlock = 64 * 1024;
// The owner that a change of owner leaves as it is.
constexpr unsigned kUnchangedOwner = static_cast<unsigned>(-1);
// Another add may replace the log between our open and our lock: so many tries at most.
constexpr int kMostTries = 10000;

[[noreturn]] void fail(const std::string& file, std::string reason, int status,
                       bool written = false) {
  throw LogWriteFailure{file, std::move(reason), status, written};
}

// The exit status for the system's error `error` on opening, making or renaming a file: a
// full disk or a device error is an input/output error, anything else a file that cannot be
// made.
int statusForNaming(int error) {
  switch (error) {
    case EIO:
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kInputOutputErrorExit;
    default:
      return kCannotCreateExit;
  }
}

// The log's reader over the descriptor the add holds locked, so that it counts the lines of
// that very file: the one name it answers to is the log's. The reader keeps a copy only of a
// log that is no regular file, which this one is; should it ask, the host's scratch files serve.
class LockedLogReading final : public ForwardingFileSystem {
 public:
  LockedLogReading(LogFiles& files, std::string name, int descriptor)
      : ForwardingFileSystem(hostFileSystem()),
        files_(files),
        name_(std::move(name)),
        descriptor_(descriptor) {}

  OpenResult openForReading(const char* name) override {
    if (name != name_) return {-1, ENOENT};
    offset_ = 0;
    return {descriptor_, 0, true};
  }
  ReadResult read(int, char* into, std::size_t capacity) override {
    const LogFiles::ReadResult result = files_.readAt(descriptor_, offset_, into, capacity);
    offset_ += result.count;
    return {result.count, result.error};
  }
  int close(int) override { return 0; }  // the add closes the descriptor itself
  ListResult listCurrentDirectory() override { return {{name_}, 0}; }

 private:
  LogFiles& files_;
  std::string name_;
  int descriptor_;
  std::uint64_t offset_ = 0;
};

// A descriptor closed when it goes, unless released.
class OpenFile {
 public:
  OpenFile(LogFiles& files, int descriptor) : files_(files), descriptor_(descriptor) {}
  ~OpenFile() {
    if (descriptor_ >= 0) files_.close(descriptor_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int descriptor() const noexcept { return descriptor_; }
  // Closes it now; the system's error, 0 when closed.
  int close() {
    const int error = files_.close(descriptor_);
    descriptor_ = -1;
    return error;
  }

 private:
  LogFiles& files_;
  int descriptor_;
};

// A file made beside the log, removed when it goes unless it was given its place.
class FileBeside {
 public:
  FileBeside(LogFiles& files, std::string path) : files_(files), path_(std::move(path)) {}
  ~FileBeside() {
    if (!placed_) files_.remove(path_);
  }
  FileBeside(const FileBeside&) = delete;
  FileBeside& operator=(const FileBeside&) = delete;
  const std::string& path() const noexcept { return path_; }
  void placed() noexcept { placed_ = true; }

 private:
  LogFiles& files_;
  std::string path_;
  bool placed_ = false;
};

// What the add needs to know of the log as it stands.
struct LogShape {
  std::size_t lines = 0;         // as the reader counts them
  std::uint64_t contentEnd = 0;  // where the byte 26 that ends the log stands, else the size
  std::uint64_t size = 0;
  bool lacksLastLineEnd = false;  // its last line has no line end
  std::string lineEnd{kCrLf};     // as its last line end is written
};

std::string systemWords(int error) {
  return std::strerror(error);
}

// Reads `count` bytes at `offset`, or fails as an input/output error.
std::string readBytes(LogFiles& files, const std::string& name, int descriptor,
                      std::uint64_t offset, std::size_t count) {
  std::string bytes(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    const LogFiles::ReadResult read =
        files.readAt(descriptor, offset + got, bytes.data() + got, count - got);
    if (read.error == EINTR) continue;
    if (read.error != 0) fail(name, systemWords(read.error), kInputOutputErrorExit);
    if (read.count == 0) fail(name, "the log got shorter while it was read", kInputOutputErrorExit);
    got += read.count;
  }
  return bytes;
}

// The log's last line end before `end`, CR LF when it has none, as found reading backwards.
std::string lastLineEnd(LogFiles& files, const std::string& name, int descriptor,
                        std::uint64_t end) {
  std::uint64_t blockEnd = end;
  while (blockEnd > 0) {
    const std::uint64_t blockStart = blockEnd > kCopyBlock ? blockEnd - kCopyBlock : 0;
    // One byte more before the block tells a line feed after a carriage return.
    const std::uint64_t readFrom = blockStart > 0 ? blockStart - 1 : 0;
    const std::string bytes =
        readBytes(files, name, descriptor, readFrom, static_cast<std::size_t>(blockEnd - readFrom));
    const std::size_t first = static_cast<std::size_t>(blockStart - readFrom);
    for (std::size_t at = bytes.size(); at > first; --at) {
      const char byte = bytes[at - 1];
      if (byte == kLineFeed) {
        return at >= 2 && bytes[at - 2] == kCarriageReturn ? std::string(kCrLf)
                                                           : std::string(1, kLineFeed);
      }
      if (byte == kCarriageReturn) return std::string(1, kCarriageReturn);
    }
    blockEnd = blockStart;
  }
  return std::string(kCrLf);
}

// Reads the locked log `name` (`size` bytes) as the reader does, and its last line end.
LogShape shapeOf(LogFiles& files, const std::string& name, int descriptor, std::uint64_t size) {
  LogShape shape;
  shape.size = size;
  LockedLogReading reading(files, name, descriptor);
  FlightLogReader reader(reading);
  try {
    reader.open();
    TextView line;
    while (reader.readLineUnlessAtEnd(line)) {
    }
    shape.lines = reader.linesRead();
    shape.contentEnd = std::min<std::uint64_t>(reader.offset(), size);
    reader.closeAll();
  } catch (const RunFailure& failure) {
    // The file's own trouble is the add's; a line the reader cannot take is the run's.
    if (failure.systemError() != 0) {
      fail(name, systemWords(failure.systemError()), kInputOutputErrorExit);
    }
    throw;
  }
  if (shape.lines > 0 && shape.contentEnd > 0) {
    const std::string last = readBytes(files, name, descriptor, shape.contentEnd - 1, 1);
    shape.lacksLastLineEnd = last[0] != kCarriageReturn && last[0] != kLineFeed;
  }
  shape.lineEnd = lastLineEnd(files, name, descriptor, shape.contentEnd);
  return shape;
}

// Writes all of `bytes` to `descriptor`, in one write unless the system takes only part; the
// system's error when it cannot.
int writeWhole(LogFiles& files, int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const LogFiles::WriteResult written = files.write(descriptor, bytes);
    if (written.error == EINTR) continue;
    if (written.error != 0) return written.error;
    // A write that takes nothing and says nothing is a full disk.
    if (written.count == 0) return ENOSPC;
    bytes.remove_prefix(std::min(written.count, bytes.size()));
  }
  return 0;
}

// Copies the bytes `from` to `to` of the log to `target`.
void copyRange(LogFiles& files, const std::string& name, int source, int target, std::uint64_t from,
               std::uint64_t to, const std::string& besidePath) {
  for (std::uint64_t at = from; at < to;) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyBlock, to - at));
    const std::string bytes = readBytes(files, name, source, at, count);
    if (const int error = writeWhole(files, target, bytes)) {
      fail(name, "cannot write " + besidePath + ": " + systemWords(error), kInputOutputErrorExit);
    }
    at += count;
  }
}

// The directory of `path`, an absolute path.
std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a new file for `target` beside it in `directory`, under a name of its own.
std::pair<int, std::string> makeFileBeside(LogFiles& files, const std::string& name,
                                           const std::string& directory, const std::string& target,
                                           unsigned mode) {
  static std::atomic<unsigned> counter = 0;
  const std::size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  for (int attempt = 0;; ++attempt) {
    const std::string path = (directory == "/" ? "" : directory) + "/." + base + ".add-" +
                             std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int descriptor = -1;
    const int error = files.createNew(path, mode, descriptor);
    if (error == 0) return {descriptor, path};
    if (error != EEXIST || attempt >= kMostTries) {
      fail(name, "cannot make a new file in " + directory + ": " + systemWords(error),
           statusForNaming(error));
    }
  }
}

// Syncs the directory that now names the written file; the entry is in the log by then.
void syncDirectoryAfterPlacing(LogFiles& files, const std::string& name,
                               const std::string& directory) {
  const int error = files.syncDirectory(directory);
  // A file system that cannot sync a directory keeps its names as it keeps them.
  if (error == 0 || error == EINVAL || error == ENOTSUP) return;
  fail(name, "the entry is in the log, but syncing " + directory + " failed: " + systemWords(error),
       kInputOutputErrorExit, true);
}

// Appends `bytes` to the log open on `descriptor`, `size` bytes long: one write, synced; the
// log is cut back to `size` when that fails.
void appendInPlace(LogFiles& files, const std::string& name, int descriptor, std::uint64_t size,
                   std::string_view bytes) {
  int error = writeWhole(files, descriptor, bytes);
  if (error == 0) error = files.sync(descriptor);
  if (error == 0) return;
  const int cutError = files.truncate(descriptor, size);
  if (cutError == 0) files.sync(descriptor);
  std::string reason = systemWords(error);
  if (cutError != 0) {
    reason += "; cutting the log back to its " + std::to_string(size) +
              " bytes failed too: " + systemWords(cutError);
  }
  fail(name, std::move(reason), kInputOutputErrorExit);
}

// Writes the log with `bytes` before its byte 26 as a new file beside the one `name` names,
// with that file's bits and owner, and renames it over that file.
void replaceWithNewFile(LogFiles& files, const std::string& name, int descriptor,
                        const LogFiles::Facts& facts, const LogShape& shape,
                        std::string_view bytes) {
  std::string target;
  if (const int error = files.resolve(name, target)) {
    fail(name, systemWords(error), statusForNaming(error));
  }
  const std::string directory = directoryOf(target);
  const auto [besideDescriptor, besidePath] =
      makeFileBeside(files, name, directory, target, kBesideMode);
  FileBeside beside(files, besidePath);
  OpenFile written(files, besideDescriptor);
  copyRange(files, name, descriptor, besideDescriptor, 0, shape.contentEnd, besidePath);
  if (const int error = writeWhole(files, besideDescriptor, bytes)) {
    fail(name, "cannot write " + besidePath + ": " + systemWords(error), kInputOutputErrorExit);
  }
  copyRange(files, name, descriptor, besideDescriptor, shape.contentEnd, shape.size, besidePath);
  // The owner first, as a change of owner clears the set-id bits. An owner the program may not
  // give stays its own, but the log's group may still be one of its own.
  if (files.setOwner(besideDescriptor, facts.owner, facts.group) != 0) {
    files.setOwner(besideDescriptor, kUnchangedOwner, facts.group);
  }
  if (const int error = files.setMode(besideDescriptor, facts.mode)) {
    fail(name, "cannot give " + besidePath + " the log's permissions: " + systemWords(error),
         kCannotCreateExit);
  }
  if (const int error = files.sync(besideDescriptor)) {
    fail(name, "cannot sync " + besidePath + ": " + systemWords(error), kInputOutputErrorExit);
  }
  if (const int error = written.close()) {
    fail(name, "cannot write " + besidePath + ": " + systemWords(error), kInputOutputErrorExit);
  }
  if (const int error = files.rename(besidePath, target)) {
    fail(name, "cannot rename " + besidePath + " over " + target + ": " + systemWords(error),
         statusForNaming(error));
  }
  beside.placed();
  syncDirectoryAfterPlacing(files, name, directory);
}

// Makes the log "IFR.DAT" holding `bytes` alone, as a new file given its name only once it is
// whole. False when a log of that name appeared meanwhile (another add made it).
bool createLog(LogFiles& files, std::string_view bytes) {
  const std::string name = kLogFileName;
  const auto [descriptor, path] = makeFileBeside(files, name, ".", name, kNewLogMode);
  FileBeside beside(files, path);
  OpenFile written(files, descriptor);
  int error = writeWhole(files, descriptor, bytes);
  if (error == 0) error = files.sync(descriptor);
  if (error == 0) error = written.close();
  if (error != 0)
    fail(name, "cannot write " + path + ": " + systemWords(error), kInputOutputErrorExit);
  error = files.link(path, name);
  if (error == EEXIST) return false;
  if (error == EPERM || error == ENOTSUP || error == EMLINK) {
    // A file system without a second name for a file: the rename gives it its only one.
    error = files.rename(path, name);
    if (error == 0) beside.placed();
  }
  if (error != 0)
    fail(name, "cannot name " + path + " " + name + ": " + systemWords(error),
         statusForNaming(error));
  syncDirectoryAfterPlacing(files, name, ".");
  return true;
}

// The name of the log the run reads, or none when there is no log; fails when the only
// candidate is a symbolic link to nothing, or the directory cannot be looked at.
std::optional<std::string> logName(LogFiles& files) {
  const std::string name = kLogFileName;
  LogFiles::Facts facts;
  const int error = files.facts(name, facts);
  if (error == 0) return name;
  if (error != ENOENT) fail(name, systemWords(error), statusForNaming(error));
  const LogFiles::ListResult listing = files.listCurrentDirectory();
  if (listing.error != 0 && listing.names.empty()) {
    fail(name, "cannot look for it in the directory: " + systemWords(listing.error),
         kCannotCreateExit);
  }
  if (std::optional<std::string> other = logNameInOtherCase(listing.names)) return other;
  if (files.linkFacts(name, facts) != 0) return std::nullopt;
  // The name exists after all: made meanwhile by another add, or a link to nothing.
  LogFiles::Facts named;
  if (!facts.symbolicLink || files.facts(name, named) == 0) return name;
  fail(name, "is a symbolic link to a file that does not exist", kCannotCreateExit);
}

// Whether two facts are of the same file.
bool sameFile(const LogFiles::Facts& a, const LogFiles::Facts& b) {
  return a.device == b.device && a.inode == b.inode;
}

// The add to the existing log `name`; none when the log was replaced before the lock was had,
// to be tried again.
std::optional<AddedLine> addToLog(LogFiles& files, const std::string& name, TextView line,
                                  AddMode mode) {
  LogFiles::Facts facts;
  if (const int error = files.facts(name, facts)) {
    if (error == ENOENT) return std::nullopt;  // gone meanwhile: look again
    fail(name, systemWords(error), statusForNaming(error));
  }
  // Not opened at all when it is no regular file: a FIFO would wait, a device might act.
  if (!facts.regular) fail(name, "is " + facts.kind + ", not a regular file", kCannotCreateExit);
  int descriptor = -1;
  if (const int error = files.openForUpdate(name, descriptor)) {
    if (error == ENOENT) return std::nullopt;
    fail(name, systemWords(error), statusForNaming(error));
  }
  OpenFile log(files, descriptor);
  if (const int error = files.openFacts(descriptor, facts)) {
    fail(name, systemWords(error), kInputOutputErrorExit);
  }
  if (!facts.regular) fail(name, "is " + facts.kind + ", not a regular file", kCannotCreateExit);
  for (int error = files.lock(descriptor); error != 0; error = files.lock(descriptor)) {
    if (error != EINTR) fail(name, "cannot lock it: " + systemWords(error), kCannotCreateExit);
  }
  // Its size now that no other add writes it.
  if (const int error = files.openFacts(descriptor, facts)) {
    fail(name, systemWords(error), kInputOutputErrorExit);
  }
  // Another add may have renamed a new log over this one while we waited for the lock.
  LogFiles::Facts named;
  if (files.facts(name, named) != 0 || !sameFile(named, facts)) return std::nullopt;
  const LogShape shape = shapeOf(files, name, descriptor, facts.size);
  AddedLine added{name, shape.lines + 1, false};
  if (mode == AddMode::kDryRun) return added;
  std::string bytes = shape.lacksLastLineEnd ? shape.lineEnd : std::string();
  bytes.append(line);
  bytes += shape.lineEnd;
  if (shape.contentEnd == shape.size) {
    appendInPlace(files, name, descriptor, shape.size, bytes);
  } else {
    replaceWithNewFile(files, name, descriptor, facts, shape, bytes);
  }
  return added;
}

}  // namespace

AddedLine addLogLine(LogFiles& files, TextView line, AddMode mode) {
  for (int attempt = 0; attempt < kMostTries; ++attempt) {
    const std::optional<std::string> name = logName(files);
    if (!name) {
      if (mode == AddMode::kDryRun) return {kLogFileName, 1, true};
      std::string bytes(line);
      bytes += kCrLf;
      if (createLog(files, bytes)) return {kLogFileName, 1, true};
      continue;
    }
    if (std::optional<AddedLine> added = addToLog(files, *name, line, mode)) return *added;
  }
  fail(kLogFileName, "the log kept being replaced while the add waited", kInputOutputErrorExit);
}

}  // namespace pellastrovin
