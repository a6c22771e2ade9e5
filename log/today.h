// Today's date as the text "MM-DD-YYYY", read from the local calendar through a seam.
#pragma once

#include <functional>

#include "base/text.h"

namespace pellastrovin {

// A calendar date: the year in full, the month 1-12 and the day 1-31.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Where the calendar date comes from; tests give a fixed one.
using DateSource = std::function<CalendarDate()>;

// The system's local calendar date now; fails 68 "Device unavailable" when the clock cannot
// be read or converted.
CalendarDate systemLocalDate();

// `date` as ten characters: the month and the day as two digits, the year as four, each
// joined by a hyphen. Fields wider than their digits keep their lowest digits.
Text dateText(const CalendarDate& date);

// Today's date text, read once from `source`.
Text todayText(const DateSource& source = systemLocalDate);

}  // namespace pellastrovin
