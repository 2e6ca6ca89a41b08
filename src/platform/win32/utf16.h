// UTF-8 and UTF-16 text for the wide-character Windows API.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pinmark {

// text as UTF-16; nothing when text is not valid UTF-8.
std::optional<std::wstring> utf8ToUtf16(std::string_view text);

// text as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::wstring_view text);

}  // namespace pinmark
