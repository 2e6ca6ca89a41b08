// Valorant codes to Pinmark crosshairs: the primary profile's line sets, outline and dot in
// pixels at 1080 lines, scaled to the render height, and the sentences for what the line
// crosshair cannot show.
#include <cmath>

#include "codes/code_conversion.h"
#include "codes/pixel_math.h"

namespace pinmark::codes {

namespace {

// Keeps a flag across calls, so one instance must be passed by reference through the whole import.
struct Scaler {
  int64_t height;
  bool fractional = false;  // a value was not a whole number of pixels
  // v pixels at 1080 lines, in whole pixels at the render height.
  int64_t operator()(double v) {
    const double scaled = v * static_cast<double>(height) / 1080.0;
    // Tests the value in the code, not the scaled one: 2 at height 1440 scales to 2.67 and is
    // rounded without setting the flag, while 1.5 sets it at any height.
    if (v != std::floor(v)) fractional = true;
    return roundToInt64(scaled);
  }
};

// One line set after scaling, with its visibility and movement already decided.
struct Lines {
  bool show = false;
  double opacity = 0;
  int64_t thickness = 0, offset = 0, horiz = 0, vert = 0;
  bool linked = true;
  bool moves = false;
};

Lines lines(const ValorantCode& code, char set, Scaler& px) {
  const auto key = [set](const char* k) { return std::string(1, set) + k; };
  const auto v = [&](const char* k) { return valorantValue(code, kValorantPrimary, key(k)); };
  Lines l;
  l.thickness = px(v("t"));
  l.horiz = px(v("l"));
  l.linked = v("g") != 1;
  // While the lengths are linked the vertical one is not read at all, so a fractional "0v" that
  // has no effect cannot cause a rounding note.
  l.vert = l.linked ? l.horiz : px(v("v"));
  l.offset = px(v("o"));
  l.opacity = v("a");
  // Judged on the scaled sizes: a thickness of 0.2 at height 1080 rounds to 0 and hides the set.
  // One non-zero length is enough to show it.
  l.show = v("b") == 1 && l.thickness > 0 && (l.horiz > 0 || l.vert > 0) && l.opacity > 0;
  // Hidden lines never count as moving, which avoids a note about something that is not drawn.
  l.moves = l.show && (v("m") == 1 || v("f") == 1);
  return l;
}

}  // namespace

// Starts from the default config and overwrites what the primary section determines. Keys the code
// leaves out still yield their defaults through valorantValue, so an empty code gives a complete
// crosshair.
ImportedCrosshair importValorantCode(const ValorantCode& code, int64_t height) {
  ImportedCrosshair out;
  out.kind = GameCodeKind::Valorant;
  std::vector<std::string>& notes = out.approximations;
  CrosshairConfig& c = out.config;
  c = defaultConfig();  // a line crosshair, upright, centred, no hue shift
  Scaler px{clampHeight(height)};
  const auto v = [&](const char* k) { return valorantValue(code, kValorantPrimary, k); };

  const Color colour = valorantColor(code, kValorantPrimary);
  c.color = hexColour(colour.r, colour.g, colour.b);
  // Alpha becomes the overall opacity: 128 gives about 0.5, and the index colours, with alpha 255,
  // give 1.
  c.opacity = static_cast<double>(colour.a) / 255.0;

  const Lines inner = lines(code, '0', px), outer = lines(code, '1', px);
  c.innerShow = inner.show;
  c.innerOpacity = inner.opacity;
  // The config keeps a thickness of at least 1 even where scaling gave 0; innerShow, decided
  // before this, is what hides such a set.
  c.innerThickness = std::max<int64_t>(1, inner.thickness);
  c.innerOffset = inner.offset;
  c.innerHorizLength = inner.horiz;
  c.innerVertLength = inner.vert;
  c.innerLengthLinked = inner.linked;
  c.outerShow = outer.show;
  c.outerOpacity = outer.opacity;
  c.outerThickness = std::max<int64_t>(1, outer.thickness);
  c.outerOffset = outer.offset;
  c.outerHorizLength = outer.horiz;
  c.outerVertLength = outer.vert;
  c.outerLengthLinked = outer.linked;

  c.outline = v("h") == 1;
  c.outlineThickness = std::max<int64_t>(1, px(v("t")));
  c.outlineOpacity = v("o");
  c.centerDot = v("d") == 1;
  c.dotSize = std::max<int64_t>(1, px(v("z")));

  if (c.centerDot && v("a") != 1) {
    notes.push_back("The centre dot is shown at the crosshair's opacity, not its own.");
  }
  if (inner.moves || outer.moves) {
    notes.push_back("Movement and firing error are not shown: the lines stay still.");
  }
  if (v("f") == 1 && (inner.show || outer.show)) {
    notes.push_back("Fading with firing error is not shown.");
  }
  // Read only after the last use of px, the dot size above, or a fraction found later would go
  // unreported.
  if (px.fractional) notes.push_back("Sizes that are not whole pixels are rounded.");
  // "p" defaults to 1, so the note appears only when the code sets it to 0.
  const bool adsOwn = valorantValue(code, ValorantSection::General, "p") == 0;
  if (adsOwn) notes.push_back("The ADS crosshair is not used: the primary one is shown.");
  // Only known keys are stored, so a bare "S" marker, or one followed by unknown keys alone, adds
  // no note.
  if (!code[ValorantSection::Sniper].empty()) {
    notes.push_back("The sniper scope settings are not used.");
  }
  return out;
}

}  // namespace pinmark::codes
