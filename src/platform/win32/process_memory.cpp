// Process memory on Windows: the working set reported by GetProcessMemoryInfo.
#include "platform/process_memory.h"

#include <windows.h>

#include <psapi.h>

namespace pinmark {

std::optional<uint64_t> processWorkingSetBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) {
    return std::nullopt;
  }
  return static_cast<uint64_t>(counters.WorkingSetSize);
}

}  // namespace pinmark
