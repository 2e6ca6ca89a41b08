// pinmark-cli: the command-line companion. Finds the command named by the first argument in
// the command table and runs it; --help lists the commands.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#endif

namespace pinmark::cli {
namespace {

void PrintHelp(std::ostream& out) {
  out << "usage: pinmark-cli COMMAND [ARGS...]\n"
         "\n"
         "Commands:\n";
  for (const Command& c : Commands()) {
    out << "  " << c.name << ": " << c.summary << "\n";
    std::string_view forms = c.synopsis;
    while (!forms.empty()) {
      const size_t end = forms.find('\n');
      out << "      pinmark-cli " << forms.substr(0, end) << "\n";
      forms = end == std::string_view::npos ? std::string_view() : forms.substr(end + 1);
    }
  }
  out << "\nExit status: 0 success, 1 failure, 2 wrong command line.\n";
}

bool IsHelp(std::string_view a) {
  return a == "--help" || a == "-h" || a == "help";
}

int Run(const std::vector<std::string>& args, Io& io) {
  if (args.empty()) return UsageError(io, "no command given");
  if (IsHelp(args[0])) {
    PrintHelp(io.out);
    return kExitOk;
  }
  for (const Command& c : Commands()) {
    if (c.name != args[0]) continue;
    const std::span<const std::string> rest(args.data() + 1, args.size() - 1);
    if (rest.size() == 1 && IsHelp(rest[0])) {
      PrintHelp(io.out);
      return kExitOk;
    }
    return c.run(rest, io);
  }
  return UsageError(io, "unknown command " + args[0]);
}

// The arguments after the program name, as UTF-8.
std::vector<std::string> Arguments([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
  std::vector<std::string> args;
#ifdef _WIN32
  // argv is in the ANSI code page; the wide command line has every character.
  int n = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (wide == nullptr) return args;
  for (int i = 1; i < n; ++i) {
    const int len = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string s(len > 0 ? static_cast<size_t>(len) : 1, '\0');
    if (len > 0) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, s.data(), len, nullptr, nullptr);
    s.pop_back();  // the terminating zero
    args.push_back(std::move(s));
  }
  LocalFree(wide);
#else
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i]);
#endif
  return args;
}

}  // namespace
}  // namespace pinmark::cli

int main(int argc, char** argv) {
#ifdef _WIN32
  SetConsoleOutputCP(CP_UTF8);  // results are UTF-8 text
#endif
  pinmark::cli::Io io{std::cout, std::cerr};
  const int status = pinmark::cli::Run(pinmark::cli::Arguments(argc, argv), io);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "pinmark-cli: cannot write the output\n";
    return pinmark::cli::kExitError;
  }
  return status;
}
