// The toast: the short message in the bottom-right corner that reports results, sliding and
// fading in and out over its display time; a press on it dismisses it.
#include <cstdint>
#include <optional>

#include "base/checked_math.h"
#include "editor/editor.h"
#include "editor/frame_parts.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

constexpr double kToastTextSize = 12;

// The box's downward offset: 16 pixels while invisible, 0 at full opacity.
int64_t slideOffset(double alpha) {
  return truncToInt64(16 * (1 - alpha));
}

}  // namespace

std::optional<Rect> toastRect(Editor& ed, int64_t w, int64_t h) {
  const double alpha = ed.pageAnim.toastAlpha;
  if (ed.statusToast.empty() || alpha <= 0.01) return std::nullopt;
  const int64_t tw = ed.fonts.measureStyled(ed.statusToast, kToastTextSize, false).w;
  const int64_t o = slideOffset(alpha);
  return Rect{saturatingSub(saturatingSub(w, tw), 56), saturatingSub(saturatingAdd(h, o), 54),
              saturatingAdd(tw, 36), 34};
}

void drawToast(Editor& ed, const Ui& ui, int64_t w, int64_t h) {
  const std::optional<Rect> box = toastRect(ed, w, h);
  if (!box) return;
  const double alpha = ed.pageAnim.toastAlpha;
  const auto fade = [alpha](double a) { return static_cast<uint8_t>(truncToInt64(a * alpha)); };

  const Color outline = ed.statusIsError ? Color{239, 68, 68, fade(120)}
                                         : Color{ColorAccentBorder.r, ColorAccentBorder.g,
                                                 ColorAccentBorder.b, fade(115)};
  const Color dot = ed.statusIsError ? ColorDanger : ColorAccent;
  fillRoundedRect(ui.dst, box->x, box->y, box->w, box->h, 10, Color{18, 24, 36, fade(245)});
  strokeRoundedRect(ui.dst, box->x, box->y, box->w, box->h, 10, outline);

  // Dot and text keep their full opacity; only the box fades.
  const int64_t midY = saturatingAdd(box->y, 17);
  fillCircleAA(ui.dst, static_cast<double>(saturatingAdd(box->x, 14)), static_cast<double>(midY), 4,
               dot);
  ui.fm.drawTextMidY(ui.dst, ed.statusToast, kToastTextSize, false, saturatingAdd(box->x, 24), midY,
                     ColorText);

  if (isPressOn(ui.in, *box)) {
    ed.statusToast.clear();
    ed.pageAnim.toastTimer = 0;
    ed.stillAnimating = true;
  }
}

}  // namespace pinmark
