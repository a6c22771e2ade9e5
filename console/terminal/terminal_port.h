// What the terminal device needs of the system: the terminal's size and a way to send bytes.
#pragma once

#include <memory>
#include <string_view>

#include "console/terminal/terminal_size.h"

namespace pellastrovin {

class TerminalPort {
 public:
  virtual ~TerminalPort() = default;

  // The terminal's size now; 80 by 25 when the system cannot tell it.
  virtual TerminalSize size() = 0;
  // Sends `bytes` to the terminal in one write; a terminal that has gone away takes nothing.
  virtual void send(std::string_view bytes) = 0;
};

// The port of the terminal open on file descriptor `fd`.
std::unique_ptr<TerminalPort> makeDescriptorPort(int fd);

}  // namespace pellastrovin
