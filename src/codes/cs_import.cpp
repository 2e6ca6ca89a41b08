// CS codes to Pinmark crosshairs: the cross's pixel geometry at a render height, colour and
// outline, and the sentences for what the line crosshair cannot show.
#include <cmath>

#include "codes/code_conversion.h"
#include "codes/pixel_math.h"

namespace pinmark::codes {

namespace {

constexpr uint8_t kPresetColours[5][3] = {
    {250, 50, 50}, {50, 250, 50}, {250, 250, 50}, {50, 50, 250}, {50, 250, 250}};
// The alpha the game blends additively with when a legacy code turns alpha off.
constexpr int kAdditiveAlpha = 200;

int64_t intValue(const CsCode& code, std::string_view cvar) {
  const double v = csValue(code, cvar);
  return std::isnan(v) ? 0 : roundToInt64(v);
}

// Stored tenths (legacy v1) as an integer count of tenths.
int64_t tenths(const CsCode& code, std::string_view cvar) {
  return roundToInt64(csValue(code, cvar) * 10);
}

bool flag(const CsCode& code, std::string_view cvar) {
  return csValue(code, cvar) == 1;
}

// What a style number looks like, in the layout's numbering.
enum class Shape { Cross, Circle, Quad, Square, DotOnly };
struct StyleInfo {
  Shape shape = Shape::Cross;
  bool dynamic = false;
};

StyleInfo styleInfo(const CsCode& code) {
  const int64_t style = intValue(code, "cl_crosshairstyle");
  if (code.layout == CsLayout::LegacyV1) {
    // 0 default, 1 default static, 2 classic, 3 classic dynamic, 4 classic static, 5 legacy
    // (shot feedback).
    return {Shape::Cross, style != 1 && style != 4};
  }
  switch (style) {
    case 0:
    case 2:
    case 5:
      return {Shape::Cross, true};
    case 1:
      return {Shape::Circle, true};
    case 3:
      return {Shape::Circle, false};
    case 6:
      return {Shape::DotOnly, false};
    case 7:
      return {Shape::Quad, true};
    case 8:
      return {Shape::Square, false};
    case 9:
      return {Shape::Quad, false};
    default:
      return {Shape::Cross, false};
  }
}

}  // namespace

CsCrossPixels csCross(const CsCode& code, int64_t height) {
  const int64_t h = clampHeight(height);
  CsCrossPixels px;
  if (code.layout == CsLayout::LegacyV1) {
    // Sizes in tenths of a 480-line unit, rounded half to even; the gap in raw pixels from a
    // baseline of 4, truncated.
    px.length = roundHalfEven(tenths(code, "cl_crosshairsize") * h, 4800);
    px.thickness =
        std::max<int64_t>(1, roundHalfEven(tenths(code, "cl_crosshairthickness") * h, 4800));
    px.gap = (40 + tenths(code, "cl_crosshairgap")) / 10;  // C++ division truncates
    return px;
  }
  // Pixel cvars authored at a screen height, scaled to this one.
  const int64_t authored = std::max<int64_t>(240, intValue(code, "cl_crosshair_screen_height"));
  px.length = roundHalfAway(intValue(code, "cl_crosshair_length") * h, authored);
  px.thickness =
      std::max<int64_t>(1, roundHalfAway(intValue(code, "cl_crosshair_thickness") * h, authored));
  px.gap = roundHalfAway(intValue(code, "cl_crosshair_gap") * h, authored);
  return px;
}

ImportedCrosshair importCsCode(const CsCode& code, int64_t height) {
  ImportedCrosshair out;
  out.kind = GameCodeKind::Cs;
  std::vector<std::string>& notes = out.approximations;
  CrosshairConfig& c = out.config;
  c = defaultConfig();  // a line crosshair, upright, centred, no hue shift

  const bool legacyV1 = code.layout == CsLayout::LegacyV1;
  const StyleInfo style = styleInfo(code);
  const CsCrossPixels px = csCross(code, height);

  // Colour and opacity.
  uint8_t rgb[3] = {static_cast<uint8_t>(intValue(code, "cl_crosshaircolor_r")),
                    static_cast<uint8_t>(intValue(code, "cl_crosshaircolor_g")),
                    static_cast<uint8_t>(intValue(code, "cl_crosshaircolor_b"))};
  int64_t alpha;
  if (legacyV1) {
    const int64_t preset = intValue(code, "cl_crosshaircolor");
    if (preset >= 0 && preset < 5) {
      for (int i = 0; i < 3; ++i)
        rgb[i] = kPresetColours[preset][i];
    }
    alpha = intValue(code, "cl_crosshairalpha");
    if (!flag(code, "cl_crosshairusealpha")) {
      alpha = kAdditiveAlpha;
      notes.push_back(
          "Additive blending (alpha off in the game) is shown as normal blending at opacity "
          "200/255.");
    }
  } else {
    alpha = intValue(code, "cl_crosshaircolor_a");
  }
  c.color = hexColour(rgb[0], rgb[1], rgb[2]);
  c.opacity = static_cast<double>(clampInt(alpha, 0, 255)) / 255.0;

  // The arms: all four the same length, starting gap pixels beyond the centre square. Arms
  // that reach across the centre become one line through it.
  const int64_t offset = px.gap + px.thickness / 2;
  int64_t length = px.length;
  int64_t innerOffset = offset;
  if (offset < 0) {
    const int64_t x = -offset;
    innerOffset = 0;
    length = std::max(px.length - x, x);
  }
  c.innerShow = style.shape != Shape::DotOnly && px.length > 0;
  c.innerOpacity = 1;
  c.innerThickness = px.thickness;
  c.innerOffset = innerOffset;
  c.innerHorizLength = c.innerVertLength = length;
  c.innerLengthLinked = true;
  c.outerShow = false;
  c.centerDot = style.shape == Shape::DotOnly || flag(code, "cl_crosshairdot");
  c.dotSize = px.thickness;

  // Outline: black around every part, at the crosshair's alpha.
  const int64_t outlineMode = intValue(code, "cl_crosshair_drawoutline");
  c.outline = outlineMode != 0;
  c.outlineOpacity = 1;
  if (legacyV1) {
    // Stored in halves of a pixel; rounded half to even like the other sizes.
    c.outlineThickness = std::max<int64_t>(
        1, roundHalfEven(roundToInt64(csValue(code, "cl_crosshair_outlinethickness") * 2), 2));
  } else {
    c.outlineThickness = 1;
  }
  if (c.outline && outlineMode == 2) {
    notes.push_back("The half outline is shown all around the crosshair.");
  }
  if (c.outline && code.layout == CsLayout::CurrentV1) {
    const int64_t r = intValue(code, "cl_crosshairoutline_r"),
                  g = intValue(code, "cl_crosshairoutline_g"),
                  b = intValue(code, "cl_crosshairoutline_b"),
                  a = intValue(code, "cl_crosshairoutline_a");
    if (r != 0 || g != 0 || b != 0) {
      notes.push_back("The coloured outline is shown black.");
    }
    if (a != alpha) {
      // Pinmark's outline opacity is a share of the crosshair's.
      c.outlineOpacity =
          alpha > 0 ? std::min(1.0, static_cast<double>(a) / static_cast<double>(alpha)) : 1;
      if (a > alpha) notes.push_back("The outline is shown no more opaque than the crosshair.");
    }
  }

  // What the line crosshair cannot do.
  if (flag(code, "cl_crosshair_t") && c.innerShow) {
    notes.push_back("T-style: the top arm is shown too.");
  }
  switch (style.shape) {
    case Shape::Circle:
      notes.push_back("The circle style is shown as a cross.");
      break;
    case Shape::Quad:
      notes.push_back("The quad style is shown as a cross.");
      break;
    case Shape::Square:
      notes.push_back("The square style is shown as a cross.");
      break;
    case Shape::Cross:
    case Shape::DotOnly:
      break;
  }
  if (style.dynamic) {
    notes.push_back(
        "The dynamic style is shown at rest: the lines do not move when moving or shooting.");
  }
  if (flag(code, "cl_crosshair_recoil")) {
    notes.push_back("Following recoil is not shown: the crosshair stays in the centre.");
  }
  return out;
}

}  // namespace pinmark::codes
