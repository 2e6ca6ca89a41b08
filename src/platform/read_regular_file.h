// Reading a whole regular file of bounded size without ever blocking on a device or pipe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

namespace pinmark {

// The whole content of the regular file at path (UTF-8). Fails for anything that is not a
// regular file (directories, FIFOs, devices; opening never blocks) and for files larger than
// maxBytes.
Result<std::vector<uint8_t>> readRegularFile(const std::string& path, size_t maxBytes);

}  // namespace pinmark
