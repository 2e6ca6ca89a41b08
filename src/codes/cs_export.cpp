// Pinmark crosshairs to CS codes (current and legacy v1 layouts) and console commands.
#include <cmath>
#include <cstdlib>

#include "base/json_text.h"
#include "codes/code_conversion.h"
#include "codes/export_losses.h"
#include "codes/pixel_math.h"

namespace pinmark::codes {

namespace {

// The legacy size in tenths (0..25.5) that CS draws target pixels long at height h, or the
// nearest one; `exact` says whether it is exact.
int64_t legacyTenths(int64_t target, int64_t h, bool atLeastOne, bool& exact) {
  // Tries every value the stored byte can take, using the same rounding as csCross, so the result
  // is judged by the pixels an import would give. A bestMiss of -1 means nothing has been tried
  // yet.
  int64_t best = 0, bestMiss = -1, bestDrift = 0;
  for (int64_t t = 0; t <= 255; ++t) {
    int64_t px = roundHalfEven(t * h, 4800);
    // Matches the floor of 1 that csCross puts on thickness, so a size that rounds to 0 counts as
    // 1 pixel.
    if (atLeastOne) px = std::max<int64_t>(1, px);
    const int64_t miss = std::abs(px - target);
    const int64_t drift = std::abs(t * h - target * 4800);
    // Several sizes can give the same pixels; the one nearest the unrounded target wins. For 5
    // pixels at height 1080, 21, 22 and 23 tenths all round to 5, and 22 (4.95 pixels) drifts
    // least.
    if (bestMiss < 0 || miss < bestMiss || (miss == bestMiss && drift < bestDrift)) {
      best = t, bestMiss = miss, bestDrift = drift;
    }
  }
  // False when the target is out of reach: at height 1080 the largest size, 255 tenths, draws 57
  // pixels, so a target of 60 misses by 3.
  exact = bestMiss == 0;
  return best;
}

}  // namespace

// Works out the pixel geometry first, then stores it in the chosen layout's cvars. Sentences are
// appended to lost, and what it already holds is kept.
CsCode exportCsCode(const CrosshairConfig& cfg, CsLayout layout, int64_t height,
                    std::vector<std::string>& lost) {
  const int64_t h = clampHeight(height);
  addCommonLosses(cfg, lost);

  const int64_t thickness = std::max<int64_t>(1, cfg.innerThickness);
  // Hidden lines are exported as length 0, which importCsCode reads as no arms. The thickness
  // above is still needed then, because it sets the size of the dot.
  int64_t length = cfg.innerShow ? std::max<int64_t>(0, cfg.innerHorizLength) : 0;
  if (cfg.innerShow && cfg.innerHorizLength != cfg.innerVertLength) {
    lost.push_back("CS arms are all one length: the vertical length is left out.");
  }
  // The reverse of importCsCode, which adds half the thickness back: offset 3 with thickness 4
  // gives gap 1, and 1 + 2 is 3 again. Offset 0 with thickness 4 gives -2, so a negative gap is
  // normal here.
  const int64_t gap = std::max<int64_t>(0, cfg.innerOffset) - thickness / 2;
  if (cfg.outerShow && cfg.outerOpacity > 0 &&
      (cfg.outerHorizLength > 0 || cfg.outerVertLength > 0)) {
    lost.push_back("CS has no outer lines: they are left out.");
  }
  if (cfg.centerDot && cfg.dotSize != thickness) {
    lost.push_back("CS draws the dot as thick as the lines: the dot size is left out.");
  }
  // Hidden lines count as opaque, so their opacity does not fade a dot that is shown alone.
  const double lineOpacity = cfg.innerShow ? clamp01(cfg.innerOpacity) : 1;
  if (cfg.centerDot && lineOpacity != 1) {
    lost.push_back("CS draws the dot and the lines at one opacity: the lines' opacity is used.");
  }
  // Truncated like the renderer does, so the same alpha comes back.
  const int64_t alpha = truncToInt64(255 * clamp01(clamp01(cfg.opacity) * lineOpacity));
  const bool outline = cfg.outline && cfg.outlineThickness > 0 && cfg.outlineOpacity > 0;
  if (outline && clamp01(cfg.outlineOpacity) != 1) {
    lost.push_back("CS outlines are as opaque as the crosshair: the outline opacity is left out.");
  }
  const Color colour = parseHexColor(cfg.color, 1);

  // Every field starts at 0, so cvars not set below, such as the recoil and T-style switches, stay
  // off.
  CsCode code = makeCsCode(layout);
  // A name the layout lacks is ignored silently, so each cvar name must match the field table
  // exactly.
  const auto set = [&](std::string_view cvar, double v) { setCsValue(code, cvar, v); };
  // The colour number is set to 5 because importCsCode lets presets 0 to 4 replace the stored red,
  // green and blue. The use-alpha switch must be on, or the import takes a fixed alpha instead of
  // the stored one.
  if (layout == CsLayout::LegacyV1) {
    bool exact = true;
    const int64_t size = legacyTenths(length, h, false, exact);
    if (!exact) lost.push_back("The arm length does not fit a legacy code: the nearest is used.");
    const int64_t thick = legacyTenths(thickness, h, true, exact);
    if (!exact) lost.push_back("The thickness does not fit a legacy code: the nearest is used.");
    // csCross counts the gap from a baseline of 4, so the cvar is gap - 4, stored as a signed byte
    // of tenths (-12.8..12.7). Whole gaps from -8 (stored as -120) to 16 (stored as 120) fit.
    if (gap < -8 || gap > 16) {
      lost.push_back("The gap does not fit a legacy code: the nearest is used.");
    }
    set("cl_crosshairstyle", 4);  // classic static
    set("cl_crosshairsize", static_cast<double>(size) / 10);
    set("cl_crosshairthickness", static_cast<double>(thick) / 10);
    set("cl_crosshairgap", static_cast<double>(clampInt(gap, -8, 16) - 4));
    set("cl_crosshair_drawoutline", outline ? 1 : 0);
    set("cl_crosshair_outlinethickness",
        static_cast<double>(std::max<int64_t>(0, cfg.outlineThickness)));
    // The byte counts halves of a pixel, so it ends at 127.5.
    if (outline && cfg.outlineThickness > 127) {
      lost.push_back("The outline is too thick for a legacy code: the thickest is used.");
    }
    set("cl_crosshaircolor", 5);
    set("cl_crosshairusealpha", 1);
    set("cl_crosshairalpha", static_cast<double>(alpha));
    set("cl_fixedcrosshairgap", 3);
    set("cl_crosshair_dynamic_splitdist", 7);
    set("cl_crosshair_dynamic_splitalpha_innermod", 1);
    set("cl_crosshair_dynamic_splitalpha_outermod", 0.5);
    set("cl_crosshair_dynamic_maxdist_splitratio", 0.3);
  } else {
    // These checks only report; setCsValue does the clamping, from the caps and widths in the
    // field table. A change to a limit there must be repeated here.
    if (thickness > 32) lost.push_back("CS lines are at most 32 pixels thick: 32 is used.");
    if (length > 255) lost.push_back("CS arms are at most 255 pixels long: 255 is used.");
    if (gap > 3840) lost.push_back("The gap is too large for CS: the largest is used.");
    if (outline && cfg.outlineThickness != 1) {
      lost.push_back("CS outlines are 1 pixel thick: the outline thickness is left out.");
    }
    set("cl_crosshair_screen_height", static_cast<double>(h));
    set("cl_crosshairstyle", 4);  // static cross
    set("cl_crosshair_thickness", static_cast<double>(thickness));
    set("cl_crosshair_length", static_cast<double>(length));
    set("cl_crosshair_gap", static_cast<double>(gap));
    set("cl_crosshair_drawoutline", outline ? 1 : 0);
    set("cl_crosshaircolor_a", static_cast<double>(alpha));
    set("cl_crosshairoutline_a", 255);
    set("cl_crosshair_dynamic_spread_limit", 181);
    set("cl_crosshair_dynamic_splitdist", 3);
    set("cl_crosshair_dynamic_splitalpha_innermod", 1);
    set("cl_crosshair_dynamic_splitalpha_outermod", 0.35);
    set("cl_ironsight_dot_scale", 1);
  }
  set("cl_crosshaircolor_r", colour.r);
  set("cl_crosshaircolor_g", colour.g);
  set("cl_crosshaircolor_b", colour.b);
  set("cl_crosshairdot", cfg.centerDot ? 1 : 0);
  return code;
}

std::string csConsoleCommands(const CsCode& code) {
  std::string out;
  // Commands follow the table's order and carry the clamped game values, not the stored integers.
  for (const CsField& f : csFields(code.layout)) {
    out += f.cvar;
    out += ' ';
    // If no number could be written, 0 takes its place, so every line still has a value.
    if (!appendJsonReal(out, csValue(code, f.cvar))) out += '0';
    out += '\n';
  }
  return out;
}

}  // namespace pinmark::codes
