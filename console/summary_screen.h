// The summary screen: the banner, the box of totals with the short ones in light red, the
// verdict, and the choice between the review and the end.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/text.h"
#include "console/key_source.h"
#include "console/screen_writer.h"
#include "log/currency_forecast.h"
#include "log/currency_tally.h"
#include "log/month_window.h"

namespace pellastrovin {

// The pictures the totals are shown by: the hours, and the approaches.
inline constexpr std::string_view kHoursPicture = "##.#";
inline constexpr std::string_view kApproachesPicture = "###";

// What the summary tells: the first pass's totals and verdict, the forecast made from them, the
// window's months, and the name of the log read (IFR.DAT, or that name in another case).
struct SummaryFacts {
  const CurrencyStatus& status;
  const CurrencyForecast& forecast;
  const MonthWindow& window;
  TextView logName;
  // The lines of the log that the check of --lint names: row 15 says how many, when any.
  std::size_t linesLookingWrong = 0;
};

// The verdict line's text, without its leading blanks.
Text verdictText(const CurrencyStatus& status);

// Row 14's text, without its leading blanks: the last day of currency when current
// ("Current through 30 Apr 2027."), else what must still be logged to be current today.
Text forecastText(const CurrencyForecast& forecast);

// Row 15's text, without its leading blanks, for `lines` lines (at least one) of the log
// `logName` that --lint names: "3 lines of IFR.DAT look wrong: pellastrovin --lint names them."
Text lintNoticeText(std::size_t lines, TextView logName);

// The blanks that centre `textLength` characters on the 80-column row: 40 minus half the
// length, an exact half going to the even neighbour.
int centringBlanks(int textLength);

// Draws rows 1-16 of the summary through `writer`, from row 1 of a cleared screen, leaving the
// cursor behind the prompt on row 16 (further down when row 14 is too long for one row). Row 15
// is empty unless lines look wrong, when it says so in light red. Rings the bell once when the
// currency has expired.
void drawSummary(ScreenWriter& writer, const SummaryFacts& facts);

class SummaryScreen {
 public:
  SummaryScreen(ScreenWriter& writer, KeySource& keys) noexcept : writer_(writer), keys_(keys) {}

  // Draws the summary and waits for R or Q in either case; returns "R" or "Q", or none when the
  // input runs out first.
  std::optional<Text> show(const SummaryFacts& facts);

 private:
  ScreenWriter& writer_;
  KeySource& keys_;
};

}  // namespace pellastrovin
