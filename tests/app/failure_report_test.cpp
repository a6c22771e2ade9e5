// The failure report's text and the message table behind it.
#include <gtest/gtest.h>

#include "app/end_sequence.h"
#include "base/run_failure.h"

namespace pellastrovin {
namespace {

// Pins what a failed run tells the user: the framed line that failureReportText builds from a
// number and a location, and the message lookup behind its first words. Both tests construct
// RunFailure directly, so neither reads a log.
TEST(FailureReport, IsOneLineBetweenLineEndsWithTheLocationInUpperCaseHex) {
  const RunFailure missing(failure_number::kFileNotFound, failure_site::kOpenLog);
  EXPECT_EQ(failureReportText(missing),
            "\r\nFile not found in module IFR      at address 1000:0010\r\n");
  // Each half of the location is padded to four digits: 0x00EF has to come out as 00EF, not EF.
  const RunFailure picture(failure_number::kIllegalFunctionCall, FailureLocation{0xABCD, 0x00EF});
  EXPECT_EQ(failureReportText(picture),
            "\r\nIllegal function call in module IFR      at address ABCD:00EF\r\n");
}

TEST(FailureReport, MessagesFollowTheTableAndUnknownNumbersAreUnprintable) {
  const struct {
    std::uint8_t number;
    std::string_view message;
  } cases[] = {
      {5, "Illegal function call"},
      {6, "Overflow"},
      {7, "Out of memory"},
      {13, "Type mismatch"},
      {14, "Out of string space"},
      {53, "File not found"},
      {55, "File already open"},
      {57, "Device I/O error"},
      {61, "Disk full"},
      {62, "Input past end of file"},
      {68, "Device unavailable"},
      {70, "Permission denied"},
      {71, "Disk not ready"},
      {72, "Disk-media error"},
      {75, "Path/File access error"},
      {76, "Path not found"},
      {1, "Unprintable error"},
      {54, "Unprintable error"},
      {255, "Unprintable error"},
  };
  for (const auto& row : cases) {
    const RunFailure failure(row.number, failure_site::kOpenLog);
    // The cast makes a mismatch print the number as digits, since a std::uint8_t would stream as a
    // character.
    EXPECT_EQ(failure.message(), row.message) << int{row.number};
    // what() has to give the same words as message().
    EXPECT_EQ(std::string_view(failure.what()), row.message);
  }
}

}  // namespace
}  // namespace pellastrovin
