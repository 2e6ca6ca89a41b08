// Reading a crosshair image file: only regular files, only up to a size limit, and only names
// that cannot leave the crosshairs directory or reach a device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace pinmark {

// Largest crosshair image file read, in bytes.
inline constexpr size_t kMaxImageFileBytes = 8u << 20;

// True for a plain file name: not empty, not "." or "..", no / \ or :, no control characters,
// and not a Windows device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$, with or
// without an extension, any case).
bool IsPlainImageName(std::string_view name);

// The whole content of the regular file at path (UTF-8). Fails for anything that is not a
// regular file (directories, FIFOs, devices; opening never blocks) and for files larger than
// maxBytes.
Result<std::vector<uint8_t>> ReadRegularFile(const std::string& path, size_t maxBytes);

}  // namespace pinmark
