// Line crosshair geometry, opacity, outline and clearing, drawn through drawCrosshair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/crosshair_renderer.h"

namespace pinmark {
namespace {

// Inclusive pixel ranges, as the geometry is easiest to state.
struct Box {
  int64_t x0, y0, x1, y1;
  bool has(int64_t x, int64_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  // Moves all four sides outwards by t: {127, 114, 128, 123} grown by 1 is {126, 113, 129, 124},
  // corners included.
  Box grown(int64_t t) const { return {x0 - t, y0 - t, x1 + t, y1 + t}; }
};

// The picture of opaque lines in colour c, each with an opaque black border of width t.
RgbaImage expectedOpaque(int64_t size, const std::vector<Box>& lines, int64_t t, Color c) {
  RgbaImage img(size, size);
  for (int64_t y = 0; y < size; ++y) {
    for (int64_t x = 0; x < size; ++x) {
      Color px{};
      // The borders of all lines go down before any line is coloured, so where a border overlaps a
      // neighbouring line the line wins, whatever their order in the list.
      for (const Box& b : lines) {
        if (t > 0 && b.grown(t).has(x, y)) px = {0, 0, 0, 255};
      }
      for (const Box& b : lines) {
        if (b.has(x, y)) px = c;
      }
      // The bytes are stored directly instead of through fillRectBlend, which keeps the expected
      // picture independent of the blending under test and lets c carry an alpha such as 127.
      uint8_t* p = img.view().at(x, y);
      p[0] = px.r, p[1] = px.g, p[2] = px.b, p[3] = px.a;
    }
  }
  return img;
}

// The centre is size / 2, so the default 256 puts it at (128, 128), the point the expected boxes
// are measured from. An empty assets path is enough because lines need no picture file.
RgbaImage draw(const CrosshairConfig& cfg, double scale = 1, int64_t size = 256) {
  RgbaImage img(size, size);
  CrosshairRenderer r("");
  r.drawCrosshair(img.view(), cfg, size / 2, size / 2, scale);
  return img;
}

// Scans row by row and describes the first mismatch, or returns an empty string for equal
// pictures. The loops follow the size of got, so want must be at least as large.
std::string firstDifference(const RgbaImage& got, const RgbaImage& want) {
  for (int64_t y = 0; y < got.height(); ++y) {
    for (int64_t x = 0; x < got.width(); ++x) {
      const Color a = got.pixel(x, y), b = want.pixel(x, y);
      if (a != b) {
        return "at " + std::to_string(x) + "," + std::to_string(y) + " got " + std::to_string(a.r) +
               "," + std::to_string(a.g) + "," + std::to_string(a.b) + "," + std::to_string(a.a) +
               " want " + std::to_string(b.r) + "," + std::to_string(b.g) + "," +
               std::to_string(b.b) + "," + std::to_string(b.a);
      }
    }
  }
  return "";
}

const Color kCyan{0, 180, 255, 255};

TEST(LineCrosshair, OpaqueGeometry) {
  struct Case {
    const char* name;
    CrosshairConfig cfg;
    double scale;
    std::vector<Box> lines;
    // Border width expected after scaling, in pixels; 0 covers both an outline switched off and
    // one of thickness 0.
    int64_t outline;
    Color color;
  };
  auto with = [](auto change) {
    CrosshairConfig c = defaultConfig();
    change(c);
    return c;
  };
  // Centre 128, thickness 2, offset 4, length 10: the bottom line starts at 128 + 4 = 132 and ends
  // at 141, the top one ends at 128 - 4 - 1 = 123 and starts at 114. Across its width a line
  // starts at 128 - 2 / 2 = 127.
  const std::vector<Box> defaultLines = {
      {127, 114, 128, 123}, {127, 132, 128, 141}, {114, 127, 123, 128}, {132, 127, 141, 128}};
  // A width n starts at 128 - n / 2 in integer division: 1 gives 128 alone, 3 gives 127..129 and 4
  // gives 126..129. Scaling rounds first, so thickness 1 at 1.5 becomes 2 and covers 127..128. A
  // negative thickness is raised to 1 and a negative offset to 0, while a length of zero or less
  // drops its pair of lines.
  const Case cases[] = {
      {"default", defaultConfig(), 1, defaultLines, 1, kCyan},
      {"precision dot",
       defaultPresets().at("Precision Dot (Red)"),
       1,
       {{126, 126, 129, 129}},
       1,
       {255, 0, 0, 255}},
      {"dot size 3",
       with([](auto& c) { c.innerShow = false, c.centerDot = true, c.dotSize = 3; }),
       1,
       {{127, 127, 129, 129}},
       1,
       kCyan},
      {"thickness 1",
       with([](auto& c) { c.innerThickness = 1; }),
       1,
       {{128, 114, 128, 123}, {128, 132, 128, 141}, {114, 128, 123, 128}, {132, 128, 141, 128}},
       1,
       kCyan},
      {"thickness 3",
       with([](auto& c) { c.innerThickness = 3; }),
       1,
       {{127, 114, 129, 123}, {127, 132, 129, 141}, {114, 127, 123, 129}, {132, 127, 141, 129}},
       1,
       kCyan},
      // Thickness 2 -> 3, offset 4 -> 6, length 10 -> 15, outline 1 -> 2.
      {"scale 1.5",
       defaultConfig(),
       1.5,
       {{127, 107, 129, 121}, {127, 134, 129, 148}, {107, 127, 121, 129}, {134, 127, 148, 129}},
       2,
       kCyan},
      {"thickness 1 at scale 1.5",
       with([](auto& c) { c.innerThickness = 1; }),
       1.5,
       {{127, 107, 128, 121}, {127, 134, 128, 148}, {107, 127, 121, 128}, {134, 127, 148, 128}},
       2,
       kCyan},
      {"horizontal length 0",
       with([](auto& c) { c.innerHorizLength = 0; }),
       1,
       {{127, 114, 128, 123}, {127, 132, 128, 141}},
       1,
       kCyan},
      {"both lengths 0",
       with([](auto& c) { c.innerHorizLength = 0, c.innerVertLength = 0; }),
       1,
       {},
       1,
       kCyan},
      {"negative thickness and offset",
       with([](auto& c) { c.innerThickness = -5, c.innerOffset = -7, c.innerVertLength = -3; }),
       1,
       {{118, 128, 127, 128}, {128, 128, 137, 128}},
       1,
       kCyan},
      {"no outline", with([](auto& c) { c.outline = false; }), 1, defaultLines, 0, kCyan},
      {"outline thickness 0", with([](auto& c) { c.outlineThickness = 0; }), 1, defaultLines, 0,
       kCyan},
      {"outline thickness 3", with([](auto& c) { c.outlineThickness = 3; }), 1, defaultLines, 3,
       kCyan},
      {"opacity above 1", with([](auto& c) { c.opacity = 7; }), 1, defaultLines, 1, kCyan},
      {"green",
       defaultPresets().at("Classic Green"),
       1,
       {{127, 117, 128, 124}, {127, 131, 128, 138}, {117, 127, 124, 128}, {131, 127, 138, 128}},
       1,
       {0, 255, 0, 255}},
      {"hue 120",
       with([](auto& c) { c.enableHue = true, c.hue = 120; }),
       1,
       defaultLines,
       1,
       {255, 0, 180, 255}},
      {"hue set but disabled", with([](auto& c) { c.hue = 120; }), 1, defaultLines, 1, kCyan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RgbaImage got = draw(c.cfg, c.scale);
    EXPECT_EQ(firstDifference(got, expectedOpaque(256, c.lines, c.outline, c.color)), "");
  }
}

TEST(LineCrosshair, ZeroOpacityDrawsNothing) {
  for (double op : {0.0, -0.5, -1e300}) {
    CrosshairConfig cfg = defaultConfig();
    cfg.opacity = op;
    // With the dot on, lines and dot both have to vanish; comparing raw bytes also catches colour
    // left under zero alpha.
    cfg.centerDot = true;
    const RgbaImage got = draw(cfg);
    EXPECT_EQ(got.bytes(), RgbaImage(256, 256).bytes()) << op;
  }
}

TEST(LineCrosshair, TranslucentLinesClearTheOutlineBeneathThem) {
  CrosshairConfig cfg = defaultConfig();
  // Half of 255 truncates to alpha 127. If the black beneath the lines were kept, these pixels
  // would come out opaque and darkened instead.
  cfg.innerOpacity = 0.5;
  const RgbaImage got = draw(cfg);
  // Every line pixel is the colour at alpha 127 over a cleared pixel; the border stays outside.
  const std::vector<Box> lines = {
      {127, 114, 128, 123}, {127, 132, 128, 141}, {114, 127, 123, 128}, {132, 127, 141, 128}};
  EXPECT_EQ(firstDifference(got, expectedOpaque(256, lines, 1, {0, 180, 255, 127})), "");
}

TEST(LineCrosshair, OpaqueLinesAtHalfOpacityBlendOverTheOutline) {
  CrosshairConfig cfg = defaultConfig();
  // This opacity scales lines and border alike while innerOpacity stays at 1, so the border
  // beneath is kept. Alpha is 127 + 127 * 128 / 255 = 190 after truncation; green is 180 * 127 /
  // 190.7 = 119 and blue 255 * 127 / 190.7 = 169.
  cfg.opacity = 0.5;
  const RgbaImage got = draw(cfg);
  EXPECT_EQ(got.pixel(128, 114), (Color{0, 119, 169, 190}));  // line over the outline at 127
  EXPECT_EQ(got.pixel(126, 113), (Color{0, 0, 0, 127}));      // outline alone
  EXPECT_EQ(got.pixel(128, 128), (Color{0, 0, 0, 0}));
}

TEST(LineCrosshair, TranslucentLinesOverAPictureShowThePictureNotTheOutline) {
  // A preview draws over a backdrop: under a translucent line the backdrop shows through, never
  // the outline and never a hole to transparency.
  CrosshairConfig cfg = defaultConfig();
  cfg.innerOpacity = 0.5;
  const Color backdrop{200, 50, 50, 255};
  RgbaImage img(256, 256);
  fillRectBlend(img.view(), 0, 0, 256, 256, backdrop);
  CrosshairRenderer r("");
  r.drawCrosshair(img.view(), cfg, 128, 128, 1);
  // Blending the same two colours on a single pixel gives the reference, so the check does not
  // depend on rounding worked out by hand.
  RgbaImage lineOverBackdrop(1, 1);
  fillRectBlend(lineOverBackdrop.view(), 0, 0, 1, 1, backdrop);
  fillRectBlend(lineOverBackdrop.view(), 0, 0, 1, 1, {0, 180, 255, 127});
  for (const Point p : {Point{128, 114}, Point{127, 122}, Point{114, 127}, Point{140, 128}})
    EXPECT_EQ(img.pixel(p.x, p.y), lineOverBackdrop.pixel(0, 0)) << p.x << "," << p.y;
  EXPECT_EQ(img.pixel(126, 113), (Color{0, 0, 0, 255}));  // outline beside the line
  EXPECT_EQ(img.pixel(128, 128), backdrop);               // untouched
  EXPECT_EQ(img.pixel(10, 10), backdrop);
}

TEST(LineCrosshair, OuterLinesBeneathInnerLinesWithTranslucentOutlines) {
  // Tactical Dual: inner offset 3, length 6; outer offset 12, length 3, opacity 0.5.
  const RgbaImage got = draw(defaultPresets().at("Tactical Dual"));
  EXPECT_EQ(got.pixel(128, 119), (Color{255, 255, 0, 255}));  // inner top line, rows 119..124
  EXPECT_EQ(got.pixel(128, 118), (Color{0, 0, 0, 255}));      // its border
  EXPECT_EQ(got.pixel(128, 114), (Color{255, 255, 0, 127}));  // outer top line, rows 113..115
  EXPECT_EQ(got.pixel(126, 114), (Color{0, 0, 0, 255}));      // outer border, not cleared
  // Row 116 is the lower border of the outer line; the border of the inner one starts at row 118.
  EXPECT_EQ(got.pixel(128, 116), (Color{0, 0, 0, 255}));
  EXPECT_EQ(got.pixel(128, 111), (Color{0, 0, 0, 0}));
}

TEST(LineCrosshair, ZeroOffsetBlendsTheCentreTwice) {
  CrosshairConfig cfg = defaultConfig();
  cfg.innerOffset = 0;
  cfg.innerOpacity = 0.5;
  // With the border off, nothing but the lines adds alpha. At offset 0 the top line covers rows
  // 118..127 and the left one columns 118..127, so they overlap at (127, 127).
  cfg.outline = false;
  const RgbaImage got = draw(cfg);
  // Covered by both the vertical and the horizontal pair: 127 over 127.
  EXPECT_EQ(got.pixel(127, 127), (Color{0, 180, 255, 190}));
  EXPECT_EQ(got.pixel(127, 120), (Color{0, 180, 255, 127}));
}

TEST(LineCrosshair, ClipsAtTheBufferEdges) {
  CrosshairConfig cfg = defaultConfig();
  RgbaImage img(20, 20);
  CrosshairRenderer r("");
  // Centred on the corner, the bottom line spans columns -1..0 and rows 4..13, so just column 0 of
  // it is visible. Its border reaches column 1 and row 14, which makes (1, 14) the border's far
  // corner.
  r.drawCrosshair(img.view(), cfg, 0, 0, 1);  // only the bottom and right lines reach inside
  EXPECT_EQ(img.pixel(0, 4), kCyan);
  EXPECT_EQ(img.pixel(0, 13), kCyan);
  EXPECT_EQ(img.pixel(13, 0), kCyan);
  EXPECT_EQ(img.pixel(1, 14), (Color{0, 0, 0, 255}));
  EXPECT_EQ(img.pixel(5, 5), (Color{0, 0, 0, 0}));
}

}  // namespace
}  // namespace pinmark
