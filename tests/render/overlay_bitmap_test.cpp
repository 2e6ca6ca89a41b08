// The overlay's premultiplied BGRA bytes.
#include "render/overlay_bitmap.h"

#include <gtest/gtest.h>

#include <array>

#include "render/crosshair_renderer.h"

namespace pinmark {
namespace {

using Bgra = std::array<uint8_t, 4>;

Bgra bgraAt(const std::vector<uint8_t>& bytes, int64_t width, int64_t x, int64_t y) {
  // Rows are packed without padding, 4 bytes a pixel. The index is not range checked, so x must
  // stay below width.
  const size_t i = static_cast<size_t>((y * width + x) * 4);
  return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
}

TEST(OverlayBitmap, PremultipliesAndSwapsChannels) {
  struct Case {
    Color in;
    Bgra want;
  };
  // Products are truncated, not rounded: 1 * 254 / 255 is 0.996 and becomes 0, 180 * 128 / 255 is
  // 90.35 and becomes 90.
  const Case cases[] = {
      {{0, 180, 255, 128}, {128, 90, 0, 128}}, {{0, 180, 255, 255}, {255, 180, 0, 255}},
      {{200, 100, 50, 0}, {0, 0, 0, 0}},  // colour under zero alpha is dropped
      {{255, 255, 255, 1}, {1, 1, 1, 1}},      {{254, 1, 128, 254}, {127, 0, 253, 254}},
  };
  RgbaImage img(static_cast<int64_t>(std::size(cases)), 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Setting raw bytes keeps the colour of the zero-alpha case in the image, so it is the
    // conversion that has to drop it.
    uint8_t* p = img.view().at(static_cast<int64_t>(i), 0);
    p[0] = cases[i].in.r, p[1] = cases[i].in.g, p[2] = cases[i].in.b, p[3] = cases[i].in.a;
  }
  const std::vector<uint8_t> out = premultipliedBgra(img);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(bgraAt(out, img.width(), static_cast<int64_t>(i), 0), cases[i].want) << i;
}

TEST(OverlayBitmap, EverySampleAndAlphaPair) {
  RgbaImage img(256, 256);  // column: colour sample, row: alpha
  for (int64_t a = 0; a < 256; ++a) {
    for (int64_t c = 0; c < 256; ++c) {
      uint8_t* p = img.view().at(c, a);
      // Each colour channel gets a different function of c, so a swapped channel order shows as a
      // mismatch.
      p[0] = static_cast<uint8_t>(c), p[1] = static_cast<uint8_t>(255 - c);
      p[2] = static_cast<uint8_t>(c / 3), p[3] = static_cast<uint8_t>(a);
    }
  }
  const std::vector<uint8_t> out = premultipliedBgra(img);
  for (int64_t a = 0; a < 256; ++a) {
    for (int64_t c = 0; c < 256; ++c) {
      const auto want = [&](int64_t v) { return static_cast<uint8_t>(v * a / 255); };
      ASSERT_EQ(bgraAt(out, 256, c, a),
                (Bgra{want(c / 3), want(255 - c), want(c), static_cast<uint8_t>(a)}))
          << c << "," << a;
    }
  }
}

TEST(OverlayBitmap, DefaultCrosshair) {
  RgbaImage img(256, 256);
  CrosshairRenderer r("");
  r.drawCrosshair(img.view(), defaultConfig(), 128, 128, 1);
  const std::vector<uint8_t> out = premultipliedBgra(img);
  // The size is asserted first because bgraAt reads without a bounds check.
  ASSERT_EQ(out.size(), 256u * 256u * 4u);
  // Full alpha leaves the colour values alone, so (0, 180, 255) is merely reversed.
  EXPECT_EQ(bgraAt(out, 256, 128, 114), (Bgra{255, 180, 0, 255}));
  EXPECT_EQ(bgraAt(out, 256, 126, 113), (Bgra{0, 0, 0, 255}));
  EXPECT_EQ(bgraAt(out, 256, 128, 128), (Bgra{0, 0, 0, 0}));
}

}  // namespace
}  // namespace pinmark
