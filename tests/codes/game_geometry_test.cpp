// The crosshairs of the code vectors that are crosses, drawn here the way each game draws
// them (sizes straight from the code's values, centre square, arms, dot and outline) and
// compared with what the renderer draws for the imported crosshair at 1080 lines. With
// PINMARK_CODE_PICTURES_DIR set, the game drawings are also written there as PNGs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "codes/code_conversion.h"
#include "render/crosshair_renderer.h"
#include "render/png_image.h"
#include "temp_dir.h"

namespace pinmark::codes {
namespace {

constexpr int64_t kHeight = 1080;
constexpr int64_t kEdge = 64, kCentre = 32;
constexpr Color kBackdrop{64, 64, 64, 255};

struct Box {
  int64_t x, y, w, h;
};

RgbaImage backdrop() {
  RgbaImage img(kEdge, kEdge);
  fillRectBlend(img.view(), 0, 0, kEdge, kEdge, kBackdrop);
  return img;
}

uint8_t alphaOf(double opacity) {
  return static_cast<uint8_t>(255 * std::clamp(opacity, 0.0, 1.0));
}

// Black borders of `grow` pixels around the boxes, then the boxes.
void paint(RgbaImage& img, const std::vector<Box>& boxes, Color colour, int64_t grow,
           uint8_t outlineAlpha) {
  if (grow > 0) {
    for (const Box& b : boxes)
      fillRectBlend(img.view(), b.x - grow, b.y - grow, b.w + 2 * grow, b.h + 2 * grow,
                    Color{0, 0, 0, outlineAlpha});
  }
  for (const Box& b : boxes)
    fillRectBlend(img.view(), b.x, b.y, b.w, b.h, colour);
}

// CS: a T×T centre square around the screen centre, arms D pixels beyond it on each side,
// the dot filling the square, a black outline around every part at the crosshair's alpha.
RgbaImage drawCsGame(const CsCode& code) {
  const auto v = [&](const char* cvar) { return csValue(code, cvar); };
  double length, thickness, gap;
  int64_t outline = 0;
  Color colour{static_cast<uint8_t>(v("cl_crosshaircolor_r")),
               static_cast<uint8_t>(v("cl_crosshaircolor_g")),
               static_cast<uint8_t>(v("cl_crosshaircolor_b")), 255};
  if (code.layout == CsLayout::LegacyV1) {
    const double unit = kHeight / 480.0;
    length = std::nearbyint(v("cl_crosshairsize") * unit);  // halves to even
    thickness = std::max(1.0, std::nearbyint(v("cl_crosshairthickness") * unit));
    gap = std::trunc(4 + v("cl_crosshairgap"));
    static const Color kPresets[] = {{250, 50, 50, 255},
                                     {50, 250, 50, 255},
                                     {250, 250, 50, 255},
                                     {50, 50, 250, 255},
                                     {50, 250, 250, 255}};
    if (v("cl_crosshaircolor") < 5) colour = kPresets[static_cast<int>(v("cl_crosshaircolor"))];
    colour.a = v("cl_crosshairusealpha") == 1 ? static_cast<uint8_t>(v("cl_crosshairalpha")) : 200;
    if (v("cl_crosshair_drawoutline") == 1) {
      outline = std::max<int64_t>(1, std::llrint(v("cl_crosshair_outlinethickness")));
    }
  } else {
    const double k = kHeight / std::max(240.0, v("cl_crosshair_screen_height"));
    length = std::round(v("cl_crosshair_length") * k);
    thickness = std::max(1.0, std::round(v("cl_crosshair_thickness") * k));
    gap = std::round(v("cl_crosshair_gap") * k);
    colour.a = static_cast<uint8_t>(v("cl_crosshaircolor_a"));
    if (v("cl_crosshair_drawoutline") != 0) outline = 1;
  }
  const auto L = static_cast<int64_t>(length), T = static_cast<int64_t>(thickness),
             D = static_cast<int64_t>(gap);
  const int64_t s = kCentre - T / 2;  // the centre square's top-left corner
  std::vector<Box> parts = {{s - D - L, s, L, T}, {s + T + D, s, L, T}, {s, s + T + D, T, L}};
  if (v("cl_crosshair_t") != 1) parts.push_back({s, s - D - L, T, L});
  if (v("cl_crosshairdot") == 1) parts.push_back({s, s, T, T});
  RgbaImage img = backdrop();
  paint(img, parts, colour, outline, colour.a);
  return img;
}

// Valorant: each line set's four arms start `offset` pixels from the centre, `thickness`
// wide; a black outline of `t` pixels at opacity `o` around every arm and the dot, not under
// the lines themselves; the dot a z×z square.
RgbaImage drawValorantGame(const ValorantCode& code) {
  const auto v = [&](const std::string& key) {
    return valorantValue(code, ValorantSection::Primary, key);
  };
  static const Color kIndex[] = {{255, 255, 255, 255}, {0, 255, 0, 255},   {127, 255, 0, 255},
                                 {223, 255, 0, 255},   {255, 255, 0, 255}, {0, 255, 255, 255},
                                 {255, 0, 255, 255},   {255, 0, 0, 255}};
  Color colour = kIndex[static_cast<int>(v("c")) % 8];
  if (v("b") == 1 || v("c") == 8) {
    const auto rgba = static_cast<uint32_t>(v("u"));
    colour = {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
              static_cast<uint8_t>(rgba >> 8), 255};
  }
  struct Set {
    std::vector<Box> arms;
    double opacity;
  };
  std::vector<Set> sets;
  for (const char* set : {"1", "0"}) {  // outer lines beneath inner ones
    const std::string p = set;
    const auto T = static_cast<int64_t>(v(p + "t")), L = static_cast<int64_t>(v(p + "l")),
               V = static_cast<int64_t>(v(p + (v(p + "g") == 1 ? "v" : "l"))),
               o = static_cast<int64_t>(v(p + "o"));
    if (v(p + "b") != 1 || T <= 0) continue;
    const int64_t a = kCentre - T / 2;
    Set s{{}, v(p + "a")};
    if (V > 0) s.arms.insert(s.arms.end(), {{a, kCentre - o - V, T, V}, {a, kCentre + o, T, V}});
    if (L > 0) s.arms.insert(s.arms.end(), {{kCentre - o - L, a, L, T}, {kCentre + o, a, L, T}});
    sets.push_back(s);
  }
  std::vector<Box> dot;
  if (v("d") == 1) {
    const auto z = static_cast<int64_t>(v("z"));
    dot.push_back({kCentre - z / 2, kCentre - z / 2, z, z});
  }
  RgbaImage img = backdrop();
  RgbaImage lines = backdrop();  // where the lines are, so the outline leaves them out
  if (v("h") == 1) {
    const auto t = static_cast<int64_t>(v("t"));
    RgbaImage mask(kEdge, kEdge);
    for (const Set& s : sets)
      for (const Box& b : s.arms)
        if (s.opacity < 1) fillRectBlend(mask.view(), b.x, b.y, b.w, b.h, Color{0, 0, 0, 255});
    for (const Set& s : sets)
      for (const Box& b : s.arms)
        for (int64_t y = b.y - t; y < b.y + b.h + t; ++y)
          for (int64_t x = b.x - t; x < b.x + b.w + t; ++x)
            if (mask.data()[(y * kEdge + x) * 4 + 3] == 0)
              blendPixel(img.view(), x, y, Color{0, 0, 0, alphaOf(v("o"))});
    for (const Box& b : dot)
      for (int64_t y = b.y - t; y < b.y + b.h + t; ++y)
        for (int64_t x = b.x - t; x < b.x + b.w + t; ++x)
          if (mask.data()[(y * kEdge + x) * 4 + 3] == 0)
            blendPixel(img.view(), x, y, Color{0, 0, 0, alphaOf(v("o"))});
  }
  for (const Set& s : sets) {
    Color c = colour;
    c.a = alphaOf(s.opacity);
    paint(img, s.arms, c, 0, 0);
  }
  Color d = colour;
  d.a = alphaOf(v("a"));
  paint(img, dot, d, 0, 0);
  return img;
}

RgbaImage drawPinmark(const CrosshairConfig& cfg) {
  static CrosshairRenderer renderer(PINMARK_ASSETS_DIR);
  RgbaImage img = backdrop();
  renderer.drawCrosshair(img.view(), cfg, kCentre, kCentre, 1);
  return img;
}

// Pixels of a and b that differ inside the box.
int differing(const RgbaImage& a, const RgbaImage& b, const Box& box) {
  int n = 0;
  for (int64_t y = box.y; y < box.y + box.h; ++y)
    for (int64_t x = box.x; x < box.x + box.w; ++x)
      for (int64_t i = 0; i < 4; ++i)
        if (a.data()[(y * kEdge + x) * 4 + i] != b.data()[(y * kEdge + x) * 4 + i]) {
          ++n;
          break;
        }
  return n;
}

void writePicture(const RgbaImage& img, const std::string& name) {
  const char* dir = std::getenv("PINMARK_CODE_PICTURES_DIR");
  if (!dir || !*dir) return;
  auto png = encodePngRgba(img);
  ASSERT_TRUE(png.ok());
  ASSERT_TRUE(testing_support::writeFile(std::filesystem::path(dir) / (name + "-game.png"), *png));
}

// The vectors whose crosshair is a cross. CS arms with an odd thickness: Pinmark centres the
// lines on a pixel and places the arms symmetrically about a pixel edge, so its right and
// lower arms sit one pixel nearer the centre than the game's; the left and upper halves match
// exactly. A T-style crosshair has no top arm in the game.
TEST(GameGeometry, CsCrossesMatchTheGameOnTheirLeftAndUpperHalves) {
  const struct {
    const char* name;
    const char* code;
  } cases[] = {
      {"cs-legacy-1", "CSGO-Cn37R-YE7vo-pLCAL-aURmZ-z6zkG"},
      {"cs-legacy-2", "CSGO-LibdP-VCVEd-ESayK-rSivi-2UBtG"},
      {"cs-legacy-3", "CSGO-WsnnD-eHaMw-QNDf9-oxuDh-ydOUD"},
      {"cs-legacy-4", "CSGO-rUuMj-MY8W3-85qXc-xVDi5-L9ksF"},
      {"cs-current-1", "CSvbPubOq37zTGqtsPTP5QTrp5CB4xFXiKRLfzJsm49ZRe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto code = decodeCsCode(c.code);
    ASSERT_TRUE(code.ok());
    const RgbaImage game = drawCsGame(*code);
    const CrosshairConfig imported = importCsCode(*code, kHeight).config;
    const RgbaImage ours = drawPinmark(imported);
    writePicture(game, c.name);
    const int64_t t = csCross(*code, kHeight).thickness;
    const int64_t outline = imported.outline ? imported.outlineThickness : 0;
    // Left of the centre square and its outline: the left arm whole, the ends of the others'
    // outlines. Above them: the top arm whole.
    const int64_t near = kCentre - t / 2 - outline;
    EXPECT_EQ(differing(game, ours, {0, 0, near, kEdge}), 0);
    if (csValue(*code, "cl_crosshair_t") == 1) {
      // The game leaves the top arm out; Pinmark draws it.
      EXPECT_GT(differing(game, ours, {0, 0, kEdge, near}), 0);
    } else {
      EXPECT_EQ(differing(game, ours, {0, 0, kEdge, near}), 0);
    }
    // The right and lower arms: one pixel nearer for odd thicknesses, else the same.
    const int64_t far = kCentre - t / 2 + t + outline;
    const int right = differing(game, ours, {far, 0, kEdge - far, kEdge});
    if (t % 2 == 1) {
      EXPECT_GT(right, 0);
    } else {
      EXPECT_EQ(right, 0);
    }
  }
}

TEST(GameGeometry, ValorantCrossesMatchTheGamePixelForPixel) {
  const struct {
    const char* name;
    const char* code;
  } cases[] = {
      {"valorant-1", "0;P;c;1;o;1;d;1;0l;4;0o;2;0a;1;0f;0;1b;0"},
      {"valorant-2",
       "0;s;1;P;c;8;u;50C878FF;h;0;b;1;f;0;0l;3;0v;2;0o;0;0a;1;0f;0;1t;0;1l;0;1o;0;1a;1;1m;0;"
       "1f;0"},
      {"valorant-3", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto code = decodeValorantCode(c.code);
    ASSERT_TRUE(code.ok());
    const RgbaImage game = drawValorantGame(*code);
    writePicture(game, c.name);
    EXPECT_EQ(differing(game, drawPinmark(importValorantCode(*code, kHeight).config),
                        {0, 0, kEdge, kEdge}),
              0);
  }
}

}  // namespace
}  // namespace pinmark::codes
