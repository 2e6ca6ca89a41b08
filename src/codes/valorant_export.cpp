// Pinmark crosshairs to Valorant codes: the primary profile, static lines, sizes in pixels at
// 1080 lines.
#include <cmath>

#include "codes/code_conversion.h"
#include "codes/export_losses.h"
#include "codes/pixel_math.h"

namespace pinmark::codes {

namespace {

// Collects the values for the primary section. It refers to the caller's code, which must outlive
// it, and tooLarge stays set once any size was clamped, so that a single sentence covers them all.
struct Writer {
  ValorantCode& code;
  int64_t height;
  std::vector<std::string>& lost;
  bool tooLarge = false;

  void set(std::string_view key, double v) {
    code[kValorantPrimary].insert_or_assign(std::string(key), v);
  }
  // Pixels at the render height as pixels at 1080 lines, within lo..hi.
  void pixels(std::string_view key, int64_t v, int64_t lo, int64_t hi) {
    // At height 1440, 4 pixels become 4 * 1080 / 1440 = 3, and 2 become 1.5, rounded away from
    // zero to 2. The input is bounded first, and negative sizes count as 0.
    const int64_t at1080 = roundHalfAway(saturatingMul(clampInt(v, 0, 1 << 20), 1080), height);
    if (at1080 < lo || at1080 > hi) tooLarge = true;
    set(key, static_cast<double>(clampInt(at1080, lo, hi)));
  }
};

}  // namespace

ValorantCode exportValorantCode(const CrosshairConfig& cfg, int64_t height,
                                std::vector<std::string>& lost) {
  addCommonLosses(cfg, lost);
  ValorantCode code;
  code.present[static_cast<size_t>(kValorantPrimary)] = true;
  // The clamped height is at least 240, so the division in pixels() has a positive divisor.
  Writer w{code, clampHeight(height), lost};
  const double opacity = clamp01(cfg.opacity);

  const Color c = parseHexColor(cfg.color, 1);
  bool indexed = false;
  for (size_t i = 0; i < kValorantIndexColours.size() && !indexed; ++i) {
    // The colour is parsed with full alpha, and all four channels must match an entry. The
    // crosshair's opacity plays no part here.
    if (kValorantIndexColours[i] == c) {
      w.set("c", static_cast<double>(i));
      indexed = true;
    }
  }
  if (!indexed) {
    w.set("c", 8);
    w.set("b", 1);
    // Alpha is fixed at FF because opacity travels in the separate opacity keys; orange ff8000 is
    // stored as 0xFF8000FF.
    w.set("u", static_cast<double>((uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) |
                                   (uint32_t{c.b} << 8) | 0xFFu));
  }

  w.set("h", cfg.outline && cfg.outlineThickness > 0 ? 1 : 0);
  w.pixels("t", cfg.outlineThickness, 1, 6);
  // The overall opacity is multiplied into the outline and line opacities: 0.5 within a crosshair
  // at 0.5 gives 0.25.
  w.set("o", clamp01(cfg.outlineOpacity * opacity));
  w.set("d", cfg.centerDot && cfg.dotSize > 0 ? 1 : 0);
  w.pixels("z", cfg.dotSize, 1, 6);
  w.set("a", opacity);
  w.set("f", 0);  // lines that never fade or move

  // Writes one line set; the character '0' or '1' is put before each key, so "t" becomes "0t" or
  // "1t".
  const auto lines = [&](char set, bool show, double lineOpacity, int64_t thickness, int64_t offset,
                         int64_t horiz, int64_t vert, bool linked) {
    const auto key = [set](const char* k) { return std::string(1, set) + k; };
    w.set(key("b"), show ? 1 : 0);
    w.pixels(key("t"), std::max<int64_t>(1, thickness), 0, 255);
    w.pixels(key("l"), horiz, 0, 255);
    // Equal lengths are written as linked. The vertical length then equals the horizontal one, and
    // encodeValorantCode leaves it out.
    const bool unlinked = !linked && horiz != vert;
    w.set(key("g"), unlinked ? 1 : 0);
    w.pixels(key("v"), unlinked ? vert : horiz, 0, 255);
    w.pixels(key("o"), offset, 0, 255);
    w.set(key("a"), clamp01(lineOpacity * opacity));
    w.set(key("m"), 0);
    w.set(key("f"), 0);
  };
  lines('0', cfg.innerShow, cfg.innerOpacity, cfg.innerThickness, cfg.innerOffset,
        cfg.innerHorizLength, cfg.innerVertLength, cfg.innerLengthLinked);
  lines('1', cfg.outerShow, cfg.outerOpacity, cfg.outerThickness, cfg.outerOffset,
        cfg.outerHorizLength, cfg.outerVertLength, cfg.outerLengthLinked);

  if (cfg.centerDot && opacity != 1) {
    lost.push_back("Valorant's dot opacity is its own: the crosshair's opacity is used for it.");
  }
  // Has to follow every pixels() call, including those made through lines().
  if (w.tooLarge) lost.push_back("Sizes beyond Valorant's ranges are clamped.");
  return code;
}

}  // namespace pinmark::codes
