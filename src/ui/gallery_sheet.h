// The toolkit's review sheet: every palette colour, primitive, icon and widget state and the
// text sizes of the interface on one picture (pinmark-cli gallery, and the golden test).
#pragma once

#include <cstdint>

#include "render/pixels.h"
#include "ui/font_manager.h"

namespace pinmark {

inline constexpr int64_t kGalleryWidth = 1200;
inline constexpr int64_t kGalleryHeight = 900;

// Makes sheet kGalleryWidth x kGalleryHeight and draws the review sheet into it with fm's fonts
// (the built-in 7 x 13 face is shown whatever fm holds).
void drawGallerySheet(RgbaImage& sheet, FontManager& fm);

}  // namespace pinmark
