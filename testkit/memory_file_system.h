// A file system held in memory for tests, fuzz targets and benchmarks: files by name, errors
// queued for the calls, and reads that hand out a limited number of bytes.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <utility>

#include "log/file_system.h"
#include "log/flight_log_reader.h"

namespace pellastrovin {

// Files held in memory behind the reader's seam, opened and read without system calls. Each
// call first takes the next error queued for its kind (0 lets it go through); a descriptor not
// open is refused with EBADF and counted.
class MemoryFileSystem final : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  std::deque<int> openErrors, readErrors, closeErrors, scratchErrors, appendErrors;
  int listError = 0;
  // The most bytes one read hands out, however many are asked for.
  std::size_t readLimit = SIZE_MAX;
  int closes = 0;
  // Whether the files are regular ones; false makes them read as FIFOs would be told.
  bool regularFiles = true;
  // Reads and closes of a descriptor that was not open.
  int badDescriptorCalls = 0;
  // Opens of a file by name that found it.
  int opens = 0;

  MemoryFileSystem() = default;
  // A directory that holds the log with `content`.
  explicit MemoryFileSystem(std::string content, std::size_t mostPerRead = SIZE_MAX)
      : readLimit(mostPerRead) {
    files[kLogFileName] = std::move(content);
  }

  // The files open now, scratch files included.
  std::size_t openCount() const { return open_.size() + scratch_.size(); }

  OpenResult openForReading(const char* name) override {
    if (const int error = next(openErrors)) return {-1, error};
    if (files.find(name) == files.end()) return {-1, ENOENT};
    const int descriptor = nextDescriptor_++;
    open_[descriptor] = {name, 0};
    ++opens;
    return {descriptor, 0, regularFiles};
  }

  ReadResult read(int descriptor, char* into, std::size_t capacity) override {
    if (const int error = next(readErrors)) return {0, error};
    const auto file = open_.find(descriptor);
    if (file == open_.end()) {
      ++badDescriptorCalls;
      return {0, EBADF};
    }
    auto& [name, position] = file->second;
    const std::string& content = files.at(name);
    const std::size_t count = std::min({capacity, readLimit, content.size() - position});
    std::memcpy(into, content.data() + position, count);
    position += count;
    return {count, 0};
  }

  int close(int descriptor) override {
    if (scratch_.erase(descriptor) == 1) return 0;
    ++closes;
    if (open_.erase(descriptor) == 0) {
      ++badDescriptorCalls;
      return EBADF;
    }
    return next(closeErrors);
  }

  ListResult listCurrentDirectory() override {
    ListResult listing;
    for (const auto& [name, content] : files) listing.names.push_back(name);
    listing.error = listError;
    return listing;
  }

  OpenResult openScratchFile() override {
    if (const int error = next(scratchErrors)) return {-1, error};
    const int descriptor = nextDescriptor_++;
    scratch_[descriptor].clear();
    return {descriptor, 0};
  }

  int append(int descriptor, const char* bytes, std::size_t count) override {
    if (const int error = next(appendErrors)) return error;
    const auto file = scratch_.find(descriptor);
    if (file == scratch_.end()) {
      ++badDescriptorCalls;
      return EBADF;
    }
    file->second.append(bytes, count);
    return 0;
  }

  ReadResult readAt(int descriptor, std::size_t offset, char* into, std::size_t capacity) override {
    if (const int error = next(readErrors)) return {0, error};
    const auto file = scratch_.find(descriptor);
    if (file == scratch_.end()) {
      ++badDescriptorCalls;
      return {0, EBADF};
    }
    const std::string& content = file->second;
    const std::size_t count =
        offset >= content.size() ? 0 : std::min({capacity, readLimit, content.size() - offset});
    std::memcpy(into, content.data() + std::min(offset, content.size()), count);
    return {count, 0};
  }

 private:
  static int next(std::deque<int>& errors) {
    if (errors.empty()) return 0;
    const int error = errors.front();
    errors.pop_front();
    return error;
  }

  // Each open file's name and the position of its next byte, by descriptor.
  std::map<int, std::pair<std::string, std::size_t>> open_;
  // Each scratch file's bytes, by descriptor.
  std::map<int, std::string> scratch_;
  int nextDescriptor_ = 3;
};

}  // namespace pellastrovin
