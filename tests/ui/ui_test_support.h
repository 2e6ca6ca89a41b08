// Helpers shared by the toolkit tests: font managers over the shipped font or none, and small
// picture queries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "render/pixels.h"
#include "ui/font_manager.h"

namespace pinmark::testing {

inline const std::string kRalewayPath = PINMARK_ASSETS_DIR "/Raleway.ttf";

// Regular and bold both from the shipped fallback font.
inline std::unique_ptr<FontManager> RalewayFonts() {
  FontSearchLists lists;
  lists.regular = {kRalewayPath};
  lists.bold = {kRalewayPath};
  return FontManager::FromSearchLists(lists);
}

// No font at all: every string in the built-in 7 x 13 face.
inline std::unique_ptr<FontManager> BitmapOnlyFonts() {
  return FontManager::FromSearchLists(FontSearchLists{});
}

// The smallest box holding every pixel whose alpha is not 0 (W = 0 when there is none).
inline Rect InkBox(const RgbaImage& img) {
  int64_t x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
  for (int64_t y = 0; y < img.height(); ++y) {
    for (int64_t x = 0; x < img.width(); ++x) {
      if (img.pixel(x, y).A == 0) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return Rect{};
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

inline int64_t CountInked(const RgbaImage& img) {
  int64_t n = 0;
  for (int64_t y = 0; y < img.height(); ++y) {
    for (int64_t x = 0; x < img.width(); ++x)
      n += img.pixel(x, y).A != 0;
  }
  return n;
}

}  // namespace pinmark::testing
