// The pieces of the log check's messages.
#include "log/lint_texts.h"

#include <charconv>

namespace pellastrovin::lint {

std::string quoted(TextView text) {
  return "\"" + escapedText(text) + "\"";
}

std::string numberText(double value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

std::string countText(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string rangeText(ColumnRange range) {
  return std::to_string(range.first) + "-" + std::to_string(range.last);
}

std::string columnsText(ColumnRange range) {
  return "columns " + rangeText(range);
}

std::string failureName(const RunFailure& failure) {
  return "\"" + std::string(failure.message()) + "\"";
}

}  // namespace pellastrovin::lint
