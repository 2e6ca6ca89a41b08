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
  return TruncToInt64(16 * (1 - alpha));
}

}  // namespace

std::optional<Rect> toastRect(Editor& ed, int64_t w, int64_t h) {
  const double alpha = ed.pageAnim.ToastAlpha;
  if (ed.statusToast.empty() || alpha <= 0.01) return std::nullopt;
  const int64_t tw = ed.Fonts.MeasureStyled(ed.statusToast, kToastTextSize, false).w;
  const int64_t o = slideOffset(alpha);
  return Rect{SaturatingSub(SaturatingSub(w, tw), 56), SaturatingSub(SaturatingAdd(h, o), 54),
              SaturatingAdd(tw, 36), 34};
}

void drawToast(Editor& ed, const Ui& ui, int64_t w, int64_t h) {
  const std::optional<Rect> box = toastRect(ed, w, h);
  if (!box) return;
  const double alpha = ed.pageAnim.ToastAlpha;
  const auto fade = [alpha](double a) { return static_cast<uint8_t>(TruncToInt64(a * alpha)); };

  const Color outline = ed.statusIsError ? Color{239, 68, 68, fade(120)}
                                         : Color{ColorAccentBorder.R, ColorAccentBorder.G,
                                                 ColorAccentBorder.B, fade(115)};
  const Color dot = ed.statusIsError ? ColorDanger : ColorAccent;
  fillRoundedRect(ui.dst, box->X, box->Y, box->W, box->H, 10, Color{18, 24, 36, fade(245)});
  strokeRoundedRect(ui.dst, box->X, box->Y, box->W, box->H, 10, outline);

  // Dot and text keep their full opacity; only the box fades.
  const int64_t midY = SaturatingAdd(box->Y, 17);
  fillCircleAA(ui.dst, static_cast<double>(SaturatingAdd(box->X, 14)), static_cast<double>(midY), 4,
               dot);
  ui.fm.DrawTextMidY(ui.dst, ed.statusToast, kToastTextSize, false, SaturatingAdd(box->X, 24), midY,
                     ColorText);

  if (isPressOn(ui.in, *box)) {
    ed.statusToast.clear();
    ed.pageAnim.ToastTimer = 0;
    ed.stillAnimating = true;
  }
}

}  // namespace pinmark
