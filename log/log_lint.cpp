// Checking the log: each line asked through the fields, the number reading, the window and the
// tally the run uses, with the few judgements of what looks like a date or a type code kept
// together.
#include "log/log_lint.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "log/currency_tally.h"
#include "log/flight_log_reader.h"
#include "log/log_entry.h"
#include "log/number_reading.h"

namespace pellastrovin {
namespace {

// ---- What looks like what: the only judgements the run's rules do not make themselves. ----

bool isDigitByte(char c) {
  return c >= '0' && c <= '9';
}

bool isLetterByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The digits that start at `at`; at most `most` of them.
std::size_t digitsAt(TextView text, std::size_t at, std::size_t most) {
  std::size_t count = 0;
  while (at + count < text.size() && count < most && isDigitByte(text[at + count])) ++count;
  return count;
}

bool isDateSeparator(char c) {
  return c == '-' || c == '/' || c == '.';
}

// Whether a date starts at offset `at`: one or two digits, a separator, one or two digits, a
// separator and two to four digits, with no digit or letter right before or after it.
bool isDateAt(TextView text, std::size_t at) {
  if (at > 0 && (isDigitByte(text[at - 1]) || isLetterByte(text[at - 1]))) return false;
  std::size_t next = at;
  for (const std::size_t most : {std::size_t{2}, std::size_t{2}}) {
    const std::size_t count = digitsAt(text, next, most);
    if (count == 0) return false;
    next += count;
    if (next >= text.size() || !isDateSeparator(text[next])) return false;
    ++next;
  }
  const std::size_t year = digitsAt(text, next, 4);
  if (year < 2) return false;
  next += year;
  return next >= text.size() || !isDigitByte(text[next]);
}

// The 1-based column where the first date in `line` starts, or 0.
std::size_t dateColumn(TextView line) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (isDigitByte(line[at]) && isDateAt(line, at)) return at + 1;
  }
  return 0;
}

// Whether `text` is a type code whose hours count somewhere.
bool isTypeCode(TextView text) {
  return LogEntry::hoursKindOf(text) != HoursKind::kNone;
}

// The 1-based column of the first type code, in any case, that stands as a word of its own in
// `line`, or 0.
std::size_t typeCodeColumn(TextView line) {
  constexpr std::size_t kCodeLength = 3;
  for (std::size_t at = 0; at + kCodeLength <= line.size(); ++at) {
    const bool alone = (at == 0 || !isLetterByte(line[at - 1])) &&
                       (at + kCodeLength == line.size() || !isLetterByte(line[at + kCodeLength]));
    if (alone && isTypeCode(upperCase(line.substr(at, kCodeLength)))) return at + 1;
  }
  return 0;
}

// Whether `line`, whose month reads as 0, is a comment: its first byte that is not a blank or a
// tab is no digit, and it holds no type code. The check leaves such a line alone.
bool isComment(TextView line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == TextView::npos || (!isDigitByte(line[first]) && typeCodeColumn(line) == 0);
}

// Whether `bytes` are UTF-16 text: they start with its byte-order mark, or bytes 0 stand at
// nearly every other place of their start and hardly anywhere between, as ASCII text in UTF-16
// has them (a file of bytes 0 alone is none).
bool looksLikeUtf16(TextView bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  const std::size_t sample = std::min<std::size_t>(bytes.size(), 256) & ~std::size_t{1};
  if (sample < 8) return false;
  std::array<std::size_t, 2> zeros{};
  for (std::size_t at = 0; at < sample; ++at) zeros[at % 2] += bytes[at] == '\0' ? 1 : 0;
  const std::size_t half = sample / 2;
  return std::max(zeros[0], zeros[1]) * 4 >= half * 3 && std::min(zeros[0], zeros[1]) * 4 <= half;
}

// ---- Texts of the messages. ----

// A text from the log in double quotes, with bytes that are no printable ASCII as \xNN.
std::string quoted(TextView text) {
  std::string out = "\"";
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 32 && code < 127) {
      out += byte;
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[code >> 4];
      out += kHex[code & 15];
    }
  }
  return out + "\"";
}

// A number as read, in the fewest digits that give it back.
std::string numberText(double value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

std::string countText(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "a-b" for the columns of `range`.
std::string rangeText(ColumnRange range) {
  return std::to_string(range.first) + "-" + std::to_string(range.last);
}

// "columns a-b" for a message.
std::string columnsText(ColumnRange range) {
  return "columns " + rangeText(range);
}

// How a failure's number is named in a message: its message in double quotes.
std::string failureName(const RunFailure& failure) {
  return "\"" + std::string(failure.message()) + "\"";
}

// ---- Checking the lines. ----

constexpr auto kMonthColumns = LogEntry::kMonthColumns;
constexpr auto kYearColumns = LogEntry::kYearColumns;
constexpr auto kDateColumns = LogEntry::kDateColumns;
constexpr auto kHoursFirstColumn = static_cast<std::size_t>(LogEntry::kHoursFirstColumn);
constexpr auto kEmptyHoursPointColumn = static_cast<std::size_t>(LogEntry::kEmptyHoursPointColumn);
constexpr auto kHoursShownColumns = LogEntry::kHoursShownColumns;
// The hours "12.5" written one column right of where they are shown put their point furthest
// right; a first "." beyond it belongs to some other field.
constexpr auto kLastHoursPointColumn = static_cast<std::size_t>(kHoursShownColumns.last);
constexpr auto kApproachesColumns = LogEntry::kApproachesColumns;
constexpr auto kApproachesFirstColumn = static_cast<std::size_t>(kApproachesColumns.first);
constexpr auto kApproachesLastColumn = static_cast<std::size_t>(kApproachesColumns.last);
constexpr auto kTypeCodeColumns = LogEntry::kTypeCodeColumns;
constexpr auto kTypeCodeColumn = static_cast<std::size_t>(kTypeCodeColumns.first);
constexpr auto kAircraftFirstColumn = static_cast<std::size_t>(LogEntry::kAircraftColumns.first);
// Nothing is read between the type code and the aircraft.
constexpr ColumnRange kUnreadAfterTypeCode{static_cast<TextCount>(kTypeCodeColumns.last + 1),
                                           static_cast<TextCount>(kAircraftFirstColumn - 1)};

// The 1-based column of the first byte in columns `first` to `last` that is not a blank, or
// `first`.
std::size_t firstWrittenColumn(TextView line, std::size_t first, std::size_t last) {
  for (std::size_t column = first; column <= std::min(last, line.size()); ++column) {
    if (line[column - 1] != ' ') return column;
  }
  return first;
}

bool isDigitAtColumn(TextView line, std::size_t column) {
  return column >= 1 && column <= line.size() && isDigitByte(line[column - 1]);
}

// Whether a digit or a sign stands in `column`: what a number written there may start with.
bool isNumberStartAtColumn(TextView line, std::size_t column) {
  return isDigitAtColumn(line, column) || (column >= 1 && column <= line.size() &&
                                           (line[column - 1] == '-' || line[column - 1] == '+'));
}

// Whether the month's two bytes `tens` and `ones` are a month as nearly every line writes
// it: two digits, 01 to 12, which need no reading to be known as a month. Always inline, as the
// quick way asks it of nearly every line.
[[gnu::always_inline]] inline bool isPlainMonth(char tens, char ones) {
  // Worked out without a branch on the digits, which vary from line to line.
  const unsigned tensDigit = static_cast<unsigned char>(tens) - unsigned{'0'};
  const unsigned onesDigit = static_cast<unsigned char>(ones) - unsigned{'0'};
  const unsigned number = tensDigit * 10 + onesDigit;
  return ((tensDigit <= 1) & (onesDigit <= 9) & (number >= 1) & (number <= 12)) != 0;
}

// Whether the month's columns of `line` hold a plain month (see isPlainMonth).
bool hasPlainMonth(TextView line) {
  const TextView month = kMonthColumns.of(line);
  return month.size() == 2 && isPlainMonth(month[0], month[1]);
}

// Whether the year of `line` fills its two columns with digits, and no digit follows them.
bool hasTwoDigitYear(TextView line) {
  const auto first = static_cast<std::size_t>(kYearColumns.first);
  const auto last = static_cast<std::size_t>(kYearColumns.last);
  return isDigitAtColumn(line, first) && isDigitAtColumn(line, last) &&
         !isDigitAtColumn(line, last + 1);
}

// Whether a reading of `field` took all of it but trailing blanks: nothing in the field ends
// its number early.
bool readsToFieldEnd(TextView field, const NumberReading& reading) {
  return field.find_first_not_of(' ', reading.end) == TextView::npos;
}

// ---- Sixteen bytes of a line at once. ----
// The quick way past a plain entry asks of each of a line's first columns what kind of byte it
// holds. It asks of sixteen at once, in a vector of the compiler's (a GNU extension, which GCC
// and Clang make into the processor's vector instructions, or into plain code where it has
// none): each kind is one vector with every bit set of each byte of that kind, and the columns
// a test is made on are the set bytes of a mask.
using ByteVector = std::uint8_t __attribute__((vector_size(16)));
constexpr std::size_t kVectorBytes = sizeof(ByteVector);

// The sixteen bytes from `at`.
ByteVector vectorAt(const void* at) {
  ByteVector bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

// The marks of the bytes of `bytes` equal to `byte`, of the digits, and of the bytes below 32.
ByteVector marksOf(ByteVector bytes, char byte) {
  return std::bit_cast<ByteVector>(bytes == static_cast<std::uint8_t>(byte));
}
ByteVector digitMarks(ByteVector bytes) {
  const ByteVector fromZero = bytes - static_cast<std::uint8_t>('0');
  return std::bit_cast<ByteVector>(fromZero <= std::uint8_t{9});
}
ByteVector controlMarks(ByteVector bytes) {
  return std::bit_cast<ByteVector>(bytes < std::uint8_t{32});
}

// The lower byte of `a` and `b` at each place.
ByteVector lowerBytes(ByteVector a, ByteVector b) {
  return a < b ? a : b;
}

// Whether any byte of `marks` is marked.
bool isAnyMarked(ByteVector marks) {
  std::array<std::uint64_t, 2> halves;
  std::memcpy(halves.data(), &marks, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

// A mask of columns as it is kept, read into a vector where it is used.
struct alignas(kVectorBytes) ColumnMask {
  std::array<std::uint8_t, kVectorBytes> bytes{};

  // The columns `first` to `last` that the vector from column `vector` holds, added.
  constexpr ColumnMask& add(std::size_t vector, std::size_t first, std::size_t last) {
    for (std::size_t column = std::max(first, vector);
         column <= last && column < vector + kVectorBytes; ++column) {
      bytes[column - vector] = 0xFF;
    }
    return *this;
  }
  constexpr ColumnMask& add(std::size_t vector, std::size_t column) {
    return add(vector, column, column);
  }
  ByteVector vector() const { return vectorAt(bytes.data()); }
};

// The vectors the quick way reads, each by its first column: the line's first sixteen
// columns, with the date and the hours; the sixteen up to the type code's last, with the
// approaches; and one from the first unread column after the type code, or the line's last
// sixteen bytes when it is shorter.
constexpr std::size_t kFrontVector = 1;
constexpr std::size_t kBackVector = static_cast<std::size_t>(kTypeCodeColumns.last) - 15;
constexpr auto kTailVector = static_cast<std::size_t>(kUnreadAfterTypeCode.first);

// A plain entry holds its type code, so its columns up to the type code's last exist, and the
// quick way reads the front and the back vectors without asking.
constexpr auto kPlainEntryLength = static_cast<std::size_t>(kTypeCodeColumns.last);
static_assert(kYearColumns.last + 1 < kFrontVector + kVectorBytes &&
                  kApproachesFirstColumn < kFrontVector + kVectorBytes &&
                  kLastHoursPointColumn + 2 <= kApproachesFirstColumn,
              "the front vector holds the date and the columns up to the approaches' first");
static_assert(kBackVector <= kApproachesFirstColumn && kApproachesLastColumn + 1 < kTypeCodeColumn,
              "the back vector holds the approaches and the column after them");
static_assert(kPlainEntryLength >= kFrontVector - 1 + kVectorBytes &&
                  kPlainEntryLength >= kBackVector - 1 + kVectorBytes,
              "a plain entry holds the front and the back vectors");

// What a plain entry holds in the front vector when the line's first "." is in `point`: the
// year of digits; the hours field, up to the byte after that ".", of digits and blanks but for
// it, and the approaches' first column likewise; no digit in the column after the year, in the
// one before the hours, in the one before the approaches, or in the second after the point
// where that is not the approaches' own (only one decimal is read); and no sign, with which a
// number may start too, before the hours or before the approaches: nothing reads them there.
struct FrontMasks {
  ColumnMask digit;
  ColumnMask digitOrBlank;
  ColumnMask notDigit;
  ColumnMask notSign;
};
constexpr std::size_t kHoursPoints = kLastHoursPointColumn - kHoursFirstColumn + 1;
constexpr std::array<FrontMasks, kHoursPoints> kFrontMasks = [] {
  std::array<FrontMasks, kHoursPoints> byPoint{};
  for (std::size_t at = 0; at < kHoursPoints; ++at) {
    const std::size_t point = kHoursFirstColumn + at;
    const std::size_t afterYear = static_cast<std::size_t>(kYearColumns.last) + 1;
    FrontMasks& masks = byPoint[at];
    masks.digit.add(kFrontVector, static_cast<std::size_t>(kYearColumns.first),
                    static_cast<std::size_t>(kYearColumns.last));
    masks.digitOrBlank.add(kFrontVector, kHoursFirstColumn, point - 1)
        .add(kFrontVector, point + 1)
        .add(kFrontVector, kApproachesFirstColumn, kApproachesLastColumn);
    masks.notDigit.add(kFrontVector, afterYear)
        .add(kFrontVector, kHoursFirstColumn - 1)
        .add(kFrontVector, kApproachesFirstColumn - 1);
    if (point + 2 < kApproachesFirstColumn) masks.notDigit.add(kFrontVector, point + 2);
    masks.notSign.add(kFrontVector, kHoursFirstColumn - 1)
        .add(kFrontVector, kApproachesFirstColumn - 1);
  }
  return byPoint;
}();
// The approaches of digits and blanks, and no digit after them.
constexpr ColumnMask kBackDigitOrBlank =
    ColumnMask().add(kBackVector, kApproachesFirstColumn, kApproachesLastColumn);
constexpr ColumnMask kBackNotDigit = ColumnMask().add(kBackVector, kApproachesLastColumn + 1);
// No digit in the unread columns after the type code: the mask of the tail vector that starts
// `kTailVector - first` columns earlier is the one read this many bytes into the window.
constexpr std::size_t kTailWindowStart = kVectorBytes;
constexpr std::array<std::uint8_t, 2 * kVectorBytes> kTailNotDigitWindow = [] {
  std::array<std::uint8_t, 2 * kVectorBytes> window{};
  for (std::size_t column = static_cast<std::size_t>(kUnreadAfterTypeCode.first);
       kUnreadAfterTypeCode.holds(column); ++column) {
    window[kTailWindowStart + column - kTailVector] = 0xFF;
  }
  return window;
}();
static_assert(kUnreadAfterTypeCode.last < kTailVector + kVectorBytes &&
                  kTailVector - 1 - (kPlainEntryLength - kVectorBytes) <= kTailWindowStart,
              "the tail vector holds the unread columns, and its mask is in the window");

// What is wrong with a line, before the check says what the run does with it.
struct Fault {
  std::size_t column;
  LintKind kind;
  std::string reason;
  std::string detail;
};

// The hours and the approaches of a line as the run reads them, none where they fail, and
// where its type code puts the hours.
struct FieldReadings {
  // None read yet.
  FieldReadings() = default;
  // All of `entry`'s, read by the tally's own reading of an entry, made where they are kept.
  explicit FieldReadings(const LogEntry& entry)
      : terms(readEntryTerms(entry)), hoursRead(true), approachesRead(true) {}

  EntryTerms terms;  // as far as they were read; the kind only when all were
  bool hoursRead = false;
  bool approachesRead = false;

  const NumberReading* hours() const { return hoursRead ? &terms.hours : nullptr; }
  const NumberReading* approaches() const { return approachesRead ? &terms.approaches : nullptr; }
};

// Checks the lines of one log in order. Every counted line is fed to a tally of the check's
// own, as the run feeds its tally, so that a total that overflows is found where it does.
class LineChecker {
 public:
  LineChecker(const MonthWindow& window, LineJudging judging)
      : window_(window), tally_(window), judging_(judging) {}

  // The findings on `line`, line `number` of the log, by column; they stay until the next line
  // is checked. Nearly every line is a plain entry, passed the quick way inline with the
  // tally's steps; the other lines are checked in full out of line.
  std::span<const LintFinding> check(TextView line, std::size_t number) {
    if (passesQuickly(line, number)) return {};
    return checkInFull(line, number);
  }

  // After the last line: the error on the entry with which the total hours came to overflow,
  // when they still do, so that the run stops on them once the log is read.
  std::optional<LintFinding> totalHoursFinding() const {
    if (totalOverflow_.line == 0) return std::nullopt;
    try {
      static_cast<void>(tally_.finish());
    } catch (const RunFailure& failure) {
      return LintFinding{totalOverflow_.line,
                         totalOverflow_.column,
                         LintSeverity::kError,
                         LintKind::kTotalOverflows,
                         "the total hours overflow their 32-bit number with this entry",
                         " (ground trainer plus in flight); the run stops with " +
                             failureName(failure) + " once the log is read",
                         failure};
    }
    return std::nullopt;
  }

 private:
  void add(std::size_t column, LintSeverity severity, LintKind kind, std::string reason,
           std::string detail, std::optional<RunFailure> failure = std::nullopt) {
    findings_.push_back(
        {number_, column, severity, kind, std::move(reason), std::move(detail), failure});
  }
  void warn(std::size_t column, LintKind kind, std::string reason, std::string detail = {}) {
    add(column, LintSeverity::kWarning, kind, std::move(reason), std::move(detail));
  }

  // How a reading counts: now for an in-window entry, only if it were one for another line.
  const char* counts() const { return inWindow_ ? "count" : "would count"; }

  std::size_t hoursColumn() const {
    return firstWrittenColumn(line_, kHoursFirstColumn, kLastHoursPointColumn);
  }
  std::size_t approachesColumn() const {
    return firstWrittenColumn(line_, kApproachesFirstColumn, kApproachesLastColumn);
  }

  // Every judgement on `line`, line `number` of the log: its findings, by column.
  [[gnu::cold, gnu::noinline]] std::span<const LintFinding> checkInFull(TextView line,
                                                                        std::size_t number) {
    findings_.clear();
    line_ = line;
    entry_ = LogEntry(line);
    number_ = number;
    checkLine();
    // The fields are checked in the run's order; a line's findings are given by column.
    if (findings_.size() > 1) {
      std::stable_sort(
          findings_.begin(), findings_.end(),
          [](const LintFinding& a, const LintFinding& b) { return a.column < b.column; });
    }
    return findings_;
  }

  void checkLine() {
    inWindow_ = false;
    int monthsBack = MonthWindow::kNotCounted;
    float back = 0;
    try {
      monthsBack = window_.monthsBack(line_);
      if (monthsBack == MonthWindow::kNotCounted) {
        // A line dated before the window is placed by the answer the window remembers; only
        // a line of month 0 or of a later month needs it worked out.
        const int ago = window_.monthsAgo(line_);
        const std::optional<float> before =
            ago != MonthWindow::kNotCounted ? static_cast<float>(ago) : window_.monthsBefore(line_);
        if (!before) {
          checkNotAnEntry();
          return;
        }
        back = *before;
      }
    } catch (const RunFailure& failure) {
      // The window places every line first, so this line stops the run wherever it is dated.
      stopsEverywhere(failure);
      return;
    }
    inWindow_ = monthsBack != MonthWindow::kNotCounted;
    checkTab();
    checkDate(back);
    const FieldReadings read = readFields(monthsBack);
    point_ = static_cast<std::size_t>(entry_.pointColumn());
    checkHours(read.hours());
    checkTypeCode(read);
    checkApproaches(read.approaches());
  }

  // ---- The quick way past a plain entry. ----
  // Nearly every line of a log is an entry laid out as usual, on which no judgement finds
  // anything. isPlainEntry tells such a line by its bytes alone; each of its tests is enough
  // for the judgements it stands for to find nothing, and the fuzz target lint_paths checks
  // the check that takes it against the one that makes every judgement.

  // Whether `line`, line `number` of the log, is a plain entry dated up to the current month,
  // which is then fed to the tally when it is counted: only the tally's own steps were left,
  // and its fields read as they are written. False for any other line, and for one on which
  // the window or the tally fails, which the full check then names: the window places the
  // line by the same answer again, and the tally has added nothing of it. Always inline, so
  // that the tally's readings are taken inline too.
  [[gnu::always_inline]] bool passesQuickly(TextView line, std::size_t number) {
    if (judging_ != LineJudging::kUsual) return false;
    try {
      const int monthsBack = window_.monthsBack(line);
      // A line dated before the window is placed by the answer the window remembers; one of
      // month 0 or of a later month is no plain entry.
      const int ago = monthsBack != MonthWindow::kNotCounted ? monthsBack : window_.monthsAgo(line);
      if (ago == MonthWindow::kNotCounted || !isPlainEntry(line, static_cast<float>(ago))) {
        return false;
      }
      // A plain entry leaves the total hours fitting or not as they did (see noteTotalHours).
      if (monthsBack != MonthWindow::kNotCounted) tally_.addInWindow(line, monthsBack, number);
      return true;
    } catch (const RunFailure&) {
      // The tally fails only where a total overflows, which the few digits of a plain entry
      // cannot make; the window, on a line whose date cannot be read.
      return false;
    }
  }

  // Whether `line`, dated `back` months ago, is a plain entry:
  // - as long as one, without a tab or another control byte, with a plain month and a
  //   two-digit year not followed by a digit, dated not later than this month: checkTab and
  //   checkDate find nothing;
  // - with a type code that counts the hours, the line's first "." where the hours are shown,
  //   the hours' field and the approaches' columns of digits and blanks but for that ".", so
  //   that both read whole, not negative and without fail, and no digit or sign around the
  //   fields where nothing reads it: checkHours, checkTypeCode and checkApproaches find
  //   nothing.
  // The bytes are tested sixteen at a time, with no branch on them but on the first ".".
  static bool isPlainEntry(TextView line, float back) {
    const std::size_t size = line.size();
    if (size < kPlainEntryLength || back < 0) return false;
    const char* const bytes = line.data();
    const ByteVector frontBytes = vectorAt(bytes + kFrontVector - 1);
    // The line's first "." is the first in the front vector's second half, none being in its
    // first, and picks what the front vector must hold. A column before the hours (which
    // wraps round) and a half without a "." (whose 64 trailing zeros put it past the half)
    // pick nothing.
    std::array<std::uint64_t, 2> points;
    const ByteVector pointMarks = marksOf(frontBytes, '.');
    std::memcpy(points.data(), &pointMarks, sizeof points);
    constexpr std::size_t kSecondHalf = kFrontVector + kVectorBytes / 2;
    const std::size_t pointAt =
        kSecondHalf + static_cast<std::size_t>(std::countr_zero(points[1]) / 8) - kHoursFirstColumn;
    if (points[0] != 0 || pointAt >= kHoursPoints) return false;
    const FrontMasks& masks = kFrontMasks[pointAt];
    const ByteVector backBytes = vectorAt(bytes + kBackVector - 1);
    // The tail vector from the first unread column, or the line's last sixteen bytes, whose
    // mask is read from as far into the window as the vector starts before that column. With
    // the front and the back vectors it holds every byte of a line up to 16 bytes longer.
    const std::size_t tailStart = std::min(kTailVector - 1, size - kVectorBytes);
    const ByteVector tailBytes = vectorAt(bytes + tailStart);
    const ByteVector tailNotDigit =
        vectorAt(kTailNotDigitWindow.data() + kTailWindowStart - (kTailVector - 1 - tailStart));
    // The line holds a control byte where the lowest of its bytes at some place of the
    // vectors is one.
    ByteVector lowest = lowerBytes(lowerBytes(frontBytes, backBytes), tailBytes);
    for (std::size_t at = kTailVector - 1 + kVectorBytes; at < size; at += kVectorBytes) {
      lowest = lowerBytes(lowest, vectorAt(bytes + std::min(at, size - kVectorBytes)));
    }
    const ByteVector frontDigits = digitMarks(frontBytes);
    const ByteVector backDigits = digitMarks(backBytes);
    const ByteVector misplaced =
        (masks.digit.vector() & ~frontDigits) |
        (masks.digitOrBlank.vector() & ~(frontDigits | marksOf(frontBytes, ' '))) |
        (masks.notDigit.vector() & frontDigits) |
        (masks.notSign.vector() & (marksOf(frontBytes, '+') | marksOf(frontBytes, '-'))) |
        (kBackDigitOrBlank.vector() & ~(backDigits | marksOf(backBytes, ' '))) |
        (kBackNotDigit.vector() & backDigits) | (tailNotDigit & digitMarks(tailBytes)) |
        controlMarks(lowest);
    return !isAnyMarked(misplaced) &&
           isPlainMonth(bytes[kMonthColumns.first - 1], bytes[kMonthColumns.last - 1]) &&
           LogEntry(line).hoursKind() != HoursKind::kNone;
  }

  // ---- The failures with which the run stops on a line. ----

  // What is wrong when the run fails with `failure` on this line.
  Fault faultOf(const RunFailure& failure) const {
    const FailureLocation where = failure.location();
    const bool overflow = failure.number() == failure_number::kOverflow;
    if (where == failure_site::kWindowLineMonth) {
      return {static_cast<std::size_t>(kMonthColumns.first), LintKind::kNumberFails,
              "the month in " + columnsText(kMonthColumns) + " cannot be read as a number", ""};
    }
    if (where == failure_site::kWindowLineYear) {
      return {static_cast<std::size_t>(kYearColumns.first), LintKind::kNumberFails,
              "the year in " + columnsText(kYearColumns) + " cannot be read as a number", ""};
    }
    if (where == failure_site::kEntryHoursCut) {
      const auto point = static_cast<std::size_t>(entry_.pointColumn());
      if (point == 0) {
        return {hoursColumn(), LintKind::kNoHoursPoint, "the hours have no decimal point",
                " (write 1.0 for one hour)"};
      }
      return {point, LintKind::kPointBeforeHours,
              "the first \".\" is in column " + std::to_string(point) + ", before the hours",
              " (a date written with points?); write the date as MM-DD-YY and the hours in " +
                  columnsText(kHoursShownColumns)};
    }
    if (where == failure_site::kEntryHours) {
      return {hoursColumn(), LintKind::kNumberFails,
              overflow ? "the hours are too large for a 64-bit number"
                       : "the hours cannot be read as a number",
              ""};
    }
    if (where == failure_site::kTallyHours) {
      return {hoursColumn(), LintKind::kNumberFails,
              "the hours, " + numberText(entry_.hours()) + ", overflow their 32-bit number", ""};
    }
    if (where == failure_site::kEntryApproaches) {
      return {approachesColumn(), LintKind::kNumberFails,
              "the approaches in " + columnsText(kApproachesColumns) +
                  (overflow ? " are too large for a 64-bit number" : " cannot be read as a number"),
              ""};
    }
    if (where == failure_site::kTallyGroundTrainer || where == failure_site::kTallyInFlight) {
      return {hoursColumn(), LintKind::kTotalOverflows,
              std::string(where == failure_site::kTallyInFlight ? "the in-flight hours"
                                                                : "the ground-trainer hours") +
                  " overflow their 32-bit total with this entry",
              ""};
    }
    if (where == failure_site::kTallyApproaches) {
      return {approachesColumn(), LintKind::kTotalOverflows,
              "the approaches overflow their 32-bit total with this entry", ""};
    }
    // The window's arithmetic, which two columns of digits cannot overflow.
    return {1, LintKind::kNumberFails, "the date cannot be placed in the window", ""};
  }

  // A failure of the window, which stops the run on this line wherever it is dated.
  [[gnu::cold, gnu::noinline]] void stopsEverywhere(const RunFailure& failure) {
    Fault fault = faultOf(failure);
    add(fault.column, LintSeverity::kError, fault.kind, std::move(fault.reason),
        fault.detail + "; this line stops the run with " + failureName(failure), failure);
  }

  // A failure that stops the run on an in-window entry, and only would on another line.
  [[gnu::cold, gnu::noinline]] void stopsInWindow(const RunFailure& failure) {
    Fault fault = faultOf(failure);
    if (inWindow_) {
      add(fault.column, LintSeverity::kError, fault.kind, std::move(fault.reason),
          fault.detail + "; this entry stops the run with " + failureName(failure), failure);
    } else {
      add(fault.column, LintSeverity::kWarning, fault.kind, std::move(fault.reason),
          fault.detail + "; it would stop the run with " + failureName(failure) +
              ", but does not stop the run today: the line is outside the window",
          failure);
    }
  }

  // Reads the hours and the approaches by the run's own steps, in its order, and feeds an
  // in-window entry to the tally. The run stops on the first failure; the other field is read
  // too, so that a second fault is named as well.
  [[gnu::cold, gnu::noinline]] FieldReadings readFields(int monthsBack) {
    try {
      return readAllFields(monthsBack);
    } catch (const RunFailure& failure) {
      stopsInWindow(failure);
      return readFieldsAfter(failure);
    }
  }

  // All the fields of the line, read by the tally's own reading of an entry, and an in-window
  // entry fed to the tally.
  FieldReadings readAllFields(int monthsBack) {
    FieldReadings read(entry_);
    if (inWindow_) addToTally(monthsBack, read.terms);
    return read;
  }

  // The fields that can still be read once reading them failed with `failure`.
  [[gnu::cold, gnu::noinline]] FieldReadings readFieldsAfter(const RunFailure& failure) {
    FieldReadings read;
    if (failure.location() == failure_site::kEntryApproaches) {
      read.terms.hours = entry_.hoursReading();  // read before the approaches failed
      read.hoursRead = true;
      return read;
    }
    try {
      read.terms.approaches = entry_.approachesReading();
      read.approachesRead = true;
    } catch (const RunFailure& approachesFailure) {
      stopsInWindow(approachesFailure);
    }
    return read;
  }

  void addToTally(int monthsBack, const EntryTerms& terms) {
    try {
      tally_.addEntry(entry_, monthsBack, terms, number_);
    } catch (const RunFailure& failure) {
      stopsInWindow(failure);
      return;
    }
    noteTotalHours();
  }

  // After an entry was added: the total hours are stored once the log is read, so where they
  // last came to overflow is where the run will stop then. A plain entry changes nothing here,
  // and the quick way does not ask: its hours, 0 to 999, change the float total of their kind
  // only while it is below 2^35 (beyond, its steps are wider than twice the hours), and the sum
  // of that total with the other fits whatever they are while the other is at most 2^127; a
  // larger other is a whole number of 2^104, to which the double sum rounds, its steps being
  // 2^75 wide.
  void noteTotalHours() {
    if (tally_.totalHoursFit()) {
      if (totalOverflow_.line != 0) totalOverflow_ = {};
    } else if (totalOverflow_.line == 0) {
      totalOverflow_ = {number_, hoursColumn()};
    }
  }

  // ---- What counts otherwise than it reads. ----

  // A line whose month reads as 0 is no entry; say so when it looks like one.
  [[gnu::cold, gnu::noinline]] void checkNotAnEntry() {
    if (isComment(line_)) return;
    const std::size_t date = dateColumn(line_);
    const std::size_t code = typeCodeColumn(line_);
    if (date == 0 && code == 0) return;  // a blank line, or figures without a date
    checkTab();
    std::string detail;
    if (date > 1) {
      detail = "; its date starts in column " + std::to_string(date) + ": write it in " +
               columnsText(kDateColumns);
    } else if (date == 1) {
      detail = ": write a month 01-12";
    } else {
      detail = "; write the date as MM-DD-YY in " + columnsText(kDateColumns);
    }
    warn(date != 0 ? date : code, LintKind::kMonthReadsZero,
         "the month in " + columnsText(kMonthColumns) +
             " reads as 0, so this line is not read as an entry",
         std::move(detail));
  }

  [[gnu::cold, gnu::noinline]] void checkTab() {
    const std::size_t tab = line_.find('\t');
    if (tab == TextView::npos) return;
    warn(tab + 1, LintKind::kTab, "a tab",
         ": columns are counted in bytes, so the fields after it stand in other columns; write "
         "blanks instead");
  }

  // The month and the year of an entry, placed `back` months before the current month.
  [[gnu::cold, gnu::noinline]] void checkDate(float back) {
    const double month = hasPlainMonth(line_) ? 1 : entry_.month();
    const bool wholeMonth = month >= 1 && month <= 12 && month == std::floor(month);
    if (!wholeMonth) {
      warn(1, LintKind::kMonthOutOfRange,
           "the month reads as " + numberText(month) + ", which is no month 1-12",
           std::string(" (a day-first date?); write the date as MM-DD-YY") +
               (inWindow_ ? "; the entry is counted" : "; the entry is not counted"));
      return;
    }
    const auto yearFirst = static_cast<std::size_t>(kYearColumns.first);
    if (!hasTwoDigitYear(line_)) {
      const std::size_t date = dateColumn(line_);
      warn(yearFirst, LintKind::kYearNotTwoDigits,
           "the year in " + columnsText(kYearColumns) + " reads as " + numberText(entry_.year()),
           (digitsAt(line_, yearFirst - 1, 4) == 4 ? " (a four-digit year?)" : "") +
               (date > 1 ? "; the date starts in column " + std::to_string(date) : std::string()) +
               "; write the date as MM-DD-YY in " + columnsText(kDateColumns) +
               ", the year as two digits in " + rangeText(kYearColumns));
      return;
    }
    if (back < 0) {
      const CalendarMonth now = window_.lastCountedMonth();
      const int index = now.year * 12 + (now.month - 1) - static_cast<int>(back);
      warn(1, LintKind::kDateAfterThisMonth,
           "the date reads as month " + std::to_string(index % 12 + 1) + " of " +
               std::to_string(index / 12) + ", after the current month",
           ": the entry is not counted (a typo in the year?)");
    }
  }

  [[gnu::cold, gnu::noinline]] void checkHours(const NumberReading* hours) {
    if (!hours) return;  // their failure is named
    const std::size_t point = point_;
    // The texts of the messages are made only for a finding, not for every line.
    const auto counted = [&] {
      return std::string("the hours ") + counts() + " " + numberText(hours->value);
    };
    // A first "." beyond where the hours are shown is theirs only when their number runs up to
    // it, as 1E39. does.
    if (point > kLastHoursPointColumn && hours->end < point - kHoursFirstColumn) {
      warn(hoursColumn(), LintKind::kNoHoursPoint, "the hours have no decimal point",
           ": they are read up to the first \".\" in column " + std::to_string(point) + " and " +
               counts() + " " + numberText(hours->value) +
               "; write the hours with a point, as 1.0");
      return;
    }
    if (point == kEmptyHoursPointColumn) {
      warn(kEmptyHoursPointColumn, LintKind::kEmptyHoursField,
           "the first \".\" is in column " + std::to_string(kEmptyHoursPointColumn),
           std::string(", so the hours ") + counts() + " 0; write the hours in " +
               columnsText(kHoursShownColumns) + ", as \" 1.5\"");
      return;
    }
    // Digits between the date and the hours that run on from the date belong to it (a
    // four-digit year).
    const std::size_t beforeHours = kHoursFirstColumn - 1;
    const std::size_t afterDate = static_cast<std::size_t>(kDateColumns.last) + 1;
    std::size_t first = beforeHours;
    while (first > afterDate && isNumberStartAtColumn(line_, first - 1)) --first;
    if (isNumberStartAtColumn(line_, beforeHours) && !isDigitAtColumn(line_, first - 1)) {
      warn(first, LintKind::kDigitsNotRead,
           quoted(
               columns(line_, static_cast<TextCount>(first), static_cast<TextCount>(beforeHours))) +
               " before column " + std::to_string(kHoursFirstColumn) + " is not read",
           ": " + counted() + "; write the hours in " + columnsText(kHoursShownColumns));
    }
    // Only one digit after the point is read; the column after it is the approaches' own.
    if (point + 2 < kApproachesFirstColumn && isDigitAtColumn(line_, point + 2)) {
      warn(point + 2, LintKind::kHoursMoreDecimals,
           "the digit in column " + std::to_string(point + 2) + " is not read",
           ": " + counted() + ", as only one digit after the point is read");
    }
    checkNumberEnd(entry_.hoursFieldTo(static_cast<TextCount>(point)), *hours, kHoursFirstColumn,
                   "hours", point);
    if (hours->value < 0) {
      warn(hoursColumn(), LintKind::kNegative, "negative hours",
           ": " + numberText(hours->value) + (inWindow_ ? " are" : " would be") +
               " taken off the totals");
    }
  }

  // A character inside a field, from `firstColumn` on, that ends its number before the field
  // ends. The line's first ".", which ends the hours field, may end their number too when only
  // blanks follow it (`1E0.` and `&H1.` read as written).
  void checkNumberEnd(TextView field, const NumberReading& reading, std::size_t firstColumn,
                      const char* what, std::size_t pointColumn = 0) {
    if (readsToFieldEnd(field, reading)) return;
    const std::size_t at = field.find_first_not_of(' ', reading.end);
    if (firstColumn + at == pointColumn && field.find_first_not_of(' ', at + 1) == TextView::npos) {
      return;
    }
    warn(firstColumn + at, LintKind::kNumberEndsEarly,
         quoted(field.substr(at, 1)) + " ends the " + what,
         std::string(": they ") + counts() + " " + numberText(reading.value));
  }

  [[gnu::cold, gnu::noinline]] void checkTypeCode(const FieldReadings& read) {
    if (read.terms.kind != HoursKind::kNone) return;
    const NumberReading* const hours = read.hours();
    const TextView code = entry_.typeCode();
    if (isTypeCode(code)) return;  // a line whose hours failed
    const char* const nowhere =
        inWindow_ ? "count nowhere (its approaches count)" : "would count nowhere";
    if (isTypeCode(upperCase(code))) {
      warn(kTypeCodeColumn, LintKind::kTypeCodeCase,
           "type code " + quoted(code) + " is not " + quoted(upperCase(code)),
           std::string(": its hours ") + nowhere);
      return;
    }
    for (const std::size_t first : {kTypeCodeColumn - 1, kTypeCodeColumn + 1}) {
      const TextView shifted =
          columns(line_, static_cast<TextCount>(first), static_cast<TextCount>(first + 2));
      if (isTypeCode(upperCase(shifted))) {
        warn(first, LintKind::kTypeCodeOffColumn,
             "type code " + quoted(shifted) + " stands in columns " + std::to_string(first) + "-" +
                 std::to_string(first + 2) + ", one column off",
             std::string(": its hours ") + nowhere + "; write it in " +
                 columnsText(kTypeCodeColumns));
        return;
      }
    }
    if (hours && hours->value != 0) {
      warn(kTypeCodeColumn, LintKind::kTypeCodeUnknown,
           code.empty() ? "no type code in " + columnsText(kTypeCodeColumns)
                        : "type code " + quoted(code) + " is not \"GRT\", \"SIM\" or \"ACT\"",
           ": its hours (" + numberText(hours->value) + ") " + nowhere);
    }
  }

  [[gnu::cold, gnu::noinline]] void checkApproaches(const NumberReading* approaches) {
    if (!approaches) return;  // their failure is named
    // The texts of the messages are made only for a finding, not for every line.
    const auto counted = [&] {
      return std::string("the approaches ") + counts() + " " + numberText(approaches->value);
    };
    const auto writeThem = [] {
      return "; write the approaches in " + columnsText(kApproachesColumns);
    };
    // The column before them belongs to the hours when their field or their second decimal
    // reaches it.
    const std::size_t point = point_;
    const std::size_t beforeFirst = kApproachesFirstColumn - 1;
    if (point + 2 < beforeFirst && isNumberStartAtColumn(line_, beforeFirst) &&
        isDigitAtColumn(line_, kApproachesFirstColumn)) {
      warn(beforeFirst, LintKind::kDigitsNotRead,
           quoted(columns(line_, static_cast<TextCount>(beforeFirst),
                          static_cast<TextCount>(beforeFirst))) +
               " before column " + std::to_string(kApproachesFirstColumn) + " is not read",
           ": " + counted() + writeThem());
    }
    // Between the approaches and the type code, and between the type code and the aircraft,
    // nothing is read: a digit there is lost, unless it belongs to a word (an aircraft name
    // written early).
    const std::size_t afterLast = kApproachesLastColumn + 1;
    if (isDigitAtColumn(line_, afterLast)) {
      warn(afterLast, LintKind::kDigitsNotRead,
           quoted(columns(line_, static_cast<TextCount>(afterLast),
                          static_cast<TextCount>(afterLast))) +
               " in column " + std::to_string(afterLast) + " is not read",
           ": " + counted() + writeThem());
    }
    const ColumnRange unread = kUnreadAfterTypeCode;
    for (auto column = static_cast<std::size_t>(unread.first); unread.holds(column); ++column) {
      if (!isDigitAtColumn(line_, column) || isInWordOfLetters(column)) continue;
      warn(column, LintKind::kDigitsNotRead,
           quoted(columns(line_, static_cast<TextCount>(column), static_cast<TextCount>(column))) +
               " in column " + std::to_string(column) + " is not read",
           ": nothing is read from " + columnsText(unread) + "; " + counted() + ", from " +
               columnsText(kApproachesColumns));
      break;
    }
    checkNumberEnd(kApproachesColumns.of(line_), *approaches, kApproachesFirstColumn, "approaches");
    if (approaches->value < 0) {
      warn(approachesColumn(), LintKind::kNegative, "negative approaches",
           ": " + numberText(approaches->value) + (inWindow_ ? " are" : " would be") +
               " taken off the total");
    }
  }

  // Whether the byte in `column` belongs to a word that starts with a letter.
  bool isInWordOfLetters(std::size_t column) const {
    std::size_t start = column;
    while (start > 1 && line_[start - 2] != ' ' && line_[start - 2] != '\t') --start;
    return isLetterByte(line_[start - 1]);
  }

  const MonthWindow& window_;
  CurrencyTally tally_;
  LineJudging judging_;
  std::vector<LintFinding> findings_;
  // The line being checked.
  TextView line_;
  LogEntry entry_{TextView()};
  std::size_t number_ = 0;
  bool inWindow_ = false;
  std::size_t point_ = 0;  // the column of its first ".", or 0
  // The entry with which the total hours last came to overflow, and the column of its hours;
  // line 0 while they fit.
  struct {
    std::size_t line = 0;
    std::size_t column = 0;
  } totalOverflow_;
};

// ---- The file's bytes. ----

// The log from the byte after its first byte 26 on: the rest of the block the mark came in,
// then what the open file still holds, so that a reader reads the lines there.
class AfterMarkFileSystem final : public FileSystem {
 public:
  AfterMarkFileSystem(FileSystem& inner, int descriptor, TextView held)
      : inner_(inner), descriptor_(descriptor), held_(held) {}
  OpenResult openForReading(const char*) override { return {descriptor_, 0}; }
  ReadResult read(int, char* into, std::size_t capacity) override {
    if (held_.empty()) return inner_.read(descriptor_, into, capacity);
    const std::size_t count = std::min(capacity, held_.size());
    std::memcpy(into, held_.data(), count);
    held_.remove_prefix(count);
    return {count, 0};
  }
  int close(int) override { return 0; }  // the file is closed by its opener
  ListResult listCurrentDirectory() override { return {}; }
  OpenResult openScratchFile() override { return inner_.openScratchFile(); }
  int append(int descriptor, const char* bytes, std::size_t count) override {
    return inner_.append(descriptor, bytes, count);
  }
  ReadResult readAt(int descriptor, std::size_t offset, char* into, std::size_t capacity) override {
    return inner_.readAt(descriptor, offset, into, capacity);
  }

 private:
  FileSystem& inner_;
  int descriptor_;
  TextView held_;
};

// Gathers what the check says about the file's bytes while the reader reads them: the start
// of the file, and the bytes 0 and the first byte 26 by their offsets in the file. Only the
// start and the rest of the block the mark came in are kept, so that the memory taken does
// not grow with the file (which may never end, as /dev/zero does not).
class RecordingFileSystem final : public FileSystem {
 public:
  // UTF-16 text is told by this many bytes of the file's start.
  static constexpr std::size_t kStartSize = 256;

  explicit RecordingFileSystem(FileSystem& inner) : inner_(inner) {}

  TextView start() const noexcept { return start_; }
  // Whether the start is known: kStartSize bytes of it, or all there is.
  bool startKnown() const noexcept { return start_.size() >= kStartSize || ended_; }
  // The bytes 0 before the first byte 26, and the offset of the first.
  std::size_t zeroCount() const noexcept { return zeroCount_; }
  std::optional<std::size_t> firstZero() const noexcept { return firstZero_; }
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
    const OpenResult opened = inner_.openForReading(name);
    regular_ = opened.regular;
    return opened;
  }
  ReadResult read(int descriptor, char* into, std::size_t capacity) override {
    const ReadResult result = inner_.read(descriptor, into, capacity);
    if (result.error == 0) note(TextView(into, std::min(result.count, capacity)));
    return result;
  }
  // Reads on to the mark when the reader stopped before it (a line too long), so that every
  // byte 0 before it is counted, and counts the lines after it. Only in a regular file, which
  // ends: a FIFO or a device (/dev/zero) may go on for ever.
  int close(int descriptor) override {
    std::array<char, 64 * 1024> block;
    while (readOnAtClose_ && regular_ && !mark_ && !ended_) {
      const ReadResult more = read(descriptor, block.data(), block.size());
      // A read error here only leaves the rest of the file unknown.
      if (more.error != 0 && more.error != EINTR) break;
    }
    if (readOnAtClose_ && regular_ && mark_) countLinesAfterMark(descriptor);
    return inner_.close(descriptor);
  }
  ListResult listCurrentDirectory() override { return inner_.listCurrentDirectory(); }
  OpenResult openScratchFile() override { return inner_.openScratchFile(); }
  int append(int descriptor, const char* bytes, std::size_t count) override {
    return inner_.append(descriptor, bytes, count);
  }
  ReadResult readAt(int descriptor, std::size_t offset, char* into, std::size_t capacity) override {
    return inner_.readAt(descriptor, offset, into, capacity);
  }

 private:
  // Takes in the next bytes of the file. The reader reads no block past the one holding the
  // mark, and the bytes after it there are kept for `countLinesAfterMark`.
  void note(TextView bytes) {
    if (bytes.empty()) ended_ = true;
    if (start_.size() < kStartSize) start_.append(bytes.substr(0, kStartSize - start_.size()));
    if (mark_) return;
    // A log seldom holds either byte, so each kind is looked for in one quick search.
    const std::size_t markAt = bytes.find(kEndOfLogMark);
    const TextView before = bytes.substr(0, markAt);
    if (const std::size_t zero = before.find('\0'); zero != TextView::npos) {
      if (!firstZero_) firstZero_ = offset_ + zero;
      zeroCount_ += static_cast<std::size_t>(
          std::count(before.begin() + static_cast<std::ptrdiff_t>(zero), before.end(), '\0'));
    }
    if (markAt != TextView::npos) {
      mark_ = offset_ + markAt;
      const char previous = markAt > 0 ? bytes[markAt - 1] : previous_;
      lineEndBeforeMark_ = previous == '\r' || previous == '\n';
      afterMark_.assign(bytes.substr(markAt + 1));
    }
    if (!bytes.empty()) previous_ = bytes.back();
    offset_ += bytes.size();
  }

  // The lines after the mark, read by a reader of their own block by block.
  void countLinesAfterMark(int descriptor) {
    AfterMarkFileSystem rest(inner_, descriptor, afterMark_);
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
    linesAfterMark_ = count;
  }

  FileSystem& inner_;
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

LintFinding fileWarning(Place place, LintKind kind, std::string reason, std::string detail) {
  return {place.line,        place.column, LintSeverity::kWarning, kind, std::move(reason),
          std::move(detail), std::nullopt};
}

// One check of the log: its lines read and checked in order, the findings handed on as they
// are found.
class LogCheck {
 public:
  LogCheck(FileSystem& fileSystem, const MonthWindow& window, const LintSink& sink,
           LineJudging judging = LineJudging::kUsual)
      : recorder_(fileSystem), log_(recorder_), lines_(window, judging), sink_(sink) {}

  // Checks the log up to line `lastLine`, and the file as a whole when it gets to its end.
  LintSummary run(std::size_t lastLine) {
    log_.open();
    summary_.logName = log_.openedName();
    bool wholeLog = true;
    try {
      std::size_t lastLength = 0;
      while (!stopped_ && !log_.atEnd()) {
        if (number_ == lastLine) {
          wholeLog = false;
          break;
        }
        ++number_;
        lineStart_ = log_.offset();
        const TextView line = log_.readLineView();
        placeZero(log_.offset());
        lastLength = line.size();
        for (const LintFinding& finding : lines_.check(line, number_)) emit(finding);
      }
      // The reader stops on the first byte 26: after the last line's end, or at its end.
      if (recorder_.mark()) {
        mark_ = number_ == 0 || recorder_.lineEndBeforeMark() ? Place{number_ + 1, 1}
                                                              : Place{number_, lastLength + 1};
      }
    } catch (const RunFailure& failure) {
      if (failure.location() != failure_site::kReadLineTooLong) throw;
      placeZero(lineStart_ + kMaxTextLength + 1);
      emit({number_, kMaxTextLength + 1, LintSeverity::kError, LintKind::kLineTooLong,
            "the line is longer than 32,767 bytes",
            "; it stops the run with " + failureName(failure) +
                ", and the lines after it are not checked",
            failure});
    }
    wholeLog = wholeLog && !stopped_;
    if (!wholeLog) recorder_.readNoFurther();
    log_.closeAll();
    if (wholeLog) {
      emitWholeFileFindings();
    } else {
      tellStart();
    }
    return summary_;
  }

 private:
  // Hands `finding` on, once the start of the file has been told about: the findings of the
  // first lines wait for it (a few, as it is only a few bytes long).
  void emit(const LintFinding& finding) {
    if (!startTold_ && !recorder_.startKnown()) {
      waiting_.push_back(finding);
      return;
    }
    tellStart();
    pass(finding);
  }

  void pass(const LintFinding& finding) {
    if (stopped_) return;
    ++(finding.severity == LintSeverity::kError ? summary_.errors : summary_.warnings);
    stopped_ = !sink_(summary_.logName, finding);
  }

  // The findings on the start of the file, at its first line, then those that waited for them.
  void tellStart() {
    if (startTold_) return;
    startTold_ = true;
    utf16_ = looksLikeUtf16(recorder_.start());
    if (utf16_) {
      pass(fileWarning({}, LintKind::kUtf16Text, "the file is UTF-16 text",
                       ": the program reads one byte a column and drops the bytes 0, so the "
                       "columns do not stand where they show; save the log as ASCII or UTF-8 "
                       "text"));
    }
    if (recorder_.start().starts_with(kByteOrderMark)) {
      pass(fileWarning({}, LintKind::kSkippedByteOrderMark,
                       "the file starts with a UTF-8 byte-order mark",
                       ": it is skipped, and the columns count from the byte after it"));
    }
    for (const LintFinding& finding : waiting_) pass(finding);
    waiting_.clear();
  }

  // The first byte 0 is in the line whose bytes, from `lineStart_` on, reach past it. The
  // bytes before it are the line's own, as no byte 0 or line end comes earlier, so its column
  // counts from the line's start; a line too long holds it when its first 32,767 bytes do.
  void placeZero(std::size_t lineEnd) {
    const std::optional<std::size_t> zero = recorder_.firstZero();
    // Nearly every log holds no byte 0, which is asked first.
    if (zero && !zero_ && *zero >= lineStart_ && *zero < lineEnd) {
      zero_ = Place{number_, *zero - lineStart_ + 1};
    }
  }

  // The findings that need the whole file: the bytes 0, a byte 26 before lines, and total
  // hours that overflow once the log is read; by line and column.
  void emitWholeFileFindings() {
    tellStart();
    std::vector<LintFinding> findings;
    const std::size_t zeros = recorder_.zeroCount();
    if (zeros > 0 && zeros == recorder_.bytesBeforeMark()) {
      findings.push_back(fileWarning(
          {}, LintKind::kOnlyBytesZero, "the file holds bytes 0 only, no entries",
          " (" + countText(zeros, "byte", "bytes") +
              "): it may have been blanked, as a crash can leave a file; restore the log from a "
              "copy"));
    } else if (zero_ && !utf16_) {
      findings.push_back(fileWarning(
          *zero_, LintKind::kByteZero, countText(zeros, "byte 0", "bytes 0") + " in the file",
          ", the first here: they are dropped, and the columns after them count without them"));
    }
    const std::size_t unread = recorder_.linesAfterMark().value_or(0);
    if (mark_ && unread > 0) {
      findings.push_back(fileWarning(*mark_, LintKind::kEndMarkBeforeEnd,
                                     "a byte 26 (Ctrl-Z) ends the log here",
                                     ": " + countText(unread, "line", "lines") + " after it " +
                                         (unread == 1 ? "is" : "are") + " not read"));
    }
    if (std::optional<LintFinding> total = lines_.totalHoursFinding()) findings.push_back(*total);
    std::stable_sort(findings.begin(), findings.end(),
                     [](const LintFinding& a, const LintFinding& b) {
                       return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    for (const LintFinding& finding : findings) pass(finding);
  }

  RecordingFileSystem recorder_;
  FlightLogReader log_;
  LineChecker lines_;
  const LintSink& sink_;
  LintSummary summary_;
  std::size_t number_ = 0;     // of the last line read
  std::size_t lineStart_ = 0;  // the offset of the last line read
  std::optional<Place> zero_;  // of the first byte 0
  std::optional<Place> mark_;  // of the first byte 26
  bool stopped_ = false;       // by the sink
  bool startTold_ = false;
  bool utf16_ = false;
  std::vector<LintFinding> waiting_;  // for the start of the file to be told about
};

// Whether a line's failure can be `failure`: one that its fields, the window's reading of
// them or the tally raise, or the reading of a line too long.
bool isLineFailure(const RunFailure& failure) {
  using namespace failure_site;
  for (const FailureLocation site :
       {kWindowLineMonth, kWindowLineYear, kWindowArithmetic, kEntryHoursCut, kEntryHours,
        kEntryApproaches, kTallyHours, kTallyGroundTrainer, kTallyInFlight, kTallyApproaches,
        kTallyTotal, kReadLineTooLong}) {
    if (failure.location() == site) return true;
  }
  return false;
}

}  // namespace

LintSummary lintLog(FileSystem& fileSystem, const MonthWindow& window, const LintSink& sink,
                    LineJudging judging) {
  return LogCheck(fileSystem, window, sink, judging).run(SIZE_MAX);
}

std::optional<LintFinding> lintFindingForFailure(FileSystem& fileSystem, const MonthWindow& window,
                                                 const RunFailure& failure, std::size_t linesRead) {
  if (!isLineFailure(failure)) return std::nullopt;
  // A line too long fails while it is read, before it counts as read; total hours overflow
  // after the last line, on the entry the check names.
  const bool afterThePass = failure.location() == failure_site::kTallyTotal;
  const std::size_t line =
      linesRead + (failure.location() == failure_site::kReadLineTooLong ? 1 : 0);
  std::optional<LintFinding> found;
  const LintSink sink = [&](std::string_view, const LintFinding& finding) {
    const bool sameFailure = finding.failure && finding.failure->number() == failure.number() &&
                             finding.failure->location() == failure.location();
    if (sameFailure && (afterThePass || finding.line == line)) found = finding;
    return !found;
  };
  LogCheck(fileSystem, window, sink).run(afterThePass ? SIZE_MAX : line);
  return found;
}

}  // namespace pellastrovin
