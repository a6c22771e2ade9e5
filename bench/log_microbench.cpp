// Micro-benchmarks of the first pass's inner pieces: reading lines, the window test, the
// tally's add, the lint's count and reading short number fields.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "log/currency_tally.h"
#include "log/flight_log_reader.h"
#include "log/log_lint.h"
#include "log/month_window.h"
#include "log/number_reading.h"
#include "log/routed_file_system.h"
#include "log/usual_line.h"
#include "testkit/memory_file_system.h"

namespace pellastrovin {
namespace {

// The day the generated lines are dated around, so that nine in ten fall inside the window.
constexpr CalendarDate kToday{2026, 12, 23};

// `count` log lines in the usual columns, nine in ten dated within the window of kToday, none
// after it.
std::vector<Text> generatedLines(std::size_t count) {
  static const char* const kAircraft[] = {"C172", "PA28", "BE36", "M20J", "FRASCA 141"};
  static const char* const kTypeCodes[] = {"GRT", "SIM", "ACT"};
  std::mt19937 random(1995);
  const auto pick = [&](int lowest, int highest) {
    return std::uniform_int_distribution<int>(lowest, highest)(random);
  };
  std::vector<Text> lines;
  lines.reserve(count);
  for (std::size_t index = 0; index < count; ++index) {
    const int monthsBack = pick(0, 9) < 9 ? pick(0, 5) : pick(6, 36);
    const int monthIndex = kToday.year * 12 + (kToday.month - 1) - monthsBack;
    const int hours = pick(1, 35);
    // Flights of this month up to today: a later day has not been flown, and the log's check
    // would name it.
    const int lastDay = monthsBack == 0 ? std::min(kToday.day, 28) : 28;
    char line[64];
    std::snprintf(line, sizeof line, "%02d-%02d-%02d  %2d.%d %2d  %s     %s", monthIndex % 12 + 1,
                  pick(1, lastDay), (monthIndex / 12) % 100, hours / 10, hours % 10, pick(0, 3),
                  kTypeCodes[pick(0, 2)], kAircraft[pick(0, 4)]);
    lines.emplace_back(line);
  }
  return lines;
}

// The lines as the bytes of a log file, each ended by CR LF.
std::string logBytes(const std::vector<Text>& lines) {
  std::string bytes;
  for (const Text& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

constexpr std::size_t kLines = 200'000;

const std::vector<Text>& sampleLines() {
  static const std::vector<Text> lines = generatedLines(kLines);
  return lines;
}

// Every line of the open log through `line`, viewed in the reader's buffer as the program's
// first pass reads them.
template <typename EachLine>
void readAllLines(FlightLogReader& reader, EachLine&& eachLine) {
  reader.open();
  TextView line;
  while (reader.readLineUnlessAtEnd(line)) eachLine(line);
  reader.closeAll();
}

// A whole pass of the reader over the log held in memory: the cost of cutting lines alone.
void readingLinesInMemory(benchmark::State& state) {
  const std::string bytes = logBytes(sampleLines());
  MemoryFileSystem file(bytes);
  FlightLogReader reader(file, FlightLogReader::kDefaultBlockSize);
  for (auto _ : state) {
    readAllLines(reader, [](TextView line) { benchmark::DoNotOptimize(line.data()); });
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLines));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(readingLinesInMemory);

// The look that reads a line in the usual layout, over the sample log held in memory: the
// first pass's cost of cutting and reading each line, beside the reader's cutting alone.
void readingUsualLines(benchmark::State& state) {
  std::string bytes = logBytes(sampleLines());
  const std::size_t size = bytes.size();
  bytes.resize(size + usual_line::kLook, ' ');
  for (auto _ : state) {
    std::size_t at = 0;
    UsualLine usual;
    while (at < size && readUsualLine(bytes.data() + at, usual)) {
      benchmark::DoNotOptimize(usual);
      at += usual.lineEnd;
    }
    if (at != size) state.SkipWithError("a sample line is not in the usual layout");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLines));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(readingUsualLines);

// The same, each line copied into a text as the review reads them.
void copyingLinesInMemory(benchmark::State& state) {
  const std::string bytes = logBytes(sampleLines());
  MemoryFileSystem file(bytes);
  FlightLogReader reader(file, FlightLogReader::kDefaultBlockSize);
  Text line;
  for (auto _ : state) {
    reader.open();
    while (!reader.atEnd()) {
      reader.readLine(line);
      benchmark::DoNotOptimize(line.data());
    }
    reader.closeAll();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLines));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(copyingLinesInMemory);

// A whole pass of the reader over IFR.DAT in the current directory (in the page cache after
// the first), in blocks of the size given as the argument: what the block size costs in calls.
void readingLinesFromFile(benchmark::State& state) {
  FlightLogReader reader(hostFileSystem(), static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    readAllLines(reader, [](TextView line) { benchmark::DoNotOptimize(line.data()); });
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLines));
}
BENCHMARK(readingLinesFromFile)->RangeMultiplier(4)->Range(512, 1 << 20);

// The whole first pass over IFR.DAT: every line read and handed to the tally.
void firstPass(benchmark::State& state) {
  const MonthWindow window(dateText(kToday));
  FlightLogReader reader;
  for (auto _ : state) {
    CurrencyTally tally(window);
    readAllLines(reader, [&](TextView line) { tally.add(line); });
    benchmark::DoNotOptimize(tally.finish());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLines));
}
BENCHMARK(firstPass);

// The same pass with the lint's count, as the run makes it: every line handed to the tally
// and then to the count.
void firstPassCounted(benchmark::State& state) {
  const MonthWindow window(dateText(kToday));
  RoutedFileSystem files(hostFileSystem());
  FlightLogReader reader(files);
  for (auto _ : state) {
    CurrencyTally tally(window);
    LintCount count(files, window);
    reader.open();
    count.addEveryLine(reader, tally);
    reader.closeAll();
    benchmark::DoNotOptimize(count.finish(reader));
    benchmark::DoNotOptimize(tally.finish());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLines));
}
BENCHMARK(firstPassCounted);

// The window test over every sample line, with the answers remembered as the tally has them.
void windowAdmits(benchmark::State& state) {
  const MonthWindow window(dateText(kToday));
  RememberedMonths months(window);
  for (auto _ : state) {
    for (const Text& line : sampleLines()) benchmark::DoNotOptimize(months.monthsBack(line));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLines));
}
BENCHMARK(windowAdmits);

// The tally over every sample line.
void tallyAdd(benchmark::State& state) {
  const MonthWindow window(dateText(kToday));
  for (auto _ : state) {
    CurrencyTally tally(window);
    for (const Text& line : sampleLines()) tally.add(line);
    benchmark::DoNotOptimize(tally.finish());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLines));
}
BENCHMARK(tallyAdd);

// Reading one short field as the log's lines hold them.
void readingNumber(benchmark::State& state, TextView field) {
  for (auto _ : state) {
    TextView text = field;
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(readNumber(text));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(readingNumber, month, TextView("11"));
BENCHMARK_CAPTURE(readingNumber, hours, TextView(" 1.5"));
BENCHMARK_CAPTURE(readingNumber, approaches, TextView(" 2 "));

// Writes the sample log as IFR.DAT into a fresh temporary directory and makes that the
// current directory; returns the directory.
std::filesystem::path enterLogDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "log-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  const std::filesystem::path directory = pattern;
  std::ofstream(directory / kLogFileName, std::ios::binary) << logBytes(sampleLines());
  std::filesystem::current_path(directory);
  return directory;
}

}  // namespace
}  // namespace pellastrovin

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::filesystem::path directory = pellastrovin::enterLogDirectory();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::current_path(directory.parent_path());
  std::filesystem::remove_all(directory);
  return 0;
}
