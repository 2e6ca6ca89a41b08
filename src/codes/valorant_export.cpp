// Pinmark crosshairs to Valorant codes: the primary profile, static lines, sizes in pixels at
// 1080 lines.
#include <cmath>

#include "codes/code_conversion.h"
#include "codes/export_losses.h"
#include "codes/pixel_math.h"

namespace pinmark::codes {

namespace {

// Turns a crosshair into the key and value pairs of a Valorant code. ExportValorantCode marks the
// primary section present, then sends colour, outline, dot and both line sets through one Writer,
// which stores each value and scales sizes from the render height to 1080 lines. The Writer keeps
// references to the caller's data and must not outlive it. Its tooLarge flag gathers over all
// sizes, so it may be read only after the last one is written.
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
    // Negative sizes become 0 before scaling. At a height of 1440, a size of 4 gives 4 * 1080 /
    // 1440 = 3.
    const int64_t at1080 = RoundHalfAway(SaturatingMul(ClampInt(v, 0, 1 << 20), 1080), height);
    if (at1080 < lo || at1080 > hi) tooLarge = true;
    set(key, static_cast<double>(ClampInt(at1080, lo, hi)));
  }
};

}  // namespace

ValorantCode ExportValorantCode(const CrosshairConfig& cfg, int64_t height,
                                std::vector<std::string>& lost) {
  AddCommonLosses(cfg, lost);
  ValorantCode code;
  code.present[static_cast<size_t>(kValorantPrimary)] = true;
  Writer w{code, ClampHeight(height), lost};
  const double opacity = Clamp01(cfg.Opacity);

  // Alpha 1 gives A = 255, so opacity plays no part in the palette match; it goes into keys of its
  // own.
  const Color c = ParseHexColor(cfg.Color, 1);
  bool indexed = false;
  for (size_t i = 0; i < kValorantIndexColours.size() && !indexed; ++i) {
    if (kValorantIndexColours[i] == c) {
      w.set("c", static_cast<double>(i));
      indexed = true;
    }
  }
  if (!indexed) {
    // A colour outside the palette is packed as RRGGBBAA with alpha FF: #00b4ff becomes 00B4FFFF,
    // which is 11862015. The widening to uint32_t keeps a red of 128 or more from shifting into a
    // sign bit.
    w.set("c", 8);
    w.set("b", 1);
    w.set("u", static_cast<double>((uint32_t{c.R} << 24) | (uint32_t{c.G} << 16) |
                                   (uint32_t{c.B} << 8) | 0xFFu));
  }

  w.set("h", cfg.Outline && cfg.OutlineThickness > 0 ? 1 : 0);
  w.pixels("t", cfg.OutlineThickness, 1, 6);
  w.set("o", Clamp01(cfg.OutlineOpacity * opacity));
  w.set("d", cfg.CenterDot && cfg.DotSize > 0 ? 1 : 0);
  w.pixels("z", cfg.DotSize, 1, 6);
  w.set("a", opacity);
  w.set("f", 0);  // lines that never fade or move

  const auto lines = [&](char set, bool show, double lineOpacity, int64_t thickness, int64_t offset,
                         int64_t horiz, int64_t vert, bool linked) {
    const auto key = [set](const char* k) { return std::string(1, set) + k; };
    w.set(key("b"), show ? 1 : 0);
    w.pixels(key("t"), std::max<int64_t>(1, thickness), 0, 255);
    w.pixels(key("l"), horiz, 0, 255);
    // Unlinked lengths that happen to be equal are written as linked, with the horizontal length
    // under both keys.
    const bool unlinked = !linked && horiz != vert;
    w.set(key("g"), unlinked ? 1 : 0);
    w.pixels(key("v"), unlinked ? vert : horiz, 0, 255);
    w.pixels(key("o"), offset, 0, 255);
    w.set(key("a"), Clamp01(lineOpacity * opacity));
    // Written out although 0, because the key table gives 0f, 1m and 1f a default of 1.
    w.set(key("m"), 0);
    w.set(key("f"), 0);
  };
  lines('0', cfg.InnerShow, cfg.InnerOpacity, cfg.InnerThickness, cfg.InnerOffset,
        cfg.InnerHorizLength, cfg.InnerVertLength, cfg.InnerLengthLinked);
  lines('1', cfg.OuterShow, cfg.OuterOpacity, cfg.OuterThickness, cfg.OuterOffset,
        cfg.OuterHorizLength, cfg.OuterVertLength, cfg.OuterLengthLinked);

  // opacity is already clamped here, so a configured 1.5 counts as 1 and adds no sentence.
  if (cfg.CenterDot && opacity != 1) {
    lost.push_back("Valorant's dot opacity is its own: the crosshair's opacity is used for it.");
  }
  if (w.tooLarge) lost.push_back("Sizes beyond Valorant's ranges are clamped.");
  return code;
}

}  // namespace pinmark::codes
