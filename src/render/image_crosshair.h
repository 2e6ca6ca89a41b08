// Image crosshairs: a decoded picture used as a mask, scaled and tinted with the crosshair
// colour.
#pragma once

#include <cstdint>

#include "config/crosshair_config.h"
#include "render/pixels.h"

namespace pinmark {

// Draws src (colour samples premultiplied by alpha) as the image crosshair of cfg centred on
// (cx, cy): cfg.Size pixels wide (40 when not positive) times scale, nearest-neighbour
// scaled, tinted with the crosshair colour; dark pixels stay black unless the colour is dark.
void drawTintedImage(const RgbaView& dst, const RgbaImage& src, const CrosshairConfig& cfg,
                     int64_t cx, int64_t cy, double scale);

}  // namespace pinmark
