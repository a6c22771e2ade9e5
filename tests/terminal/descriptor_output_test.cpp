// Tests of writeAll: whole writes through partial ones, and errors instead of signals.
#include "terminal/descriptor_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace pellastrovin {
namespace {

TEST(WriteAll, MoreThanAPipeHoldsArrivesWhole) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Non-blocking, so that the pipe takes part of the bytes and then asks the writer to wait.
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes += static_cast<char>('a' + i % 26);
  std::string received;
  std::thread reader([&] {
    char buffer[8192];
    ssize_t count;
    while ((count = read(fds[0], buffer, sizeof buffer)) > 0) {
      received.append(buffer, static_cast<std::size_t>(count));
    }
  });
  EXPECT_TRUE(writeAll(fds[1], bytes));
  close(fds[1]);
  reader.join();
  close(fds[0]);
  EXPECT_EQ(received, bytes);
}

TEST(WriteAll, FailuresAreReportedAndLeaveErrnoAlone) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  const struct {
    const char* name;
    int fd;
    int error;
  } cases[] = {{"closed pipe", fds[1], EPIPE},
               {"full disk", full, ENOSPC},
               {"closed descriptor", 1000, EBADF}};
  for (const auto& c : cases) {
    errno = 0;
    EXPECT_FALSE(writeAll(c.fd, "bytes")) << c.name;  // a SIGPIPE would end the test here
    EXPECT_EQ(writeAllError(c.fd, "bytes"), c.error) << c.name;
    EXPECT_EQ(errno, 0) << c.name;
  }
  close(fds[1]);
  close(full);
}

TEST(StandardDescriptors, ClosedOnesAreOpenedOnDevNullAndOutputStillFails) {
  const int savedInput = dup(STDIN_FILENO);
  const int savedOutput = dup(STDOUT_FILENO);
  close(STDIN_FILENO);
  close(STDOUT_FILENO);
  openMissingStandardDescriptors();
  char byte = 0;
  const ssize_t inputRead = read(STDIN_FILENO, &byte, 1);        // an empty input
  const int outputError = writeAllError(STDOUT_FILENO, "lost");  // a closed output stays failing
  const int next = open("/dev/null", O_RDONLY);  // nothing of ours lands on 0-2 any more
  dup2(savedInput, STDIN_FILENO);
  dup2(savedOutput, STDOUT_FILENO);
  close(savedInput);
  close(savedOutput);
  close(next);
  EXPECT_EQ(inputRead, 0);
  EXPECT_EQ(outputError, EBADF);
  EXPECT_GT(next, STDERR_FILENO);
}

}  // namespace
}  // namespace pellastrovin
