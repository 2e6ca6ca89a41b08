// Paths as UTF-8 text, and joining paths with the platform's separator.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace pinmark {

// A path as UTF-8 text (never the ANSI code page on Windows).
std::string pathToUtf8(const std::filesystem::path& path);

// A path from UTF-8 text (never through the ANSI code page on Windows).
std::filesystem::path pathFromUtf8(std::string_view text);

// base joined with each part (UTF-8), cleaned: no doubled separators, no "." elements, ".."
// folded where it can be, no trailing separator, and "." for an empty result.
std::filesystem::path joinPath(const std::filesystem::path& base,
                               std::initializer_list<std::string_view> parts);

}  // namespace pinmark
