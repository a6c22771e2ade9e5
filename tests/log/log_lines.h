// Building log lines for tests: fields placed at their columns among blanks.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "base/text.h"

namespace pellastrovin {

// A line of blanks holding each text at its 1-based column, as long as its last field.
inline Text lineWithFields(std::initializer_list<std::pair<int, TextView>> fields) {
  Text line;
  for (const auto& [column, text] : fields) {
    const auto start = static_cast<std::size_t>(column - 1);
    line.resize(std::max(line.size(), start + text.size()), ' ');
    line.replace(start, text.size(), text);
  }
  return line;
}

// A log line in the usual layout: date in 1-8, hours from 11, approaches from 16, type code in
// 20-22 and aircraft from 28.
inline Text logLine(TextView date, TextView hours, TextView approaches, TextView typeCode,
                    TextView aircraft = "") {
  return lineWithFields({{1, date}, {11, hours}, {16, approaches}, {20, typeCode}, {28, aircraft}});
}

}  // namespace pellastrovin
