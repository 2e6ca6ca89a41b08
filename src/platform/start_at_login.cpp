// The start-at-login command and its comparison.
#include "platform/start_at_login.h"

#include "base/text.h"

namespace pinmark {

// Builds a start command with the path in quotes and, in the other direction, splits a command to
// compare its path and argument.
std::string loginStartCommand(std::string_view exePath) {
  return "\"" + std::string(exePath) + "\" --tray";
}

bool loginStartNames(std::string_view command, std::string_view exePath) {
  command = trimUnicodeSpace(command);
  std::string_view path;
  if (!command.empty() && command.front() == '"') {
    const size_t close = command.find('"', 1);
    if (close == std::string_view::npos) return false;
    path = command.substr(1, close - 1);
    command.remove_prefix(close + 1);
  } else {
    // Without quotes the path ends at the first space, so C:\My Apps\p.exe --tray gives C:\My and
    // does not match.
    const size_t space = command.find(' ');
    path = command.substr(0, space);
    command.remove_prefix(space == std::string_view::npos ? command.size() : space);
  }
  return equalAsciiNoCase(path, exePath) && trimUnicodeSpace(command) == "--tray";
}

}  // namespace pinmark
