// A file system that passes each call on to one that can be changed between passes, so that a
// reader made for the whole run can read one pass through a decorator of that pass's own.
#pragma once

#include <cstddef>

#include "log/file_system.h"

namespace pellastrovin {

// Passes every call on to its target, which `routeTo` changes. A file is opened, read and
// closed through one target, unless a failure cut its pass short: its close then goes to the
// target of the time, which lets the pass's decorator go with the failure.
class RoutedFileSystem final : public FileSystem {
 public:
  explicit RoutedFileSystem(FileSystem& target) noexcept : target_(&target) {}

  FileSystem& target() const noexcept { return *target_; }
  void routeTo(FileSystem& target) noexcept { target_ = &target; }

  OpenResult openForReading(const char* name) override { return target_->openForReading(name); }
  ReadResult read(int descriptor, char* into, std::size_t capacity) override {
    return target_->read(descriptor, into, capacity);
  }
  int close(int descriptor) override { return target_->close(descriptor); }
  ListResult listCurrentDirectory() override { return target_->listCurrentDirectory(); }
  OpenResult openScratchFile() override { return target_->openScratchFile(); }
  int append(int descriptor, const char* bytes, std::size_t count) override {
    return target_->append(descriptor, bytes, count);
  }
  ReadResult readAt(int descriptor, std::size_t offset, char* into, std::size_t capacity) override {
    return target_->readAt(descriptor, offset, into, capacity);
  }
  std::string shownName(const std::string& name) const override { return target_->shownName(name); }

 private:
  FileSystem* target_;
};

}  // namespace pellastrovin
