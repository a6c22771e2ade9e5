// The pieces of the log check's messages: texts from the log quoted, numbers as read, columns.
// Inside the lint only.
#pragma once

#include <cstddef>
#include <string>

#include "base/run_failure.h"
#include "base/text.h"
#include "log/log_entry.h"

namespace pellastrovin::lint {

// A text from the log in double quotes, with bytes that are no printable ASCII as \xNN.
std::string quoted(TextView text);

// A number as read, in the fewest digits that give it back.
std::string numberText(double value);

// "1 line", "2 lines": `count` with the word `one` or `many`.
std::string countText(std::size_t count, const char* one, const char* many);

// "a-b" for the columns of `range`.
std::string rangeText(ColumnRange range);

// "columns a-b" for a message.
std::string columnsText(ColumnRange range);

// How a failure's number is named in a message: its message in double quotes.
std::string failureName(const RunFailure& failure);

}  // namespace pellastrovin::lint
