// The terminal port of a file descriptor: TIOCGWINSZ for the size, writeAll for the bytes.
#include "console/terminal/terminal_port.h"

#include <sys/ioctl.h>

#include "console/terminal/descriptor_output.h"

namespace pellastrovin {
namespace {

class DescriptorPort final : public TerminalPort {
 public:
  explicit DescriptorPort(int fd) : fd_(fd) {}

  TerminalSize size() override {
    winsize window{};
    if (ioctl(fd_, TIOCGWINSZ, &window) != 0 || window.ws_row == 0 || window.ws_col == 0) {
      return TerminalSize{};
    }
    return TerminalSize{window.ws_row, window.ws_col};
  }

  void send(std::string_view bytes) override {
    // A failed write means the terminal is gone; the key wait notices that and ends the run.
    if (!bytes.empty()) writeAll(fd_, bytes);
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<TerminalPort> makeDescriptorPort(int fd) {
  return std::make_unique<DescriptorPort>(fd);
}

}  // namespace pellastrovin
