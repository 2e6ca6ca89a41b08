// pinmark-cli: the command-line companion. Finds the command named by the first argument in
// the command table and runs it; --help lists the commands.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "platform/command_line.h"

namespace pinmark::cli {
namespace {

// Matches the first process argument against the command table and passes the rest to that
// command's run function, whose return value becomes the exit status. A lone help word is answered
// here, before a command sees it. Output goes through an Io pair bound to the standard streams,
// and main tests standard output after the command has returned.
void printHelp(std::ostream& out) {
  out << "usage: pinmark-cli COMMAND [ARGS...]\n"
         "\n"
         "Commands:\n";
  for (const Command& c : commands()) {
    out << "  " << c.name << ": " << c.summary << "\n";
    std::string_view forms = c.synopsis;
    while (!forms.empty()) {
      const size_t end = forms.find('\n');
      // On the last form end is npos, and substr(0, npos) takes what is left.
      out << "      pinmark-cli " << forms.substr(0, end) << "\n";
      forms = end == std::string_view::npos ? std::string_view() : forms.substr(end + 1);
    }
  }
  out << "\nExit status: 0 success, 1 failure, 2 wrong command line.\n";
}

bool isHelp(std::string_view a) {
  return a == "--help" || a == "-h" || a == "help";
}

int run(const std::vector<std::string>& args, Io& io) {
  if (args.empty()) return usageError(io, "no command given");
  if (isHelp(args[0])) {
    printHelp(io.out);
    return kExitOk;
  }
  for (const Command& c : commands()) {
    if (c.name != args[0]) continue;
    const std::span<const std::string> rest(args.data() + 1, args.size() - 1);
    // Help is recognised only as the sole argument; with more, the command gets the word itself.
    if (rest.size() == 1 && isHelp(rest[0])) {
      printHelp(io.out);
      return kExitOk;
    }
    return c.run(rest, io);
  }
  return usageError(io, "unknown command " + args[0]);
}

}  // namespace
}  // namespace pinmark::cli

int main(int argc, char** argv) {
  pinmark::useUtf8ConsoleOutput();  // results are UTF-8 text
  pinmark::cli::Io io{std::cout, std::cerr};
  const int status = pinmark::cli::run(pinmark::commandLineArguments(argc, argv), io);
  std::cout.flush();
  // Buffered output can fail as late as the flush, so the stream is tested after it; a write error
  // turns even a success status into 1.
  if (!std::cout) {
    std::cerr << "pinmark-cli: cannot write the output\n";
    return pinmark::cli::kExitError;
  }
  return status;
}
