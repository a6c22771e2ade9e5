// From a failure with which the run stops on a line to what the check says is wrong there, and
// in which column. Inside the lint only.
#pragma once

#include <cstddef>
#include <string>

#include "base/run_failure.h"
#include "log/log_entry.h"
#include "log/log_lint.h"

namespace pellastrovin::lint {

// What is wrong with a line, before the check says what the run does with it.
struct Fault {
  std::size_t column;
  LintKind kind;
  std::string reason;
  std::string detail;
};

// The column where the hours of `line` are written, and where its approaches are: the first
// byte of their columns that is not a blank.
std::size_t hoursColumn(TextView line);
std::size_t approachesColumn(TextView line);

// What is wrong when the run fails with `failure` on `entry`'s line.
Fault faultOf(const RunFailure& failure, const LogEntry& entry);

// Whether a line's failure can be `failure`: one that its fields, the window's reading of
// them or the tally raise, or the reading of a line too long.
bool isLineFailure(const RunFailure& failure);

}  // namespace pellastrovin::lint
