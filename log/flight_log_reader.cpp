// Reading the flight log: opening with the case-insensitive fallback, blocks, lines, errors.
#include "log/flight_log_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The bytes that end the plain run of a line's bytes: the line ends, byte 0 and byte 26.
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

// The buffer holds a byte 0 right after the bytes read, so that a search for the next line
// special always stops by the end of the block without testing for it.
constexpr char kBlockEndMark = '\0';

#if defined(__SSE2__)

// One step of the search for a line's end looks at this many bytes: a log line is some 40
// bytes long, so a single step nearly always finds its end.
constexpr std::size_t kSearchStep = 48;
// The search reads up to this many bytes past the mark after the block, into room the buffer
// keeps for it.
constexpr std::size_t kSearchOverreach = kSearchStep - 1;

// One bit for each of the 16 bytes at `at` that is 26 or less, the first byte lowest. All the
// line specials are, and text holds few other such bytes, so two operations on each 16 bytes
// find them, rather than four comparisons and their combining.
unsigned lowBytesIn16(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(kEndOfLogMark)), bytes);
  return static_cast<unsigned>(_mm_movemask_epi8(low));
}

// The first byte at or after `from` that is 0, LF, CR or 26.
const char* findLineSpecial(const char* from) {
  for (;; from += kSearchStep) {
    std::uint64_t candidates = lowBytesIn16(from) | std::uint64_t{lowBytesIn16(from + 16)} << 16 |
                               std::uint64_t{lowBytesIn16(from + 32)} << 32;
    for (; candidates != 0; candidates &= candidates - 1) {
      const char* const candidate = from + std::countr_zero(candidates);
      if (isLineSpecial(*candidate)) return candidate;
    }
  }
}

#else

// A word read at the mark after the block reaches this many bytes past it.
constexpr std::size_t kSearchOverreach = 7;

// The bytes of `word` below 32, each marked by its high bit, exactly: the low seven bits plus
// 0x60 reach the high bit when they are 32 or more, no sum carries into the next byte, and a
// byte whose high bit is set is 128 or more.
constexpr std::uint64_t bytesBelow32(std::uint64_t word) {
  constexpr std::uint64_t kLowSevens = 0x7F7F7F7F7F7F7F7Fu;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  return ~(((word & kLowSevens) + 0x6060606060606060u) | word) & kHighs;
}

// The first byte at or after `from` that is 0, LF, CR or 26. Eight bytes at a time where the
// first of them is the lowest in a word: all four are below 32, and text rarely holds other
// such bytes, so a word is skipped whole or taken straight to its first such byte.
const char* findLineSpecial(const char* from) {
  if constexpr (std::endian::native == std::endian::little) {
    for (;; from += 8) {
      std::uint64_t word;
      std::memcpy(&word, from, sizeof word);
      for (std::uint64_t marks = bytesBelow32(word); marks != 0; marks &= marks - 1) {
        const char* const candidate = from + std::countr_zero(marks) / 8;
        if (isLineSpecial(*candidate)) return candidate;
      }
    }
  }
  while (!isLineSpecial(*from)) ++from;
  return from;
}

#endif

}  // namespace

FlightLogReader::FlightLogReader(FileSystem& fileSystem, std::size_t blockSize)
    : fileSystem_(fileSystem), blockSize_(std::max<std::size_t>(blockSize, 1)) {}

FlightLogReader::~FlightLogReader() {
  // A failure already ends the run; a close error here has nobody left to tell.
  if (isOpen()) fileSystem_.close(descriptor_);
}

FileSystem::OpenResult FlightLogReader::openRetrying(const char* name) {
  FileSystem::OpenResult opened;
  for (;;) {
    opened = fileSystem_.openForReading(name);
    if (opened.error != EINTR) return opened;
    checkInterruption();
  }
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
      buffer_ = std::make_unique<char[]>(blockSize_ + 1 + kSearchOverreach);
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
  for (;;) {
    checkInterruption();
    block = fileSystem_.read(descriptor_, buffer_.get(), blockSize_);
    if (block.error != EINTR) break;
  }
  if (block.error != 0) {
    fail(failureNumberFor(block.error, SystemCall::kRead), failure_site::kReadLogBlock);
  }
  next_ = 0;
  filled_ = std::min(block.count, blockSize_);
  buffer_[filled_] = kBlockEndMark;
  if (filled_ == 0) atEnd_ = true;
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
  return static_cast<std::size_t>(findLineSpecial(block + next_) - block);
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

TextView FlightLogReader::readLineView() {
  // Nearly every line ends with a carriage return or a line feed inside the block, before its
  // last byte (so that the byte after a carriage return is at hand), and holds no byte 0: it
  // is viewed where it stands. No such line is read at the end of the log, so the end test is
  // left to the other lines; a byte 26, the end of the block and a closed log lead to them.
  if (next_ < filled_) {
    const char* const block = buffer_.get();
    const char* const begin = block + next_;
    const char* const stop = findLineSpecial(begin);
    const auto length = static_cast<std::size_t>(stop - begin);
    const auto offset = static_cast<std::size_t>(stop - block);
    if (offset + 1 < filled_ && (*stop == '\r' || *stop == '\n') && length <= kMaxTextLength) {
      takeLineEnd(offset);
      return {begin, length};
    }
  }
  if (atEnd()) fail(failure_number::kInputPastEndOfFile, failure_site::kReadLineAtEnd);
  return assembleLine();
}

TextView FlightLogReader::assembleLine() {
  line_.clear();
  try {
    for (;;) {
      if (next_ == filled_ && !fillBuffer()) break;  // the end of the file ends the line
      const std::size_t stop = nextSpecial();
      const std::size_t count = stop - next_;
      if (line_.size() + count > kMaxTextLength) {
        fail(failure_number::kOutOfStringSpace, failure_site::kReadLineTooLong);
      }
      line_.append(buffer_.get() + next_, count);
      next_ = stop;
      if (stop == filled_) continue;
      if (buffer_[stop] == '\0') {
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
  return line_;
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
  filled_ = next_ = 0;
  atEnd_ = false;
  // After EINTR the descriptor is already released, so the close is done.
  const int error = fileSystem_.close(descriptor);
  if (error != 0 && error != EINTR) {
    fail(failureNumberFor(error, SystemCall::kClose), failure_site::kCloseLog);
  }
}

}  // namespace pellastrovin
