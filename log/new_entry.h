// A new log entry as the pilot gives it on the command line, checked, and its line in the log's
// own layout.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/text.h"
#include "log/month_window.h"

namespace pellastrovin {

// One flight or ground-trainer period to add, every field within what its columns hold.
struct NewEntry {
  CalendarDate date;
  int hoursTenths = 0;  // 0 to 999: 0.0 to 99.9 hours
  int approaches = 0;   // 0 to 999
  Text typeCode;        // "GRT", "SIM" or "ACT"
  Text aircraft;        // at most 11 printable ASCII characters, no blank at either end
};

// Why an operand cannot be used: the operand's name and the reason, in one line.
struct OperandRefusal {
  std::string message;  // "HOURS '2.99' has more than one decimal; ..."
};

// The operands DATE HOURS APPROACHES TYPE [AIRCRAFT] read and checked for a log evaluated on
// `today`: DATE is YYYY-MM-DD or "today", a real day, not after today and not more than 50
// years before it (a two-digit year names no earlier one); HOURS 0.0 to 99.9 with at most one
// decimal; APPROACHES a whole number 0 to 999; TYPE GRT, SIM or ACT in either case; AIRCRAFT
// what the aircraft's columns hold. The first operand that cannot be used is refused.
std::variant<NewEntry, OperandRefusal> readNewEntry(const std::vector<std::string>& operands,
                                                    const CalendarDate& today);

// The entry's line, without a line end: the date MM-DD-YY in columns 1-8, the hours with one
// decimal right-aligned in 11-14, the approaches right-aligned in 16-17 (16-18 from 100), the
// type code in 20-22 and the aircraft from 28; blanks between and none at the end.
Text newEntryLine(const NewEntry& entry);

}  // namespace pellastrovin
