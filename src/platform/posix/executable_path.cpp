// Executable path on Linux: the /proc/self/exe link.
#include "platform/executable_path.h"

#include <unistd.h>

#include <string>

namespace pinmark {

std::optional<FilePath> executablePath() {
  std::string buf(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0) return std::nullopt;
    if (static_cast<size_t>(n) < buf.size()) {
      buf.resize(static_cast<size_t>(n));
      return FilePath(std::move(buf));
    }
    if (buf.size() >= (1u << 20)) return std::nullopt;
    buf.resize(buf.size() * 2);  // cut off: try again with room to spare
  }
}

}  // namespace pinmark
