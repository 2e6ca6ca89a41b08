// The system's fonts for characters the interface fonts lack, in the order to try them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pinmark {

// A font in a file: a collection (.ttc) holds several, told apart by index.
struct FontFile {
  std::string path;
  int32_t index = 0;
  bool operator==(const FontFile&) const = default;
};

// The fonts of the Windows fonts folder dir that cover other scripts and symbols (Segoe UI and
// its symbol and emoji faces, Chinese, Japanese, Korean, Indic, Thai and other faces), those
// that exist, in the order to try them.
std::vector<FontFile> fallbackFontsInDirectory(std::string_view dir);

// This system's fallback fonts: on Windows those of its fonts folder, elsewhere fontconfig's
// sans-serif list, each font adding coverage the ones before it lack.
std::vector<FontFile> systemFallbackFonts();

}  // namespace pinmark
