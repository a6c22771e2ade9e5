// Checking a JSON object the program writes against its installed schema, with a real validator.
#pragma once

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace pellastrovin::testing {

// Whether `document` is valid against share/status.schema.json, by Python's jsonschema (the
// script testkit/check_json_schema.py); the validator's complaints when it is not.
inline ::testing::AssertionResult matchesStatusSchema(const std::string& document) {
  std::string path = (std::filesystem::temp_directory_path() / "pellastrovin-json-XXXXXX").string();
  const int descriptor = ::mkstemp(path.data());
  if (descriptor < 0) return ::testing::AssertionFailure() << "no scratch file for the document";
  ::close(descriptor);
  std::ofstream(path, std::ios::binary) << document;
  // Each path in single quotes, for the shell that popen runs; none of them holds one.
  const std::string command = std::string("'" PELLASTROVIN_PYTHON "' '" PELLASTROVIN_SOURCE_DIR
                                          "/testkit/check_json_schema.py' '" PELLASTROVIN_SOURCE_DIR
                                          "/share/status.schema.json' '") +
                              path + "' 2>&1";
  std::string said;
  int status = -1;
  if (FILE* validator = ::popen(command.c_str(), "r")) {
    char buffer[512];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, validator)) > 0;) {
      said.append(buffer, count);
    }
    status = ::pclose(validator);
  }
  std::filesystem::remove(path);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << said << "in\n" << document;
}

}  // namespace pellastrovin::testing
