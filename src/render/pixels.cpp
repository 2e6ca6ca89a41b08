// Compositing: blendPixel, fillRectBlend, clearRect and the image/view plumbing.
#include "render/pixels.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/checked_math.h"

namespace pinmark {

RgbaImage::RgbaImage(int64_t width, int64_t height) {
  reset(width, height);
}

void RgbaImage::reset(int64_t width, int64_t height) {
  width_ = std::max<int64_t>(width, 0);
  height_ = std::max<int64_t>(height, 0);
  pix_.assign(static_cast<size_t>(saturatingMul(saturatingMul(width_, height_), 4)), 0);
}

RgbaView RgbaImage::view() {
  return RgbaView{pix_.data(), stride(), Bounds{{0, 0}, {width_, height_}}};
}

Color RgbaImage::pixel(int64_t x, int64_t y) const {
  const uint8_t* p = pix_.data() + y * stride() + x * 4;
  return Color{p[0], p[1], p[2], p[3]};
}

RgbaView RgbaView::sub(const Bounds& r) const {
  Bounds b;
  b.min.x = std::max(r.min.x, bounds.min.x);
  b.min.y = std::max(r.min.y, bounds.min.y);
  b.max.x = std::min(r.max.x, bounds.max.x);
  b.max.y = std::min(r.max.y, bounds.max.y);
  if (b.max.x <= b.min.x || b.max.y <= b.min.y) return RgbaView{pix, stride, Bounds{b.min, b.min}};
  return RgbaView{at(b.min.x, b.min.y), stride, b};
}

double clamp01(double v) {
  if (!(v >= 0)) return 0;  // also NaN, so a NaN opacity draws nothing
  if (v > 1) return 1;
  return v;
}

namespace {

inline uint32_t load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void store32(uint8_t* p, uint32_t v) {
  std::memcpy(p, &v, 4);
}

// Rows of a translucent fill are usually alike (uniform backgrounds): a row whose old pixels
// equal the previous row's gets the previous row's result copied. Columns are taken in chunks
// of this many pixels, so the remembered rows live on the stack.
constexpr int64_t kMemoPixels = 256;
// Narrower spans are cheaper to blend than to compare.
constexpr int64_t kMemoMinPixels = 8;

// The last row blended, old and new pixels, for the row memo. Rows that keep differing (a
// translucent fill over text or pictures) turn it off, so they pay for two comparisons only.
struct RowMemo {
  uint32_t in[kMemoPixels], out[kMemoPixels];
  bool valid = false;
  int misses = 0;

  void start() {
    valid = false;
    misses = 0;
  }
  bool active() const { return misses < 2; }
  // Copies the remembered result over p when p holds the remembered old pixels.
  bool reuse(uint8_t* p, size_t bytes) {
    if (!valid) return false;
    if (std::memcmp(p, in, bytes) != 0) {
      ++misses;
      return false;
    }
    misses = 0;
    std::memcpy(p, out, bytes);
    return true;
  }
};

// What blending one colour gives over each opaque pixel, channel by channel: over an opaque
// pixel every channel's result depends on that channel alone. Filled in by blendInto itself, so
// a looked-up pixel is the blended one.
struct OpaqueTable {
  uint8_t r[256], g[256], b[256];
  uint8_t a = 0;
  bool valid = false;

  void build(Color c) {
    for (int v = 0; v < 256; ++v) {
      const auto d = static_cast<uint8_t>(v);
      uint8_t p[4] = {d, d, d, 255};
      blendInto(p, c);
      r[v] = p[0];
      g[v] = p[1];
      b[v] = p[2];
      a = p[3];
    }
    valid = true;
  }
};
// Fills at least this large build the table: it costs about as much as blending this many
// pixels one by one.
constexpr int64_t kTableMinPixels = 1024;

// Blends n pixels from p with blendOne(p), which lays the fill over one pixel; runs of equal
// old pixels reuse the last result (lastIn/lastOut carry that across calls).
template <class BlendOne>
inline void blendSpanWith(uint8_t* p, int64_t n, const BlendOne& blendOne, uint32_t& lastIn,
                          uint32_t& lastOut, bool& haveLast) {
  int64_t i = 0;
  while (i < n) {
    // A run of equal old pixels (a uniform background) costs one comparison per two pixels,
    // less than the look-ups of a table: the run is checked first.
    if (haveLast) {
      const uint64_t pairIn = uint64_t{lastIn} | (uint64_t{lastIn} << 32);
      const uint64_t pairOut = uint64_t{lastOut} | (uint64_t{lastOut} << 32);
      for (; i + 2 <= n; i += 2, p += 8) {
        uint64_t two;
        std::memcpy(&two, p, 8);
        if (two != pairIn) break;
        std::memcpy(p, &pairOut, 8);
      }
      if (i == n) return;
    }
    const uint32_t v = load32(p);
    if (haveLast && v == lastIn) {
      store32(p, lastOut);
    } else {
      blendOne(p);
      lastIn = v;
      lastOut = load32(p);
      haveLast = true;
    }
    ++i;
    p += 4;
  }
}

// Blends c over n pixels from p; opaque pixels are looked up when the table is there.
inline void blendSpan(uint8_t* p, int64_t n, Color c, const OpaqueTable& table, uint32_t& lastIn,
                      uint32_t& lastOut, bool& haveLast) {
  blendSpanWith(
      p, n,
      [&](uint8_t* q) {
        if (table.valid && q[3] == 255) {
          q[0] = table.r[q[0]];
          q[1] = table.g[q[1]];
          q[2] = table.b[q[2]];
          q[3] = table.a;
        } else {
          blendInto(q, c);
        }
      },
      lastIn, lastOut, haveLast);
}

// Blends every pixel of r (inside dst) with blendOne: rows equal to the one above reuse its
// whole result, runs of equal pixels the last pixel's.
template <class BlendOne>
void blendBoxWith(const RgbaView& dst, const Bounds& r, const BlendOne& blendOne) {
  uint32_t lastIn = 0, lastOut = 0;
  bool haveLast = false;
  const int64_t width = r.max.x - r.min.x;
  if (width == 1) {
    // A vertical line (the sides of outlines): one pixel per row, walked down the column.
    uint8_t* p = dst.at(r.min.x, r.min.y);
    for (int64_t py = r.min.y; py < r.max.y; ++py, p += dst.stride) {
      const uint32_t v = load32(p);
      if (haveLast && v == lastIn) {
        store32(p, lastOut);
        continue;
      }
      blendOne(p);
      lastIn = v;
      lastOut = load32(p);
      haveLast = true;
    }
    return;
  }
  if (width < kMemoMinPixels || r.max.y - r.min.y < 2) {
    for (int64_t py = r.min.y; py < r.max.y; ++py)
      blendSpanWith(dst.at(r.min.x, py), width, blendOne, lastIn, lastOut, haveLast);
    return;
  }
  RowMemo memo;
  for (int64_t x0 = r.min.x; x0 < r.max.x; x0 += kMemoPixels) {
    const int64_t n = std::min(kMemoPixels, r.max.x - x0);
    const size_t bytes = static_cast<size_t>(n * 4);
    memo.start();
    for (int64_t py = r.min.y; py < r.max.y; ++py) {
      uint8_t* p = dst.at(x0, py);
      if (!memo.active()) {
        blendSpanWith(p, n, blendOne, lastIn, lastOut, haveLast);
        continue;
      }
      if (memo.reuse(p, bytes)) continue;
      std::memcpy(memo.in, p, bytes);
      blendSpanWith(p, n, blendOne, lastIn, lastOut, haveLast);
      std::memcpy(memo.out, p, bytes);
      memo.valid = true;
    }
  }
}

// The bytes of c as one value, in memory order.
inline uint32_t packed(Color c) {
  const uint8_t px[4] = {c.r, c.g, c.b, c.a};
  return load32(px);
}

// Opaque rows up to this many pixels are stored pixel by pixel: cheaper than the calls of
// building and copying a row.
constexpr int64_t kShortRowPixels = 32;

// Stores the pixel value px over the n pixels from p, two at a time.
inline void storeSpan(uint8_t* p, int64_t n, uint32_t px) {
  const uint64_t two = uint64_t{px} | (uint64_t{px} << 32);
  int64_t i = 0;
  for (; i + 2 <= n; i += 2)
    std::memcpy(p + 4 * i, &two, 8);
  if (i < n) store32(p + 4 * i, px);
}

// The intersection of (x, y, w, h) with b, computed without overflow; false when empty.
bool clipRect(const Bounds& b, int64_t x, int64_t y, int64_t w, int64_t h, Bounds& out) {
  out.min.x = std::max(x, b.min.x);
  out.min.y = std::max(y, b.min.y);
  out.max.x = std::min(saturatingAdd(x, w), b.max.x);
  out.max.y = std::min(saturatingAdd(y, h), b.max.y);
  return out.min.x < out.max.x && out.min.y < out.max.y;
}

}  // namespace

void blendPixel(const RgbaView& dst, int64_t x, int64_t y, Color c) {
  if (!dst.bounds.contains(x, y) || c.a == 0) return;
  blendInto(dst.at(x, y), c);
}

void blendSpanInto(uint8_t* p, int64_t n, Color c) {
  if (c.a == 0 || n <= 0) return;
  if (c.a == 255) {
    storeSpan(p, n, packed(c));
    return;
  }
  OpaqueTable noTable;
  uint32_t lastIn = 0, lastOut = 0;
  bool haveLast = false;
  blendSpan(p, n, c, noTable, lastIn, lastOut, haveLast);
}

void fillRectBlend(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, Color c) {
  if (c.a == 0 || w <= 0 || h <= 0) return;
  Bounds r;
  if (!clipRect(dst.bounds, x, y, w, h, r)) return;
  const size_t rowBytes = static_cast<size_t>((r.max.x - r.min.x) * 4);
  if (c.a == 255) {
    // Opaque: every pixel becomes c. Short rows (the runs of rounded corners and circles) are
    // stored directly; longer ones are built once (doubling the part already written) and
    // copied.
    if (r.max.x - r.min.x <= kShortRowPixels) {
      const uint32_t px = packed(c);
      for (int64_t py = r.min.y; py < r.max.y; ++py)
        storeSpan(dst.at(r.min.x, py), r.max.x - r.min.x, px);
      return;
    }
    uint8_t* first = dst.at(r.min.x, r.min.y);
    const uint8_t px[4] = {c.r, c.g, c.b, 255};
    std::memcpy(first, px, 4);
    for (size_t done = 4; done < rowBytes; done *= 2)
      std::memcpy(first + done, first, std::min(done, rowBytes - done));
    for (int64_t py = r.min.y + 1; py < r.max.y; ++py)
      std::memcpy(dst.at(r.min.x, py), first, rowBytes);
    return;
  }
  // The result depends only on the old pixel, so runs of equal pixels (the common case:
  // transparent or uniform backgrounds) reuse the last result instead of recomputing it, and
  // rows equal to the one above reuse its whole result.
  OpaqueTable table;
  if (saturatingMul(r.max.x - r.min.x, r.max.y - r.min.y) >= kTableMinPixels) table.build(c);
  blendBoxWith(dst, r, [&](uint8_t* p) {
    if (table.valid && p[3] == 255) {
      p[0] = table.r[p[0]];
      p[1] = table.g[p[1]];
      p[2] = table.b[p[2]];
      p[3] = table.a;
    } else {
      blendInto(p, c);
    }
  });
}

void fillRectBlendPair(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, Color first,
                       Color second) {
  Bounds r;
  if (w <= 0 || h <= 0 || !clipRect(dst.bounds, x, y, w, h, r)) return;
  const int64_t width = r.max.x - r.min.x, height = r.max.y - r.min.y;
  // Nothing to gain where the second colour replaces or keeps what the first gave, or where the
  // tables cost more than they save.
  if (first.a == 0 || second.a == 0 || second.a == 255 ||
      saturatingMul(width, height) < kTableMinPixels) {
    fillRectBlend(dst, x, y, w, h, first);
    fillRectBlend(dst, x, y, w, h, second);
    return;
  }
  // Over an opaque pixel each channel's result depends on that channel alone; when the first
  // colour leaves such a pixel opaque, the second's table applies to what the first's gave, so
  // the two compose channel by channel.
  OpaqueTable lower, upper;
  lower.build(first);
  upper.build(second);
  const bool composable = lower.a == 255;
  uint8_t both[3][256];
  for (int v = 0; v < 256; ++v) {
    both[0][v] = upper.r[lower.r[v]];
    both[1][v] = upper.g[lower.g[v]];
    both[2][v] = upper.b[lower.b[v]];
  }
  blendBoxWith(dst, r, [&](uint8_t* p) {
    if (composable && p[3] == 255) {
      p[0] = both[0][p[0]];
      p[1] = both[1][p[1]];
      p[2] = both[2][p[2]];
      p[3] = upper.a;
    } else {
      blendInto(p, first);
      blendInto(p, second);
    }
  });
}

namespace {

// Lays colours[i] over p + 4 * i for i below n; neighbouring pixels often share both the old
// pixel and the colour, so the last result is reused.
void blendColours(uint8_t* p, const Color* colours, int64_t n) {
  uint32_t lastIn = 0, lastOut = 0;
  Color lastColour{};
  bool haveLast = false;
  for (int64_t i = 0; i < n; ++i, p += 4) {
    const Color c = colours[i];
    if (c.a == 0) continue;
    if (c.a == 255) {
      blendInto(p, c);
      continue;
    }
    const uint32_t v = load32(p);
    if (haveLast && c == lastColour && v == lastIn) {
      store32(p, lastOut);
      continue;
    }
    lastColour = c;
    blendInto(p, c);
    lastIn = v;
    lastOut = load32(p);
    haveLast = true;
  }
}

}  // namespace

void blendRow(const RgbaView& dst, int64_t x, int64_t y, const Color* colours, int64_t n) {
  blendRows(dst, x, y, colours, n, 1);
}

void blendRows(const RgbaView& dst, int64_t x, int64_t y, const Color* colours, int64_t n,
               int64_t rows) {
  Bounds r;
  if (n <= 0 || rows <= 0 || !clipRect(dst.bounds, x, y, n, rows, r)) return;
  RowMemo memo;
  for (int64_t x0 = r.min.x; x0 < r.max.x; x0 += kMemoPixels) {
    const int64_t count = std::min(kMemoPixels, r.max.x - x0);
    const size_t bytes = static_cast<size_t>(count * 4);
    const Color* cs = colours + (x0 - x);
    memo.start();
    const bool remember = r.max.y - r.min.y > 1;
    for (int64_t py = r.min.y; py < r.max.y; ++py) {
      uint8_t* p = dst.at(x0, py);
      if (!remember || !memo.active()) {
        blendColours(p, cs, count);
        continue;
      }
      if (memo.reuse(p, bytes)) continue;
      std::memcpy(memo.in, p, bytes);
      blendColours(p, cs, count);
      std::memcpy(memo.out, p, bytes);
      memo.valid = true;
    }
  }
}

void clearRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h) {
  Bounds r;
  if (!clipRect(dst.bounds, x, y, w, h, r)) return;
  for (int64_t py = r.min.y; py < r.max.y; ++py) {
    std::memset(dst.at(r.min.x, py), 0, static_cast<size_t>((r.max.x - r.min.x) * 4));
  }
}

}  // namespace pinmark
