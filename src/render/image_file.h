// Which crosshair image files are read: only names that cannot leave the crosshairs directory
// or reach a device, and only up to a size limit.
#pragma once

#include <cstddef>
#include <string_view>

namespace pinmark {

// Largest crosshair image file read, in bytes.
inline constexpr size_t kMaxImageFileBytes = 8u << 20;

// True for a plain file name: not empty, not "." or "..", no / \ or :, no control characters,
// and not a Windows device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$, with or
// without an extension, any case).
bool isPlainImageName(std::string_view name);

}  // namespace pinmark
