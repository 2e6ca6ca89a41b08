// Process memory on Linux: the resident page count of /proc/self/statm times the page size.
#include "platform/process_memory.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <limits>
#include <string>

namespace pinmark {

std::optional<uint64_t> processWorkingSetBytes() {
  // "size resident shared text lib data dt", in pages; the line is short.
  std::ifstream statm("/proc/self/statm");
  std::string line;
  if (!statm || !std::getline(statm, line)) return std::nullopt;

  const char* p = line.data();
  const char* end = p + line.size();
  uint64_t size = 0, resident = 0;
  auto r = std::from_chars(p, end, size);
  if (r.ec != std::errc{} || r.ptr == end || *r.ptr != ' ') return std::nullopt;
  r = std::from_chars(r.ptr + 1, end, resident);
  if (r.ec != std::errc{}) return std::nullopt;

  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return std::nullopt;
  const auto pageBytes = static_cast<uint64_t>(page);
  if (resident > std::numeric_limits<uint64_t>::max() / pageBytes) return std::nullopt;
  return resident * pageBytes;
}

}  // namespace pinmark
