// The preview card on the left of the Editor page: the active preset's name, the crosshair at
// its real size over one of five backdrops, and the dots that choose the backdrop.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "base/checked_math.h"
#include "editor/editor.h"
#include "editor/frame_parts.h"
#include "render/crosshair_renderer.h"
#include "ui/color_math.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/text_layout.h"

namespace pinmark {

namespace {

// How a backdrop fills the inner square of the preview box.
enum class Decoration { Lattice, None, TwoColorGrid };

struct Backdrop {
  Color dot;          // its dot in the chooser
  Color top, bottom;  // the fill, a vertical gradient (flat when both are equal)
  Decoration decoration;
  Color guide;  // hairlines and ring
  uint8_t hairlineAlpha, ringAlpha;
};

constexpr std::array<Backdrop, 5> kBackdrops = {{
    {{17, 21, 31, 255},
     {11, 14, 20, 255},
     {11, 14, 20, 255},
     Decoration::Lattice,
     ColorWhite,
     16,
     28},
    {{194, 163, 120, 255},
     {200, 170, 126, 255},
     {148, 118, 78, 255},
     Decoration::None,
     ColorWhite,
     16,
     28},
    {{186, 230, 253, 255},
     {125, 211, 252, 255},
     {224, 242, 254, 255},
     Decoration::None,
     {15, 23, 42, 255},
     24,
     36},
    {{45, 90, 60, 255}, {27, 59, 40, 255}, {52, 99, 70, 255}, Decoration::None, ColorWhite, 16, 28},
    {{59, 29, 94, 255},
     {30, 17, 54, 255},
     {30, 17, 54, 255},
     Decoration::TwoColorGrid,
     ColorWhite,
     16,
     28},
}};

const Backdrop& backdropFor(int value) {
  return value >= 1 && value <= 4 ? kBackdrops[static_cast<size_t>(value)] : kBackdrops[0];
}

// Offsets step, 2 step, ... below limit.
template <typename Fn>
void forEachStep(int64_t step, int64_t limit, Fn&& fn) {
  for (int64_t k = step; k < limit; k += step)
    fn(k);
}

void drawBackdrop(const RgbaView& dst, const Backdrop& b, int64_t bx, int64_t by, int64_t size) {
  const int64_t ix = bx + 1, iy = by + 1, inner = size - 2;
  if (b.top == b.bottom) {
    fillRectBlend(dst, ix, iy, inner, inner, b.top);
  } else {
    fillVGradientRect(dst, ix, iy, inner, inner, b.top, b.bottom);
  }
  switch (b.decoration) {
    case Decoration::Lattice: {
      const Color line = withAlpha(ColorWhite, 10);
      forEachStep(40, inner, [&](int64_t k) {
        fillRectBlend(dst, bx + k, iy, 1, inner, line);
        fillRectBlend(dst, ix, by + k, inner, 1, line);
      });
      const Color dot = withAlpha(ColorWhite, 24);
      forEachStep(20, inner, [&](int64_t i) {
        forEachStep(20, inner, [&](int64_t j) { blendPixel(dst, bx + i, by + j, dot); });
      });
      break;
    }
    case Decoration::TwoColorGrid:
      forEachStep(24, inner, [&](int64_t k) {
        fillRectBlend(dst, bx + k, iy, 1, inner, Color{56, 189, 248, 22});
        fillRectBlend(dst, ix, by + k, inner, 1, Color{236, 72, 153, 22});
      });
      break;
    case Decoration::None:
      break;
  }
}

}  // namespace

void drawPreviewTargetBox(Editor& ed, const Ui& ui, int64_t bx, int64_t by, int64_t size) {
  const RgbaView& dst = ui.dst;
  const Backdrop& b = backdropFor(ed.previewBg);
  drawBackdrop(dst, b, bx, by, size);

  const int64_t cx = bx + size / 2, cy = by + size / 2;
  const Color hairline = withAlpha(b.guide, b.hairlineAlpha);
  fillRectBlend(dst, bx + 1, cy, size - 2, 1, hairline);
  fillRectBlend(dst, cx, by + 1, 1, size - 2, hairline);
  strokeDashedCircle(dst, static_cast<double>(cx), static_cast<double>(cy),
                     0.29 * static_cast<double>(size), withAlpha(b.guide, b.ringAlpha));

  // The crosshair exactly as the overlay draws it, not clipped to the box.
  ed.renderer.drawCrosshair(dst, ed.state.config, cx, cy, 1);
  strokeRoundedRect(dst, bx, by, size, size, 14, withAlpha(ColorWhite, 30));
}

void drawPreviewSidebar(Editor& ed, const Ui& ui, Rect card) {
  const RgbaView& dst = ui.dst;
  const int64_t x = card.x, y = card.y, w = card.w, h = card.h;
  // The frame's background is not laid under this fill's solid parts (frame.cpp).
  fillRoundedRect(dst, x, y, w, h, kCardRadius, ColorCardBg);
  strokeRoundedRect(dst, x, y, w, h, kCardRadius, ColorBorderSubtle);

  const std::string_view name =
      ed.state.activePreset.empty() ? std::string_view("Default Cyan") : ed.state.activePreset;
  // A long name (imported names may be longer than any typed one) ends in "…" inside the card.
  const int64_t room = w - 32;
  if (ui.fm.measureStyled(name, 15, true).w <= room) {
    ui.fm.drawTextCentered(dst, name, 15, true, x, y + 14, w, 24, ColorText);
  } else {
    ui.fm.drawTextCentered(dst, elideText(ui.fm, name, 15, true, room), 15, true, x, y + 14, w, 24,
                           ColorText);
  }
  ui.fm.drawTextCentered(dst, "Selected Crosshair", 11, false, x, y + 38, w, 18, ColorTextDim);

  const int64_t size = std::max<int64_t>(std::min<int64_t>(w - 48, 224), 180);
  drawPreviewTargetBox(ed, ui, x + (w - size) / 2, y + 66, size);

  const int64_t barY = y + size + 80, cy = y + size + 97;
  fillRoundedRect(dst, x + 12, barY, w - 24, 34, 10, Color{11, 14, 20, 210});
  strokeRoundedRect(dst, x + 12, barY, w - 24, 34, 10, ColorBorderSubtle);
  ui.fm.drawTextMidY(dst, "Background:", 11, false, x + 22, cy, ColorTextMuted);

  for (int i = 0; i < static_cast<int>(kBackdrops.size()); ++i) {
    const int64_t dx = x + w - 114 + 22 * i;
    const double fx = static_cast<double>(dx), fy = static_cast<double>(cy);
    fillCircleAA(dst, fx, fy, 7.5, kBackdrops[static_cast<size_t>(i)].dot);
    if (ed.previewBg == i) {
      strokeCircleAA(dst, fx, fy, 9, 2, ColorAccent);
    } else {
      strokeCircleAA(dst, fx, fy, 8, 1.3, withAlpha(ColorWhite, 55));
    }
    // The press is left for the layers after this one.
    if (isPressOn(ui.in, dx - 10, cy - 10, 20, 20)) ed.previewBg = i;
  }
}

}  // namespace pinmark
