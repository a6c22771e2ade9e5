// The plain lines and the JSON object of --status and --json, and their run.
#include "app/status_report.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <new>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/block_output.h"
#include "app/end_sequence.h"
#include "app/log_operand.h"
#include "app/program_run.h"
#include "console/number_picture.h"
#include "console/summary_screen.h"
#include "log/month_window.h"
#include "terminal/descriptor_output.h"

namespace pellastrovin {
namespace {

// How the status lines name the hours of either kind still to log.
constexpr std::string_view kMoreHoursOfEitherKind = "more hours of either kind";

using Json = nlohmann::ordered_json;

std::string isoDate(const CalendarDate& date) {
  // Zero padding keeps a year of up to four digits at a fixed width of ten characters, so the
  // texts line up in the plain lines and sort as dates do: year 2024, month 3, day 5 gives
  // "2024-03-05".
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string isoMonth(const CalendarMonth& month) {
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d", month.year, month.month);
  return text;
}

// The year, month and day turn into a count of days, so that subtracting two results gives true
// calendar days across month ends and leap days: 2024-03-01 less 2024-02-28 is 2.
std::chrono::sys_days dayOf(const CalendarDate& date) {
  return std::chrono::year(date.year) / std::chrono::month(static_cast<unsigned>(date.month)) /
         std::chrono::day(static_cast<unsigned>(date.day));
}

// The days left as the plain lines give them after the last current day: "(147 days)".
std::string daysLeftText(long days) {
  return "(" + std::to_string(days) + (days == 1 ? " day)" : " days)");
}

// A total as the summary shows it, without its leading blanks.
Text shown(const ExactSum& value, TextView picture) {
  const Text text = NumberPicture::format(value, picture);
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// The characters the screen shows for the log's bytes `text`.
std::string shownOnScreen(TextView text, GlyphChoice& glyphs) {
  const GlyphSet set = glyphs.setFor(text);
  std::string characters;
  for (const char byte : text) characters += glyphOf(static_cast<std::uint8_t>(byte), set);
  return characters;
}

std::string shownOnScreen(TextView text, GlyphSet set) {
  GlyphChoice glyphs(set);
  return shownOnScreen(text, glyphs);
}

// An exact amount as a JSON number: hours as decimals, whole approaches as whole numbers.
Json amountJson(const ExactSum& amount, bool hours) {
  // The exact sum is rounded here, once, so no rounding error builds up over the entries behind
  // it.
  const double value = amount.nearestDouble();
  constexpr double kWholeLimit = 9007199254740992.0;  // 2^53: every whole double below is exact
  // Hours skip this branch even when whole, so six hours print as 6.0 while six approaches print
  // as 6. The limit also keeps the cast to 64 bits in range and sends an infinity past it; a NaN
  // already fails the equality. Approaches of 2.5 stay a double.
  if (!hours && std::floor(value) == value && std::fabs(value) < kWholeLimit) {
    return static_cast<std::int64_t>(value);
  }
  return value;
}

Json missingJson(const MissingAmounts& missing) {
  // Each inner pair starts with a string, so the braces build an object, not an array, and the
  // ordered type keeps the keys in this order. statusJson uses the result both as a value of its
  // own and merged into another object.
  return {{"inFlightHours", amountJson(missing.inFlightHours, true)},
          {"anyHours", amountJson(missing.anyHours, true)},
          {"approaches", amountJson(missing.approaches, false)}};
}

// The second pass: the log's lines in file order, until each current period that starts with
// an entry has found it.
void findPeriodStarts(FlightLogReader& log, const MonthWindow& window, const LogHistory& history,
                      std::vector<CurrencyPeriod>& periods) {
  PeriodStartFinder finder(window, history, periods);
  log.open();
  // searching() is asked before atEnd(), so once nothing is left to find the log is not touched
  // again. Every line read raises the count, whether or not the finder makes use of it.
  for (std::size_t line = 1; finder.searching() && !log.atEnd(); ++line) {
    finder.add(log.readLineView(), line);
  }
  log.closeAll();
}

// `text` with blanks before it up to `width` characters, and at least two, so that a total
// too wide for its column still stands apart from the one before it.
std::string rightAligned(const std::string& text, std::size_t width) {
  constexpr std::size_t kLeastGap = 2;
  return std::string(std::max(width > text.size() ? width - text.size() : 0, kLeastGap), ' ') +
         text;
}

// One line for each period: its state, its days, and what started or ends it.
Text periodLines(const StatusAnswer& answer, GlyphChoice glyphs) {
  std::string lines;
  for (const CurrencyPeriod& period : *answer.periods) {
    const bool current = period.state == CurrencyState::kCurrent;
    lines += std::string(current ? "current" : "lapsed ") + " from " + isoDate(period.from) +
             " through " + isoDate(period.through);
    std::vector<std::string> notes;
    if (period.entry) {
      notes.push_back("entry of " + shownOnScreen(period.entry->date, glyphs) + ", line " +
                      std::to_string(period.entry->line));
    } else if (period.leftWindow) {
      notes.push_back("entries of " + isoMonth(*period.leftWindow) + " left the window");
    }
    if (current && period.reachesToday) notes.emplace_back("through: forecast");
    for (std::size_t index = 0; index < notes.size(); ++index) {
      lines += (index == 0 ? "   (" : "; ") + notes[index];
    }
    lines += notes.empty() ? "\n" : ")\n";
  }
  return lines;
}

// A table of every month: the window's four totals and whether it met the minimums.
Text monthLines(const StatusAnswer& answer) {
  constexpr std::array<std::string_view, 6> kHeadings = {"month", "ground trainer", "in flight",
                                                         "total", "approaches",     "state"};
  // The month's column is as wide as a month, "2024-03".
  std::string lines = std::string(kHeadings[0]) + "    ";
  // The first and last headings are left out, as both are written apart from the right-aligned
  // number columns. Each column is its heading plus two blanks wide: "in flight" has 9 letters, so
  // 11.
  for (std::size_t column = 1; column + 1 < kHeadings.size(); ++column) {
    lines += rightAligned(std::string(kHeadings[column]), kHeadings[column].size() + 2);
  }
  lines += "  " + std::string(kHeadings.back()) + "\n";
  for (const MonthStanding& month : *answer.months) {
    const CurrencySums& window = month.window;
    // Month and two blanks take 9 characters, the same as "month" and its four blanks in the
    // heading row. The number columns take their widths from the headings by index, so a reworded
    // heading moves its column along, but a reordered one needs the same change here.
    lines += isoMonth(month.month) + "  " +
             rightAligned(amountText(window.groundTrainerHours, true), kHeadings[1].size() + 2) +
             rightAligned(amountText(window.inFlightHours, true), kHeadings[2].size() + 2) +
             rightAligned(amountText(window.totalHours(), true), kHeadings[3].size() + 2) +
             rightAligned(amountText(window.approaches, false), kHeadings[4].size() + 2) + "  " +
             (month.current ? "current" : "lapsed") + "\n";
  }
  return lines;
}

Json periodsJson(const std::vector<CurrencyPeriod>& periods) {
  // Started as an array on purpose: a log without periods then gives [] and not null.
  Json array = Json::array();
  for (const CurrencyPeriod& period : periods) {
    // A period without a starting entry has null under "entry", so the key is there in every
    // element. The entry's date is the log's own text, shown in Unicode whatever the locale, since
    // JSON output does not depend on the terminal.
    array.push_back({{"state", period.state == CurrencyState::kCurrent ? "current" : "lapsed"},
                     {"from", isoDate(period.from)},
                     {"through", isoDate(period.through)},
                     {"entry", period.entry ? Json{{"line", period.entry->line},
                                                   {"date", shownOnScreen(period.entry->date,
                                                                          GlyphSet::kUnicode)}}
                                            : Json(nullptr)}});
  }
  return array;
}

Json monthsJson(const std::vector<MonthStanding>& months) {
  Json array = Json::array();
  for (const MonthStanding& month : months) {
    // These are the sums of the whole window that ends with this month, not of the month alone,
    // and they are unrounded by any picture.
    array.push_back({{"month", isoMonth(month.month)},
                     {"groundTrainerHours", amountJson(month.window.groundTrainerHours, true)},
                     {"inFlightHours", amountJson(month.window.inFlightHours, true)},
                     {"totalHours", amountJson(month.window.totalHours(), true)},
                     {"approaches", amountJson(month.window.approaches, false)},
                     {"current", month.current}});
  }
  return array;
}

// The object's text with its line end: indented, or on one line. A file name need not be UTF-8,
// nor a reason that quotes the log: their stray bytes are replaced rather than refused.
std::string dumped(const Json& json, JsonLayout layout) {
  const int indent = layout == JsonLayout::kIndented ? 2 : -1;
  return json.dump(indent, ' ', false, Json::error_handler_t::replace) + "\n";
}

// The last line of the plain answers when --lint names lines of the log; else nothing.
std::string lintNoticeLine(const StatusAnswer& answer) {
  if (answer.lint.lines == 0) return {};
  return lintNoticeText(answer.lint.lines, answer.logName) + "\n";
}

// Writes the answer to standard output and gives `status`, or the output error's end when the
// answer could not be written: a script must never read an empty answer as a verdict.
int answerWith(std::string_view text, int status) {
  if (const int error = writeAllError(STDOUT_FILENO, text)) return endForOutputError(error);
  return status;
}

}  // namespace

StatusAnswer answerFor(FlightLogReader& log, RoutedFileSystem& logFiles, const CalendarDate& today,
                       HistoryPart part) {
  const MonthWindow window(dateText(today));
  StatusAnswer answer;
  LogHistory history(window.lastCountedMonth());
  {
    // The count takes today's window, as --lint does, whatever part of the history is asked.
    LintCount lint(logFiles, window);
    answer.status =
        evaluateLog(log, window, part == HistoryPart::kNone ? nullptr : &history, &lint);
    answer.lint = lint.finish(log);
  }
  answer.logName = log.openedName();
  answer.today = today;
  answer.firstMonth = window.firstCountedMonth();
  answer.lastMonth = window.lastCountedMonth();
  answer.forecast = forecastCurrency(window.lastCountedMonth(), answer.status.sumsByMonth);
  if (part == HistoryPart::kPeriods) {
    std::vector<CurrencyPeriod> periods = currencyPeriods(history, today);
    if (startsToFind(periods)) findPeriodStarts(log, window, history, periods);
    answer.periods = std::move(periods);
  } else if (part == HistoryPart::kMonths) {
    answer.months = monthlyStanding(history);
  }
  return answer;
}

std::optional<long> daysLeft(const StatusAnswer& answer) {
  if (!answer.forecast.current || !answer.forecast.currentThrough) return std::nullopt;
  return static_cast<long>((dayOf(*answer.forecast.currentThrough) - dayOf(answer.today)).count());
}

int statusExitCode(const StatusAnswer& answer, std::optional<int> warnDays) {
  const std::optional<long> days = daysLeft(answer);
  if (!days) return kExpiredExit;
  return warnDays && *days < *warnDays ? kLapsingSoonExit : kCurrentExit;
}

Text statusLines(const StatusAnswer& answer, GlyphChoice glyphs) {
  const CurrencyStatus& status = answer.status;
  const CurrencyForecast& forecast = answer.forecast;
  const CurrencySums sums = windowSums(status.sumsByMonth);
  const std::optional<long> days = daysLeft(answer);
  std::string lines = days ? "IFR current through " + isoDate(*forecast.currentThrough) + " " +
                                 daysLeftText(*days) + "\n"
                           : "IFR currency EXPIRED\n";
  lines += "Months counted: " + isoMonth(answer.firstMonth) + " to " + isoMonth(answer.lastMonth) +
           ", from " + answer.logName + "\n";
  // The numbers themselves, as the minimums are tested on them: a picture would show a total
  // too wide for it with a "%" before it.
  lines += "Totals: ground trainer " + amountText(sums.groundTrainerHours, true) +
           " hours, in flight " + amountText(sums.inFlightHours, true) + ", total " +
           amountText(sums.totalHours(), true) + "; approaches " +
           amountText(sums.approaches, false) + "\n";
  std::vector<std::string> shortOnes;
  if (!status.totalHoursMet) shortOnes.emplace_back("total hours (6)");
  if (!status.inFlightHoursMet) shortOnes.emplace_back("in-flight hours (3)");
  if (!status.approachesMet) shortOnes.emplace_back("approaches (6)");
  if (shortOnes.empty()) {
    lines += "All three minimums are met.\n";
  } else {
    lines += "Short of the minimums:";
    for (std::size_t index = 0; index < shortOnes.size(); ++index) {
      lines += (index == 0 ? " " : ", ") + shortOnes[index];
    }
    lines += ".\n";
  }
  // Read top to bottom, the log may have met the minimums at an entry that later negative
  // entries undo: that entry is named only while the answer is current.
  if (forecast.current) {
    lines += "The log first met all three with the entry of " +
             shownOnScreen(status.qualifyingDate, glyphs) + ", line " +
             std::to_string(status.qualifyingLine) + ".\n";
  }
  if (forecast.missingToStayCurrent) {
    const MissingToStayCurrent& stay = *forecast.missingToStayCurrent;
    lines += "To stay current from " + isoDate(stay.from) + ", log between " +
             isoDate(stay.countFrom) + " and " + isoDate(stay.countThrough) + ": " +
             missingWords(stay.missing, kMoreHoursOfEitherKind) + ".\n";
  } else {
    lines += "To be current today, log this month: " +
             missingWords(forecast.missingNow, kMoreHoursOfEitherKind) + ".\n";
  }
  return lines + lintNoticeLine(answer);
}

Text historyLines(const StatusAnswer& answer, GlyphChoice glyphs) {
  const bool empty =
      answer.months ? answer.months->empty() : !answer.periods || answer.periods->empty();
  if (empty) {
    return "No entry of " + answer.logName + " is dated " + isoMonth(answer.lastMonth) +
           " or before.\n";
  }
  return answer.months ? monthLines(answer) : periodLines(answer, glyphs);
}

std::string statusJson(const StatusAnswer& answer, JsonLayout layout) {
  const CurrencyStatus& status = answer.status;
  const CurrencyForecast& forecast = answer.forecast;
  const CurrencySums sums = windowSums(status.sumsByMonth);
  Json json;
  json["schemaVersion"] = kStatusSchemaVersion;
  json["log"] = answer.logName;
  json["today"] = isoDate(answer.today);
  json["asOf"] = answer.asOf;
  json["window"] = {{"first", isoMonth(answer.firstMonth)}, {"last", isoMonth(answer.lastMonth)}};
  json["totals"] = {{"groundTrainerHours", amountJson(sums.groundTrainerHours, true)},
                    {"inFlightHours", amountJson(sums.inFlightHours, true)},
                    {"totalHours", amountJson(sums.totalHours(), true)},
                    {"approaches", amountJson(sums.approaches, false)}};
  json["shown"] = {{"groundTrainerHours", shown(sums.groundTrainerHours, kHoursPicture)},
                   {"inFlightHours", shown(sums.inFlightHours, kHoursPicture)},
                   {"totalHours", shown(sums.totalHours(), kHoursPicture)},
                   {"approaches", shown(sums.approaches, kApproachesPicture)}};
  json["met"] = {{"totalHours", status.totalHoursMet},
                 {"inFlightHours", status.inFlightHoursMet},
                 {"approaches", status.approachesMet}};
  json["current"] = forecast.current;
  // Named only while current, as in the plain lines.
  json["qualifyingDate"] = forecast.current && status.qualifyingDay
                               ? Json(isoDate(*status.qualifyingDay))
                               : Json(nullptr);
  json["qualifyingEntry"] =
      forecast.current ? Json({{"line", status.qualifyingLine},
                               {"date", shownOnScreen(status.qualifyingDate, GlyphSet::kUnicode)}})
                       : Json(nullptr);
  json["currentThrough"] =
      forecast.currentThrough ? Json(isoDate(*forecast.currentThrough)) : Json(nullptr);
  const std::optional<long> days = daysLeft(answer);
  json["daysLeft"] = days ? Json(*days) : Json(nullptr);
  json["missingNow"] = missingJson(forecast.missingNow);
  if (forecast.missingToStayCurrent) {
    const MissingToStayCurrent& stay = *forecast.missingToStayCurrent;
    Json stayJson = {{"from", isoDate(stay.from)},
                     {"countFrom", isoDate(stay.countFrom)},
                     {"countThrough", isoDate(stay.countThrough)}};
    stayJson.update(missingJson(stay.missing));
    json["missingToStayCurrent"] = stayJson;
  } else {
    json["missingToStayCurrent"] = nullptr;
  }
  json["lint"] = {{"errors", answer.lint.errors},
                  {"warnings", answer.lint.warnings},
                  {"lines", answer.lint.lines}};
  if (answer.periods) json["history"] = periodsJson(*answer.periods);
  if (answer.months) json["months"] = monthsJson(*answer.months);
  return dumped(json, layout);
}

std::string failureJson(const RunFailure& failure, const FailurePlace& place, JsonLayout layout) {
  const auto orNull = [](const auto& value) { return value ? Json(*value) : Json(nullptr); };
  const Json json = {{"schemaVersion", kStatusSchemaVersion},
                     {"log", place.file},
                     {"error",
                      {{"number", failure.number()},
                       {"message", std::string(failure.message())},
                       {"location", failureLocationText(failure.location())},
                       {"file", place.file},
                       {"line", orNull(place.line)},
                       {"column", orNull(place.column)},
                       {"reason", orNull(place.reason)}}}};
  return dumped(json, layout);
}

namespace {

// What one log answered: the answer, or the failure that stopped it and where that stands.
struct LogOutcome {
  std::optional<StatusAnswer> answer;
  std::optional<RunFailure> failure;
  FailurePlace place;
};

HistoryPart historyPartOf(const CommandLine& line) {
  return !line.history         ? HistoryPart::kNone
         : line.historyByMonth ? HistoryPart::kMonths
                               : HistoryPart::kPeriods;
}

// The answer for the log that `fileSystem` reads, with today from `today`, or its failure, the
// log named with `directoryAsGiven` before it.
LogOutcome outcomeOf(FileSystem& fileSystem, const DateSource& today, HistoryPart part, bool asOf,
                     std::string_view directoryAsGiven, bool namedAsOperand) {
  RoutedFileSystem logFiles(fileSystem);
  FlightLogReader log(logFiles);
  // The history's second pass reads the log again: a FIFO's bytes are kept from the first.
  if (part != HistoryPart::kNone) log.keepOnceOnlyLogs();
  std::optional<CalendarDate> date;
  const auto failed = [&](const RunFailure& failure) {
    std::optional<MonthWindow> window;
    try {
      if (date) window.emplace(dateText(*date));  // the pass's own window again
    } catch (const RunFailure&) {
      // Today's date made no window: the pass read no line.
    }
    FailurePlace place = placeOfFailure(failure, log, fileSystem, window ? &*window : nullptr);
    place.directoryAsGiven = directoryAsGiven;
    place.namedAsOperand = namedAsOperand;
    return LogOutcome{std::nullopt, failure, std::move(place)};
  };
  try {
    date = today();
    LogOutcome outcome{answerFor(log, logFiles, *date, part), std::nullopt, {}};
    outcome.answer->asOf = asOf;
    return outcome;
  } catch (const RunFailure& failure) {
    return failed(failure);
  } catch (const std::bad_alloc&) {
    return failed(RunFailure(failure_number::kOutOfMemory, failure_site::kRunOutOfMemory));
  }
}

// How many characters `text` shows: its bytes but those that continue a UTF-8 character.
std::size_t shownWidth(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }));
}

// Where a failure stands, in one line: "pilots/cy/IFR.DAT:14:12: the hours have no decimal
// point", "pilots/zed: No such file or directory", or the file and the failure's message.
std::string failureInOneLine(const RunFailure& failure, const FailurePlace& place) {
  const std::string file = escapedText(place.file);
  if (place.line && place.column && place.reason) {
    return file + ":" + std::to_string(*place.line) + ":" + std::to_string(*place.column) + ": " +
           *place.reason;
  }
  return file + ": " +
         (place.systemMessage.empty() ? std::string(failure.message()) : place.systemMessage);
}

// The answer of one log among several, after its path: current through when and for how many
// days, expired with what is still needed today, or stopped and where.
std::string statusWords(const LogOutcome& outcome) {
  if (outcome.failure) return "stopped: " + failureInOneLine(*outcome.failure, outcome.place);
  const StatusAnswer& answer = *outcome.answer;
  if (const std::optional<long> days = daysLeft(answer)) {
    return "current through " + isoDate(*answer.forecast.currentThrough) + " " +
           daysLeftText(*days);
  }
  return "EXPIRED, still needed: " +
         missingWords(answer.forecast.missingNow, kMoreHoursOfEitherKind);
}

// The exit status of a run over several logs: the first failing log's number, else 1 when any
// is expired, else 2 when any lapses within the warning, else 0.
class CombinedStatus {
 public:
  void add(const LogOutcome& outcome, std::optional<int> warnDays) {
    if (outcome.failure) {
      if (!failure_) failure_ = outcome.failure->number();
      return;
    }
    const int status = statusExitCode(*outcome.answer, warnDays);
    expired_ = expired_ || status == kExpiredExit;
    lapsing_ = lapsing_ || status == kLapsingSoonExit;
  }
  int status() const {
    if (failure_) return *failure_;
    return expired_ ? kExpiredExit : lapsing_ ? kLapsingSoonExit : kCurrentExit;
  }

 private:
  std::optional<int> failure_;
  bool expired_ = false;
  bool lapsing_ = false;
};

// The directories of -C as given, before the log of the LOG operand `given`: none before an
// absolute path.
std::string directoryBefore(const CommandLine& line, const std::string& given) {
  return given.starts_with('/') ? std::string() : directoryAsGiven(line);
}

// Answers for each LOG of `line` in turn, all on one day, each as its own part of the output:
// a line of --status, a JSON line, or the history headed by its path.
int answerEveryLog(const CommandLine& line, FileSystem& fileSystem, const DateSource& today) {
  CalendarDate date;
  try {
    date = today();
  } catch (const RunFailure& failure) {
    return reportFailureOnStandardError(failure);
  }
  const DateSource day = [date] { return date; };
  const HistoryPart part = historyPartOf(line);
  std::size_t width = 0;
  for (const std::string& given : line.logs) {
    width = std::max(width, shownWidth(escapedText(given)));
  }
  OperandLogs operands(fileSystem);
  BlockOutput output;
  CombinedStatus combined;
  for (std::size_t index = 0; index < line.logs.size(); ++index) {
    const std::string& given = line.logs[index];
    FileSystem& logFiles = operands.enter(given);
    const LogOutcome outcome =
        outcomeOf(logFiles, day, part, line.onDate.has_value(), directoryBefore(line, given), true);
    combined.add(outcome, line.warnDays);
    const std::string shownGiven = escapedText(given);
    bool written = true;
    if (line.mode == RunMode::kStatus) {
      written = output.add(shownGiven + std::string(width - shownWidth(shownGiven) + 2, ' ') +
                           statusWords(outcome) + "\n");
    } else if (line.mode == RunMode::kJson) {
      written = output.add(
          outcome.answer ? statusJson(*outcome.answer, JsonLayout::kOneLine)
                         : failureJson(*outcome.failure, outcome.place, JsonLayout::kOneLine));
    } else {
      written = output.add((index == 0 ? "==> " : "\n==> ") + shownGiven + " <==\n");
      if (outcome.answer) {
        written = written && output.add(historyLines(*outcome.answer, GlyphChoice::ofLocale()));
      } else {
        // Told where it comes in the output, after the lines before it.
        written = written && output.flush();
        reportFailureOnStandardError(*outcome.failure);
        tellFailurePlace(outcome.place);
      }
    }
    if (!written) return endForOutputError(output.error());
  }
  if (!output.flush()) return endForOutputError(output.error());
  return combined.status();
}

}  // namespace

int runStatusReport(const CommandLine& line, FileSystem& fileSystem, const DateSource& today) {
  if (line.logs.size() > 1) return answerEveryLog(line, fileSystem, today);
  std::optional<OperandLogs> operands;
  FileSystem& logFiles =
      line.logs.empty() ? fileSystem : operands.emplace(fileSystem).enter(line.logs[0]);
  const LogOutcome outcome =
      outcomeOf(logFiles, today, historyPartOf(line), line.onDate.has_value(),
                line.logs.empty() ? directoryAsGiven(line) : directoryBefore(line, line.logs[0]),
                !line.logs.empty());
  if (outcome.failure) {
    const RunFailure& failure = *outcome.failure;
    if (line.mode == RunMode::kJson) {
      return answerWith(failureJson(failure, outcome.place), failure.number());
    }
    const int status = reportFailureOnStandardError(failure);
    tellFailurePlace(outcome.place);
    return status;
  }
  const StatusAnswer& answer = *outcome.answer;
  const Text text = line.mode == RunMode::kJson      ? statusJson(answer)
                    : line.mode == RunMode::kHistory ? historyLines(answer, GlyphChoice::ofLocale())
                                                     : statusLines(answer, GlyphChoice::ofLocale());
  return answerWith(text, statusExitCode(answer, line.warnDays));
}

}  // namespace pellastrovin
