// Executable path on Linux: the /proc/self/exe link.
#include "platform/executable_path.h"

#include <system_error>

namespace pinmark {

std::optional<std::filesystem::path> executablePath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || p.empty()) return std::nullopt;
  return p;
}

}  // namespace pinmark
