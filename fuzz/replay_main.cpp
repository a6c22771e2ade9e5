// Runs a fuzz target over saved inputs, so that the normal test build replays each corpus.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

// The regular files named by `arguments`: each file itself, each directory's files, sorted.
std::vector<std::filesystem::path> inputsNamed(int count, char** arguments) {
  std::vector<std::filesystem::path> inputs;
  for (int index = 1; index < count; ++index) {
    const std::filesystem::path named = arguments[index];
    if (std::filesystem::is_directory(named)) {
      for (const auto& entry : std::filesystem::directory_iterator(named)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
      }
    } else {
      inputs.push_back(named);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

std::vector<std::uint8_t> contentOf(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

// Usage: <replay> <corpus directory or input file>... ; fails when there is nothing to run.
int main(int argc, char** argv) {
  const std::vector<std::filesystem::path> inputs = inputsNamed(argc, argv);
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 1;
  }
  for (const std::filesystem::path& input : inputs) {
    // Printed first, so that the input of a crash is the last one named.
    std::printf("replaying %s\n", input.string().c_str());
    std::fflush(stdout);
    const std::vector<std::uint8_t> bytes = contentOf(input);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  std::printf("replayed %zu inputs\n", inputs.size());
  return 0;
}
