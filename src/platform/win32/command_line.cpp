// Command line on Windows: the wide-character command line split by CommandLineToArgvW, and
// the console's output code page set to UTF-8.
#include "platform/command_line.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/win32/utf16.h"

namespace pinmark {

std::vector<std::string> commandLineArguments(int, char**) {
  std::vector<std::string> args;
  int n = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (wide == nullptr) return args;
  for (int i = 1; i < n; ++i)
    args.push_back(utf16ToUtf8(wide[i]));
  LocalFree(wide);
  return args;
}

void useUtf8ConsoleOutput() {
  SetConsoleOutputCP(CP_UTF8);
}

}  // namespace pinmark
