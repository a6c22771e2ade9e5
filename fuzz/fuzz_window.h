// The month window a fuzz input picks: a fixed one, or one of any month of years 0-9999.
#pragma once

#include "fuzz/fuzz_support.h"
#include "log/month_window.h"

namespace pellastrovin::fuzz {

// Half the inputs keep the window of `usualToday`, so that dates near it are found often; the
// rest choose the current month and year from their next bytes.
inline MonthWindow windowFrom(FuzzInput& input, TextView usualToday) {
  if (input.byte() % 2 == 0) return MonthWindow(usualToday);
  const int month = 1 + input.byte() % 12;
  const int year = (input.byte() | input.byte() << 8) % 10000;
  return MonthWindow(dateText({year, month, 15}));
}

}  // namespace pellastrovin::fuzz
