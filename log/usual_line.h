// A log line in the usual layout, recognised and read in one look at its first 48 bytes: the
// first pass's quick way past nearly every line of a log.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/byte_vectors.h"
#include "base/text.h"
#include "log/log_entry.h"

namespace pellastrovin {

// What a line in the usual layout says, read from its bytes alone. The usual layout is an entry
// as the log's own example writes it, "MM-DD-YY   H.H  A  TYP     aircraft", with the hours'
// point in column 13 (" 1.5", "12.5" in columns 11-14) or in column 12 ("1.5" in columns 11-13):
// - the date's six digits and two dashes in columns 1-8, a plain month (01-12), blanks in
//   columns 9 and 10;
// - the hours' whole part of one or two digits (the second column a digit), the point, one
//   decimal digit, and blanks up to column 15;
// - the approaches' columns 16-18 of digits and blanks, and a blank in column 19;
// - a type code that counts the hours ("GRT", "SIM", "ACT") in columns 20-22;
// - blanks in columns 23-27, where nothing is read, as far as the line goes; at least 22 bytes,
//   no byte below 32 before the line's end, which is a carriage return or a line feed within
//   the first 47 bytes.
// On such a line the run's rules read exactly these numbers and fail on none, and the log's check
// finds nothing (a plain entry, lint_plain_entry.h) once the window places it on a day of its
// month up to today (MonthWindow::monthsAgoOfPlainDate). Every other line takes the rules' way.
struct UsualLine {
  int month = 0;        // 1-12
  int day = 0;          // 0-99, as its two digits read
  int year = 0;         // the two-digit year, 0-99
  int hoursTenths = 0;  // the hours in tenths: 0-999
  int approaches = 0;   // 0-999
  HoursKind kind = HoursKind::kNone;
  std::size_t hoursLength = 0;  // the hours field's bytes, from column 11 to the decimal
  std::size_t length = 0;       // the line's bytes, without its line end
  std::size_t lineEnd = 0;      // the bytes up to the next line: the line and its line end
};

namespace usual_line {

// The bytes read from a line's first: the caller makes sure they are there.
inline constexpr std::size_t kLook = 48;
constexpr std::size_t kVector = byte_vectors::kBytes;

using byte_vectors::Marks;

// What the layouts want of the line's first 32 columns, byte by byte: a byte from `lowest` to
// `highest`, where a blank first counts as "0" when `blankAsZero` marks it (for the fields of
// digits and blanks). Columns 28-32, the aircraft's, take any byte; the line's end is sought
// apart, and the columns after it are not asked.
struct Template {
  alignas(kVector) std::array<std::uint8_t, 2 * kVector> lowest{};
  alignas(kVector) std::array<std::uint8_t, 2 * kVector> highest{};
  alignas(kVector) std::array<std::uint8_t, 2 * kVector> blankAsZero{};

  constexpr Template& want(int first, int last, char low, char high) {
    for (int column = first; column <= last; ++column) {
      lowest[static_cast<std::size_t>(column - 1)] = static_cast<std::uint8_t>(low);
      highest[static_cast<std::size_t>(column - 1)] = static_cast<std::uint8_t>(high);
    }
    return *this;
  }
  constexpr Template& want(int column, char byte) { return want(column, column, byte, byte); }
  constexpr Template& digits(int first, int last) { return want(first, last, '0', '9'); }
  constexpr Template& digitsOrBlanks(int first, int last) {
    for (int column = first; column <= last; ++column) {
      blankAsZero[static_cast<std::size_t>(column - 1)] = '0' - ' ';
    }
    return digits(first, last);
  }
};

// By the hours' point: in column 12, whole hours in column 11, the decimal in 13, blanks in 14
// and 15; in column 13, whole hours in columns 11 (a digit or a blank) and 12, the decimal in
// 14, a blank in 15.
constexpr int kFirstPointColumn = 12;
constexpr Template templateFor(int pointColumn) {
  Template wanted;
  wanted.want(1, 32, '\0', '\xFF')
      .want(1, 1, '0', '1')
      .digits(2, 2)
      .want(3, '-')
      .digits(4, 5)
      .want(6, '-')
      .digits(7, 8)
      .want(9, 10, ' ', ' ')
      .want(pointColumn, '.')
      .digits(pointColumn - 1, pointColumn - 1)
      .digits(pointColumn + 1, pointColumn + 1)
      .want(pointColumn + 2, 15, ' ', ' ')
      .digitsOrBlanks(16, 18)
      .want(19, ' ')
      .want(20, 22, 'A', 'Z')
      .want(23, 27, ' ', ' ');
  if (pointColumn == 13) wanted.digitsOrBlanks(11, 11);
  return wanted;
}
constexpr std::array<Template, 2> kByPoint = {templateFor(12), templateFor(13)};

// The shortest line: up to the type code's last column. The longest: its end within the look,
// with the byte after it, which a line feed after a carriage return may be.
// The weights of the approaches' three digits, by which of the second and the third are
// digits (bits 0 and 1): the first's in bits 32-47, the second's in 16-31, the third's 1.
constexpr std::array<std::uint64_t, 4> kApproachWeights = [] {
  std::array<std::uint64_t, 4> weights{};
  for (std::size_t after = 0; after < weights.size(); ++after) {
    const std::uint64_t second = (after & 1) != 0 ? 10 : 1;  // the second's digit counts
    const std::uint64_t third = (after & 2) != 0 ? 10 : 1;
    weights[after] = second * third << 32 | third << 16 | 1;
  }
  return weights;
}();
// The bytes of the approaches' field, columns 16-18.
constexpr std::size_t kApproachesLength = 3;
constexpr std::size_t kShortest = 22;
constexpr std::size_t kLongest = kLook - 2;
constexpr std::size_t kTypeCodeAt = 19;
constexpr std::size_t kHoursAt = 10;
// The type codes that count hours, as LogEntry::hoursKindOf reads them: three bytes as one
// number, the first lowest.
constexpr std::uint32_t kGroundTrainerCode = 'G' | 'R' << 8 | 'T' << 16;
constexpr std::uint32_t kSimulatorCode = 'S' | 'I' << 8 | 'M' << 16;
constexpr std::uint32_t kAircraftCode = 'A' | 'C' << 8 | 'T' << 16;

// The columns of `bytes` (16 from column `first`) that hold what `wanted` wants there, as bits.
inline std::uint32_t wantedBits(Marks bytes, const Template& wanted, std::size_t first) {
  using namespace byte_vectors;
  const Marks lowest = vectorAt(wanted.lowest.data() + first);
  const Marks highest = vectorAt(wanted.highest.data() + first);
  const Marks blankAsZero = vectorAt(wanted.blankAsZero.data() + first);
  const Marks read = bytes + (equalMarks(bytes, ' ') & blankAsZero);
  return markBits(std::bit_cast<Marks>(read >= lowest) & std::bit_cast<Marks>(read <= highest));
}

// The value of a byte known to be a digit or a blank: a blank's is 0.
constexpr unsigned valueOf(std::uint64_t byte) {
  return static_cast<unsigned>(byte & 0x0F);
}

}  // namespace usual_line

// Reads the line that starts at `at` (kLook bytes readable from there, all of the log) into
// `line` when it is in the usual layout; false for any other line, which the rules then read.
// Its numbers must be those the rules read, and the check must find nothing on it when the
// window places it by MonthWindow::monthsAgoOfPlainDate: the fuzz target log_pass checks both on
// every line it accepts, and the pass's totals and counts against those of the rules alone.
// The bytes are tested sixteen at a time against what each column wants, with no branch on them
// but for the line's end, the layout and the verdict.
namespace usual_line {

// `readUsualLine` for the layout with the hours' point in column `kPointColumn`: 12 or 13.
template <int kPointColumn>
[[gnu::always_inline]] inline bool readInLayout(const char* at, UsualLine& line) {
  using namespace byte_vectors;
  constexpr std::size_t kLayout = kPointColumn - kFirstPointColumn;
  static_assert(kLayout < kByPoint.size());
  constexpr const Template& kWanted = kByPoint[kLayout];
  const Marks front = vectorAt(at);
  const Marks back = vectorAt(at + kVector);
  const Marks beyond = vectorAt(at + 2 * kVector);
  // The line ends at its first byte below 32, which must be a line end; none stands before
  // column 17, where every column wants a byte of its own.
  const std::uint32_t controls = markBits(belowMarks(back, 32)) | markBits(belowMarks(beyond, 32))
                                                                      << kVector;
  const std::size_t length = kVector + static_cast<std::size_t>(std::countr_zero(controls));
  if (length < kShortest || length > kLongest) return false;
  const char end = at[length];
  const std::uint32_t held = wantedBits(front, kWanted, 0) | wantedBits(back, kWanted, kVector)
                                                                 << kVector;
  const auto inLine = static_cast<std::uint32_t>((std::uint64_t{1} << length) - 1);
  // The type code, and the date's digits as numbers, by arithmetic on words: the bytes are
  // digits and dashes as the template wants, so that no byte carries into the next.
  const auto code = static_cast<std::uint32_t>(byte_words::wordAt<4>(at + kTypeCodeAt) & 0xFFFFFF);
  const bool groundTrainer = code == kGroundTrainerCode;
  const bool inFlight = (code == kSimulatorCode) | (code == kAircraftCode);
  const std::uint64_t dateDigits =
      (byte_words::wordAt(at) ^ 0x3030303030303030u) & 0xFFFF00FFFF00FFFFu;
  const std::uint64_t pairs = dateDigits * 10 + (dateDigits >> 8);
  const auto month = static_cast<unsigned>(pairs & 0xFF);
  const bool usual = ((held & inLine) == inLine) & ((end == '\r') | (end == '\n')) &
                     (month - 1 < 12) & (groundTrainer | inFlight);
  if (!usual) return false;
  // Columns 11-18 in one word: the hours' digits, the point, a blank and the approaches. With
  // the point in column 12 the hours' bytes are moved one column right, a byte 0 coming in, so
  // that both layouts read the whole part's tens (0 when blank or none), ones and the decimal
  // at the same places.
  const std::uint64_t fields = byte_words::wordAt(at + kHoursAt);
  const std::uint64_t hours = (fields & 0xFFFFFFFFu) << (8 * (1 - kLayout));
  const std::uint64_t hourDigits = hours & 0x0F000F0F;
  const auto tenths = static_cast<unsigned>(((hourDigits * 10 + (hourDigits >> 8)) & 0xFF) * 10 +
                                            (hourDigits >> 24));
  // The approaches' digits, their blanks passed over as the number reading passes them: each
  // digit counts ten times for each digit after it, and a blank is no digit (a digit's byte has
  // bit 4 set, a blank's not) and adds 0. The three digits, 16 bits apart, times their weights
  // in the other order, give the sum of their products in bits 32-47, each other product
  // falling below or above.
  const std::uint64_t approaches = fields >> 40;
  const std::uint64_t digits =
      (approaches & 0x0F) | (approaches & 0x0F00) << 8 | (approaches & 0x0F0000) << 16;
  const std::size_t digitsAfter = (approaches >> 12 & 1) | (approaches >> 19 & 2);
  const auto approachesRead =
      static_cast<unsigned>((digits * kApproachWeights[digitsAfter]) >> 32 & 0xFFFF);
  line.month = static_cast<int>(month);
  line.day = static_cast<int>(pairs >> 24 & 0xFF);
  line.year = static_cast<int>(pairs >> 48 & 0xFF);
  line.hoursTenths = static_cast<int>(tenths);
  line.approaches = static_cast<int>(approachesRead);
  line.kind = inFlight ? HoursKind::kInFlight : HoursKind::kGroundTrainer;
  line.hoursLength = kPointColumn + 2 - 11;
  line.length = length;
  line.lineEnd = length + 1 + static_cast<std::size_t>((end == '\r') & (at[length + 1] == '\n'));
  return true;
}

}  // namespace usual_line

// Reads the line that starts at `at` (kLook bytes readable from there, all of the log) into
// `line` when it is in the usual layout; false for any other line, which the rules then read.
// Its numbers must be those the rules read, and the check must find nothing on it when the
// window places it by MonthWindow::monthsAgoOfPlainDate: the fuzz target log_pass checks both on
// every line it accepts, and the pass's totals and counts against those of the rules alone.
// The bytes are tested sixteen at a time against what each column wants, with no branch on them
// but for the line's end, the layout (which a log keeps) and the verdict.
[[gnu::always_inline]] inline bool readUsualLine(const char* at, UsualLine& line) {
  // The point in column 13 or else in column 12, which that layout then asks for.
  if (at[usual_line::kFirstPointColumn] == '.') [[likely]]
    return usual_line::readInLayout<13>(at, line);
  return usual_line::readInLayout<12>(at, line);
}

}  // namespace pellastrovin
