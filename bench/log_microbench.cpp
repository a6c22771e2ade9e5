// Micro-benchmarks of the first pass's inner pieces: reading lines, the window test, the
// tally's add and reading short number fields.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "log/currency_tally.h"
#include "log/file_system.h"
#include "log/flight_log_reader.h"
#include "log/month_window.h"
#include "log/number_reading.h"
#include "log/today.h"

namespace pellastrovin {
namespace {

// The day the generated lines are dated around, so that nine in ten fall inside the window.
constexpr CalendarDate kToday{2026, 12, 23};

// `count` log lines in the usual columns, nine in ten dated within the window of kToday.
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
    char line[64];
    std::snprintf(line, sizeof line, "%02d-%02d-%02d  %2d.%d %2d  %s     %s", monthIndex % 12 + 1,
                  pick(1, 28), (monthIndex / 12) % 100, hours / 10, hours % 10, pick(0, 3),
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

// One log file held in memory, read as the host's file would be, without system calls.
class MemoryFileSystem final : public FileSystem {
 public:
  explicit MemoryFileSystem(std::string bytes) : bytes_(std::move(bytes)) {}

  OpenResult openForReading(const char*) override {
    position_ = 0;
    return {3, 0};
  }
  ReadResult read(int, char* into, std::size_t capacity) override {
    const std::size_t count = std::min(capacity, bytes_.size() - position_);
    std::memcpy(into, bytes_.data() + position_, count);
    position_ += count;
    return {count, 0};
  }
  int close(int) override { return 0; }
  ListResult listCurrentDirectory() override { return {}; }

  std::size_t size() const { return bytes_.size(); }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

constexpr std::size_t kLines = 200'000;

const std::vector<Text>& sampleLines() {
  static const std::vector<Text> lines = generatedLines(kLines);
  return lines;
}

// A whole pass of the reader over the log, for the block size given as the argument.
void readingLines(benchmark::State& state) {
  MemoryFileSystem file(logBytes(sampleLines()));
  FlightLogReader reader(file, static_cast<std::size_t>(state.range(0)));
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
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(readingLines)->RangeMultiplier(8)->Range(512, 1 << 21);

void windowAdmits(benchmark::State& state) {
  const MonthWindow window(dateText(kToday));
  for (auto _ : state) {
    for (const Text& line : sampleLines()) benchmark::DoNotOptimize(window.admits(line));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLines));
}
BENCHMARK(windowAdmits);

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

// Reading one field text: the short plain fields of a log line, and one that needs every rule.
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
BENCHMARK_CAPTURE(readingNumber, withExponent, TextView(" -1.5E+2"));

}  // namespace
}  // namespace pellastrovin

BENCHMARK_MAIN();
