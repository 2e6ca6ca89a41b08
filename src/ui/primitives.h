// Raster primitives of the interface: lines, rounded rectangles, circles and gradients, all
// laid over the destination with blendPixel/fillRectBlend and clipped to its bounds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/color.h"
#include "render/pixels.h"

namespace pinmark {

// A one-pixel line sampled densely (2 samples per pixel of length), each sample blended at the
// colour's full alpha.
void drawLineAA(const RgbaView& dst, double x0, double y0, double x1, double y1, Color c);

// Rounded rectangles; r is clamped to half the width, then to half the height.
void fillRoundedRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, int64_t r,
                     Color c);
void strokeRoundedRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, int64_t r,
                       Color c);
// The same for a box, and a plain box blended over the destination.
inline void fillRoundedRect(const RgbaView& dst, const Rect& box, int64_t r, Color c) {
  fillRoundedRect(dst, box.x, box.y, box.w, box.h, r, c);
}
inline void strokeRoundedRect(const RgbaView& dst, const Rect& box, int64_t r, Color c) {
  strokeRoundedRect(dst, box.x, box.y, box.w, box.h, r, c);
}
inline void fillRectBlend(const RgbaView& dst, const Rect& box, Color c) {
  fillRectBlend(dst, box.x, box.y, box.w, box.h, c);
}
// fillRoundedRect of box, except inside the holes (pixels that are overwritten opaque right
// after). The holes lie one under the other, top to bottom; the pixels drawn are exactly those
// of one fill of box.
void fillRoundedRectAround(const RgbaView& dst, const Rect& box, int64_t r, Color c,
                           std::span<const Rect> holes);
// fillRoundedRectAround(lower, lowerR, lowerColour, holes) and then the same of upper, with the
// same bytes: where both boxes cover every pixel the two colours are laid in one pass.
void fillRoundedRectPairAround(const RgbaView& dst, const Rect& lower, int64_t lowerR,
                               Color lowerColour, const Rect& upper, int64_t upperR,
                               Color upperColour, std::span<const Rect> holes);
// The shadow of a panel: fillRoundedRect of shadow (radius r, colour c) except where the opaque
// rounded rectangle cover (radius coverR), filled right after, paints every pixel. Once the
// cover is drawn the picture is that of the whole shadow under it, without blending the hidden
// part.
void fillShadowUnder(const RgbaView& dst, const Rect& shadow, int64_t r, Color c, const Rect& cover,
                     int64_t coverR);

// The pixels an opaque fillRoundedRect of box paints whatever lies beneath: all but its corner
// squares, as a band across its full height and one across its full width.
std::array<Rect, 2> roundedRectSolidParts(const Rect& box, int64_t r);
// fillRectBlend of box except inside the holes (at most kMaxFillHoles of them, in any place and
// overlapping or not; with more, the whole box is filled).
inline constexpr size_t kMaxFillHoles = 8;
void fillRectAround(const RgbaView& dst, const Rect& box, Color c, std::span<const Rect> holes);

// Anti-aliased circles measured from pixel centres at integer coordinates.
void fillCircleAA(const RgbaView& dst, double cx, double cy, double r, Color c);
void strokeCircleAA(const RgbaView& dst, double cx, double cy, double r, double thickness, Color c);
// Single pixels along the circle in dashes of 6 drawn and 6 skipped, clockwise from the right.
void strokeDashedCircle(const RgbaView& dst, double cx, double cy, double r, Color c);

// Gradients from the first colour to the second across the box.
void fillHGradientRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, Color left,
                       Color right);
void fillVGradientRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, Color top,
                       Color bottom);
// The top corners are always rounded, the bottom ones when bottomRounded.
void fillHGradientRoundedRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h,
                              int64_t r, bool bottomRounded, Color left, Color right);
void fillVGradientRoundedRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h,
                              int64_t r, bool bottomRounded, Color top, Color bottom);

}  // namespace pinmark
