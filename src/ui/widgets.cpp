// Pill button, preview backdrop, text field, plain switch, toggle and slider rows.
#include "ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/checked_math.h"
#include "base/text.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

constexpr Color kWhite6{255, 255, 255, 6};

Color withAlpha(Color c, uint8_t a) {
  c.A = a;
  return c;
}

// Start of the first step x0 + k * step (k >= 1) that may reach lo, so grids over absurdly
// large boxes only walk the lines inside the destination.
int64_t firstGridLine(int64_t x0, int64_t step, int64_t lo) {
  int64_t k = 1;
  const int64_t gap = SaturatingSub(lo, x0);
  if (gap > step) k = gap / step;
  return SaturatingAdd(x0, SaturatingMul(k, step));
}

}  // namespace

bool drawPillButton(const RgbaView& dst, FontManager& fm, const InputState& in, int64_t x,
                    int64_t y, int64_t w, int64_t h, int64_t r, std::string_view label, bool active,
                    Color accent) {
  const bool hover = isHover(in, x, y, w, h);
  Color fill, outline, text;
  if (active) {
    fill = withAlpha(accent, 38);
    outline = withAlpha(accent, 125);
    text = accent;
  } else if (hover) {
    fill = ColorHoverBg;
    outline = ColorBorderStrong;
    text = ColorText;
  } else {
    fill = ColorCapsuleBg;
    outline = ColorBorderMed;
    text = ColorTextMuted;
  }
  fillRoundedRect(dst, x, y, w, h, r, fill);
  strokeRoundedRect(dst, x, y, w, h, r, outline);
  fm.DrawTextCentered(dst, label, 12, active, x, y, w, h, text);
  return hover && in.JustPressed;
}

void drawCrosshairPreviewBg(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h,
                            int64_t r) {
  fillRoundedRect(dst, x, y, w, h, r, Color{13, 17, 24, 255});
  constexpr Color kGrid{255, 255, 255, 10};
  const int64_t right = SaturatingAdd(x, w - 2), bottom = SaturatingAdd(y, h - 2);
  const int64_t xEnd = std::min(right, dst.bounds.Max.X);
  for (int64_t gx = firstGridLine(x, 20, dst.bounds.Min.X); gx < xEnd; gx = SaturatingAdd(gx, 20)) {
    FillRectBlend(dst, gx, SaturatingAdd(y, 2), 1, h - 4, kGrid);
  }
  const int64_t yEnd = std::min(bottom, dst.bounds.Max.Y);
  for (int64_t gy = firstGridLine(y, 20, dst.bounds.Min.Y); gy < yEnd; gy = SaturatingAdd(gy, 20)) {
    FillRectBlend(dst, SaturatingAdd(x, 2), gy, w - 4, 1, kGrid);
  }
  FillRectBlend(dst, SaturatingAdd(x, 3), SaturatingAdd(y, h / 2), w - 6, 1,
                Color{56, 189, 248, 26});
  FillRectBlend(dst, SaturatingAdd(x, w / 2), SaturatingAdd(y, 3), 1, h - 6,
                Color{56, 189, 248, 26});
  const double ring = std::min(0.32 * static_cast<double>(h), 0.32 * static_cast<double>(w));
  if (ring > 14) {
    strokeDashedCircle(dst, static_cast<double>(SaturatingAdd(x, w / 2)),
                       static_cast<double>(SaturatingAdd(y, h / 2)), ring, Color{56, 189, 248, 36});
  }
  strokeRoundedRect(dst, x, y, w, h, r, ColorBorderSubtle);
}

void drawTextInput(const RgbaView& dst, FontManager& fm, InputState& in, std::string_view id,
                   int64_t x, int64_t y, int64_t w, int64_t h, std::string_view value,
                   std::string_view placeholder, bool masked) {
  bool focused = in.FocusedID == id;
  const bool hover = isHover(in, x, y, w, h);
  if (hover && in.JustPressed) {
    in.FocusedID.assign(id);
    focused = true;
  }
  fillRoundedRect(dst, x, y, w, h, 8, ColorInputBg);
  strokeRoundedRect(dst, x, y, w, h, 8,
                    focused ? ColorAccent
                    : hover ? ColorBorderStrong
                            : ColorBorderMed);
  // The shown text is built in a buffer kept per thread, so a warm field allocates nothing.
  thread_local std::string shown;
  shown.clear();
  Color color = ColorText;
  if (value.empty()) {
    shown.assign(placeholder);
    color = ColorTextDim;
  } else if (masked) {
    // One star per character (not per byte), so a non-ASCII password shows its real length.
    size_t i = 0;
    while (i < value.size()) {
      size_t len = 1;
      DecodeUtf8(value, i, len);
      i += len;
      shown += '*';
    }
  } else {
    shown.assign(value);
  }
  if (focused) shown += '|';
  fm.DrawTextMidY(dst, shown, 12, false, SaturatingAdd(x, 10), SaturatingAdd(y, h / 2), color);
}

bool drawSwitch(const RgbaView& dst, const InputState& in, int64_t x, int64_t y, bool* val) {
  if (!val) return false;
  bool flipped = false;
  if (isPressOn(in, SaturatingSub(x, 4), SaturatingSub(y, 4), 48, 30)) {
    *val = !*val;
    flipped = true;
  }
  if (*val) {
    fillRoundedRect(dst, x, y, 40, 22, 11, ColorAccent);
    strokeRoundedRect(dst, x, y, 40, 22, 11, ColorAccent);
  } else {
    fillRoundedRect(dst, x, y, 40, 22, 11, Color{34, 42, 58, 255});
    strokeRoundedRect(dst, x, y, 40, 22, 11, ColorBorderMed);
  }
  const double kx = static_cast<double>(x) + (*val ? 29 : 11);
  fillCircleAA(dst, kx, static_cast<double>(y) + 11, 7.5, ColorText);
  return flipped;
}

bool drawSettingToggleRow(const RgbaView& dst, FontManager& fm, const InputState& in,
                          AnimManager* am, std::string_view id, int64_t x, int64_t y, int64_t w,
                          int64_t h, std::string_view label, bool* val) {
  if (isHover(in, x, y, w, h)) FillRectBlend(dst, SaturatingAdd(x, 1), y, w - 2, h, kWhite6);
  FillRectBlend(dst, SaturatingAdd(x, 1), SaturatingAdd(y, h - 1), w - 2, 1, ColorRowDivider);
  fm.DrawTextMidY(dst, label, 13, false, SaturatingAdd(x, 18), SaturatingAdd(y, h / 2),
                  ColorTextSoft);
  const int64_t sx = SaturatingAdd(x, w - 58), sy = SaturatingAdd(y, (h - 22) / 2);
  if (am) return DrawAnimatedSwitch(dst, in, *am, id, sx, sy, val);
  return drawSwitch(dst, in, sx, sy, val);
}

std::string sliderValueText(double v) {
  const double whole = std::round(v);
  if (std::fabs(v - whole) < 0.0001) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.0f", whole + 0.0);  // + 0.0 shows -0 as 0
    return buf;
  }
  return formatFloatCompact(v);
}

bool drawSettingSliderRow(const RgbaView& dst, FontManager& fm, InputState& in, std::string_view id,
                          int64_t x, int64_t y, int64_t w, int64_t h, std::string_view label,
                          bool subItem, bool linked, double minV, double maxV, double step,
                          double* value, ValueFormatter formatVal) {
  if (!value) return false;
  const int64_t x1 = SaturatingAdd(x, 1);
  if (subItem) FillRectBlend(dst, x1, y, w - 2, h, Color{11, 14, 21, 95});
  if (isHover(in, x, y, w, h)) FillRectBlend(dst, x1, y, w - 2, h, kWhite6);
  FillRectBlend(dst, x1, SaturatingAdd(y, h - 1), w - 2, 1, ColorRowDivider);

  const int64_t cy = SaturatingAdd(y, h / 2);
  int64_t labelX = SaturatingAdd(x, 18);
  if (subItem) {
    labelX = SaturatingAdd(x, 30);
    if (linked) FillRectBlend(dst, SaturatingAdd(x, 12), cy, 10, 1, ColorAccent);
  }
  fm.DrawTextMidY(dst, label, 13, false, labelX, cy, ColorTextSoft);

  const int64_t tw = std::clamp<int64_t>(w / 3, 140, 320);
  const int64_t tx = SaturatingAdd(x, SaturatingSub(w, tw + 90));
  const int64_t trackTop = SaturatingAdd(y, (h - 5) / 2);
  const bool inHitArea = isHover(in, SaturatingSub(tx, 8), SaturatingAdd(y, 4), tw + 16, h - 8);

  bool changed = false;
  if (in.JustPressed && inHitArea) in.ActiveID.assign(id);
  if (!in.MouseDown && in.ActiveID == id) in.ActiveID.clear();
  const bool dragging = in.ActiveID == id;
  if (dragging && in.MouseDown) {
    const double ratio =
        clamp01(static_cast<double>(SaturatingSub(in.MouseX, tx)) / static_cast<double>(tw));
    double v = minV + ratio * (maxV - minV);
    if (step > 0) {
      v = std::round(v / step) * step;
      v = std::round(v * 10000) / 10000;
    }
    if (v != *value) {
      *value = v;
      changed = true;
    }
  }

  fillRoundedRect(dst, tx, trackTop, tw, 5, 2, Color{30, 38, 54, 255});
  double fraction = (*value - minV) / (maxV - minV);
  if (!(fraction > 0)) fraction = 0;  // also NaN for an empty range
  if (fraction > 1) fraction = 1;
  const int64_t fw = RoundToInt64(fraction * static_cast<double>(tw));
  if (fw > 0) fillRoundedRect(dst, tx, trackTop, fw, 5, 2, ColorAccent);

  const double thumbX = static_cast<double>(SaturatingAdd(tx, fw));
  const double thumbY = static_cast<double>(cy);
  if (dragging || inHitArea) fillCircleAA(dst, thumbX, thumbY, 9.5, ColorAccentSoft);
  fillCircleAA(dst, thumbX, thumbY, 6, ColorText);
  strokeCircleAA(dst, thumbX, thumbY, 6, 1.5, ColorAccent);

  const int64_t pillX = SaturatingAdd(x, w - 74), pillY = SaturatingAdd(y, (h - 28) / 2);
  fillRoundedRect(dst, pillX, pillY, 56, 28, 8, ColorInputBg);
  strokeRoundedRect(dst, pillX, pillY, 56, 28, 8, dragging ? ColorAccent : ColorBorderMed);
  const std::string text = formatVal ? formatVal(*value) : sliderValueText(*value);
  fm.DrawTextCentered(dst, text, 12, true, pillX, pillY, 56, 28, ColorTextSoft);
  return changed;
}

}  // namespace pinmark
