// Checking the log: each line asked through the fields, the number reading and the window the
// run uses, with the few judgements of what looks like a date or a type code kept together.
#include "log/log_lint.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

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

// Whether `text` is a type code that adds hours somewhere.
bool isTypeCode(TextView text) {
  return LogEntry::hoursKindOf(text) != HoursKind::kNone;
}

// The 1-based column of the first "GRT", "SIM" or "ACT", in any case, that stands as a word
// of its own in `line`, or 0.
std::size_t typeCodeColumn(TextView line) {
  for (std::size_t at = 0; at + 3 <= line.size(); ++at) {
    const bool alone = (at == 0 || !isLetterByte(line[at - 1])) &&
                       (at + 3 == line.size() || !isLetterByte(line[at + 3]));
    if (alone && isTypeCode(upperCase(line.substr(at, 3)))) return at + 1;
  }
  return 0;
}

// Whether `bytes` are UTF-16 text: they start with its byte-order mark, or bytes 0 stand at
// nearly every other place of their start, as ASCII text in UTF-16 has them.
bool looksLikeUtf16(TextView bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  const std::size_t sample = std::min<std::size_t>(bytes.size(), 256) & ~std::size_t{1};
  if (sample < 8) return false;
  std::array<std::size_t, 2> zeros{};
  for (std::size_t at = 0; at < sample; ++at) zeros[at % 2] += bytes[at] == '\0' ? 1 : 0;
  const std::size_t half = sample / 2;
  return std::max(zeros[0], zeros[1]) * 4 >= half * 3;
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

// ---- Checking one line. ----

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

// "columns a-b" for a message.
std::string columnsText(ColumnRange range) {
  return "columns " + std::to_string(range.first) + "-" + std::to_string(range.last);
}

// The 1-based column of the first byte from `first` on that is not a blank, or `first`.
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

class LineCheck {
 public:
  LineCheck(TextView line, std::size_t number, const MonthWindow& window)
      : line_(line), entry_(line), number_(number), window_(window) {}

  std::vector<LintFinding> run() {
    std::optional<double> month;
    try {
      month = entry_.month();
    } catch (const RunFailure& failure) {
      // The window reads every line's month first, so this line stops the run wherever it is.
      stops(kMonthColumns.first,
            "the month in " + columnsText(kMonthColumns) + " cannot be read as a number", failure);
      return std::move(findings_);
    }
    if (*month == 0) {
      checkNotAnEntry();
      return std::move(findings_);
    }
    float back = 0;
    try {
      back = *window_.monthsBefore(line_);  // a line whose month is not 0 has a place
    } catch (const RunFailure& failure) {
      stops(kYearColumns.first,
            "the year in " + columnsText(kYearColumns) + " cannot be read as a number", failure);
      return std::move(findings_);
    }
    inWindow_ = back >= 0 && back < static_cast<float>(MonthWindow::kMonths);
    checkTab();
    checkDate(*month, back);
    const std::optional<double> hours = checkHours();
    checkTypeCode(hours);
    checkApproaches();
    return std::move(findings_);
  }

 private:
  void add(std::size_t column, LintSeverity severity, LintKind kind, std::string message) {
    findings_.push_back({number_, column, severity, kind, std::move(message)});
  }
  void warn(std::size_t column, LintKind kind, std::string message) {
    add(column, LintSeverity::kWarning, kind, std::move(message));
  }

  // A field whose reading fails stops the run on every line.
  void stops(std::size_t column, const std::string& what, const RunFailure& failure) {
    add(column, LintSeverity::kError, LintKind::kNumberFails,
        what + "; this line stops the run with \"" + std::string(failure.message()) + "\"");
  }

  // A fault that stops the run on an in-window entry, and only would on another line.
  void stopsInWindow(std::size_t column, LintKind kind, const std::string& what,
                     const RunFailure& failure) {
    const std::string name = "\"" + std::string(failure.message()) + "\"";
    if (inWindow_) {
      add(column, LintSeverity::kError, kind, what + "; this entry stops the run with " + name);
    } else {
      warn(column, kind,
           what + "; it would stop the run with " + name +
               ", but does not stop the run today: the line is outside the window");
    }
  }

  // A line whose month reads as 0 is no entry; say so when it looks like one.
  void checkNotAnEntry() {
    const std::size_t date = dateColumn(line_);
    const std::size_t code = typeCodeColumn(line_);
    if (date == 0 && code == 0) return;  // a header, a comment or a blank line
    checkTab();
    std::string message = "the month in " + columnsText(kMonthColumns) +
                          " reads as 0, so this line is not read as "
                          "an entry";
    if (date > 1) {
      message += "; its date starts in column " + std::to_string(date) + ": write it in " +
                 columnsText(kDateColumns);
    } else if (date == 1) {
      message += ": write a month 01-12";
    } else {
      message += "; write the date as MM-DD-YY in " + columnsText(kDateColumns);
    }
    warn(date != 0 ? date : code, LintKind::kMonthReadsZero, message);
  }

  void checkTab() {
    const std::size_t tab = line_.find('\t');
    if (tab == TextView::npos) return;
    warn(tab + 1, LintKind::kTab,
         "a tab: columns are counted in bytes, so the fields after it stand in other columns; "
         "write blanks instead");
  }

  void checkDate(double month, float back) {
    const bool wholeMonth = month >= 1 && month <= 12 && month == std::floor(month);
    if (!wholeMonth) {
      warn(1, LintKind::kMonthOutOfRange,
           "the month reads as " + numberText(month) +
               ", which is no month 1-12 (a day-first date?); write the date as MM-DD-YY" +
               (inWindow_ ? "; the entry is counted" : "; the entry is not counted"));
      return;
    }
    const auto yearFirst = static_cast<std::size_t>(kYearColumns.first);
    const auto yearLast = static_cast<std::size_t>(kYearColumns.last);
    const bool twoDigitYear = isDigitAtColumn(line_, yearFirst) &&
                              isDigitAtColumn(line_, yearLast) &&
                              !isDigitAtColumn(line_, yearLast + 1);
    if (!twoDigitYear) {
      const double year = entry_.year();
      const std::size_t date = dateColumn(line_);
      warn(yearFirst, LintKind::kYearNotTwoDigits,
           "the year in " + columnsText(kYearColumns) + " reads as " + numberText(year) +
               (digitsAt(line_, yearFirst - 1, 4) == 4 ? " (a four-digit year?)" : "") +
               (date > 1 ? "; the date starts in column " + std::to_string(date) : std::string()) +
               "; write the date as MM-DD-YY in " + columnsText(kDateColumns) +
               ", the year as two digits in " + std::to_string(kYearColumns.first) + "-" +
               std::to_string(kYearColumns.last));
      return;
    }
    if (back < 0) {
      const CalendarMonth now = window_.lastCountedMonth();
      const int index = now.year * 12 + (now.month - 1) - static_cast<int>(back);
      warn(1, LintKind::kDateAfterThisMonth,
           "the date reads as month " + std::to_string(index % 12 + 1) + " of " +
               std::to_string(index / 12) +
               ", after the current month: the entry is not counted (a typo in the year?)");
    }
  }

  // The hours as the run reads them; none when they cannot be read.
  std::optional<double> checkHours() {
    const TextCount point = positionOf(line_, ".");
    NumberReading hours;
    try {
      hours = entry_.hoursReading();
      static_cast<void>(storeAsFloat(hours.value, failure_site::kTallyHours));
    } catch (const RunFailure& failure) {
      if (failure.location() == failure_site::kEntryHoursCut) {
        if (point == 0) {
          stopsInWindow(firstWrittenColumn(line_, kHoursFirstColumn, kLastHoursPointColumn),
                        LintKind::kNoHoursPoint,
                        "the hours have no decimal point (write 1.0 for one hour)", failure);
        } else {
          stopsInWindow(static_cast<std::size_t>(point), LintKind::kPointBeforeHours,
                        "the first \".\" is in column " + std::to_string(point) +
                            ", before the hours (a date written with points?); write the date "
                            "as MM-DD-YY and the hours in " +
                            columnsText(kHoursShownColumns),
                        failure);
        }
      } else {
        stopsInWindow(firstWrittenColumn(line_, kHoursFirstColumn, kLastHoursPointColumn),
                      LintKind::kNumberFails, "the hours cannot be read as a number", failure);
      }
      return std::nullopt;
    }
    const auto pointColumn = static_cast<std::size_t>(point);
    const std::string counted = "the hours count " + numberText(hours.value);
    if (pointColumn > kLastHoursPointColumn) {
      warn(firstWrittenColumn(line_, kHoursFirstColumn, kLastHoursPointColumn),
           LintKind::kNoHoursPoint,
           "the hours have no decimal point: they are read up to the first \".\" in column " +
               std::to_string(pointColumn) + " and count " + numberText(hours.value) +
               "; write the hours with a point, as 1.0");
      return hours.value;
    }
    if (pointColumn == kEmptyHoursPointColumn) {
      warn(kEmptyHoursPointColumn, LintKind::kPointInColumn10,
           "the first \".\" is in column " + std::to_string(kEmptyHoursPointColumn) +
               ", so the hours count 0; write the hours in " + columnsText(kHoursShownColumns) +
               ", as \" 1.5\"");
      return hours.value;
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
               " before column " + std::to_string(kHoursFirstColumn) + " is not read: " + counted +
               "; write the hours in " + columnsText(kHoursShownColumns));
    }
    if (isDigitAtColumn(line_, pointColumn + 2)) {
      warn(pointColumn + 2, LintKind::kHoursMoreDecimals,
           "the digit in column " + std::to_string(pointColumn + 2) + " is not read: " + counted +
               ", as only one digit after the point is read");
    }
    const TextView field = entry_.hoursField();
    checkNumberEnd(field, hours, kHoursFirstColumn, "hours");
    if (hours.value < 0) {
      warn(firstWrittenColumn(line_, kHoursFirstColumn, kLastHoursPointColumn), LintKind::kNegative,
           "negative hours: " + numberText(hours.value) + " are taken off the totals");
    }
    return hours.value;
  }

  // A character inside a field that ends its number before the field's end.
  void checkNumberEnd(TextView field, const NumberReading& reading, std::size_t firstColumn,
                      const char* what) {
    for (std::size_t at = reading.end; at < field.size(); ++at) {
      if (field[at] == ' ') continue;
      warn(firstColumn + at, LintKind::kNumberEndsEarly,
           quoted(field.substr(at, 1)) + " ends the " + what + ": they count " +
               numberText(reading.value));
      return;
    }
  }

  void checkTypeCode(std::optional<double> hours) {
    const TextView code = entry_.typeCode();
    if (isTypeCode(code)) return;
    if (isTypeCode(upperCase(code))) {
      warn(kTypeCodeColumn, LintKind::kTypeCodeCase,
           "type code " + quoted(code) + " is not " + quoted(upperCase(code)) +
               ": its hours count nowhere (its approaches count)");
      return;
    }
    for (const std::size_t first : {kTypeCodeColumn - 1, kTypeCodeColumn + 1}) {
      const TextView shifted =
          columns(line_, static_cast<TextCount>(first), static_cast<TextCount>(first + 2));
      if (isTypeCode(upperCase(shifted))) {
        warn(first, LintKind::kTypeCodeOffColumn,
             "type code " + quoted(shifted) + " stands in columns " + std::to_string(first) + "-" +
                 std::to_string(first + 2) +
                 ", one column off: its hours count nowhere (its approaches count); write it in " +
                 columnsText(kTypeCodeColumns));
        return;
      }
    }
    if (hours && *hours != 0) {
      warn(kTypeCodeColumn, LintKind::kTypeCodeUnknown,
           (code.empty() ? "no type code in " + columnsText(kTypeCodeColumns)
                         : "type code " + quoted(code) + " is not \"GRT\", \"SIM\" or \"ACT\"") +
               ": its hours (" + numberText(*hours) + ") count nowhere (its approaches count)");
    }
  }

  void checkApproaches() {
    NumberReading approaches;
    try {
      approaches = entry_.approachesReading();
    } catch (const RunFailure& failure) {
      stopsInWindow(
          kApproachesFirstColumn, LintKind::kNumberFails,
          "the approaches in " + columnsText(kApproachesColumns) + " cannot be read as a number",
          failure);
      return;
    }
    const std::string counted = "the approaches count " + numberText(approaches.value);
    // Column 15 belongs to the hours when their field or their second decimal reaches it.
    const auto point = static_cast<std::size_t>(positionOf(line_, "."));
    const std::size_t beforeFirst = kApproachesFirstColumn - 1;
    if (point + 2 < beforeFirst && isNumberStartAtColumn(line_, beforeFirst) &&
        isDigitAtColumn(line_, kApproachesFirstColumn)) {
      warn(beforeFirst, LintKind::kDigitsNotRead,
           quoted(columns(line_, static_cast<TextCount>(beforeFirst),
                          static_cast<TextCount>(beforeFirst))) +
               " before column " + std::to_string(kApproachesFirstColumn) + " is not read: " +
               counted + "; write the approaches in " + columnsText(kApproachesColumns));
    }
    if (isDigitAtColumn(line_, kApproachesLastColumn) &&
        isDigitAtColumn(line_, kApproachesLastColumn + 1)) {
      warn(kApproachesLastColumn + 1, LintKind::kDigitsNotRead,
           "the digits after column " + std::to_string(kApproachesLastColumn) + " are not read: " +
               counted + "; write the approaches in " + columnsText(kApproachesColumns));
    }
    checkNumberEnd(kApproachesColumns.of(line_), approaches, kApproachesFirstColumn, "approaches");
    if (approaches.value < 0) {
      warn(firstWrittenColumn(line_, kApproachesFirstColumn, kApproachesLastColumn),
           LintKind::kNegative,
           "negative approaches: " + numberText(approaches.value) + " are taken off the total");
    }
  }

  TextView line_;
  LogEntry entry_;
  std::size_t number_;
  const MonthWindow& window_;
  bool inWindow_ = false;
  std::vector<LintFinding> findings_;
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
  // The bytes 0 before the first byte 26, and the offset of the first.
  std::size_t zeroCount() const noexcept { return zeroCount_; }
  std::optional<std::size_t> firstZero() const noexcept { return firstZero_; }
  // The offset of the first byte 26, and whether a line end stands right before it.
  std::optional<std::size_t> mark() const noexcept { return mark_; }
  bool lineEndBeforeMark() const noexcept { return lineEndBeforeMark_; }
  // The lines after the mark that hold more than blanks and tabs, as the reader reads them;
  // none when they could not be read. Known after the close.
  std::optional<std::size_t> linesAfterMark() const noexcept { return linesAfterMark_; }

  OpenResult openForReading(const char* name) override { return inner_.openForReading(name); }
  ReadResult read(int descriptor, char* into, std::size_t capacity) override {
    const ReadResult result = inner_.read(descriptor, into, capacity);
    if (result.error == 0) note(TextView(into, std::min(result.count, capacity)));
    return result;
  }
  // Reads on to the mark when the reader stopped before it (a line too long), so that every
  // byte 0 before it is counted, and counts the lines after it.
  int close(int descriptor) override {
    std::array<char, 64 * 1024> block;
    while (!mark_) {
      const ReadResult more = read(descriptor, block.data(), block.size());
      // A read error here only leaves the rest of the file unknown.
      if ((more.error != 0 && more.error != EINTR) || (more.error == 0 && more.count == 0)) break;
    }
    if (mark_) countLinesAfterMark(descriptor);
    return inner_.close(descriptor);
  }
  ListResult listCurrentDirectory() override { return inner_.listCurrentDirectory(); }

 private:
  // Takes in the next bytes of the file. The reader reads no block past the one holding the
  // mark, and the bytes after it there are kept for `countLinesAfterMark`.
  void note(TextView bytes) {
    start_.append(bytes.substr(0, kStartSize - start_.size()));
    for (std::size_t at = 0; at < bytes.size() && !mark_; ++at) {
      if (bytes[at] == '\0') {
        if (!firstZero_) firstZero_ = offset_ + at;
        ++zeroCount_;
      } else if (bytes[at] == kEndOfLogMark) {
        mark_ = offset_ + at;
        lineEndBeforeMark_ = previous_ == '\r' || previous_ == '\n';
        afterMark_.assign(bytes.substr(at + 1));
      }
      previous_ = bytes[at];
    }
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

// Where the first byte 0 and the first byte 26 stand, found as the check reads the lines.
struct FilePlaces {
  std::optional<Place> zero;
  std::optional<Place> mark;
};

// The findings on the file as a whole: UTF-16 text, a byte-order mark, bytes 0, a byte 26
// before the lines that follow it.
std::vector<LintFinding> lintFile(const RecordingFileSystem& file, const FilePlaces& places) {
  std::vector<LintFinding> findings;
  const auto warn = [&](Place place, LintKind kind, std::string message) {
    findings.push_back(
        {place.line, place.column, LintSeverity::kWarning, kind, std::move(message)});
  };
  const bool utf16 = looksLikeUtf16(file.start());
  if (utf16) {
    warn({}, LintKind::kUtf16Text,
         "the file is UTF-16 text: the program reads one byte a column and drops the bytes 0, so "
         "the columns do not stand where they show; save the log as ASCII or UTF-8 text");
  }
  if (file.start().starts_with(kByteOrderMark)) {
    warn({}, LintKind::kSkippedByteOrderMark,
         "the file starts with a UTF-8 byte-order mark: it is skipped, and the columns count "
         "from the byte after it");
  }
  if (places.zero && !utf16) {
    warn(*places.zero, LintKind::kByteZero,
         countText(file.zeroCount(), "byte 0", "bytes 0") +
             " in the file, the first here: they are dropped, and the columns after them count "
             "without them");
  }
  const std::size_t unread = file.linesAfterMark().value_or(0);
  if (places.mark && unread > 0) {
    warn(*places.mark, LintKind::kEndMarkBeforeEnd,
         "a byte 26 (Ctrl-Z) ends the log here: " + countText(unread, "line", "lines") +
             " after it " + (unread == 1 ? "is" : "are") + " not read");
  }
  return findings;
}

}  // namespace

std::vector<LintFinding> lintLine(TextView line, std::size_t lineNumber,
                                  const MonthWindow& window) {
  return LineCheck(line, lineNumber, window).run();
}

LintResult lintLog(FileSystem& fileSystem, const MonthWindow& window) {
  RecordingFileSystem recorder(fileSystem);
  FlightLogReader log(recorder);
  LintResult result;
  log.open();
  result.logName = log.openedName();
  FilePlaces places;
  std::size_t number = 0;
  // The first byte 0 is in the line whose bytes, from `lineStart` on, reach past it. The bytes
  // before it are the line's own, as no byte 0 or line end comes earlier, so its column counts
  // from the line's start; a line too long holds it when its first 32,767 bytes do.
  std::size_t lineStart = 0;
  const auto placeZero = [&](std::size_t lineEnd) {
    const std::optional<std::size_t> zero = recorder.firstZero();
    if (!places.zero && zero && *zero >= lineStart && *zero < lineEnd) {
      places.zero = Place{number, *zero - lineStart + 1};
    }
  };
  try {
    std::size_t lastLength = 0;
    while (!log.atEnd()) {
      ++number;
      lineStart = log.offset();
      const TextView line = log.readLineView();
      placeZero(log.offset());
      lastLength = line.size();
      std::vector<LintFinding> found = lintLine(line, number, window);
      result.findings.insert(result.findings.end(), std::make_move_iterator(found.begin()),
                             std::make_move_iterator(found.end()));
    }
    // The reader stops on the first byte 26: after the last line's end, or at its end.
    if (recorder.mark()) {
      places.mark = number == 0 || recorder.lineEndBeforeMark() ? Place{number + 1, 1}
                                                                : Place{number, lastLength + 1};
    }
  } catch (const RunFailure& failure) {
    if (failure.location() != failure_site::kReadLineTooLong) throw;
    placeZero(lineStart + kMaxTextLength + 1);
    result.findings.push_back(
        {number, kMaxTextLength + 1, LintSeverity::kError, LintKind::kLineTooLong,
         "the line is longer than 32,767 bytes; it stops the run with \"" +
             std::string(failure.message()) + "\", and the lines after it are not checked"});
  }
  log.closeAll();
  std::vector<LintFinding> found = lintFile(recorder, places);
  result.findings.insert(result.findings.end(), std::make_move_iterator(found.begin()),
                         std::make_move_iterator(found.end()));
  std::stable_sort(result.findings.begin(), result.findings.end(),
                   [](const LintFinding& a, const LintFinding& b) {
                     return a.line != b.line ? a.line < b.line : a.column < b.column;
                   });
  return result;
}

}  // namespace pellastrovin
