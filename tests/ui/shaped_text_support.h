// Font managers for the shaped-text tests: the shipped font first and Debian's test fonts
// (fonts-dejavu-core, fonts-wqy-microhei, fonts-noto-color-emoji) as the fallback chain.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ui/font_manager.h"
#include "ui_test_support.h"

namespace pinmark::testing_support {

inline const std::string kDejaVuPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string kWqyPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
inline const std::string kEmojiPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// Empty when every test font is there, else the missing files.
inline std::string missingTestFonts() {
  std::string missing;
  for (const std::string& p : {kDejaVuPath, kWqyPath, kEmojiPath})
    if (!std::filesystem::exists(p)) missing += p + " ";
  return missing;
}

// Raleway, then DejaVu Sans, WenQuanYi Micro Hei and Noto Color Emoji.
inline std::unique_ptr<FontManager> fallbackFonts() {
  FontSearchLists lists;
  lists.regular = {kRalewayPath};
  lists.bold = {kRalewayPath};
  lists.fallback = {FontFile{kDejaVuPath, 0}, FontFile{kWqyPath, 0}, FontFile{kEmojiPath, 0}};
  return FontManager::fromSearchLists(lists);
}

}  // namespace pinmark::testing_support
