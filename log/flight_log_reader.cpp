// Reading the flight log: opening with the case-insensitive fallback, blocks, lines, errors.
#include "log/flight_log_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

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

[[noreturn]] void fail(std::uint8_t number, FailureLocation where) {
  throw RunFailure(number, where);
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

// The bytes that stop the plain copying of a line.
constexpr std::array<bool, 256> kLineSpecial = [] {
  std::array<bool, 256> special{};
  for (const char byte : {'\0', '\n', '\r', kEndOfLogMark}) {
    special[static_cast<unsigned char>(byte)] = true;
  }
  return special;
}();

constexpr bool isLineSpecial(char byte) {
  return kLineSpecial[static_cast<unsigned char>(byte)];
}

// The bytes of `word` below 32, each marked by its high bit, exactly: the low seven bits plus
// 0x60 reach the high bit when they are 32 or more, no sum carries into the next byte, and a
// byte whose high bit is set is 128 or more.
constexpr std::uint64_t bytesBelow32(std::uint64_t word) {
  constexpr std::uint64_t kLowSevens = 0x7F7F7F7F7F7F7F7Fu;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  return ~(((word & kLowSevens) + 0x6060606060606060u) | word) & kHighs;
}

// The first byte in [from, to) that is 0, LF, CR or 26, or `to`. Eight bytes at a time: all
// four are below 32, and text rarely holds other such bytes, so a word is skipped whole or
// taken straight to its first such byte. The marks count up from the word's first byte only
// where a word's first byte is its lowest.
const char* findLineSpecial(const char* from, const char* to) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; to - from >= 8; from += 8) {
      std::uint64_t word;
      std::memcpy(&word, from, sizeof word);
      for (std::uint64_t marks = bytesBelow32(word); marks != 0; marks &= marks - 1) {
        const char* const candidate = from + std::countr_zero(marks) / 8;
        if (isLineSpecial(*candidate)) return candidate;
      }
    }
  }
  while (from < to && !isLineSpecial(*from)) ++from;
  return from;
}

}  // namespace

FlightLogReader::FlightLogReader(FileSystem& fileSystem, std::size_t blockSize)
    : fileSystem_(fileSystem), blockSize_(std::max<std::size_t>(blockSize, 1)) {}

FlightLogReader::~FlightLogReader() {
  // A failure already ends the run; a close error here has nobody left to tell.
  if (isOpen()) fileSystem_.close(descriptor_);
}

FileSystem::OpenResult FlightLogReader::openRetrying(const char* name) {
  FileSystem::OpenResult opened;
  do {
    opened = fileSystem_.openForReading(name);
  } while (opened.error == EINTR);
  return opened;
}

int FlightLogReader::openOtherCase() {
  const FileSystem::ListResult listing = fileSystem_.listCurrentDirectory();
  if (listing.error == ENOMEM) fail(failure_number::kOutOfMemory, failure_site::kListLogDirectory);
  if (listing.error == EIO) fail(failure_number::kDeviceIoError, failure_site::kListLogDirectory);
  // Any other listing trouble leaves the log not found, which is what the pilot needs to hear.
  const std::string* chosen = nullptr;
  for (const std::string& name : listing.names) {
    if (isLogNameInOtherCase(name) && (chosen == nullptr || name < *chosen)) chosen = &name;
  }
  if (chosen == nullptr) fail(failure_number::kFileNotFound, failure_site::kOpenLog);
  const FileSystem::OpenResult opened = openRetrying(chosen->c_str());
  if (opened.error != 0) {
    fail(failureNumberFor(opened.error, SystemCall::kOpen), failure_site::kOpenLogOtherCase);
  }
  return opened.descriptor;
}

void FlightLogReader::open() {
  if (isOpen()) fail(failure_number::kFileAlreadyOpen, failure_site::kOpenLogAlreadyOpen);
  if (!buffer_) {
    try {
      buffer_ = std::make_unique<char[]>(blockSize_);
    } catch (const std::bad_alloc&) {
      fail(failure_number::kOutOfMemory, failure_site::kOpenLogBuffer);
    }
  }
  const FileSystem::OpenResult opened = openRetrying(kLogFileName);
  int descriptor = opened.descriptor;
  if (opened.error == ENOENT) {
    descriptor = openOtherCase();
  } else if (opened.error != 0) {
    fail(failureNumberFor(opened.error, SystemCall::kOpen), failure_site::kOpenLog);
  }
  descriptor_ = descriptor;
  filled_ = next_ = 0;
  atEnd_ = false;
}

bool FlightLogReader::fillBuffer() {
  if (atEnd_) return false;
  FileSystem::ReadResult block;
  do {
    block = fileSystem_.read(descriptor_, buffer_.get(), blockSize_);
  } while (block.error == EINTR);
  if (block.error != 0) {
    fail(failureNumberFor(block.error, SystemCall::kRead), failure_site::kReadLogBlock);
  }
  next_ = 0;
  filled_ = std::min(block.count, blockSize_);
  if (filled_ == 0) atEnd_ = true;
  return !atEnd_;
}

bool FlightLogReader::atEndAfterThisBlock() {
  if (atEnd_ || !isOpen()) return true;
  if (next_ == filled_ && !fillBuffer()) return true;
  if (buffer_[next_] == kEndOfLogMark) atEnd_ = true;  // the position stays on the mark
  return atEnd_;
}

void FlightLogReader::readLine(Text& into) {
  into.clear();
  if (atEnd()) fail(failure_number::kInputPastEndOfFile, failure_site::kReadLineAtEnd);
  try {
    for (;;) {
      if (next_ == filled_ && !fillBuffer()) return;  // the end of the file ends the line
      const char* const begin = buffer_.get() + next_;
      const char* const special = findLineSpecial(begin, buffer_.get() + filled_);
      const auto count = static_cast<std::size_t>(special - begin);
      if (into.size() + count > kMaxTextLength) {
        fail(failure_number::kOutOfStringSpace, failure_site::kReadLineTooLong);
      }
      into.append(begin, count);
      next_ = static_cast<std::size_t>(special - buffer_.get());
      if (next_ == filled_) continue;
      switch (*special) {
        case '\0':
          ++next_;
          break;  // a byte 0 vanishes from the line
        case kEndOfLogMark:
          atEnd_ = true;
          return;
        case '\n':
          ++next_;
          return;
        default:  // a carriage return, and a line feed right after it belongs to it
          ++next_;
          if ((next_ < filled_ || fillBuffer()) && buffer_[next_] == '\n') ++next_;
          return;
      }
    }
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
  filled_ = next_ = 0;
  atEnd_ = false;
  // After EINTR the descriptor is already released, so the close is done.
  const int error = fileSystem_.close(descriptor);
  if (error != 0 && error != EINTR) {
    fail(failureNumberFor(error, SystemCall::kClose), failure_site::kCloseLog);
  }
}

}  // namespace pellastrovin
