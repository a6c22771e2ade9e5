// Today's date text from the local calendar.
#include "log/today.h"

#include <ctime>

namespace pellastrovin {

namespace {

// Appends the lowest `width` decimal digits of `value`, with leading zeros.
void appendDigits(Text& into, int value, int width) {
  long long remaining = value < 0 ? -static_cast<long long>(value) : value;
  Text digits(static_cast<std::size_t>(width), '0');
  for (auto position = digits.rbegin(); position != digits.rend(); ++position) {
    *position = static_cast<char>('0' + remaining % 10);
    remaining /= 10;
  }
  into += digits;
}

}  // namespace

CalendarDate systemLocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  tzset();  // localtime_r need not read the time zone itself
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
    throw RunFailure(failure_number::kDeviceUnavailable, failure_site::kTodayClock);
  }
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Text dateText(const CalendarDate& date) {
  Text text;
  text.reserve(10);
  appendDigits(text, date.month, 2);
  text += '-';
  appendDigits(text, date.day, 2);
  text += '-';
  appendDigits(text, date.year, 4);
  return text;
}

Text todayText(const DateSource& source) {
  return dateText(source());
}

}  // namespace pellastrovin
