// The interface's icons, drawn from the raster primitives at about 15 x 15 pixels (the Google
// mark 21 x 21) around the anchor (cx, cy), in one colour unless stated.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "render/pixels.h"

namespace pinmark {

void drawPaletteIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c);
void drawCrosshairIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c);
void drawGlobeIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c);
void drawSearchIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c);
void drawPlusIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c);
void drawShareIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c);
void drawUserIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c);
void drawGearIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c);
void drawLogoutIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c);
void drawPencilIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c);
void drawChevronIcon(const RgbaView& dst, int64_t cx, int64_t cy, bool up, Color c);
void drawLinkIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c);
// Four fixed colours of its own.
void drawGoogleLogo(const RgbaView& dst, int64_t cx, int64_t cy);

}  // namespace pinmark
