// Command line on POSIX: argv is already the program's bytes, and terminals take UTF-8.
#include "platform/command_line.h"

namespace pinmark {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i]);
  return args;
}

void useUtf8ConsoleOutput() {}

}  // namespace pinmark
