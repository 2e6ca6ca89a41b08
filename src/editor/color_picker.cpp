// The colour picker popover: a saturation/value square for the picker's hue, a hue bar, sixteen
// preset swatches and a footer with the chosen colour and "Done". It writes the crosshair colour
// as the user drags and closes on "x", "Done" or a press outside it and its opener.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/checked_math.h"
#include "config/crosshair_config.h"
#include "editor/color_choice.h"
#include "editor/color_picker_layout.h"
#include "editor/editor.h"
#include "editor/frame_parts.h"
#include "ui/color_math.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

constexpr int64_t kSquareW = kPickerSquareW, kSquareH = kPickerSquareH;
// The last column and row of the square and bar, the denominators of their positions.
constexpr double kSpanX = kSquareW - 1, kSpanY = kSquareH - 1;
constexpr double kMaxHue = 359.9;

constexpr std::string_view kSatValId = "picker_satval", kHueId = "picker_hue";

constexpr std::array<std::string_view, 16> kPickerSwatches = {
    "#00F0FF", "#10F33A", "#FFFF00", "#FF8800", "#FF0055", "#A855F7", "#FFFFFF", "#64748B",
    "#2DD4BF", "#84CC16", "#F59E0B", "#EF4444", "#EC4899", "#6366F1", "#38BDF8", "#0F172A"};

ColorPickerLayout layoutFor(const Editor& ed, int64_t winW, int64_t winH) {
  return colorPickerLayout(ed.colorPickerAnchorX, ed.colorPickerAnchorY, winW, winH);
}

double clampUnit(double v) {
  return v < 0 ? 0 : v > 1 ? 1 : v;
}

// A channel value v in 0 .. 255 (a hair above at most) rounded half away from zero, exactly and
// without branches: the fraction of a double this small is exact.
uint8_t roundChannel(double v) {
  const int32_t whole = static_cast<int32_t>(v);
  const int32_t r = whole + static_cast<int32_t>(v - static_cast<double>(whole) >= 0.5);
  return static_cast<uint8_t>(r > 255 ? 255 : r);
}

// The square's pixels, written opaque: column i has saturation s = i / 223, row j value
// v = 1 - j / 95, and each channel is round((s * hue + (1 - s)) * v * 255). The part before
// the value is the same down a column, so it is computed once per column.
void drawSatValSquare(const RgbaView& dst, int64_t x0, int64_t y0, double hue) {
  const Color pure = hsvToRGB(hue, 1, 1);
  const double hc[3] = {pure.r / 255.0, pure.g / 255.0, pure.b / 255.0};
  const int64_t i0 = std::clamp<int64_t>(saturatingSub(dst.bounds.min.x, x0), 0, kSquareW);
  const int64_t i1 = std::clamp<int64_t>(saturatingSub(dst.bounds.max.x, x0), 0, kSquareW);
  const int64_t j0 = std::clamp<int64_t>(saturatingSub(dst.bounds.min.y, y0), 0, kSquareH);
  const int64_t j1 = std::clamp<int64_t>(saturatingSub(dst.bounds.max.y, y0), 0, kSquareH);
  if (i0 >= i1 || j0 >= j1) return;

  std::array<std::array<double, 3>, kSquareW> column;
  for (int64_t i = i0; i < i1; ++i) {
    const double s = static_cast<double>(i) / kSpanX;
    for (int c = 0; c < 3; ++c)
      column[static_cast<size_t>(i)][static_cast<size_t>(c)] = (s * hc[c]) + (1 - s);
  }
  for (int64_t j = j0; j < j1; ++j) {
    const double v = 1 - static_cast<double>(j) / kSpanY;
    uint8_t* p = dst.at(x0 + i0, y0 + j);
    for (int64_t i = i0; i < i1; ++i, p += 4) {
      const std::array<double, 3>& col = column[static_cast<size_t>(i)];
      p[0] = roundChannel(col[0] * v * 255);
      p[1] = roundChannel(col[1] * v * 255);
      p[2] = roundChannel(col[2] * v * 255);
      p[3] = 255;
    }
  }
}

// drawSatValSquare through the square of the last hue drawn, kept: a picker left open draws
// the same square in every frame, so it is copied unless the hue changed.
void drawCachedSatValSquare(const RgbaView& dst, int64_t x0, int64_t y0, double hue) {
  thread_local std::optional<uint64_t> cachedHue;
  thread_local RgbaImage cached;
  if (cachedHue != std::bit_cast<uint64_t>(hue)) {
    cached.reset(kSquareW, kSquareH);
    drawSatValSquare(cached.view(), 0, 0, hue);
    cachedHue = std::bit_cast<uint64_t>(hue);
  }
  Bounds shown;
  shown.min = {std::max(dst.bounds.min.x, x0), std::max(dst.bounds.min.y, y0)};
  shown.max = {std::min(dst.bounds.max.x, saturatingAdd(x0, kSquareW)),
               std::min(dst.bounds.max.y, saturatingAdd(y0, kSquareH))};
  if (shown.min.x >= shown.max.x || shown.min.y >= shown.max.y) return;
  const auto rowBytes = static_cast<size_t>(shown.width() * 4);
  for (int64_t y = shown.min.y; y < shown.max.y; ++y)
    std::memcpy(dst.at(shown.min.x, y),
                cached.data() + (y - y0) * cached.stride() + (shown.min.x - x0) * 4, rowBytes);
}

// Column i of the hue bar has hue i / 223 * 360; the colours are the same in every frame, so
// they are worked out once and laid over the bar's rows together.
void drawHueBar(const RgbaView& dst, const Rect& bar) {
  static const std::array<Color, kSquareW> kHues = [] {
    std::array<Color, kSquareW> hues{};
    for (size_t i = 0; i < hues.size(); ++i)
      hues[i] = hsvToRGB(static_cast<double>(i) / kSpanX * 360, 1, 1);
    return hues;
  }();
  blendRows(dst, bar.x, bar.y, kHues.data(), std::min<int64_t>(bar.w, kSquareW), bar.h);
}

// Writes the picker's colour at (hue, sat, val) into the settings and the hex field; true when
// the colour text changed (a drag held still changes nothing).
bool storePickedColor(Editor& ed) {
  const std::string hex =
      colorHexText(hsvToRGB(ed.colorPickerHue, ed.colorPickerSat, ed.colorPickerVal));
  ed.colorHexInput = hex;
  if (ed.state.config.color == hex) return false;
  ed.state.config.color = hex;
  return true;
}

// Follows a drag of the square or the bar while the button is held; ends it on release.
// True when the colour changed.
bool followDrag(Editor& ed, InputState& in, const Rect& squareRect) {
  const bool square = in.activeId == kSatValId, bar = in.activeId == kHueId;
  if (!square && !bar) return false;
  if (!in.mouseDown) {
    in.activeId.clear();
    return false;
  }
  const double dx = static_cast<double>(saturatingSub(in.mouseX, squareRect.x));
  const double before[3] = {ed.colorPickerHue, ed.colorPickerSat, ed.colorPickerVal};
  if (square) {
    const double dy = static_cast<double>(saturatingSub(in.mouseY, squareRect.y));
    ed.colorPickerSat = clampUnit(dx / kSpanX);
    ed.colorPickerVal = clampUnit(1 - dy / kSpanY);
  } else {
    double h = dx / kSpanX * 360;
    if (h < 0) h = 0;
    if (h >= 360) h = kMaxHue;
    ed.colorPickerHue = h;
  }
  const bool moved = before[0] != ed.colorPickerHue || before[1] != ed.colorPickerSat ||
                     before[2] != ed.colorPickerVal;
  const bool changed = storePickedColor(ed);
  // Frames keep coming while the marker moves; a drag held still asks for none.
  if (moved || changed) ed.stillAnimating = true;
  return changed;
}

}  // namespace

Rect colorPickerRect(const Editor& ed, int64_t winW, int64_t winH) {
  return layoutFor(ed, winW, winH).panel;
}

bool drawColorPickerPopover(Editor& ed, const Ui& ui, int64_t winW, int64_t winH) {
  const RgbaView& dst = ui.dst;
  InputState& in = ui.in;
  const ColorPickerLayout l = layoutFor(ed, winW, winH);
  const Rect& panel = l.panel;
  bool changed = false;

  // Frame and title. The square and the hue bar are written opaque later, so the shadow and
  // the body are not laid under them, unless the "x" ends the popover before they are drawn.
  const Rect& close = l.close;
  const bool closeHover = isHover(in, close);
  const bool closing = closeHover && in.justPressed;
  const std::array<Rect, 2> opaqueParts = {l.square, l.hueBar};
  const std::span<const Rect> skipped =
      closing ? std::span<const Rect>() : std::span<const Rect>(opaqueParts);
  fillRoundedRectPairAround(dst, l.shadow, 12, Color{0, 0, 0, 95}, panel, 12,
                            Color{11, 14, 22, 252}, skipped);
  strokeRoundedRect(dst, panel.x, panel.y, panel.w, panel.h, 12, Color{56, 189, 248, 85});
  ui.fm.drawTextMidY(dst, "CUSTOM COLOR PALETTE", 10, true, l.title.x, l.title.y, ColorAccent);

  if (closeHover) fillRoundedRect(dst, close.x, close.y, close.w, close.h, 5, ColorHoverBg);
  ui.fm.drawTextCentered(dst, "x", 12, false, close.x, close.y, close.w, close.h,
                         closeHover ? ColorText : ColorTextMuted);
  if (closing) {
    ed.colorPickerOpen = false;
    in.justPressed = false;
    return false;
  }

  // Saturation/value square.
  const Rect& square = l.square;
  drawCachedSatValSquare(dst, square.x, square.y, ed.colorPickerHue);
  const Rect& sf = l.squareFrame;
  strokeRoundedRect(dst, sf.x, sf.y, sf.w, sf.h, 4, ColorBorderMed);
  if (isPressOn(in, square)) in.activeId.assign(kSatValId);
  if (in.activeId == kSatValId) changed |= followDrag(ed, in, square);
  const double mx = static_cast<double>(square.x) + ed.colorPickerSat * kSpanX;
  const double my = static_cast<double>(square.y) + (1 - ed.colorPickerVal) * kSpanY;
  strokeCircleAA(dst, mx, my, 5.5, 1.8, ColorText);
  strokeCircleAA(dst, mx, my, 7, 1, Color{0, 0, 0, 200});

  // Hue bar.
  drawHueBar(dst, l.hueBar);
  const Rect& hf = l.hueFrame;
  strokeRoundedRect(dst, hf.x, hf.y, hf.w, hf.h, 3, ColorBorderMed);
  if (isPressOn(in, l.hueHit)) in.activeId.assign(kHueId);
  if (in.activeId == kHueId) changed |= followDrag(ed, in, square);
  const double tx = static_cast<double>(l.hueBar.x) + ed.colorPickerHue / 360 * kSpanX;
  const double ty = static_cast<double>(l.hueBar.center().y);
  fillCircleAA(dst, tx, ty, 6.5, ColorText);
  fillCircleAA(dst, tx, ty, 4.5, hsvToRGB(ed.colorPickerHue, 1, 1));
  strokeCircleAA(dst, tx, ty, 6.5, 1.2, ColorAppBg);

  // Swatches.
  ui.fm.drawTextMidY(dst, "POPULAR RETICLE PALETTES", 9, true, l.swatchesLabel.x, l.swatchesLabel.y,
                     ColorTextDim);
  for (size_t k = 0; k < kPickerSwatches.size(); ++k) {
    const std::string_view swatch = kPickerSwatches[k];
    const Point c = l.swatches[k];
    const double fx = static_cast<double>(c.x), fy = static_cast<double>(c.y);
    fillCircleAA(dst, fx, fy, 7, parseHexColor(swatch, 1.0));
    if (sameColorText(swatch, ed.state.config.color)) {
      strokeCircleAA(dst, fx, fy, 9, 2, ColorText);
    } else {
      strokeCircleAA(dst, fx, fy, 7.5, 1, Color{255, 255, 255, 45});
    }
    if (isPressOn(in, ColorPickerLayout::swatchHit(c))) {
      const bool differs = ed.state.config.color != swatch;
      chooseColor(ed, swatch);
      ed.stillAnimating = true;
      in.justPressed = false;
      changed |= differs;
    }
  }

  // Footer.
  const Rect& fd = l.footerDivider;
  fillRectBlend(dst, fd.x, fd.y, fd.w, fd.h, ColorBorderSubtle);
  const Rect& chosen = l.chosenColor;
  fillRoundedRect(dst, chosen.x, chosen.y, chosen.w, chosen.h, 6,
                  parseHexColor(ed.state.config.color, 1.0));
  strokeRoundedRect(dst, chosen.x, chosen.y, chosen.w, chosen.h, 6, ColorBorderStrong);
  ui.fm.drawTextMidY(dst, upperColorText(ed.state.config.color), 12, true, l.chosenText.x,
                     l.chosenText.y, ColorText);
  const Rect& done = l.done;
  const bool doneHover = isHover(in, done);
  fillRoundedRect(dst, done.x, done.y, done.w, done.h, 6,
                  doneHover ? ColorAccentSoft : ColorInputBg);
  strokeRoundedRect(dst, done.x, done.y, done.w, done.h, 6,
                    doneHover ? ColorAccent : ColorBorderMed);
  ui.fm.drawTextCentered(dst, "Done", 11, true, done.x, done.y, done.w, done.h, ColorText);
  if (doneHover && in.justPressed) {
    ed.colorPickerOpen = false;
    in.justPressed = false;
  }

  // A press left over: inside the popover it stops here; outside it and outside the opener's
  // area it closes the popover and goes on to the layers after this one.
  if (in.justPressed) {
    if (isHover(in, panel)) {
      in.justPressed = false;
    } else if (!isHover(in, l.openerArea)) {
      ed.colorPickerOpen = false;
    }
  }
  return changed;
}

}  // namespace pinmark
