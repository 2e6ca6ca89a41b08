// Pill button, preview backdrop, text field, toggle and slider rows.
#include "ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/checked_math.h"
#include "base/text.h"
#include "ui/color_math.h"
#include "ui/primitives.h"
#include "ui/rounded_box_cache.h"
#include "ui/text_field.h"
#include "ui/text_fit.h"

namespace pinmark {

namespace {

// Draws the controls in immediate mode: a call works out hover from the input record, paints its
// parts back to front into ui.dst and reports a press or a changed value at once. The settings
// rows share one background helper and take their geometry from the layout functions, so drawing
// and hit testing agree. Focus and slider drags outlast a frame only through focusedId and
// activeId in InputState, which makes a stable, distinct id per control necessary. Coordinate sums
// go through saturating arithmetic, so boxes placed at extreme positions do not wrap around.
constexpr Color kRowHoverBand{255, 255, 255, 6};

// Start of the first step x0 + k * step (k >= 1) that may reach lo, so grids over absurdly
// large boxes only walk the lines inside the destination.
int64_t firstGridLine(int64_t x0, int64_t step, int64_t lo) {
  // With x0 = 0, step = 20 and lo = 50 the gap is 50, k becomes 2 and the walk starts at 40, less
  // than one step before lo. A gap of at most one step, or a negative one, keeps k at 1, because
  // the box's own edge gets no line.
  int64_t k = 1;
  const int64_t gap = saturatingSub(lo, x0);
  if (gap > step) k = gap / step;
  return saturatingAdd(x0, saturatingMul(k, step));
}

// The hover band and the divider every settings row has.
void drawRowBackground(const Ui& ui, const Rect& row) {
  // Band and divider start one pixel in and are two pixels narrower than the row, which leaves its
  // outermost columns untouched. The divider comes second so that it stays visible over the hover
  // band.
  const int64_t x1 = saturatingAdd(row.x, 1);
  if (isHover(ui.in, row)) fillRectBlend(ui.dst, x1, row.y, row.w - 2, row.h, kRowHoverBand);
  fillRectBlend(ui.dst, x1, saturatingAdd(row.y, row.h - 1), row.w - 2, 1, ColorRowDivider);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pill button

bool drawPillButton(const Ui& ui, const Rect& box, std::string_view label, const PillStyle& style) {
  const bool hover = isHover(ui.in, box);
  Color fill, outline, text;
  // Active wins over hover for the colours only; hover still decides the return value, so an
  // active pill can be pressed too.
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
  fillAndStrokeRoundedRect(ui.dst, box, style.radius, fill, outline);
  ui.fm.drawTextCentered(ui.dst, label, 12, style.active, box.x, box.y, box.w, box.h, text);
  // Testing justPressed rather than mouseDown reports one press once, and ignores a button already
  // held when the mouse moves onto the pill.
  return hover && ui.in.justPressed;
}

// ---------------------------------------------------------------------------------------------
// Crosshair preview backdrop

void drawCrosshairPreviewBg(const Ui& ui, const Rect& box, int64_t radius) {
  const RgbaView& dst = ui.dst;
  const int64_t x = box.x, y = box.y, w = box.w, h = box.h;
  fillRoundedRect(dst, x, y, w, h, radius, Color{13, 17, 24, 255});
  constexpr Color kGrid{255, 255, 255, 10};
  // The grid keeps two pixels clear of the box edges: with x = 0 and w = 100 the lines fall at 20,
  // 40, 60 and 80, all below right = 98. Taking the smaller of this and the destination's edge
  // bounds the loop, and a gx that saturates can't be below xEnd, so the loop still ends.
  const int64_t right = saturatingAdd(x, w - 2), bottom = saturatingAdd(y, h - 2);
  const int64_t xEnd = std::min(right, dst.bounds.max.x);
  for (int64_t gx = firstGridLine(x, 20, dst.bounds.min.x); gx < xEnd; gx = saturatingAdd(gx, 20)) {
    fillRectBlend(dst, gx, saturatingAdd(y, 2), 1, h - 4, kGrid);
  }
  const int64_t yEnd = std::min(bottom, dst.bounds.max.y);
  for (int64_t gy = firstGridLine(y, 20, dst.bounds.min.y); gy < yEnd; gy = saturatingAdd(gy, 20)) {
    fillRectBlend(dst, saturatingAdd(x, 2), gy, w - 4, 1, kGrid);
  }
  const Color cross = withAlpha(ColorAccent, 26);
  fillRectBlend(dst, saturatingAdd(x, 3), saturatingAdd(y, h / 2), w - 6, 1, cross);
  fillRectBlend(dst, saturatingAdd(x, w / 2), saturatingAdd(y, 3), 1, h - 6, cross);
  // The ring follows the shorter side and is left out on small thumbnails: a side of 44 gives a
  // radius of 14.08 and draws it, 43 gives 13.76 and does not.
  const double ring = std::min(0.32 * static_cast<double>(h), 0.32 * static_cast<double>(w));
  if (ring > 14) {
    const Point c = box.center();
    strokeDashedCircle(dst, static_cast<double>(c.x), static_cast<double>(c.y), ring,
                       ColorAccentSoft);
  }
  strokeRoundedRect(dst, x, y, w, h, radius, ColorBorderSubtle);
}

// ---------------------------------------------------------------------------------------------
// Text field

void drawTextInput(const Ui& ui, std::string_view id, const Rect& box, std::string_view value,
                   const TextFieldStyle& style) {
  InputState& in = ui.in;
  // The press is handled before the focus is read, so a field clicked in this frame already shows
  // its accent outline and caret.
  const bool focused = takeFocusOnPress(in, id, box) || in.focusedId == id;
  const bool hover = isHover(in, box);
  fillRoundedRect(ui.dst, box.x, box.y, box.w, box.h, 8, ColorInputBg);
  strokeRoundedRect(ui.dst, box.x, box.y, box.w, box.h, 8,
                    focused ? ColorAccent
                    : hover ? ColorBorderStrong
                            : ColorBorderMed);
  const int64_t textX = saturatingAdd(box.x, 10), midY = box.center().y;
  drawEditableLine(
      ui, id,
      {.hit = box, .x = textX, .width = box.w - 20, .centerY = midY, .masked = style.masked},
      value);
  // A value that isn't empty has been drawn by drawEditableLine; what follows serves the empty
  // field only.
  if (!value.empty()) return;
  // The caret of an empty field stands where typing starts, before the placeholder.
  int64_t x = textX;
  if (focused) {
    ui.fm.drawTextMidY(ui.dst, "|", 12, false, x, midY, ColorText);
    x = saturatingAdd(x, ui.fm.measureStyled("|", 12, false).w);
  }
  ui.fm.drawTextMidY(ui.dst, style.placeholder, 12, false, x, midY, ColorTextDim);
}

// ---------------------------------------------------------------------------------------------
// Toggle row

Point toggleRowSwitchAt(const Rect& row) {
  // The switch is 40 wide, so starting 58 from the right leaves a margin of 18, equal to the
  // label's indent on the left. A row 44 high puts it 11 below the top.
  return Point{saturatingAdd(row.x, row.w - 58), saturatingAdd(row.y, (row.h - 22) / 2)};
}

bool drawSettingToggleRow(const Ui& ui, std::string_view id, const Rect& row,
                          std::string_view label, bool& on, const ToggleRowStyle& style) {
  drawRowBackground(ui, row);
  ui.fm.drawTextMidY(ui.dst, label, 13, false, saturatingAdd(row.x, 18), row.center().y,
                     ColorTextSoft);
  const Point at = toggleRowSwitchAt(row);
  if (style.plainSwitch) return drawSwitch(ui, at, on);
  return drawAnimatedSwitch(ui, id, at, on);
}

// ---------------------------------------------------------------------------------------------
// Slider row

double snapToStep(double v, const SliderRange& range) {
  // Written as a negation so that a NaN step counts as no step, like zero and negative ones, and
  // never reaches the division.
  if (!(range.step > 0)) return v;
  v = std::round(v / range.step) * range.step;
  // The product can carry binary noise: three steps of 0.1 give 0.30000000000000004, which this
  // second rounding brings back to 0.3.
  return std::round(v * 10000) / 10000;
}

std::string sliderValueText(double v) {
  const double whole = std::round(v);
  if (std::fabs(v - whole) < 0.0001) {
    // The largest double has 309 digits before the point, so 512 bytes hold any finite value with
    // its sign.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.0f", whole + 0.0);  // + 0.0 shows -0 as 0
    return buf;
  }
  return formatFloatCompact(v);
}

SliderRowLayout sliderRowLayout(const Rect& row) {
  const int64_t x = row.x, y = row.y, w = row.w, h = row.h;
  // For w = 600 the track is 200 wide and runs from 310 to 510, the pill from 526 to 582. The 90
  // reserved on the right are the pill's 74 and a gap of 16; the hit area uses 8 of that gap and
  // so ends before the pill.
  const int64_t tw = std::clamp<int64_t>(w / 3, 140, 320);
  const int64_t tx = saturatingAdd(x, saturatingSub(w, tw + 90));
  SliderRowLayout l;
  l.track = Rect{tx, saturatingAdd(y, (h - 5) / 2), tw, 5};
  l.hit = Rect{saturatingSub(tx, 8), saturatingAdd(y, 4), tw + 16, h - 8};
  l.pill = Rect{saturatingAdd(x, w - 74), saturatingAdd(y, (h - 28) / 2), 56, 28};
  l.centerY = row.center().y;
  return l;
}

bool drawSettingSliderRow(const Ui& ui, std::string_view id, const Rect& row,
                          std::string_view label, double& value, const SliderRange& range,
                          const RowStyle& style) {
  const RgbaView& dst = ui.dst;
  InputState& in = ui.in;
  const SliderRowLayout l = sliderRowLayout(row);
  const int64_t cy = l.centerY;
  // The dark band goes down before the row background, otherwise it would dim the hover band and
  // divider.
  if (style.subItem) {
    fillRectBlend(dst, saturatingAdd(row.x, 1), row.y, row.w - 2, row.h, Color{11, 14, 21, 95});
  }
  drawRowBackground(ui, row);
  int64_t labelX = saturatingAdd(row.x, 18);
  if (style.subItem) {
    labelX = saturatingAdd(row.x, 30);
    if (style.linked) fillRectBlend(dst, saturatingAdd(row.x, 12), cy, 10, 1, ColorAccent);
  }
  ui.fm.drawTextMidY(dst, label, 13, false, labelX, cy, ColorTextSoft);

  // Drag: a press in the hit area takes the drag; the frame that sees the button up ends it
  // and changes nothing; while held the value follows the mouse wherever it goes.
  const bool inHitArea = isHover(in, l.hit);
  bool changed = false;
  if (in.justPressed && inHitArea) in.activeId.assign(id);
  // Only this slider's own id is cleared, so drawing one row can't end a drag that belongs to
  // another. Dragging is read after both updates, which lets a press move the value in its own
  // frame.
  if (!in.mouseDown && in.activeId == id) in.activeId.clear();
  const bool dragging = in.activeId == id;
  const int64_t tx = l.track.x, tw = l.track.w;
  if (dragging && in.mouseDown) {
    // On a track 200 wide with range 0 to 50 and step 1, a mouse 50 pixels in gives ratio 0.25 and
    // 12.5, which snaps to 13. Beyond either end the ratio stays at 0 or 1.
    const double ratio =
        clamp01(static_cast<double>(saturatingSub(in.mouseX, tx)) / static_cast<double>(tw));
    const double v = snapToStep(range.min + ratio * (range.max - range.min), range);
    if (v != value) {
      value = v;
      changed = true;
    }
  }

  fillRoundedRect(dst, tx, l.track.y, tw, 5, 2, Color{30, 38, 54, 255});
  // Computed from value after the drag step, so fill and thumb show the new position in the same
  // frame: 13 of 50 fills 52 of 200 pixels.
  double fraction = (value - range.min) / (range.max - range.min);
  if (!(fraction > 0)) fraction = 0;  // also NaN for an empty range
  if (fraction > 1) fraction = 1;
  const int64_t fw = roundToInt64(fraction * static_cast<double>(tw));
  if (fw > 0) fillRoundedRect(dst, tx, l.track.y, fw, 5, 2, ColorAccent);

  const double thumbX = static_cast<double>(saturatingAdd(tx, fw));
  const double thumbY = static_cast<double>(cy);
  if (dragging || inHitArea) fillCircleAA(dst, thumbX, thumbY, 9.5, ColorAccentSoft);
  fillCircleAA(dst, thumbX, thumbY, 6, ColorText);
  strokeCircleAA(dst, thumbX, thumbY, 6, 1.5, ColorAccent);

  const Rect& pill = l.pill;
  fillRoundedRect(dst, pill.x, pill.y, pill.w, pill.h, 8, ColorInputBg);
  strokeRoundedRect(dst, pill.x, pill.y, pill.w, pill.h, 8,
                    dragging || style.valueEditing ? ColorAccent : ColorBorderMed);
  // The owner draws the text being edited, so drawing the value here too would put one over the
  // other.
  if (style.valueEditing) return changed;
  const std::string text = range.format ? range.format(value) : sliderValueText(value);
  ui.fm.drawTextCentered(dst, text, 12, true, pill.x, pill.y, pill.w, pill.h, ColorTextSoft);
  return changed;
}

}  // namespace pinmark
