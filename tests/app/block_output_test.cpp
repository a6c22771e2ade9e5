// Standard output gathered into blocks: every byte written once, in order, however the texts
// fall across the blocks.
#include "app/block_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace pellastrovin {
namespace {

// What `write` sends to standard output, which goes to a file of its own meanwhile.
template <typename Write>
std::string standardOutputOf(const Write& write) {
  char path[] = "/tmp/block_output_test_XXXXXX";
  const int file = mkstemp(path);
  const int saved = dup(STDOUT_FILENO);
  if (file < 0 || saved < 0 || dup2(file, STDOUT_FILENO) < 0) return "(no output file)";
  write();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::string bytes(static_cast<std::size_t>(lseek(file, 0, SEEK_END)), '\0');
  const ssize_t read = pread(file, bytes.data(), bytes.size(), 0);
  close(file);
  unlink(path);
  return read == static_cast<ssize_t>(bytes.size()) ? bytes : "(short read)";
}

TEST(BlockOutput, WritesEachByteOnceInOrderAcrossBlocksAndGrowth) {
  std::string expected;
  bool written = true;
  const std::string output = standardOutputOf([&] {
    BlockOutput block(16);  // written once 16 bytes are gathered; room made for 32 at first
    for (const std::string text : {"short", " then a text longer than a block", "", "!"}) {
      written = block.add(text) && written;
      expected += text;
    }
    // Written in place after a byte gathered, longer than the room left: the room grows and
    // keeps what was gathered.
    const std::string inPlace(100, 'x');
    char* const into = block.room(inPlace.size());
    inPlace.copy(into, inPlace.size());
    block.wrote(into + inPlace.size());
    expected += inPlace;
    written = block.flushWhenFull() && block.add("end") && block.flush() && written;
    expected += "end";
  });
  EXPECT_TRUE(written);
  EXPECT_EQ(output, expected);
}

}  // namespace
}  // namespace pellastrovin
