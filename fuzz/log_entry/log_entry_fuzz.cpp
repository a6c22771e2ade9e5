// Fuzz target: any bytes as one log line, its counted fields checked against plain cuts.
//
// Input: the line itself, without its line end.
// Checks: the entry's hours field, hours, approaches and type code's kind, which take ways of
// their own for a line that holds the usual columns, equal what a plain cut of the same columns
// gives read the same way: the hours field from column 11 to the character after the line's
// first "." (empty for a "." in column 10, failure 5 for none or one further left), the
// approaches in columns 16-18, the kind from exactly "GRT", "SIM" or "ACT" in columns 20-22;
// every part of each reading, or the same failure at the same place.
#include <optional>

#include "fuzz/fuzz_support.h"
#include "fuzz/reading_outcome.h"
#include "log/log_entry.h"

namespace pellastrovin::fuzz {
namespace {

// The same reading in every part, the quick units included, or the same failure at the same
// place: both sides read through readNumber, which works the units out.
bool identical(const ReadingOutcome& a, const ReadingOutcome& b) {
  return identicalOutcome(a, b) && (a.failure || a.reading->quickUnits == b.reading->quickUnits);
}

// Columns `first` to `last` (1-based) of `line`, as much of them as the line holds.
TextView plainColumns(TextView line, std::size_t first, std::size_t last) {
  if (line.size() < first) return {};
  return line.substr(first - 1, last - first + 1);
}

// The hours field by its definition, or none where the line has no usable ".".
std::optional<TextView> plainHoursField(TextView line) {
  const std::size_t found = line.substr(0, kMaxTextLength).find('.');
  if (found == TextView::npos) return std::nullopt;
  const std::size_t point = found + 1;
  if (point < 10) return std::nullopt;
  if (point == 10) return TextView{};
  return plainColumns(line, 11, point + 1);
}

HoursKind plainKind(TextView line) {
  const TextView code = plainColumns(line, 20, 22);
  if (code == "GRT") return HoursKind::kGroundTrainer;
  if (code == "SIM" || code == "ACT") return HoursKind::kInFlight;
  return HoursKind::kNone;
}

}  // namespace
}  // namespace pellastrovin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellastrovin;
  using namespace pellastrovin::fuzz;
  FuzzInput input(data, size);
  const TextView line = input.rest();
  const LogEntry entry(line);

  const std::optional<TextView> field = plainHoursField(line);
  std::optional<TextView> entryField;
  try {
    entryField = entry.hoursField();
  } catch (const RunFailure& failure) {
    checkFailure(failure, {5}, "the hours field");
    check(failure.location() == failure_site::kEntryHoursCut, "the cut fails at its own step");
  }
  check(entryField.has_value() == field.has_value(), "the hours field fails just without a point");
  if (field) check(*entryField == *field, "the hours field is cut as its columns say");

  const ReadingOutcome hours = outcomeOf([&] { return entry.hoursReading(); });
  if (field) {
    const ReadingOutcome plainHours =
        outcomeOf([&] { return readNumber(*field, failure_site::kEntryHours); });
    check(identical(hours, plainHours), "the hours read as their plain field reads");
  } else {
    check(hours.failure && hours.failure->location() == failure_site::kEntryHoursCut,
          "hours without a usable point fail at the cut");
  }

  const TextView approachesField = plainColumns(line, 16, 18);
  const ReadingOutcome plainApproaches =
      outcomeOf([&] { return readNumber(approachesField, failure_site::kEntryApproaches); });
  check(identical(outcomeOf([&] { return entry.approachesReading(); }), plainApproaches),
        "the approaches read as their plain columns read");

  check(entry.hoursKind() == plainKind(line), "the type code's kind is that of its plain columns");
  return 0;
}
