// The line crosshair: inner and outer lines, centre dot and outline.
#pragma once

#include <cstdint>

#include "config/crosshair_config.h"
#include "render/pixels.h"

namespace pinmark {

// Draws the line crosshair of cfg centred on pixel (cx, cy) of dst, every length multiplied by
// scale.
void drawCustomLines(const RgbaView& dst, const CrosshairConfig& cfg, int64_t cx, int64_t cy,
                     double scale);

}  // namespace pinmark
