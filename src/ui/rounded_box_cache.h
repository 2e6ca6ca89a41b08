// Filled and outlined rounded boxes (pill buttons, chips) over a plain background, kept as
// pictures: a box drawn again over the same single colour copies what it drew the last time.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "render/pixels.h"

namespace pinmark {

// fillRoundedRect(box, r, fill) and then strokeRoundedRect(box, r, outline), with the same
// bytes. When the box lies wholly inside dst and every pixel under it has one value, the result
// is a function of the box's size, r, the two colours and that value alone, and is copied from
// the last picture drawn for them.
void fillAndStrokeRoundedRect(const RgbaView& dst, const Rect& box, int64_t r, Color fill,
                              Color outline);

}  // namespace pinmark
