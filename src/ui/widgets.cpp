// Pill button, preview backdrop, text field, toggle and slider rows.
#include "ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/checked_math.h"
#include "base/text.h"
#include "ui/color_math.h"
#include "ui/primitives.h"
#include "ui/text_field.h"
#include "ui/text_fit.h"

namespace pinmark {

namespace {

// White at alpha 6 of 255, about 2 percent, so the band lightens what is beneath it instead of
// replacing it.
constexpr Color kRowHoverBand{255, 255, 255, 6};

// Start of the first step x0 + k * step (k >= 1) that may reach lo, so grids over absurdly
// large boxes only walk the lines inside the destination.
int64_t firstGridLine(int64_t x0, int64_t step, int64_t lo) {
  // Starting at 1 keeps a line off the box's own edge. The division rounds down, so the result can
  // lie up to one step before lo: with x0 0, step 20 and lo 50, k is 2 and the walk starts at 40,
  // then reaches 60.
  int64_t k = 1;
  const int64_t gap = SaturatingSub(lo, x0);
  if (gap > step) k = gap / step;
  return SaturatingAdd(x0, SaturatingMul(k, step));
}

// The hover band and the divider every settings row has.
void drawRowBackground(const Ui& ui, const Rect& row) {
  // Band and divider stay one pixel inside the row at both ends. The divider is blended after the
  // band, over the row's last pixel line.
  const int64_t x1 = SaturatingAdd(row.X, 1);
  if (isHover(ui.in, row)) FillRectBlend(ui.dst, x1, row.Y, row.W - 2, row.H, kRowHoverBand);
  FillRectBlend(ui.dst, x1, SaturatingAdd(row.Y, row.H - 1), row.W - 2, 1, ColorRowDivider);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pill button

bool drawPillButton(const Ui& ui, const Rect& box, std::string_view label, const PillStyle& style) {
  const bool hover = isHover(ui.in, box);
  Color fill, outline, text;
  // Active is tested before hover, so an active pill looks the same with the pointer over it.
  if (style.active) {
    fill = withAlpha(style.accent, 38);
    outline = withAlpha(style.accent, 125);
    text = style.accent;
  } else if (hover) {
    fill = ColorHoverBg;
    outline = ColorBorderStrong;
    text = ColorText;
  } else {
    fill = ColorCapsuleBg;
    outline = ColorBorderMed;
    text = ColorTextMuted;
  }
  fillRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, style.radius, fill);
  strokeRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, style.radius, outline);
  ui.fm.DrawTextCentered(ui.dst, label, 12, style.active, box.X, box.Y, box.W, box.H, text);
  // True only in the frame of the press, and for an active pill too; style.active changes the
  // look, not the result.
  return hover && ui.in.JustPressed;
}

// ---------------------------------------------------------------------------------------------
// Crosshair preview backdrop

void drawCrosshairPreviewBg(const Ui& ui, const Rect& box, int64_t radius) {
  const RgbaView& dst = ui.dst;
  const int64_t x = box.X, y = box.Y, w = box.W, h = box.H;
  fillRoundedRect(dst, x, y, w, h, radius, Color{13, 17, 24, 255});
  constexpr Color kGrid{255, 255, 255, 10};
  // Exclusive ends that keep grid lines out of the last two columns and rows. A box 62 wide has
  // its end at x + 60, so the line at x + 60 is left out and the last one is at x + 40.
  const int64_t right = SaturatingAdd(x, w - 2), bottom = SaturatingAdd(y, h - 2);
  const int64_t xEnd = std::min(right, dst.bounds.Max.X);
  for (int64_t gx = firstGridLine(x, 20, dst.bounds.Min.X); gx < xEnd; gx = SaturatingAdd(gx, 20)) {
    FillRectBlend(dst, gx, SaturatingAdd(y, 2), 1, h - 4, kGrid);
  }
  const int64_t yEnd = std::min(bottom, dst.bounds.Max.Y);
  for (int64_t gy = firstGridLine(y, 20, dst.bounds.Min.Y); gy < yEnd; gy = SaturatingAdd(gy, 20)) {
    FillRectBlend(dst, SaturatingAdd(x, 2), gy, w - 4, 1, kGrid);
  }
  const Color cross = withAlpha(ColorAccent, 26);
  FillRectBlend(dst, SaturatingAdd(x, 3), SaturatingAdd(y, h / 2), w - 6, 1, cross);
  FillRectBlend(dst, SaturatingAdd(x, w / 2), SaturatingAdd(y, 3), 1, h - 6, cross);
  // The ring's radius follows the shorter side, so it fits inside the box. The test below needs
  // both sides to be at least 44: 0.32 * 43 is 13.76, 0.32 * 44 is 14.08.
  const double ring = std::min(0.32 * static_cast<double>(h), 0.32 * static_cast<double>(w));
  if (ring > 14) {
    const Point c = box.center();
    strokeDashedCircle(dst, static_cast<double>(c.X), static_cast<double>(c.Y), ring,
                       ColorAccentSoft);
  }
  strokeRoundedRect(dst, x, y, w, h, radius, ColorBorderSubtle);
}

// ---------------------------------------------------------------------------------------------
// Text field

void drawTextInput(const Ui& ui, std::string_view id, const Rect& box, std::string_view value,
                   const TextFieldStyle& style) {
  InputState& in = ui.in;
  // The press check stands first so that it runs every frame; with the operands swapped, the short
  // circuit would skip it while the field has focus.
  const bool focused = takeFocusOnPress(in, id, box) || in.FocusedID == id;
  const bool hover = isHover(in, box);
  fillRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 8, ColorInputBg);
  strokeRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 8,
                    focused ? ColorAccent
                    : hover ? ColorBorderStrong
                            : ColorBorderMed);
  const int64_t textX = SaturatingAdd(box.X, 10), midY = box.center().Y;
  drawEditableLine(
      ui, id,
      {.hit = box, .x = textX, .width = box.W - 20, .centerY = midY, .masked = style.masked},
      value);
  // The editable line above runs for an empty value as well; only the placeholder depends on
  // emptiness.
  if (!value.empty()) return;
  // The caret of an empty field stands where typing starts, before the placeholder.
  int64_t x = textX;
  if (focused) {
    ui.fm.DrawTextMidY(ui.dst, "|", 12, false, x, midY, ColorText);
    x = SaturatingAdd(x, ui.fm.MeasureStyled("|", 12, false).w);
  }
  ui.fm.DrawTextMidY(ui.dst, style.placeholder, 12, false, x, midY, ColorTextDim);
}

// ---------------------------------------------------------------------------------------------
// Toggle row

Point toggleRowSwitchAt(const Rect& row) {
  // Centres a height of 22 in the row: a row 44 high puts the switch 11 below its top.
  return Point{SaturatingAdd(row.X, row.W - 58), SaturatingAdd(row.Y, (row.H - 22) / 2)};
}

bool drawSettingToggleRow(const Ui& ui, std::string_view id, const Rect& row,
                          std::string_view label, bool& on, const ToggleRowStyle& style) {
  drawRowBackground(ui, row);
  ui.fm.DrawTextMidY(ui.dst, label, 13, false, SaturatingAdd(row.X, 18), row.center().Y,
                     ColorTextSoft);
  const Point at = toggleRowSwitchAt(row);
  // The row itself handles no press: the switch call gets on by reference and its result is passed
  // through. Only the animated switch takes the id.
  if (style.plainSwitch) return drawSwitch(ui, at, on);
  return DrawAnimatedSwitch(ui, id, at, on);
}

// ---------------------------------------------------------------------------------------------
// Slider row

double snapToStep(double v, const SliderRange& range) {
  // Written as a negation so that a NaN step, like zero or a negative one, leaves v unsnapped.
  if (!(range.step > 0)) return v;
  v = std::round(v / range.step) * range.step;
  // Removes the binary error of the multiplication: 0.37 with step 0.05 becomes 7 * 0.05, slightly
  // above 0.35, and this brings it back to 0.35.
  return std::round(v * 10000) / 10000;
}

std::string sliderValueText(double v) {
  const double whole = std::round(v);
  // 2.99996 prints as 3, while 2.9995 goes to the compact format. NaN and infinities fail this
  // test too, since their difference is NaN.
  if (std::fabs(v - whole) < 0.0001) {
    // Large enough for any finite double: the largest has 309 digits before the point.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.0f", whole + 0.0);  // + 0.0 shows -0 as 0
    return buf;
  }
  return formatFloatCompact(v);
}

SliderRowLayout sliderRowLayout(const Rect& row) {
  const int64_t x = row.X, y = row.Y, w = row.W, h = row.H;
  // In a row 600 wide the track is 200 long, from 310 to 510; the pill runs from 526 to 582,
  // leaving 18 at the right edge.
  const int64_t tw = std::clamp<int64_t>(w / 3, 140, 320);
  const int64_t tx = SaturatingAdd(x, SaturatingSub(w, tw + 90));
  SliderRowLayout l;
  l.track = Rect{tx, SaturatingAdd(y, (h - 5) / 2), tw, 5};
  // Reaches 8 past both track ends, so the thumb, of radius 6, can still be grabbed at the minimum
  // and maximum.
  l.hit = Rect{SaturatingSub(tx, 8), SaturatingAdd(y, 4), tw + 16, h - 8};
  l.pill = Rect{SaturatingAdd(x, w - 74), SaturatingAdd(y, (h - 28) / 2), 56, 28};
  l.centerY = row.center().Y;
  return l;
}

bool drawSettingSliderRow(const Ui& ui, std::string_view id, const Rect& row,
                          std::string_view label, double& value, const SliderRange& range,
                          const RowStyle& style) {
  const RgbaView& dst = ui.dst;
  InputState& in = ui.in;
  const SliderRowLayout l = sliderRowLayout(row);
  const int64_t cy = l.centerY;
  if (style.subItem) {
    // Painted before the row background so that the hover band and divider blend over the tint.
    FillRectBlend(dst, SaturatingAdd(row.X, 1), row.Y, row.W - 2, row.H, Color{11, 14, 21, 95});
  }
  drawRowBackground(ui, row);
  int64_t labelX = SaturatingAdd(row.X, 18);
  if (style.subItem) {
    labelX = SaturatingAdd(row.X, 30);
    if (style.linked) FillRectBlend(dst, SaturatingAdd(row.X, 12), cy, 10, 1, ColorAccent);
  }
  ui.fm.DrawTextMidY(dst, label, 13, false, labelX, cy, ColorTextSoft);

  // Drag: a press in the hit area takes the drag; the frame that sees the button up ends it
  // and changes nothing; while held the value follows the mouse wherever it goes.
  const bool inHitArea = isHover(in, l.hit);
  bool changed = false;
  if (in.JustPressed && inHitArea) in.ActiveID.assign(id);
  // Only this slider's own id is cleared, so a drag held by another widget survives.
  if (!in.MouseDown && in.ActiveID == id) in.ActiveID.clear();
  const bool dragging = in.ActiveID == id;
  const int64_t tx = l.track.X, tw = l.track.W;
  if (dragging && in.MouseDown) {
    // With the track at 310 and 200 long, a mouse at 360 gives 0.25, or 2.5 in a range of 0 to 10.
    // Beyond either end the ratio stays at 0 or 1.
    const double ratio =
        clamp01(static_cast<double>(SaturatingSub(in.MouseX, tx)) / static_cast<double>(tw));
    const double v = snapToStep(range.min + ratio * (range.max - range.min), range);
    // Compared after snapping, so mouse movement within one step reports no change.
    if (v != value) {
      value = v;
      changed = true;
    }
  }

  fillRoundedRect(dst, tx, l.track.Y, tw, 5, 2, Color{30, 38, 54, 255});
  // Computed after the drag, so fill and thumb show the new value in the same frame. The value may
  // come from outside the range: 12 in 0 to 10 gives 1.2 and is drawn as a full track.
  double fraction = (value - range.min) / (range.max - range.min);
  if (!(fraction > 0)) fraction = 0;  // also NaN for an empty range
  if (fraction > 1) fraction = 1;
  const int64_t fw = RoundToInt64(fraction * static_cast<double>(tw));
  if (fw > 0) fillRoundedRect(dst, tx, l.track.Y, fw, 5, 2, ColorAccent);

  const double thumbX = static_cast<double>(SaturatingAdd(tx, fw));
  const double thumbY = static_cast<double>(cy);
  // The halo goes beneath the thumb, and stays during a drag even when the mouse leaves the hit
  // area.
  if (dragging || inHitArea) fillCircleAA(dst, thumbX, thumbY, 9.5, ColorAccentSoft);
  fillCircleAA(dst, thumbX, thumbY, 6, ColorText);
  strokeCircleAA(dst, thumbX, thumbY, 6, 1.5, ColorAccent);

  const Rect& pill = l.pill;
  fillRoundedRect(dst, pill.X, pill.Y, pill.W, pill.H, 8, ColorInputBg);
  strokeRoundedRect(dst, pill.X, pill.Y, pill.W, pill.H, 8,
                    dragging || style.valueEditing ? ColorAccent : ColorBorderMed);
  // While the value is being edited the pill stays without text, but a drag in this frame is still
  // reported.
  if (style.valueEditing) return changed;
  const std::string text = range.format ? range.format(value) : sliderValueText(value);
  ui.fm.DrawTextCentered(dst, text, 12, true, pill.X, pill.Y, pill.W, pill.H, ColorTextSoft);
  return changed;
}

}  // namespace pinmark
