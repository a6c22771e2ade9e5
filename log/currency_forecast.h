// The forecast: until when the logged entries keep the pilot current, and what is missing.
#pragma once

#include <optional>
#include <string_view>

#include "log/currency_tally.h"
#include "log/exact_decimal.h"
#include "log/month_window.h"

namespace pellastrovin {

// What must still be logged for a window to meet the three minimums, each zero when met.
struct MissingAmounts {
  ExactSum inFlightHours;  // in-flight hours short of 3
  ExactSum anyHours;       // hours of either kind short of 6, with those in-flight hours added
  ExactSum approaches;     // approaches short of 6
};

// What must be logged to stay current on `from`: entries dated from `countFrom` through
// `countThrough`, the day before, are the ones that still count then.
struct MissingToStayCurrent {
  CalendarDate from;          // the first day of the first month whose window fails
  CalendarDate countFrom;     // the first day of that window
  CalendarDate countThrough;  // the last day of currency
  MissingAmounts missing;
};

// The answer for today and for the months ahead, counting only the entries already logged.
struct CurrencyForecast {
  bool current = false;  // the window of the current month meets all three minimums
  // When current: the last day of the last month before the first one whose window fails.
  std::optional<CalendarDate> currentThrough;
  MissingAmounts missingNow;  // what to log this month to be current today
  std::optional<MissingToStayCurrent> missingToStayCurrent;  // when current
};

// The forecast for the window ending in `currentMonth`, from what each of its months adds:
// the window of a later month holds those of these months it still reaches.
CurrencyForecast forecastCurrency(const CalendarMonth& currentMonth, const MonthlySums& sums);

// What `sums` lack of the three minimums.
MissingAmounts missingFrom(const CurrencySums& sums);

// What `missing` names, in words, the amounts already met left out: "0.5 hours in flight, 1.5
// hours of either kind, 1 approach", the hours of either kind named by `eitherKind`.
Text missingWords(const MissingAmounts& missing,
                  std::string_view eitherKind = "hours of either kind");

}  // namespace pellastrovin
