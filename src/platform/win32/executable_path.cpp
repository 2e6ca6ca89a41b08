// Executable path on Windows: GetModuleFileNameW, growing the buffer for long paths.
#include "platform/executable_path.h"

#include <windows.h>

#include <vector>

#include "platform/win32/utf16.h"

namespace pinmark {

std::optional<FilePath> executablePath() {
  std::vector<wchar_t> buf(MAX_PATH);
  while (buf.size() <= 32768) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return std::nullopt;
    if (n < buf.size()) return FilePath(utf16ToUtf8(std::wstring_view(buf.data(), n)));
    buf.resize(buf.size() * 2);
  }
  return std::nullopt;
}

}  // namespace pinmark
