// The program icon, drawn at the requested size.
#include "host/linux/app_icon.h"

#include "ui/primitives.h"

namespace pinmark::linux_host {

namespace {

// Scales the whole drawing from the edge length, painting later shapes over earlier ones;
// argbWords then flattens the image into the words handed to the editor window as its icon.
constexpr Color kTile{24, 28, 38, 255};
constexpr Color kCyan{0, 180, 255, 255};

}  // namespace

RgbaImage drawAppIcon(int32_t edge) {
  RgbaImage img(edge, edge);
  const RgbaView v = img.view();
  const double e = edge;
  const auto radius = static_cast<int64_t>(e * 0.18);
  fillRoundedRect(v, 0, 0, edge, edge, radius, kTile);
  // The middle in pixel indices: at edge 64 they run 0 to 63, so c is 31.5.
  const double c = (e - 1) / 2;
  const double ring = e * 0.28;
  const double thick = e >= 32 ? e * 0.07 : 1.5;
  strokeCircleAA(v, c, c, ring, thick, kCyan);
  // Four ticks from inside the ring towards the tile's edge.
  const double inner = ring - e * 0.12, outer = ring + e * 0.16;
  for (int dir = 0; dir < 4; ++dir) {
    const double dx = dir == 0 ? 1 : dir == 1 ? -1 : 0, dy = dir == 2 ? 1 : dir == 3 ? -1 : 0;
    // Lays parallel lines one pixel apart across the tick: at edge 64 thick is 4.48 and o takes
    // -1.74, -0.74, 0.26 and 1.26; at edge 16 thick is 1.5 and one line at -0.25 remains.
    for (double o = -thick / 2 + 0.5; o <= thick / 2 - 0.5 + 1e-9; o += 1) {
      drawLineAA(v, c + dx * inner + dy * o, c + dy * inner + dx * o, c + dx * outer + dy * o,
                 c + dy * outer + dx * o, kCyan);
    }
  }
  fillCircleAA(v, c, c, e * 0.06 + 0.5, kCyan);
  return img;
}

std::vector<uint32_t> argbWords(const RgbaImage& img) {
  std::vector<uint32_t> out;
  out.reserve(static_cast<size_t>(img.width() * img.height()));
  for (int64_t y = 0; y < img.height(); ++y) {
    for (int64_t x = 0; x < img.width(); ++x) {
      const Color p = img.pixel(x, y);
      out.push_back(uint32_t{p.a} << 24 | uint32_t{p.r} << 16 | uint32_t{p.g} << 8 | p.b);
    }
  }
  return out;
}

}  // namespace pinmark::linux_host
