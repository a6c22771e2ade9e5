// The benchmark's stopwatch: runs one command and prints its wall time and peak memory.
//
// A process started straight from the benchmark script would inherit the script's own peak
// memory in its figure (the kernel keeps the larger of the old and the new image's peak across
// exec), so the script starts every command through this small program instead.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Seconds on the monotonic clock.
double secondsNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Makes `descriptor`, opened close-on-exec, the child's `target` descriptor, kept across exec;
// or ends the child. (dup2 onto itself would keep the close-on-exec flag.)
void redirect(int descriptor, int target) {
  const bool kept =
      descriptor == target ? fcntl(target, F_SETFD, 0) == 0 : dup2(descriptor, target) == target;
  if (!kept) _exit(127);
}

}  // namespace

// Usage: run_measured <output file> <command> [arguments...]. Runs the command in the current
// directory with standard input from /dev/null and standard output to the file, then prints
// "<seconds> <peak resident KiB> <exit status>" on standard output.
int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output file> <command> [arguments...]\n", argv[0]);
    return 2;
  }
  // Both files are opened before the clock starts: emptying the output of an earlier run (a
  // --lint with a finding on every line leaves 232 MB) frees its pages, which costs the kernel
  // 14-28 ms, a cost of the stopwatch and not of the command timed.
  const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int output = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (input < 0 || output < 0) {
    std::perror(argv[1]);
    return 2;
  }
  const double started = secondsNow();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) {
    redirect(input, STDIN_FILENO);
    redirect(output, STDOUT_FILENO);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  close(input);
  close(output);
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("wait4");
      return 2;
    }
  }
  const double elapsed = secondsNow() - started;
  const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%.9f %ld %d\n", elapsed, usage.ru_maxrss, exitStatus);
  return 0;
}
