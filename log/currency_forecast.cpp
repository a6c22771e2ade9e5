// Sliding the window over the months ahead with the entries already logged.
#include "log/currency_forecast.h"

#include <chrono>

namespace pellastrovin {
namespace {

// `minimum` - `have` when that is above zero, else zero; exactly.
ExactSum shortOf(std::int64_t minimum, const ExactSum& have) {
  ExactSum missing;
  if (have.atLeast(minimum)) return missing;
  missing.add(
      ExactDecimal{minimum < 0, static_cast<std::uint64_t>(minimum < 0 ? -minimum : minimum), 0});
  missing.add(have, -1);
  return missing;
}

std::chrono::year_month monthAfter(const CalendarMonth& month, int count) {
  return std::chrono::year(month.year) / std::chrono::month(static_cast<unsigned>(month.month)) +
         std::chrono::months(count);
}

CalendarDate dateOf(const std::chrono::year_month_day& day) {
  return {static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
          static_cast<int>(static_cast<unsigned>(day.day()))};
}

}  // namespace

MissingAmounts missingFrom(const CurrencySums& sums) {
  MissingAmounts missing;
  missing.inFlightHours = shortOf(kMinimumInFlightHours, sums.inFlightHours);
  ExactSum hoursOnceFlown = sums.totalHours();
  hoursOnceFlown.add(missing.inFlightHours);
  missing.anyHours = shortOf(kMinimumTotalHours, hoursOnceFlown);
  missing.approaches = shortOf(kMinimumApproaches, sums.approaches);
  return missing;
}

Text missingWords(const MissingAmounts& missing, std::string_view eitherKind) {
  Text words;
  const auto add = [&words](const Text& part) {
    if (!words.empty()) words += ", ";
    words += part;
  };
  if (missing.inFlightHours.compareWith(0) > 0) {
    add(amountText(missing.inFlightHours, true) + " hours in flight");
  }
  if (missing.anyHours.compareWith(0) > 0) {
    add(amountText(missing.anyHours, true) + " " + std::string(eitherKind));
  }
  if (missing.approaches.compareWith(0) > 0) {
    add(amountText(missing.approaches, false) +
        (missing.approaches.compareWith(1) == 0 ? " approach" : " approaches"));
  }
  return words;
}

CurrencyForecast forecastCurrency(const CalendarMonth& currentMonth, const MonthlySums& sums) {
  CurrencyForecast forecast;
  const CurrencySums now = windowSums(sums);
  forecast.current = minimumsMetBy(now).all();
  forecast.missingNow = missingFrom(now);
  if (!forecast.current) return forecast;
  // The window six months ahead holds none of these months, so some window before it fails.
  // Currency holds only without a break: a later window that meets the minimums again (after
  // negative entries drop out) does not carry it past the first that fails.
  int ahead = 1;
  CurrencySums window = windowSums(sums, ahead);
  while (minimumsMetBy(window).all()) window = windowSums(sums, ++ahead);
  using std::chrono::last;
  const std::chrono::year_month lastCurrent = monthAfter(currentMonth, ahead - 1);
  forecast.currentThrough = dateOf(lastCurrent / last);
  forecast.missingToStayCurrent =
      MissingToStayCurrent{dateOf(monthAfter(currentMonth, ahead) / 1),
                           dateOf(monthAfter(currentMonth, ahead - (MonthWindow::kMonths - 1)) / 1),
                           *forecast.currentThrough, missingFrom(window)};
  return forecast;
}

}  // namespace pellastrovin
