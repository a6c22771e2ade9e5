// A screen device for tests, fuzz targets and benchmarks: records what the writer tells it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_device.h"
#include "console/screen_writer.h"

namespace pellastrovin::testing {

// Counts every call and keeps the grids it was given. With events kept, each call is also
// written down as a line such as "present at 1:3"; rows and bells then show what the observed
// writer's grid and cursor held at that moment.
class RecordingScreen final : public ScreenDevice {
 public:
  explicit RecordingScreen(bool keepsEvents = true) : keepsEvents_(keepsEvents) {}

  // The writer whose cursor and grid the events of rows and bells describe.
  void observe(const ScreenWriter& writer) { writer_ = &writer; }

  void takeOver() override {
    ++takeOvers;
    record("takeOver");
  }
  void rowEnded(const ScreenRow& row, int) override {
    if (keepsEvents_) record("rowEnded '" + textOf(row) + "'" + atCursor());
  }
  void rowLeft(const ScreenRow& row, int) override {
    if (keepsEvents_) record("rowLeft '" + textOf(row) + "'" + atCursor());
  }
  void cleared() override { record("cleared"); }
  void bell() override {
    ++bells;
    if (!keepsEvents_) return;
    const std::string row =
        writer_ == nullptr
            ? ""
            : " '" + textOf(writer_->grid()[static_cast<std::size_t>(writer_->cursor().row - 1)]) +
                  "'";
    record("bell" + row + atCursor());
  }
  void present(const ScreenGrid& grid, ScreenCursor cursor) override {
    shown(grid, cursor);
    if (keepsEvents_) record("present at " + at(cursor));
  }
  void invalidate() override { record("invalidate"); }
  void writePlain(std::string_view text) override {
    if (keepsEvents_) record("writePlain " + std::string(text));
  }
  void release() override { record("release"); }
  void reclaim() override { record("reclaim"); }
  void handBack(const ScreenGrid& grid, ScreenCursor cursor) override {
    shown(grid, cursor);
    ++handBacks;
    handedBack = grid;
    if (keepsEvents_) record("handBack at " + at(cursor));
  }

  // The row's codes as text, trailing blanks removed.
  static std::string textOf(const ScreenRow& row) {
    std::string text;
    for (const ScreenCell& cell : row) text += static_cast<char>(cell.code);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  static std::string at(ScreenCursor cursor) {
    return std::to_string(cursor.row) + ":" + std::to_string(cursor.column);
  }

  std::vector<std::string> events;
  int takeOvers = 0;
  int bells = 0;
  int handBacks = 0;
  const ScreenGrid* lastGrid = nullptr;  // of the last present or hand-back
  ScreenGrid handedBack{};               // a copy of the grid of the last hand-back
  // Called with the cursor of each present and hand-back.
  std::function<void(ScreenCursor)> cursorShown;

 private:
  void record(std::string event) {
    if (keepsEvents_) events.push_back(std::move(event));
  }
  std::string atCursor() const { return writer_ == nullptr ? "" : " at " + at(writer_->cursor()); }
  void shown(const ScreenGrid& grid, ScreenCursor cursor) {
    lastGrid = &grid;
    if (cursorShown) cursorShown(cursor);
  }

  bool keepsEvents_;
  const ScreenWriter* writer_ = nullptr;
};

}  // namespace pellastrovin::testing
