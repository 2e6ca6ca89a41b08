// The preview card: the title, the preview box's size and place, the five backdrops with their
// guides, the crosshair drawn by the overlay's renderer at the box centre, and the backdrop dots.
#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "editor/frame_parts.h"
#include "editor_test_support.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {
namespace {

using testing::EditorHarness;
using testing::EditorHarnessOptions;

// The box of the narrow card (x 18, width 248) is 200 wide at (42, 136), centred on (142, 236);
// the backdrop dots are centred on y 367 from x 152, 22 apart.
constexpr int64_t kBoxX = 42, kBoxY = 136, kSize = 200, kCx = 142, kCy = 236;
constexpr int64_t kDotsY = 367;
constexpr int64_t dotX(int i) {
  return 152 + 22 * i;
}

std::string click(int64_t x, int64_t y) {
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// Layers laid over one pixel, first to last.
Color layered(std::initializer_list<Color> layers) {
  RgbaImage px(1, 1);
  for (Color c : layers)
    blendPixel(px.view(), 0, 0, c);
  return px.pixel(0, 0);
}

// Row i of a vertical gradient rows high from top to bottom.
Color gradientRow(Color top, Color bottom, int64_t rows, int64_t i) {
  RgbaImage img(1, rows);
  fillVGradientRect(img.view(), 0, 0, 1, rows, top, bottom);
  return img.pixel(0, i);
}

TEST(PreviewPanel, BoxIs200Or224WideAndNeverBelow180) {
  struct Case {
    int64_t cardW;
    int64_t size;
  };
  const Case cases[] = {{248, 200}, {280, 224}, {400, 224}, {200, 180}, {120, 180}};
  for (const Case& c : cases) {
    EditorHarness h;
    Editor& ed = h.editor();
    ed.previewBg = 1;  // the brown gradient, easy to tell from the card
    RgbaImage img(500, 700);
    {
      drawPreviewSidebar(ed, Ui{img.view(), *h.fonts, ed.input, *ed.anim},
                         Rect{100, 20, c.cardW, 600});
    }
    const int64_t bx = 100 + (c.cardW - c.size) / 2, by = 20 + 66;
    const int64_t y = by + c.size / 2 - 40;  // clear of the centre, hairline and ring
    const Color top{200, 170, 126, 255};
    const Color fill = gradientRow(top, Color{148, 118, 78, 255}, c.size - 2, y - by - 1);
    EXPECT_EQ(img.pixel(bx + 1, y), fill) << c.cardW;
    EXPECT_EQ(img.pixel(bx + c.size - 2, y), fill) << c.cardW;
    EXPECT_EQ(img.pixel(bx + c.size / 2 - 40, by + 1), top) << c.cardW;
    // The outline (white at alpha 30) frames the inner square; a box wider than its card
    // reaches beyond the card.
    const Color under = bx > 100 ? ColorCardBg : Color{0, 0, 0, 0};
    EXPECT_EQ(img.pixel(bx, y), layered({under, Color{255, 255, 255, 30}})) << c.cardW;
    EXPECT_EQ(img.pixel(bx + c.size - 1, y), layered({under, Color{255, 255, 255, 30}})) << c.cardW;
    EXPECT_EQ(img.pixel(bx - 1, y), under) << c.cardW;
  }
}

TEST(PreviewPanel, WideWindowsGetTheLargerBox) {
  EditorHarness h(defaultAppState(), EditorHarnessOptions{.width = 1280, .height = 700});
  h.editor().previewBg = 1;
  h.run("move 5 5");
  // Card x 18, width 280: box 224 at x 46.
  EXPECT_EQ(h.pixel(46 + 1, 136 + 1), (Color{200, 170, 126, 255}));
  EXPECT_EQ(h.pixel(46 + 222, 136 + 1), (Color{200, 170, 126, 255}));
  EXPECT_NE(h.pixel(46 + 223, 136 + 1), (Color{200, 170, 126, 255}));
}

TEST(PreviewPanel, BackdropsFillDecorateAndColourTheirGuides) {
  const Color white10{255, 255, 255, 10}, white24{255, 255, 255, 24};
  const Color lightGuide{255, 255, 255, 16}, darkGuide{15, 23, 42, 24};
  const Color flat{11, 14, 20, 255}, purple{30, 17, 54, 255};
  const int64_t inner = kSize - 2;
  const auto row = [&](Color top, Color bottom, int64_t y) {
    return gradientRow(top, bottom, inner, y - kBoxY - 1);
  };
  struct Sample {
    int64_t x, y;
    Color expected;
  };
  struct Case {
    int bg;
    std::vector<Sample> samples;
  };
  const Color sand0{200, 170, 126, 255}, sand1{148, 118, 78, 255};
  const Color sky0{125, 211, 252, 255}, sky1{224, 242, 254, 255};
  const Color moss0{27, 59, 40, 255}, moss1{52, 99, 70, 255};
  const Case cases[] = {
      {0,
       {{kBoxX + 10, kBoxY + 10, flat},
        {kBoxX + 40, kBoxY + 10, layered({flat, white10})},                    // grid line
        {kBoxX + 10, kBoxY + 80, layered({flat, white10})},                    // grid line
        {kBoxX + 20, kBoxY + 20, layered({flat, white24})},                    // lattice point
        {kBoxX + 40, kBoxY + 40, layered({flat, white10, white10, white24})},  // both and a point
        {kBoxX + 10, kCy, layered({flat, lightGuide})}}},                      // hairline
      {1,
       {{kBoxX + 40, kBoxY + 40, row(sand0, sand1, kBoxY + 40)},
        {kBoxX + 10, kCy, layered({row(sand0, sand1, kCy), lightGuide})}}},
      {2,
       {{kBoxX + 40, kBoxY + 40, row(sky0, sky1, kBoxY + 40)},
        {kBoxX + 10, kCy, layered({row(sky0, sky1, kCy), darkGuide})},
        {kCx, kBoxY + 10, layered({row(sky0, sky1, kBoxY + 10), darkGuide})}}},
      {3,
       {{kBoxX + 40, kBoxY + 40, row(moss0, moss1, kBoxY + 40)},
        {kBoxX + 10, kCy, layered({row(moss0, moss1, kCy), lightGuide})}}},
      {4,
       {{kBoxX + 10, kBoxY + 10, purple},
        {kBoxX + 24, kBoxY + 10, layered({purple, Color{56, 189, 248, 22}})},
        {kBoxX + 10, kBoxY + 48, layered({purple, Color{236, 72, 153, 22}})},
        {kBoxX + 10, kCy, layered({purple, lightGuide})}}},
      {9, {{kBoxX + 20, kBoxY + 20, layered({flat, white24})}}},  // unknown: the first
  };
  for (const Case& c : cases) {
    EditorHarness h;
    h.editor().previewBg = c.bg;
    h.run("move 5 5");
    for (const Sample& s : c.samples) {
      EXPECT_EQ(h.pixel(s.x, s.y), s.expected)
          << "backdrop " << c.bg << " at " << s.x << "," << s.y;
    }
  }
}

TEST(PreviewPanel, OnlyTheLightBackdropDrawsADarkRing) {
  // The dashed ring (radius 58) crosses the box's right half near (200, 236); every pixel it
  // changes there is darker than the backdrop on the light backdrop and lighter on the others.
  for (int bg : {1, 2, 3}) {
    EditorHarness h;
    h.editor().previewBg = bg;
    h.run("move 5 5");
    int64_t darker = 0, lighter = 0;
    for (int64_t y = kCy - 20; y <= kCy + 20; ++y) {
      if (y == kCy) continue;  // the hairline
      const Color plain = h.pixel(kCx + 70, y);
      for (int64_t x = kCx + 52; x <= kCx + 62; ++x) {
        const Color p = h.pixel(x, y);
        const int sum = p.r + p.g + p.b, plainSum = plain.r + plain.g + plain.b;
        darker += sum < plainSum;
        lighter += sum > plainSum;
      }
    }
    if (bg == 2) {
      EXPECT_GT(darker, 0);
      EXPECT_EQ(lighter, 0);
    } else {
      EXPECT_GT(lighter, 0) << bg;
      EXPECT_EQ(darker, 0) << bg;
    }
  }
}

TEST(PreviewPanel, CrosshairIsTheRenderersAtTheBoxCentreAndOpacityZeroShowsNone) {
  AppState hidden = defaultAppState();
  hidden.config.opacity = 0;
  EditorHarness without(hidden);
  EditorHarness with;
  // The frame without a crosshair plus the renderer's own drawing at the centre, scale 1, is
  // the frame with it.
  RgbaImage expected = without.frame();
  with.renderer.drawCrosshair(expected.view(), with.state.config, kCx, kCy, 1);
  int64_t crosshairPixels = 0;
  for (int64_t y = kBoxY + 2; y < kBoxY + kSize - 2; ++y) {
    for (int64_t x = kBoxX + 2; x < kBoxX + kSize - 2; ++x) {
      ASSERT_EQ(with.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
      crosshairPixels += without.pixel(x, y) != with.pixel(x, y);
    }
  }
  EXPECT_GT(crosshairPixels, 20);
}

TEST(PreviewPanel, TitleShowsTheActivePresetOrDefaultCyan) {
  AppState unnamed = defaultAppState();
  unnamed.activePreset = "";
  AppState other = defaultAppState();
  other.activePreset = "Classic Green";
  EditorHarness a(unnamed), b, c(other);  // b: "Default Cyan" by name
  int64_t differing = 0;
  for (int64_t y = 84; y < 108; ++y) {
    for (int64_t x = 18; x < 266; ++x) {
      ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
      differing += b.pixel(x, y) != c.pixel(x, y);
    }
  }
  EXPECT_GT(differing, 50);
}

TEST(PreviewPanel, DotsChooseTheBackdropAndLeaveEverythingElse) {
  EditorHarness h;
  Editor& ed = h.editor();
  h.run(click(dotX(2), kDotsY));
  EXPECT_EQ(ed.previewBg, 2);
  h.run(click(dotX(4) + 10, kDotsY - 10));  // bounds included
  EXPECT_EQ(ed.previewBg, 4);
  h.run(click(dotX(2) + 11, kDotsY));  // between two dots: nothing
  h.run(click(dotX(0), kDotsY + 11));
  EXPECT_EQ(ed.previewBg, 4);
  h.run(click(dotX(4), kDotsY));  // the selected one again: nothing changes
  EXPECT_EQ(ed.previewBg, 4);
  EXPECT_EQ(h.configChanges(), 0);
  EXPECT_EQ(ed.state.config, defaultAppState().config);

  // The chosen dot has the accent ring (radius 9, width 2): a pixel 9 right of its centre.
  EXPECT_EQ(h.pixel(dotX(4) + 9, kDotsY).b, ColorAccent.b);
  EXPECT_LT(h.pixel(dotX(3) + 9, kDotsY).b, 150);
}

}  // namespace
}  // namespace pinmark
