// The ways a run ends before its last step: a failure (RunFailure, with its number, its
// message and where it happened), an end by a signal (EndBySignal), Q while the log is still
// being read (EndByQuitKey) and output refused (OutputFailed). README.md, "For developers",
// says who throws and who catches each.
#pragma once

#include <cstdint>
#include <exception>
#include <string_view>

namespace pellastrovin {

// Where a failure happened, shown in its report as BBBB:SSSS in hexadecimal.
struct FailureLocation {
  std::uint16_t block = 0;  // the block of code that holds the failing step
  std::uint16_t step = 0;   // the step within that block
  friend bool operator==(const FailureLocation&, const FailureLocation&) = default;
};

// Every step that can fail has its own fixed location, listed here and nowhere else.
// Blocks: 0x1000 the log reader, 0x2000 text cutting and joining, 0x3000 number reading,
// 0x4000 log line fields, 0x5000 the month window, 0x6000 the tally, 0x7000 the screen writer,
// 0x8000 key input, 0x9000 the run itself.
// Steps count up in 0x10s within a block, in the order the block runs them; a new step gets
// the next free number, and a number once given is never reused for another step.
namespace failure_site {
inline constexpr FailureLocation kOpenLog{0x1000, 0x0010};
inline constexpr FailureLocation kReadLogBlock{0x1000, 0x0020};
inline constexpr FailureLocation kReadLineAtEnd{0x1000, 0x0030};
inline constexpr FailureLocation kReadLineTooLong{0x1000, 0x0040};
inline constexpr FailureLocation kCloseLog{0x1000, 0x0050};
inline constexpr FailureLocation kOpenLogAlreadyOpen{0x1000, 0x0060};
inline constexpr FailureLocation kOpenLogBuffer{0x1000, 0x0070};
inline constexpr FailureLocation kListLogDirectory{0x1000, 0x0080};
inline constexpr FailureLocation kOpenLogOtherCase{0x1000, 0x0090};
inline constexpr FailureLocation kReadLineNoSpace{0x1000, 0x00A0};
inline constexpr FailureLocation kReadLogCopy{0x1000, 0x00B0};

inline constexpr FailureLocation kLeftPart{0x2000, 0x0010};
inline constexpr FailureLocation kMiddlePart{0x2000, 0x0020};
inline constexpr FailureLocation kJoinTexts{0x2000, 0x0030};

inline constexpr FailureLocation kReadNumber{0x3000, 0x0010};

inline constexpr FailureLocation kEntryMonth{0x4000, 0x0010};
inline constexpr FailureLocation kEntryYear{0x4000, 0x0020};
inline constexpr FailureLocation kEntryHoursCut{0x4000, 0x0030};
inline constexpr FailureLocation kEntryHours{0x4000, 0x0040};
inline constexpr FailureLocation kEntryApproaches{0x4000, 0x0050};

inline constexpr FailureLocation kTodayMonth{0x5000, 0x0010};
inline constexpr FailureLocation kTodayYear{0x5000, 0x0020};
inline constexpr FailureLocation kWindowLineMonth{0x5000, 0x0030};
inline constexpr FailureLocation kWindowLineYear{0x5000, 0x0040};
inline constexpr FailureLocation kWindowArithmetic{0x5000, 0x0050};
inline constexpr FailureLocation kWindowDateText{0x5000, 0x0060};
inline constexpr FailureLocation kTodayClock{0x5000, 0x0070};

inline constexpr FailureLocation kTallyHours{0x6000, 0x0010};
inline constexpr FailureLocation kTallyGroundTrainer{0x6000, 0x0020};
inline constexpr FailureLocation kTallyInFlight{0x6000, 0x0030};
inline constexpr FailureLocation kTallyApproaches{0x6000, 0x0040};
inline constexpr FailureLocation kTallyTotal{0x6000, 0x0050};

inline constexpr FailureLocation kSetForeground{0x7000, 0x0010};
inline constexpr FailureLocation kBlanks{0x7000, 0x0020};
inline constexpr FailureLocation kNumberPicture{0x7000, 0x0030};

// 0x8000 key input.
inline constexpr FailureLocation kKeyInputWakePipe{0x8000, 0x0010};

// 0x9000 the run itself.
inline constexpr FailureLocation kRunOutOfMemory{0x9000, 0x0010};
}  // namespace failure_site

// The failure numbers the program can raise.
namespace failure_number {
inline constexpr std::uint8_t kIllegalFunctionCall = 5;
inline constexpr std::uint8_t kOverflow = 6;
inline constexpr std::uint8_t kOutOfMemory = 7;
inline constexpr std::uint8_t kTypeMismatch = 13;
inline constexpr std::uint8_t kOutOfStringSpace = 14;
inline constexpr std::uint8_t kFileNotFound = 53;
inline constexpr std::uint8_t kFileAlreadyOpen = 55;
inline constexpr std::uint8_t kDeviceIoError = 57;
inline constexpr std::uint8_t kDiskFull = 61;  // standard output on a full disk (an exit status)
inline constexpr std::uint8_t kInputPastEndOfFile = 62;
inline constexpr std::uint8_t kDeviceUnavailable = 68;
inline constexpr std::uint8_t kPermissionDenied = 70;
inline constexpr std::uint8_t kDiskNotReady = 71;
inline constexpr std::uint8_t kDiskMediaError = 72;
inline constexpr std::uint8_t kPathFileAccessError = 75;
inline constexpr std::uint8_t kPathNotFound = 76;
}  // namespace failure_number

// The message of a failure number; numbers without a row of their own are "Unprintable error".
std::string_view failureMessage(std::uint8_t number);

// Thrown where a step fails. The outermost level of each mode catches it and ends the run with
// its number (runAndEnd in app/program_run.cpp, runStatusReport, runLint). Below that it is
// caught only where a failure is the answer asked for, not an end: the log's check turns a
// line's failure into a finding and goes on (log/lint_*.cpp), the failure's place in the log
// is looked up after the run and is unknown when that fails (app/failure_place.cpp), and the
// end sequence closes the log whether or not the close fails (app/end_sequence.cpp).
class RunFailure : public std::exception {
 public:
  // `systemError` is the system's error number (errno) behind a failed system call, else 0.
  RunFailure(std::uint8_t number, FailureLocation location, int systemError = 0) noexcept
      : number_(number), location_(location), systemError_(systemError) {}

  std::uint8_t number() const noexcept { return number_; }
  std::string_view message() const noexcept { return failureMessage(number_); }
  FailureLocation location() const noexcept { return location_; }
  int systemError() const noexcept { return systemError_; }
  const char* what() const noexcept override { return message().data(); }

 private:
  std::uint8_t number_;
  FailureLocation location_;
  int systemError_;
};

// Another process sent SIGTERM, SIGHUP, SIGINT or SIGQUIT, or the terminal went away (a hang-up,
// SIGHUP whether or not the signal came). Thrown by the key input (terminal/keyboard_input.cpp)
// at a key wait or a look at the recorded signals; the run ends, then the signal is raised again
// with its default action (reraiseSignal), so the sender sees how it ended.
class EndBySignal : public std::exception {
 public:
  explicit EndBySignal(int signalNumber) noexcept : signalNumber_(signalNumber) {}
  int signalNumber() const noexcept { return signalNumber_; }
  const char* what() const noexcept override { return "ended by a signal"; }

 private:
  int signalNumber_;
};

// Q was typed while the program was busy with no prompt shown (a first pass that keeps the
// summary waiting): thrown by the key input (terminal/keyboard_input.cpp) while the reading
// row shows; the run ends as after Q at the summary.
class EndByQuitKey : public std::exception {
 public:
  const char* what() const noexcept override { return "ended by the quit key"; }
};

// Standard output refused the screen's bytes: the run stops at once, and its end names the error
// the device keeps (ScreenDevice::outputError).
class OutputFailed : public std::exception {
 public:
  const char* what() const noexcept override { return "output failed"; }
};

}  // namespace pellastrovin
