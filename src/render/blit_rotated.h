// Turning a finished crosshair onto its destination.
#pragma once

#include <cstdint>

#include "render/pixels.h"

namespace pinmark {

// Lays src, turned clockwise by deg degrees about its centre, onto dst centred on (cx, cy),
// with alpha-weighted bilinear sampling.
void blitRotated(const RgbaView& dst, const RgbaImage& src, int64_t cx, int64_t cy, double deg);

}  // namespace pinmark
