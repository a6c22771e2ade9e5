// A file system that passes each call on to one that can be changed between passes, so that a
// reader made for the whole run can read one pass through a decorator of that pass's own.
#pragma once

#include "log/file_system.h"

namespace pellastrovin {

// Passes every call on to its target, which `routeTo` changes. A file is opened, read and
// closed through one target, unless a failure cut its pass short: its close then goes to the
// target of the time, which lets the pass's decorator go with the failure.
class RoutedFileSystem final : public ForwardingFileSystem {
 public:
  explicit RoutedFileSystem(FileSystem& target) noexcept : ForwardingFileSystem(target) {}

  FileSystem& target() const noexcept { return inner(); }
  void routeTo(FileSystem& target) noexcept { forwardTo(target); }
};

}  // namespace pellastrovin
