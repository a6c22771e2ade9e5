// Fuzz target: scripts of items, endings, numbers, colours, control codes and clears written
// through the screen writer onto a device that only watches.
//
// Input: a script of operations, each an operation byte (its low three bits pick the
// operation, the others shape it) followed by the bytes it takes.
// Checks: the cursor stays in rows 1-24 and columns 1-81, at every operation and at every call
// the device gets; row 25 changes only by a clear; an item of ordinary characters lands where
// the fit rule puts it and changes no other cell; a picture's text is as wide as the picture or
// marked "%"; failures are only 5, for a bad colour, blank count or picture, and change
// nothing; finish blanks row 25 in colour 7 and reaches the device once. A second writer is
// given the same script with its items written by writeInFull, a character at a time, also the
// items of a row that the first writes in one call: after every operation both hold the same
// grid, cursor and colour, and their devices heard the same.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "console/number_picture.h"
#include "console/screen_writer.h"
#include "fuzz/fuzz_support.h"
#include "testkit/recording_screen.h"

namespace pellastrovin::fuzz {
namespace {

bool inPrintWindow(ScreenCursor cursor) {
  return cursor.row >= 1 && cursor.row <= kPrintWindowRows && cursor.column >= 1 &&
         cursor.column <= kScreenColumns + 1;
}

// The codes that act instead of being shown.
bool isControlCode(std::uint8_t code) {
  return code == 7 || (code >= 9 && code <= 13) || (code >= 28 && code <= 31);
}

bool isOrdinary(TextView item) {
  return std::none_of(item.begin(), item.end(),
                      [](char code) { return isControlCode(static_cast<std::uint8_t>(code)); });
}

bool holdsClear(TextView item) {
  return item.find('\x0c') != TextView::npos;
}

// Whether two rows, or two grids, hold the same cells. Compared as bytes, which the fuzzer's
// comparison tracing sees as one call rather than a comparison per cell.
template <typename Cells>
bool sameCells(const Cells& a, const Cells& b) {
  static_assert(std::has_unique_object_representations_v<Cells>);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

ScreenRow blankRow(std::uint8_t attribute) {
  ScreenRow row;
  row.fill(ScreenCell{' ', attribute});
  return row;
}

// Where an item of `length` ordinary characters (1 to 80) written at `cursor` must land, and
// the grid it must leave: by the fit rule a line end first when it does not fit in the rest
// of the row and the cursor is not in column 1, scrolling rows 1-24 on row 24.
struct Landing {
  ScreenCursor start;
  ScreenGrid grid;
};

Landing landingOf(const ScreenGrid& before, ScreenCursor cursor, std::size_t length,
                  std::uint8_t attribute) {
  Landing landing{cursor, before};
  const auto room = static_cast<std::size_t>(kScreenColumns + 1 - cursor.column);
  if (length > room && cursor.column != 1) {
    landing.start.column = 1;
    if (cursor.row < kPrintWindowRows) {
      ++landing.start.row;
    } else {
      std::copy(before.begin() + 1, before.begin() + kPrintWindowRows, landing.grid.begin());
      landing.grid[kPrintWindowRows - 1] = blankRow(attribute);
    }
  }
  return landing;
}

// A picture from the input: the two the program uses, one of any shape, or raw bytes.
Text pictureFrom(FuzzInput& input) {
  const std::uint8_t choice = input.byte();
  switch (choice % 4) {
    case 0:
      return "##.#";
    case 1:
      return "###";
    case 2: {
      Text picture(1 + (choice >> 2) % 24, '#');
      const std::uint8_t fraction = input.byte();
      if (fraction & 1) picture += '.' + Text(fraction >> 1 & 15, '#');
      return picture;
    }
    default:
      return Text(input.bytes(choice >> 2 & 7));
  }
}

// A value from the input: one from the worked examples and the edges, or any 32-bit pattern.
float valueFrom(FuzzInput& input, bool anyPattern) {
  static constexpr float kValues[] = {0.0f,    -0.0f,    0.04f,    0.05f,    2.45f,   5.95f,
                                      9.96f,   99.95f,   99.96f,   4321.5f,  -0.04f,  -9.96f,
                                      999.5f,  -100.0f,  1.0e6f,   9.96e6f,  -1.0e5f, 1.0e7f,
                                      3.4e38f, -3.4e38f, 1.0e-45f, 1.0f / 3, 12.25f,  6.05f};
  if (anyPattern) return std::bit_cast<float>(input.uint32());
  return kValues[input.byte() % std::size(kValues)];
}

// Checks that the failing call `step` raised 5 and left the writer as it was.
template <typename Step>
void checkRefused(ScreenWriter& writer, Step&& step) {
  const ScreenGrid grid = writer.grid();
  const ScreenCursor cursor = writer.cursor();
  const std::uint8_t attribute = writer.attribute();
  try {
    step();
    check(false, "the call fails");
  } catch (const RunFailure& failure) {
    checkFailure(failure, {failure_number::kIllegalFunctionCall}, "the screen writer");
  }
  check(sameCells(writer.grid(), grid) && writer.cursor() == cursor &&
            writer.attribute() == attribute,
        "a refused call changes nothing");
}

void writeItem(ScreenWriter& writer, TextView item, Ending ending) {
  const ScreenCursor cursor = writer.cursor();
  const bool modelled = isOrdinary(item) && !item.empty() && item.size() <= kScreenColumns;
  const Landing landing = landingOf(writer.grid(), cursor, item.size(), writer.attribute());
  writer.write(item, ending);
  if (!modelled || ending == Ending::EndLine) {
    if (ending == Ending::EndLine) check(writer.cursor().column == 1, "a line end is column 1");
    return;
  }
  ScreenGrid expected = landing.grid;
  for (std::size_t index = 0; index < item.size(); ++index) {
    expected[static_cast<std::size_t>(landing.start.row - 1)]
            [static_cast<std::size_t>(landing.start.column - 1) + index] =
                ScreenCell{static_cast<std::uint8_t>(item[index]), writer.attribute()};
  }
  check(sameCells(writer.grid(), expected),
        "an item lands where the fit rule puts it, and only there");
  check(writer.cursor() ==
            ScreenCursor{landing.start.row, landing.start.column + static_cast<int>(item.size())},
        "the cursor stays behind the item");
}

void writePicture(ScreenWriter& writer, float value, TextView picture) {
  std::optional<Text> formatted;
  try {
    formatted = NumberPicture::format(value, picture);
  } catch (const RunFailure& failure) {
    checkFailure(failure, {failure_number::kIllegalFunctionCall}, "a picture");
  }
  if (!formatted) {
    checkRefused(writer, [&] { writer.writePicture(value, picture); });
    return;
  }
  check(!formatted->empty() && ((*formatted)[0] == '%' || formatted->size() == picture.size()),
        "a picture's text is as wide as the picture, or marked as wider");
  check(isOrdinary(*formatted), "a picture's text holds no control code");
  writer.writePicture(value, picture);
}

// A row of thirteen items, as many as the review's, of up to 31 input bytes each (0x20 in a
// length byte takes up to 95), some empty: written at once by the first writer and one by one
// by the second, a character at a time. Returns whether an item held a clear.
bool writeRow(ScreenWriter& writer, ScreenWriter& second, FuzzInput& input, Ending ending) {
  std::array<TextView, 13> items;
  bool cleared = false;
  for (TextView& item : items) {
    const std::uint8_t length = input.byte();
    item = input.bytes(length % ((length & 0x20) != 0 ? 96u : 32u));
    cleared = cleared || holdsClear(item);
  }
  writer.write({items[0], items[1], items[2], items[3], items[4], items[5], items[6], items[7],
                items[8], items[9], items[10], items[11], items[12]},
               ending);
  for (std::size_t index = 0; index < items.size(); ++index) {
    second.writeInFull(items[index], index + 1 < items.size() ? Ending::StayOnLine : ending);
  }
  return cleared;
}

// Does to the second writer what the script did to the first; a failure it raises is the one
// the first was checked for.
template <typename Step>
void onSecond(Step&& step) {
  try {
    step();
  } catch (const RunFailure&) {
  }
}

void runOne(FuzzInput& input) {
  testing::RecordingScreen device;
  device.cursorShown = [](ScreenCursor cursor) {
    check(inPrintWindow(cursor), "the device's cursor is in the print window when shown");
  };
  ScreenWriter writer(device);
  device.observe(writer);
  writer.start();
  check(device.takeOvers == 1 && writer.attribute() == kNormalAttribute, "start takes over once");
  ScreenRow lastRow = writer.grid()[kScreenRows - 1];
  testing::RecordingScreen secondDevice;
  ScreenWriter second(secondDevice);
  secondDevice.observe(second);
  second.start();

  while (!input.empty()) {
    const std::uint8_t operation = input.byte();
    const Ending ending = (operation & 8) != 0 ? Ending::EndLine : Ending::StayOnLine;
    bool cleared = false;
    switch (operation & 7) {
      case 0: {  // an item of input bytes, up to 255 of them, or up to 4080 from 0x80 on
        if ((operation & 0x40) != 0) {
          cleared = writeRow(writer, second, input, ending);
          break;
        }
        const std::size_t length = input.byte() * ((operation & 0x80) != 0 ? 16u : 1u);
        const TextView item = input.bytes(length);
        cleared = holdsClear(item);
        writeItem(writer, item, ending);
        second.writeInFull(item, ending);
        break;
      }
      case 1: {  // an item of one repeated code, up to 127 long, or up to 4095 with 0x10
        const auto length = static_cast<std::uint16_t>(input.int16());
        const Text item(length % ((operation & 0x10) != 0 ? 4096u : 128u),
                        static_cast<char>(input.byte()));
        cleared = holdsClear(item);
        writeItem(writer, item, ending);
        second.writeInFull(item, ending);
        break;
      }
      case 2: {
        const float value = valueFrom(input, (operation & 0x10) != 0);
        const Text picture = pictureFrom(input);
        writePicture(writer, value, picture);
        onSecond([&] { second.writePicture(value, picture); });
        break;
      }
      case 3:
        writer.endLine();
        second.endLine();
        check(writer.cursor().column == 1, "a line end goes to column 1");
        break;
      case 4:
        writer.clear();
        second.clear();
        cleared = true;
        check(writer.cursor() == ScreenCursor{1, 1}, "a clear homes the cursor");
        break;
      case 5: {  // a colour near the accepted ones, or any
        const std::int16_t colour = (operation & 0x10) != 0
                                        ? input.int16()
                                        : static_cast<std::int16_t>(input.byte() % 40 - 4);
        if (colour >= 0 && colour <= 31) {
          writer.setForeground(colour);
        } else {
          checkRefused(writer, [&] { writer.setForeground(colour); });
        }
        onSecond([&] { second.setForeground(colour); });
        break;
      }
      case 6: {
        const std::int16_t count = input.int16();
        if (count >= 0) {
          check(ScreenWriter::blanks(count) == Text(static_cast<std::size_t>(count), ' '),
                "blanks gives that many blanks");
        } else {
          checkRefused(writer, [&] { ScreenWriter::blanks(count); });
        }
        break;
      }
      default:  // what waiting for a key asks of the screen, and the bell
        for (ScreenWriter* const each : {&writer, &second}) {
          switch (operation >> 3 & 3) {
            case 0:
              each->presentFrame();
              break;
            case 1:
              each->repaintFrame();
              break;
            case 2:
              each->releaseScreen();
              each->reclaimScreen();
              break;
            default:
              each->bell();
              break;
          }
        }
        break;
    }
    check(sameCells(writer.grid(), second.grid()) && writer.cursor() == second.cursor() &&
              writer.attribute() == second.attribute() && device.events == secondDevice.events,
          "write does what writeInFull does, a character at a time");
    device.events.clear();
    secondDevice.events.clear();
    check(inPrintWindow(writer.cursor()), "the cursor stays in rows 1-24, columns 1-81");
    const ScreenRow& row25 = writer.grid()[kScreenRows - 1];
    if (cleared) {
      check(sameCells(row25, blankRow(writer.attribute())), "a clear blanks row 25");
    } else {
      check(sameCells(row25, lastRow), "row 25 never receives text");
    }
    lastRow = row25;
  }

  const ScreenCursor cursor = writer.cursor();
  writer.finish();
  writer.finish();
  check(device.handBacks == 1, "only the first finish reaches the device");
  check(sameCells(writer.grid()[kScreenRows - 1], blankRow(kNormalAttribute)) &&
            sameCells(device.handedBack, writer.grid()) && writer.cursor() == cursor,
        "finish blanks row 25 in colour 7 and hands back the grid at the cursor");
}

}  // namespace
}  // namespace pellastrovin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pellastrovin::fuzz::FuzzInput input(data, size);
  pellastrovin::fuzz::runOne(input);
  return 0;
}
