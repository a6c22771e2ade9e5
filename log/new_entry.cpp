// Reading the operands of a new entry, and writing its line in the log's columns.
#include "log/new_entry.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "log/log_entry.h"

namespace pellastrovin {
namespace {

// A two-digit year is read within 50 years of today: this many years back at most.
constexpr int kYearsBackNamed = 50;
// Both column numbers are inclusive, so the width is last minus first plus one: 28 to 38 gives 11.
// The refusal text in readAircraft spells these numbers out and must change with the columns.
constexpr std::size_t kMostAircraftCharacters = static_cast<std::size_t>(
    LogEntry::kAircraftColumns.last - LogEntry::kAircraftColumns.first + 1);

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Empty text counts as not all digits. readApproaches relies on this to refuse an empty operand,
// while readHours tests for emptiness itself because either side of its point may be missing.
bool allDigits(std::string_view text) {
  for (const char c : text) {
    if (!isDigit(c)) return false;
  }
  return !text.empty();
}

// The result of from_chars is not looked at, so callers must pass digits alone, few enough to fit
// an int; here they pass at most four.
int numberOf(std::string_view digits) {
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

std::string isoDate(const CalendarDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// A count of days lets two dates be compared across months and years at once. The date must be a
// real one, which is why readDate asks ok() first.
std::chrono::sys_days dayOf(const CalendarDate& date) {
  return std::chrono::year(date.year) / std::chrono::month(static_cast<unsigned>(date.month)) /
         std::chrono::day(static_cast<unsigned>(date.day));
}

// The refusal of operand `name` given as `value`, for `why`.
OperandRefusal refusal(std::string_view name, std::string_view value, std::string_view why) {
  // The value as typed, escaped: it comes from outside.
  return {std::string(name) + " '" + escapedText(value) + "' " + std::string(why)};
}

std::variant<CalendarDate, OperandRefusal> readDate(std::string_view value,
                                                    const CalendarDate& today) {
  // Only this exact lower-case word is taken, and today's date skips the checks below.
  if (value == "today") return today;
  constexpr std::string_view kForm = "YYYY-MM-DD";
  // The length is compared first, so that the loop never indexes past the end of a shorter value.
  bool formed = value.size() == kForm.size();
  for (std::size_t at = 0; formed && at < kForm.size(); ++at) {
    formed = kForm[at] == '-' ? value[at] == '-' : isDigit(value[at]);
  }
  if (!formed) return refusal("DATE", value, "is not a day written YYYY-MM-DD, nor today");
  const CalendarDate date{numberOf(value.substr(0, 4)), numberOf(value.substr(5, 2)),
                          numberOf(value.substr(8, 2))};
  // The form alone lets through days such as 2023-02-29 or month 13; ok() turns those down, leap
  // years included.
  const std::chrono::year_month_day day{std::chrono::year(date.year),
                                        std::chrono::month(static_cast<unsigned>(date.month)),
                                        std::chrono::day(static_cast<unsigned>(date.day))};
  if (!day.ok()) return refusal("DATE", value, "is not a real day");
  if (dayOf(date) > dayOf(today)) {
    return refusal("DATE", value, "is after today, " + isoDate(today) + ": log what was flown");
  }
  // Only the years are compared. With today in 2025, any day of 1975 passes, while 1974 is refused
  // because its 74 would be read as 2074.
  if (date.year < today.year - kYearsBackNamed) {
    return refusal("DATE", value,
                   "is more than 50 years back: its two-digit year would be read as " +
                       std::to_string(date.year + 100));
  }
  return date;
}

// The hours are returned as whole tenths, so no binary fraction is ever rounded: "1.5" splits into
// "1" and "5" and gives 1 * 10 + 5 = 15.
std::variant<int, OperandRefusal> readHours(std::string_view value) {
  const std::size_t point = value.find('.');
  const std::string_view whole = value.substr(0, point);
  const std::string_view tenths =
      point == std::string_view::npos ? std::string_view() : value.substr(point + 1);
  // One side of the point may be missing but not both: "2." gives 20 and ".5" gives 5, while "."
  // and empty text are refused. A second point stays in the tenths and fails there as a non-digit.
  const bool formed = (whole.empty() || allDigits(whole)) &&
                      (tenths.empty() || allDigits(tenths)) && !(whole.empty() && tenths.empty());
  if (!formed) return refusal("HOURS", value, "is not a number of hours such as 1.5");
  if (tenths.size() > 1) {
    return refusal("HOURS", value, "has more than one decimal: the log holds tenths of an hour");
  }
  // Leading zeros aside, the whole hours must fit in two digits.
  const std::size_t significant = whole.find_first_not_of('0');
  const std::string_view wholeDigits =
      significant == std::string_view::npos ? std::string_view() : whole.substr(significant);
  const int tenthsValue = tenths.empty() ? 0 : tenths.front() - '0';
  // Counting digits before converting keeps a very long number away from numberOf. "007.5" is down
  // to "7" by now and gives 75.
  if (wholeDigits.size() > 2) return refusal("HOURS", value, "is more than 99.9");
  return (wholeDigits.empty() ? 0 : numberOf(wholeDigits)) * 10 + tenthsValue;
}

std::variant<int, OperandRefusal> readApproaches(std::string_view value) {
  if (!allDigits(value)) return refusal("APPROACHES", value, "is not a whole number 0 to 999");
  // Zeros alone find no significant digit and mean 0; otherwise the length is counted from the
  // first non-zero digit, so "0012" passes as 12.
  const std::size_t significant = value.find_first_not_of('0');
  if (significant != std::string_view::npos && value.size() - significant > 3) {
    return refusal("APPROACHES", value, "is more than 999");
  }
  return significant == std::string_view::npos ? 0 : numberOf(value.substr(significant));
}

// The code is returned in capitals, so newEntryLine writes "sim" as "SIM".
std::variant<Text, OperandRefusal> readTypeCode(std::string_view value) {
  const Text upper = upperCase(value);
  if (LogEntry::hoursKindOf(upper) == HoursKind::kNone) {
    return refusal("TYPE", value, "is not GRT, SIM or ACT");
  }
  return upper;
}

std::variant<Text, OperandRefusal> readAircraft(std::string_view value) {
  for (const char c : value) {
    // Bytes above 127 are refused whether char is signed or not: they compare below the blank in
    // the one case and above '~' in the other.
    if (c < ' ' || c > '~') {
      return refusal("AIRCRAFT", value, "holds a character that is not printable ASCII");
    }
  }
  if (value.size() > kMostAircraftCharacters) {
    return refusal("AIRCRAFT", value, "is longer than 11 characters, columns 28-38");
  }
  // An option typed after the operands would be taken for the aircraft.
  if (!value.empty() && value.front() == '-') {
    return refusal("AIRCRAFT", value, "begins with '-': give options before DATE");
  }
  // A blank at the end would leave the written line ending in one. The emptiness test comes first
  // because front and back need a character; an empty aircraft is accepted and means none.
  if (!value.empty() && (value.front() == ' ' || value.back() == ' ')) {
    return refusal("AIRCRAFT", value, "begins or ends with a blank");
  }
  return Text(value);
}

// Appends `value` right-aligned in `width` characters, blanks before it.
void appendRightAligned(Text& line, const std::string& value, std::size_t width) {
  // A value wider than the field is written whole, never cut.
  if (value.size() < width) line.append(width - value.size(), ' ');
  line += value;
}

// Appends blanks until the line reaches column `column`, the next one written.
void padTo(Text& line, TextCount column) {
  // Columns count from 1, so column 11 needs ten characters before it. A line already that long is
  // left alone, so fields must be appended from left to right.
  const auto length = static_cast<std::size_t>(column - 1);
  if (line.size() < length) line.append(length - line.size(), ' ');
}

}  // namespace

std::variant<NewEntry, OperandRefusal> readNewEntry(const std::vector<std::string>& operands,
                                                    const CalendarDate& today) {
  // The count is settled before any operand is indexed; only the fifth, the aircraft, may be
  // absent.
  if (operands.size() < 4 || operands.size() > 5) {
    return OperandRefusal{"--add needs DATE HOURS APPROACHES TYPE [AIRCRAFT]"};
  }
  NewEntry entry;
  const auto date = readDate(operands[0], today);
  // get_if gives null unless a refusal is held, so the std::get after it cannot throw. The same
  // pair of steps follows each reader, and the first refusal ends the reading.
  if (const auto* refused = std::get_if<OperandRefusal>(&date)) return *refused;
  entry.date = std::get<CalendarDate>(date);
  const auto hours = readHours(operands[1]);
  if (const auto* refused = std::get_if<OperandRefusal>(&hours)) return *refused;
  entry.hoursTenths = std::get<int>(hours);
  const auto approaches = readApproaches(operands[2]);
  if (const auto* refused = std::get_if<OperandRefusal>(&approaches)) return *refused;
  entry.approaches = std::get<int>(approaches);
  const auto code = readTypeCode(operands[3]);
  if (const auto* refused = std::get_if<OperandRefusal>(&code)) return *refused;
  entry.typeCode = std::get<Text>(code);
  if (operands.size() == 5) {
    const auto aircraft = readAircraft(operands[4]);
    if (const auto* refused = std::get_if<OperandRefusal>(&aircraft)) return *refused;
    entry.aircraft = std::get<Text>(aircraft);
  }
  return entry;
}

// Relies on the ranges readNewEntry has checked, for it checks none itself. For 5 March 2024, 15
// tenths, 2 approaches and SIM, the date fills columns 1-8, "1.5" ends in 14, "2" stands in 17 and
// the code in 20-22.
Text newEntryLine(const NewEntry& entry) {
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%02d", entry.date.month % 100, entry.date.day % 100,
                entry.date.year % 100);
  Text line = date;
  padTo(line, LogEntry::kHoursShownColumns.first);
  // Quotient and remainder give the two sides of the point: 5 becomes "0.5", and 999 becomes
  // "99.9", which just fills the four columns.
  appendRightAligned(
      line, std::to_string(entry.hoursTenths / 10) + "." + std::to_string(entry.hoursTenths % 10),
      static_cast<std::size_t>(LogEntry::kHoursShownColumns.last -
                               LogEntry::kHoursShownColumns.first + 1));
  padTo(line, LogEntry::kApproachesColumns.first);
  // Two columns, or the third too from 100 on.
  appendRightAligned(line, std::to_string(entry.approaches), 2);
  padTo(line, LogEntry::kTypeCodeColumns.first);
  line += entry.typeCode;
  // Padding happens only when there is an aircraft, so that a line without one ends right after
  // its type code.
  if (!entry.aircraft.empty()) {
    padTo(line, LogEntry::kAircraftColumns.first);
    line += entry.aircraft;
  }
  return line;
}

}  // namespace pellastrovin
