// What the log's check judges a line to look like: a date, a type code, a comment, UTF-16 text.
#include "log/lint_judgements.h"

#include <algorithm>
#include <array>

namespace pellastrovin::lint {
namespace {

bool isDateSeparator(char c) {
  return c == '-' || c == '/' || c == '.';
}

// Whether a date starts at offset `at` (see dateColumn).
bool isDateAt(TextView text, std::size_t at) {
  // Keeps a date from starting inside a longer number or word: in "112-05-24" none starts at the
  // second digit.
  if (at > 0 && (isDigitByte(text[at - 1]) || isLetterByte(text[at - 1]))) return false;
  std::size_t next = at;
  // One pass for each of the first two numbers. The separators need not match, so "1/5-24" passes.
  for (const std::size_t most : {std::size_t{2}, std::size_t{2}}) {
    const std::size_t count = digitsAt(text, next, most);
    if (count == 0) return false;
    next += count;
    if (next >= text.size() || !isDateSeparator(text[next])) return false;
    ++next;
  }
  const std::size_t year = digitsAt(text, next, 4);
  if (year < 2) return false;
  next += year;
  // A fifth digit in a row means this is no year, as in "01-05-20245".
  return next >= text.size() || !isDigitByte(text[next]);
}

}  // namespace

// Stopping at `most` leaves a further digit for the caller to find where it expects something
// else. An `at` beyond the text gives 0.
std::size_t digitsAt(TextView text, std::size_t at, std::size_t most) {
  std::size_t count = 0;
  while (at + count < text.size() && count < most && isDigitByte(text[at + count])) ++count;
  return count;
}

std::size_t dateColumn(TextView line) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (isDigitByte(line[at]) && isDateAt(line, at)) return at + 1;
  }
  return 0;
}

bool isTypeCode(TextView text) {
  return LogEntry::hoursKindOf(text) != HoursKind::kNone;
}

// Adding the length to `at`, not taking it from the size, keeps a line shorter than three bytes
// from wrapping round. Only letters join a code to its neighbours; a digit beside it does not.
std::size_t typeCodeColumn(TextView line) {
  constexpr std::size_t kCodeLength = 3;
  for (std::size_t at = 0; at + kCodeLength <= line.size(); ++at) {
    const bool alone = (at == 0 || !isLetterByte(line[at - 1])) &&
                       (at + kCodeLength == line.size() || !isLetterByte(line[at + kCodeLength]));
    if (alone && isTypeCode(UpperCaseCode(line.substr(at, kCodeLength)).view())) return at + 1;
  }
  return 0;
}

// A line that is empty or holds only blanks and tabs counts as a comment too.
bool isComment(TextView line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == TextView::npos || (!isDigitByte(line[first]) && typeCodeColumn(line) == 0);
}

bool looksLikeUtf16(TextView bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  const std::size_t sample = std::min<std::size_t>(bytes.size(), 256) & ~std::size_t{1};
  if (sample < 8) return false;
  std::array<std::size_t, 2> zeros{};
  for (std::size_t at = 0; at < sample; ++at) zeros[at % 2] += bytes[at] == '\0' ? 1 : 0;
  const std::size_t half = sample / 2;
  // At least three quarters of one half must be 0 and at most a quarter of the other. For 256
  // bytes that is 96 or more of 128, and 32 or fewer; all zeros fail the second test.
  return std::max(zeros[0], zeros[1]) * 4 >= half * 3 && std::min(zeros[0], zeros[1]) * 4 <= half;
}

// Columns count from 1, so `first` must be at least 1.
std::size_t firstWrittenColumn(TextView line, std::size_t first, std::size_t last) {
  for (std::size_t column = first; column <= std::min(last, line.size()); ++column) {
    if (line[column - 1] != ' ') return column;
  }
  return first;
}

// `column` must lie within the line, from 1 to its size. Walking left to the word's start, column
// 4 of "N12AB" gives true, while column 3 of "12AB" gives false.
bool isInWordOfLetters(TextView line, std::size_t column) {
  std::size_t start = column;
  while (start > 1 && line[start - 2] != ' ' && line[start - 2] != '\t') --start;
  return isLetterByte(line[start - 1]);
}

}  // namespace pellastrovin::lint
