// Runs a program with arguments and collects its exit status and both output streams.
#pragma once

#include <string>
#include <vector>

namespace pinmark::testing_support {

struct ProcessResult {
  int status = -1;  // exit status; -1 when the program could not be started or did not exit
  std::string out, err;
};

// Runs program with args (UTF-8) in the current directory with the current environment.
// Line breaks in the output are "\n" on every platform.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args);

}  // namespace pinmark::testing_support
