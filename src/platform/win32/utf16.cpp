// UTF-8 to UTF-16 through MultiByteToWideChar (strict), UTF-16 to UTF-8 by hand so that
// unpaired surrogates become U+FFFD on every Windows version.
#include "platform/win32/utf16.h"

#include <windows.h>

#include <climits>
#include <cstdint>

#include "base/text.h"

namespace pinmark {

// Converts whole strings in both directions. utf8ToUtf16 measures first, then fills a buffer of
// exactly that size, and gives nullopt for malformed input; empty text returns early because
// MultiByteToWideChar rejects a zero length. utf16ToUtf8 has no failure result.
std::optional<std::wstring> utf8ToUtf16(std::string_view text) {
  if (text.empty()) return std::wstring();
  if (text.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring out(static_cast<size_t>(n), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, out.data(), n) != n) {
    return std::nullopt;
  }
  return out;
}

std::string utf16ToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    int32_t cp = static_cast<uint16_t>(text[i]);
    const bool high = cp >= 0xD800 && cp < 0xDC00;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      // The extra ++i skips the low half, which would otherwise be seen as unpaired.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<int32_t>(text[i + 1]) - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    appendUtf8(out, cp);
  }
  return out;
}

}  // namespace pinmark
