// Compositing arithmetic, clipping, and the fast fill paths against the per-pixel path.
#include "render/pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace pinmark {
namespace {

Color at(const RgbaImage& img, int64_t x, int64_t y) {
  return img.pixel(x, y);
}

void setPixel(RgbaImage& img, int64_t x, int64_t y, Color c) {
  uint8_t* p = img.view().at(x, y);
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

TEST(BlendPixel, ArithmeticEdgeCases) {
  struct Case {
    Color dst, src, want;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {255, 0, 0, 128}, {255, 0, 0, 128}},
      {{0, 0, 0, 0}, {255, 255, 255, 33}, {254, 254, 254, 33}},
      {{0, 0, 0, 0}, {255, 255, 255, 35}, {254, 254, 254, 35}},
      {{0, 0, 0, 0}, {255, 255, 255, 66}, {254, 254, 254, 66}},
      {{0, 0, 0, 0}, {255, 255, 255, 132}, {254, 254, 254, 132}},
      {{0, 0, 0, 0}, {255, 255, 255, 196}, {254, 254, 254, 196}},
      {{0, 0, 255, 255}, {255, 0, 0, 128}, {128, 0, 127, 255}},
      {{10, 20, 30, 255}, {200, 100, 50, 89}, {76, 47, 36, 255}},
      {{0, 0, 0, 128}, {255, 255, 255, 128}, {170, 170, 170, 191}},
      {{0, 0, 0, 0}, {9, 9, 9, 0}, {0, 0, 0, 0}},
      {{1, 2, 3, 4}, {9, 9, 9, 0}, {1, 2, 3, 4}},
      {{1, 2, 3, 4}, {9, 8, 7, 255}, {9, 8, 7, 255}},
      // An opaque colour replaces even a pixel whose colour samples are not zero.
      {{50, 60, 70, 0}, {1, 2, 3, 255}, {1, 2, 3, 255}},
  };
  for (const Case& c : cases) {
    RgbaImage img(1, 1);
    setPixel(img, 0, 0, c.dst);
    blendPixel(img.view(), 0, 0, c.src);
    const Color got = at(img, 0, 0);
    EXPECT_EQ(got, c.want) << "src A " + std::to_string(c.src.a) << " got " << int(got.r) << ","
                           << int(got.g) << "," << int(got.b) << "," << int(got.a);
  }
}

TEST(BlendPixel, OutsideTheBoundsIsSkipped) {
  RgbaImage img(2, 2);
  const RgbaView v = img.view();
  const int64_t big = std::numeric_limits<int64_t>::max();
  for (auto [x, y] : {std::pair<int64_t, int64_t>{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {big, big}}) {
    blendPixel(v, x, y, {255, 255, 255, 255});
  }
  for (uint8_t b : img.bytes())
    EXPECT_EQ(b, 0);
}

TEST(FillRectBlend, ClipsToTheBuffer) {
  struct Case {
    int64_t x, y, w, h;
    int64_t x0, y0, x1, y1;  // expected covered range, exclusive ends; empty when x0 == x1
  };
  const int64_t mx = std::numeric_limits<int64_t>::max(), mn = std::numeric_limits<int64_t>::min();
  const Case cases[] = {
      {1, 1, 2, 2, 1, 1, 3, 3},       {-2, -2, 4, 4, 0, 0, 2, 2},   {3, 3, 5, 5, 3, 3, 4, 4},
      {1, 1, 0, 3, 0, 0, 0, 0},       {1, 1, 3, -1, 0, 0, 0, 0},    {4, 0, 2, 2, 0, 0, 0, 0},
      {-5, 0, 5, 4, 0, 0, 0, 0},      {mn, mn, mx, mx, 0, 0, 0, 0}, {0, 0, mx, mx, 0, 0, 4, 4},
      {mn + 1, 2, mx, 1, 0, 0, 0, 0}, {mx, 0, mx, 4, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    RgbaImage img(4, 4);
    fillRectBlend(img.view(), c.x, c.y, c.w, c.h, {10, 20, 30, 255});
    for (int64_t y = 0; y < 4; ++y) {
      for (int64_t x = 0; x < 4; ++x) {
        const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        EXPECT_EQ(at(img, x, y).a, inside ? 255 : 0)
            << c.x << "," << c.y << " at " << x << "," << y;
      }
    }
  }
}

TEST(ClearRect, ClearsOnlyThePartInside) {
  RgbaImage img(4, 4);
  fillRectBlend(img.view(), 0, 0, 4, 4, {1, 2, 3, 255});
  clearRect(img.view(), 2, -3, 100, 5);
  for (int64_t y = 0; y < 4; ++y) {
    for (int64_t x = 0; x < 4; ++x) {
      const Color want = (x >= 2 && y < 2) ? Color{0, 0, 0, 0} : Color{1, 2, 3, 255};
      EXPECT_EQ(at(img, x, y), want) << x << "," << y;
    }
  }
  // Empty and absurd ranges change nothing.
  const RgbaImage before = img;
  clearRect(img.view(), 0, 0, -1, 4);
  clearRect(img.view(), std::numeric_limits<int64_t>::max(), 0, std::numeric_limits<int64_t>::max(),
            4);
  EXPECT_EQ(img.bytes(), before.bytes());
}

TEST(RgbaView, SubViewDrawsIntoTheSamePixelsAndClips) {
  RgbaImage img(6, 6);
  const RgbaView clip = img.view().sub(Bounds{{2, 2}, {4, 5}});
  EXPECT_EQ(clip.bounds, (Bounds{{2, 2}, {4, 5}}));
  fillRectBlend(clip, 0, 0, 6, 6, {9, 9, 9, 255});
  for (int64_t y = 0; y < 6; ++y) {
    for (int64_t x = 0; x < 6; ++x) {
      EXPECT_EQ(at(img, x, y).a, (x >= 2 && x < 4 && y >= 2 && y < 5) ? 255 : 0) << x << "," << y;
    }
  }
}

// The fills take shortcuts (row copies, one blend per run of equal pixels); they must give
// exactly what blending every pixel one by one gives.
TEST(FillRectBlend, FastPathsMatchPerPixelBlending) {
  std::mt19937 rng(12345);
  auto byte = [&] { return static_cast<uint8_t>(rng() & 0xFF); };
  for (int round = 0; round < 3000; ++round) {
    const int64_t w = 1 + rng() % 9, h = 1 + rng() % 9;
    RgbaImage a(w, h);
    // Few distinct values so runs of equal pixels occur, plus fully random ones.
    const Color palette[3] = {
        {byte(), byte(), byte(), byte()}, {0, 0, 0, 0}, {byte(), byte(), byte(), 255}};
    for (int64_t y = 0; y < h; ++y) {
      for (int64_t x = 0; x < w; ++x) {
        const uint32_t pick = rng() % 5;
        setPixel(a, x, y, pick < 3 ? palette[pick] : Color{byte(), byte(), byte(), byte()});
      }
    }
    RgbaImage b = a;
    const uint32_t kind = rng() % 4;
    const Color c{byte(), byte(), byte(),
                  kind == 0   ? uint8_t{255}
                  : kind == 1 ? uint8_t{0}
                              : byte()};
    const int64_t x = static_cast<int64_t>(rng() % 13) - 3,
                  y = static_cast<int64_t>(rng() % 13) - 3;
    const int64_t rw = static_cast<int64_t>(rng() % 14) - 2,
                  rh = static_cast<int64_t>(rng() % 14) - 2;
    fillRectBlend(a.view(), x, y, rw, rh, c);
    if (c.a != 0 && rw > 0 && rh > 0) {
      for (int64_t py = y; py < y + rh; ++py) {
        for (int64_t px = x; px < x + rw; ++px)
          blendPixel(b.view(), px, py, c);
      }
    }
    ASSERT_EQ(a.bytes(), b.bytes()) << "round " << round;
  }
}

// Source-over on straight samples written out with every division, as the blend is defined:
// the shortcuts of the real blend (opaque colours, results over opaque pixels) must give the
// same bytes.
Color referenceBlend(Color d, Color c) {
  if (c.a == 0) return d;
  const double sa = c.a / 255.0, da = d.a / 255.0;
  const double outA = (1 - sa) * da + sa;
  if (outA <= 0) return d;
  auto ch = [&](uint8_t dv, uint8_t cv) {
    return static_cast<uint8_t>((((static_cast<double>(dv) * da) * (1 - sa)) + (cv * sa)) / outA);
  };
  return Color{ch(d.r, c.r), ch(d.g, c.g), ch(d.b, c.b), static_cast<uint8_t>(outA * 255)};
}

TEST(BlendPixel, EveryAlphaPairMatchesTheDefinition) {
  // Every pair of alphas, with channel values that take turns among the edge values.
  const uint8_t samples[] = {0, 1, 127, 200, 255};
  RgbaImage img(1, 1);
  for (int sa = 0; sa < 256; ++sa) {
    for (int da = 0; da < 256; ++da) {
      const uint8_t d = samples[static_cast<size_t>(sa + da) % std::size(samples)];
      const uint8_t c = samples[static_cast<size_t>(sa * 3 + da * 7) % std::size(samples)];
      const Color dst{d, static_cast<uint8_t>(255 - d), c, static_cast<uint8_t>(da)};
      const Color src{c, d, static_cast<uint8_t>(255 - c), static_cast<uint8_t>(sa)};
      setPixel(img, 0, 0, dst);
      blendPixel(img.view(), 0, 0, src);
      ASSERT_EQ(at(img, 0, 0), referenceBlend(dst, src)) << sa << " over " << da;
    }
  }
}

// A picture for the row shortcuts: rows in bands of equal rows (uniform backgrounds), with
// the odd row different in a single pixel, over transparent, translucent and opaque pixels.
RgbaImage bandedPicture(int64_t w, int64_t h, std::mt19937& rng) {
  RgbaImage img(w, h);
  const Color bands[3] = {{0, 0, 0, 0}, {20, 30, 40, 255}, {200, 10, 90, 77}};
  for (int64_t y = 0; y < h; ++y) {
    for (int64_t x = 0; x < w; ++x)
      setPixel(img, x, y, bands[(y / 3 + x / 70) % 3]);
    if (rng() % 4 == 0) setPixel(img, static_cast<int64_t>(rng() % w), y, {1, 2, 3, 4});
  }
  return img;
}

// Fills and rows of colours through the row and run shortcuts against one blendPixel per pixel:
// widths on both sides of the remembered chunk, views whose Min is not zero, and rectangles
// clipped on every side.
TEST(FillRectBlend, RowShortcutsMatchPerPixelBlendingOnViews) {
  std::mt19937 rng(777);
  struct Case {
    int64_t w, h;          // picture
    Bounds view;           // part drawn into
    int64_t x, y, rw, rh;  // rectangle drawn
  };
  const Case cases[] = {
      {40, 12, {{0, 0}, {40, 12}}, 0, 0, 40, 12},
      {40, 12, {{3, 2}, {37, 11}}, -5, -5, 100, 100},
      {300, 9, {{0, 0}, {300, 9}}, 1, 0, 257, 9},
      {300, 9, {{5, 1}, {299, 8}}, 4, 0, 296, 9},
      {600, 7, {{7, 3}, {600, 7}}, 0, 2, 599, 3},
      {31, 20, {{1, 1}, {30, 19}}, 2, 3, 9, 15},
      {31, 20, {{1, 1}, {30, 19}}, 2, 3, 7, 15},
      {31, 20, {{10, 10}, {20, 20}}, 0, 0, 5, 5},
      // One column, walked down a view whose rows are the whole picture's stride apart.
      {31, 20, {{1, 1}, {30, 19}}, 4, -3, 1, 30},
      {31, 20, {{12, 4}, {13, 20}}, 12, 0, 1, 20},
  };
  const Color colours[] = {{255, 255, 255, 6}, {9, 200, 40, 128}, {0, 0, 0, 255},
                           {30, 40, 50, 1},    {0, 0, 0, 0},      {255, 255, 255, 254}};
  for (const Case& k : cases) {
    for (const Color c : colours) {
      RgbaImage fast = bandedPicture(k.w, k.h, rng);
      RgbaImage slow = fast;
      fillRectBlend(fast.view().sub(k.view), k.x, k.y, k.rw, k.rh, c);
      const RgbaView v = slow.view().sub(k.view);
      for (int64_t py = k.y; py < k.y + k.rh; ++py) {
        for (int64_t px = k.x; px < k.x + k.rw; ++px)
          blendPixel(v, px, py, c);
      }
      ASSERT_EQ(fast.bytes(), slow.bytes()) << k.w << "x" << k.h << " alpha " << int(c.a);
    }
    // A row of changing colours (a gradient with clear and opaque stops) over every row.
    std::vector<Color> row(static_cast<size_t>(std::max<int64_t>(k.rw, 0)));
    for (size_t i = 0; i < row.size(); ++i)
      row[i] = colours[(i / 3) % std::size(colours)];
    RgbaImage fast = bandedPicture(k.w, k.h, rng);
    RgbaImage slow = fast;
    blendRows(fast.view().sub(k.view), k.x, k.y, row.data(), k.rw, k.rh);
    const RgbaView v = slow.view().sub(k.view);
    for (int64_t py = k.y; py < k.y + k.rh; ++py) {
      for (int64_t px = k.x; px < k.x + k.rw; ++px)
        blendPixel(v, px, py, row[static_cast<size_t>(px - k.x)]);
    }
    ASSERT_EQ(fast.bytes(), slow.bytes()) << "rows " << k.w << "x" << k.h;
  }
}

}  // namespace
}  // namespace pinmark
