// Reading the flight log: opening with the case-insensitive fallback, blocks, lines, errors.
#include "log/flight_log_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace pellastrovin {

namespace {

enum class SystemCall { kOpen, kRead, kClose };

// The failure number for the system's error `error` on `call`.
std::uint8_t failureNumberFor(int error, SystemCall call) {
  using namespace failure_number;
  switch (error) {
    case ENOENT:
    case EMFILE:
    case ENFILE:
      return kFileNotFound;
    case EISDIR:
    case EACCES:
    case EPERM:
      return kPathFileAccessError;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EIO:
      return kDeviceIoError;
    case ENXIO:
    case ENODEV:
      return kDeviceUnavailable;
    case ENOMEM:
      return kOutOfMemory;
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
      return kPermissionDenied;
#ifdef ENOMEDIUM
    case ENOMEDIUM:
      return kDiskNotReady;
#endif
#ifdef EMEDIUMTYPE
    case EMEDIUMTYPE:
      return kDiskMediaError;
#endif
    default:
      return call == SystemCall::kOpen ? kFileNotFound : kDeviceIoError;
  }
}

[[noreturn]] void fail(std::uint8_t number, FailureLocation where, int systemError = 0) {
  throw RunFailure(number, where, systemError);
}

// Fails with the failure of the system's error `error` on `call`, which it carries.
[[noreturn]] void failOnSystemError(int error, SystemCall call, FailureLocation where) {
  fail(failureNumberFor(error, call), where, error);
}

// Whether `name` is the log's name written in other case (not the exact name, which has just
// been found missing, as a dangling link is).
bool isLogNameInOtherCase(const std::string& name) {
  const TextView logName = kLogFileName;
  if (name.size() != logName.size() || name == logName) return false;
  return std::equal(name.begin(), name.end(), logName.begin(), [](char found, char wanted) {
    const char upper = (found >= 'a' && found <= 'z') ? static_cast<char>(found - 32) : found;
    return upper == wanted;
  });
}

}  // namespace

std::optional<std::string> logNameInOtherCase(const std::vector<std::string>& names) {
  const std::string* chosen = nullptr;
  for (const std::string& name : names) {
    if (isLogNameInOtherCase(name) && (chosen == nullptr || name < *chosen)) chosen = &name;
  }
  if (chosen == nullptr) return std::nullopt;
  return *chosen;
}

FlightLogReader::FlightLogReader(FileSystem& fileSystem, std::size_t blockSize)
    : fileSystem_(fileSystem), blockSize_(std::max<std::size_t>(blockSize, 1)) {}

FlightLogReader::~FlightLogReader() {
  // A failure already ends the run; a close error here has nobody left to tell.
  if (isOpen() && !copy_.reading) fileSystem_.close(descriptor_);
  if (copy_.descriptor >= 0) fileSystem_.close(copy_.descriptor);
}

FileSystem::OpenResult FlightLogReader::openRetrying(const char* name) {
  FileSystem::OpenResult opened;
  for (;;) {
    opened = fileSystem_.openForReading(name);
    if (opened.error != EINTR) return opened;
    checkInterruption();
  }
}

FileSystem::OpenResult FlightLogReader::openOtherCase() {
  const FileSystem::ListResult listing = fileSystem_.listCurrentDirectory();
  if (listing.error == ENOMEM || listing.error == EIO) {
    failOnSystemError(listing.error, SystemCall::kOpen, failure_site::kListLogDirectory);
  }
  // Any other listing trouble leaves the log not found, which is what the pilot needs to hear,
  // with the reason the other spellings could not be looked for.
  listingError_ = listing.error;
  std::optional<std::string> chosen = logNameInOtherCase(listing.names);
  if (!chosen) failOnSystemError(ENOENT, SystemCall::kOpen, failure_site::kOpenLog);
  openedName_ = fileSystem_.shownName(*chosen);
  const FileSystem::OpenResult opened = openRetrying(chosen->c_str());
  if (opened.error != 0) {
    failOnSystemError(opened.error, SystemCall::kOpen, failure_site::kOpenLogOtherCase);
  }
  return opened;
}

void FlightLogReader::open() {
  if (isOpen()) fail(failure_number::kFileAlreadyOpen, failure_site::kOpenLogAlreadyOpen);
  if (!buffer_) {
    try {
      // Room for a whole byte-order mark however small a block is. Not filled first: only the
      // bytes a read has put there are ever looked at, and a page never written stays untouched.
      buffer_ = std::make_unique_for_overwrite<char[]>(
          std::max(blockSize_, TextView(kByteOrderMark).size()));
    } catch (const std::bad_alloc&) {
      fail(failure_number::kOutOfMemory, failure_site::kOpenLogBuffer);
    }
  }
  readsAgain_ = false;
  listingError_ = 0;
  filled_ = next_ = blockOffset_ = linesRead_ = 0;
  atEnd_ = false;
  atLogStart_ = true;
  if (copy_.descriptor >= 0 || copy_.error != 0) {
    openCopy();
    return;
  }
  openedName_ = fileSystem_.shownName(kLogFileName);
  FileSystem::OpenResult opened = openRetrying(kLogFileName);
  if (opened.error == ENOENT) {
    opened = openOtherCase();
  } else if (opened.error != 0) {
    failOnSystemError(opened.error, SystemCall::kOpen, failure_site::kOpenLog);
  }
  descriptor_ = opened.descriptor;
  readsAgain_ = opened.regular;
  if (!readsAgain_ && keepsOnceOnlyLogs_) {
    // Made once the log is open, as only then is it known not to be a regular file.
    const FileSystem::OpenResult scratch = fileSystem_.openScratchFile();
    copy_.descriptor = scratch.descriptor;
    copy_.error = scratch.error;
  }
}

void FlightLogReader::openCopy() {
  // Whatever the copy's own error, the log cannot be read again: a device error, as a read
  // that fails.
  if (copy_.error != 0)
    fail(failure_number::kDeviceIoError, failure_site::kReadLogCopy, copy_.error);
  descriptor_ = copy_.descriptor;
  copy_.reading = true;
  copy_.next = 0;
}

void FlightLogReader::keepInCopy(const char* bytes, std::size_t count) {
  if (copy_.descriptor < 0 || copy_.reading || count == 0) return;
  const int error = fileSystem_.append(copy_.descriptor, bytes, count);
  if (error == 0) return;
  // Given up at once, so that a full disk gets its room back while the log is still read.
  fileSystem_.close(copy_.descriptor);
  copy_.descriptor = -1;
  copy_.error = error;
}

std::size_t FlightLogReader::readInto(char* into, std::size_t capacity) {
  FileSystem::ReadResult block;
  for (;;) {
    checkInterruption();
    block = copy_.reading ? fileSystem_.readAt(descriptor_, copy_.next, into, capacity)
                          : fileSystem_.read(descriptor_, into, capacity);
    if (block.error != EINTR) break;
  }
  if (block.error != 0) {
    failOnSystemError(block.error, SystemCall::kRead,
                      copy_.reading ? failure_site::kReadLogCopy : failure_site::kReadLogBlock);
  }
  const std::size_t count = std::min(block.count, capacity);
  if (copy_.reading) {
    copy_.next += count;
  } else {
    keepInCopy(into, count);
  }
  return count;
}

void FlightLogReader::skipByteOrderMark() {
  const TextView mark = kByteOrderMark;
  const auto held = [&] { return TextView(buffer_.get(), filled_); };
  while (filled_ > 0 && filled_ < mark.size() && mark.starts_with(held())) {
    const std::size_t more = readInto(buffer_.get() + filled_, mark.size() - filled_);
    if (more == 0) break;
    filled_ += more;
  }
  if (held().starts_with(mark)) next_ = mark.size();
}

bool FlightLogReader::fillBuffer() {
  if (atEnd_) return false;
  blockOffset_ += filled_;
  next_ = 0;
  filled_ = readInto(buffer_.get(), blockSize_);
  if (std::exchange(atLogStart_, false)) skipByteOrderMark();
  if (filled_ == 0) atEnd_ = true;
  // A first block that held the mark alone: the log goes on in the next one, if any.
  if (!atEnd_ && next_ == filled_) return fillBuffer();
  return !atEnd_;
}

bool FlightLogReader::atEndAfterThisBlock() {
  if (atEnd_ || !isOpen()) return true;
  if (next_ == filled_ && !fillBuffer()) return true;
  if (buffer_[next_] == kEndOfLogMark) atEnd_ = true;  // the position stays on the mark
  return atEnd_;
}

std::size_t FlightLogReader::nextSpecial() const {
  const char* const block = buffer_.get();
  return static_cast<std::size_t>(line_search::findLineSpecial(block + next_, block + filled_) -
                                  block);
}

void FlightLogReader::takeLineEnd(std::size_t stop) {
  switch (buffer_[stop]) {
    case kEndOfLogMark:
      atEnd_ = true;
      next_ = stop;  // the position stays on the mark
      return;
    case '\n':
      next_ = stop + 1;
      return;
    default:  // a carriage return, and a line feed right after it belongs to it
      next_ = buffer_[stop + 1] == '\n' ? stop + 2 : stop + 1;
  }
}

bool FlightLogReader::gatherLineUnlessAtEnd() {
  if (atEnd()) return false;
  assembleLine();
  ++linesRead_;
  return true;
}

void FlightLogReader::failPastEnd() {
  fail(failure_number::kInputPastEndOfFile, failure_site::kReadLineAtEnd);
}

void FlightLogReader::assembleLine() {
  line_.clear();
  // Every byte the line takes counts toward its limit, the bytes 0 it drops too: a log of
  // nothing but bytes 0 (/dev/zero) ends as a line too long does, not never.
  std::size_t dropped = 0;
  const auto failIfTooLong = [&](std::size_t more) {
    if (line_.size() + dropped + more > kMaxTextLength) {
      fail(failure_number::kOutOfStringSpace, failure_site::kReadLineTooLong);
    }
  };
  try {
    for (;;) {
      if (next_ == filled_ && !fillBuffer()) break;  // the end of the file ends the line
      const std::size_t stop = nextSpecial();
      const std::size_t count = stop - next_;
      failIfTooLong(count);
      line_.append(buffer_.get() + next_, count);
      next_ = stop;
      if (stop == filled_) continue;
      if (buffer_[stop] == '\0') {
        failIfTooLong(1);
        ++dropped;
        ++next_;  // a byte 0 vanishes from the line
        continue;
      }
      if (buffer_[stop] == '\r' && stop + 1 == filled_) {
        // The line feed that would belong to this carriage return comes in the next block.
        ++next_;
        if (fillBuffer() && buffer_[next_] == '\n') ++next_;
        break;
      }
      takeLineEnd(stop);
      break;
    }
  } catch (const std::bad_alloc&) {
    fail(failure_number::kOutOfStringSpace, failure_site::kReadLineNoSpace);
  }
}

void FlightLogReader::readLine(Text& into) {
  const TextView line = readLineView();
  try {
    into.assign(line);
  } catch (const std::bad_alloc&) {
    fail(failure_number::kOutOfStringSpace, failure_site::kReadLineNoSpace);
  }
}

Text FlightLogReader::readLine() {
  Text line;
  readLine(line);
  return line;
}

void FlightLogReader::closeAll() {
  if (!isOpen()) return;
  const int descriptor = descriptor_;
  descriptor_ = -1;
  filled_ = next_ = blockOffset_ = 0;
  atEnd_ = false;
  // The copy stays open for the next reading.
  if (std::exchange(copy_.reading, false)) return;
  // After EINTR the descriptor is already released, so the close is done.
  const int error = fileSystem_.close(descriptor);
  if (error != 0 && error != EINTR)
    failOnSystemError(error, SystemCall::kClose, failure_site::kCloseLog);
}

}  // namespace pellastrovin
