// The built-in heart drawn where the font has no glyph for it: its advance in measuring and
// fitting, where its ink sits, its shape and colour, and its bitmap at hostile sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ink_extent.h"
#include "render/pixels.h"
#include "ui/font_face.h"
#include "ui/font_manager.h"
#include "ui/symbol_glyphs.h"
#include "ui/text_fit.h"
#include "ui_test_support.h"

namespace pinmark {
namespace {

using testing_support::inkBox;
using testing_support::ralewayFonts;

const std::string kHeart = "\u2665";

// Pixels per em of a face of `points` at 96 dots per inch.
double emPixels(double points) {
  return points * 96 / 72;
}

TEST(BuiltInHeart, TakesRoomInMeasuringAndFitting) {
  auto fm = ralewayFonts();
  for (double size : {9.0, 10.0, 11.0, 12.0, 16.0}) {
    for (bool bold : {false, true}) {
      SCOPED_TRACE(testing::Message() << "size " << size << (bold ? " bold" : ""));
      const int64_t heart = fm->measureStyled(kHeart, size, bold).w;
      const int64_t number = fm->measureStyled("12", size, bold).w;
      const int64_t space = fm->measureStyled(" ", size, bold).w;
      EXPECT_GT(fm->measureStyled(kHeart + " 12", size, bold).w, number + space);
      // About 0.8 em, as wide as a wide letter.
      EXPECT_NEAR(static_cast<double>(heart), 0.8 * emPixels(size), 1.0);
      // Truncation keeps the heart when there is room for it and the dots.
      const int64_t room = fm->measureStyled(kHeart + "...", size, bold).w;
      EXPECT_EQ(truncateText(*fm, kHeart + " 12345 likes", size, bold, room), kHeart + "...");
      EXPECT_EQ(truncateText(*fm, kHeart + " 12345 likes", size, bold, room - 1), "...");
    }
  }
  // Wrapping counts the heart too: a line of two hearts no longer fits where one heart does.
  const int64_t one = fm->measureStyled(kHeart, 11, false).w;
  EXPECT_EQ(wrapTextLines(*fm, kHeart + " " + kHeart, 11, one, 3),
            (std::vector<std::string>{kHeart, kHeart}));
}

TEST(BuiltInHeart, InkSitsOnTheBaselineInsideItsAdvanceAndIsSymmetric) {
  auto fm = ralewayFonts();
  for (double size : {10.0, 11.0, 12.0, 40.0}) {
    for (bool bold : {false, true}) {
      SCOPED_TRACE(testing::Message() << "size " << size << (bold ? " bold" : ""));
      const TextSize box = fm->measureStyled(kHeart, size, bold);
      const int64_t x = 5, y = 3;
      RgbaImage img(box.w + 10, box.h + 6);
      fm->drawStyled(img.view(), kHeart, size, bold, x, y, Color{255, 255, 255, 255});
      const Rect ink = inkBox(img);
      ASSERT_GT(ink.w, 0);

      RgbaImage capital(box.w * 2 + 10, box.h + 6);
      fm->drawStyled(capital.view(), "H", size, bold, x, y, Color{255, 255, 255, 255});
      const Rect h = inkBox(capital);
      // Within the line box and the advance, tip on the baseline (where the H stands), about
      // as tall as the H.
      EXPECT_GE(ink.y, y);
      EXPECT_LE(ink.y + ink.h, y + box.h);
      EXPECT_GE(ink.x, x);
      EXPECT_LE(ink.x + ink.w, x + box.w);
      EXPECT_EQ(ink.y + ink.h, h.y + h.h);
      EXPECT_NEAR(static_cast<double>(ink.h), static_cast<double>(h.h), 1.0);
      // Centred in its advance, and the same on both sides of its middle.
      EXPECT_LE(std::abs((ink.x - x) - (x + box.w - ink.x - ink.w)), 1);
      for (int64_t py = ink.y; py < ink.y + ink.h; ++py) {
        for (int64_t i = 0; i < ink.w / 2; ++i) {
          ASSERT_EQ(img.pixel(ink.x + i, py).a, img.pixel(ink.x + ink.w - 1 - i, py).a)
              << "row " << py << " column " << i;
        }
      }
    }
  }
}

TEST(BuiltInHeart, DrawsInTheTextColourWithAFilledMiddle) {
  auto fm = ralewayFonts();
  const Color red{220, 40, 70, 255};
  for (double size : {10.0, 12.0}) {
    RgbaImage img(40, 40);
    fm->drawText(img.view(), kHeart, size, 4, 4, red);
    const Rect ink = inkBox(img);
    ASSERT_GT(ink.w, 0);
    EXPECT_EQ(img.pixel(ink.x + ink.w / 2, ink.y + ink.h / 2), red) << "size " << size;
  }
}

// The coverage of a glyph at (column, row) of its bitmap.
int at(const Glyph& g, int32_t col, int32_t row) {
  return g.coverage[static_cast<size_t>(row * g.width + col)];
}

TEST(BuiltInHeart, HasTwoLobesANotchAndAPointedTip) {
  for (double em : {13.0, 16.0, 64.0}) {
    SCOPED_TRACE(testing::Message() << "em " << em);
    const Glyph g = renderBuiltInSymbol(0, em, 0.7 * em);
    ASSERT_GT(g.width, 4);
    ASSERT_GT(g.rows, 4);
    ASSERT_EQ(g.coverage.size(), static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
    auto rowInk = [&](int32_t row) {
      int sum = 0;
      for (int32_t c = 0; c < g.width; ++c)
        sum += at(g, c, row);
      return sum;
    };
    const int32_t mid = g.width / 2;
    // The top row has ink over each lobe and less between them.
    EXPECT_LT(at(g, mid, 0), at(g, g.width / 4, 0));
    EXPECT_LT(at(g, mid, 0), at(g, g.width - 1 - g.width / 4, 0));
    // Narrowing to the tip: the bottom row holds far less ink than a row through the lobes.
    EXPECT_LT(rowInk(g.rows - 1) * 3, rowInk(g.rows / 3));
    EXPECT_EQ(at(g, 0, g.rows - 1), 0);
  }
}

TEST(BuiltInHeart, StaysBoundedForAbsurdFaceSizes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double em, cap;
  };
  for (const Case& c : {Case{nan, nan}, Case{0, 0}, Case{-5, -5}, Case{1e300, 1e300}, Case{inf, 5},
                        Case{20, inf}, Case{20, 0}, Case{0.01, 0.01}}) {
    SCOPED_TRACE(testing::Message() << "em " << c.em << " cap " << c.cap);
    const Glyph g = renderBuiltInSymbol(0, c.em, c.cap);
    EXPECT_GT(g.advance, 0);
    EXPECT_LE(g.advance, 1024 * 64);
    EXPECT_LE(g.width, 1024);
    EXPECT_LE(g.rows, 1024);
    EXPECT_EQ(g.coverage.size(), static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
  }
  EXPECT_EQ(renderBuiltInSymbol(kBuiltInSymbolCount, 16, 11).coverage.size(), 0u);
}

}  // namespace
}  // namespace pinmark
