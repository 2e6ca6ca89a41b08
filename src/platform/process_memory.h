// How much memory the running process holds right now.
#pragma once

#include <cstdint>
#include <optional>

namespace pinmark {

// The bytes of physical memory the process occupies at this moment: its working set on
// Windows, its resident set elsewhere. Nothing when the system cannot tell.
std::optional<uint64_t> processWorkingSetBytes();

}  // namespace pinmark
