// The overlay picture against the plain way of drawing it (drawCrosshair onto a transparent
// square, then premultipliedBgra): every byte equal after every kind of change, so the shape
// caches, the colour stage and the reuse of the last picture never show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "render/crosshair_renderer.h"
#include "render/image_class_map.h"
#include "render/overlay_bitmap.h"
#include "render/overlay_picture.h"
#include "render/png_image.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> plainPicture(CrosshairRenderer& r, const CrosshairConfig& cfg) {
  RgbaImage img(OverlayPicture::kSide, OverlayPicture::kSide);
  r.drawCrosshair(img.view(), cfg, OverlayPicture::kSide / 2, OverlayPicture::kSide / 2, 1);
  return premultipliedBgra(img);
}

// Paints each step with one picture over a buffer holding other bytes, and compares it with
// the plain drawing; returns the number of differing steps.
int paintSteps(CrosshairRenderer& r, const std::vector<CrosshairConfig>& steps) {
  OverlayPicture picture;
  std::vector<uint8_t> out(OverlayPicture::kBytes);
  int failures = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    std::fill(out.begin(), out.end(), static_cast<uint8_t>(0x35 + i % 7));
    picture.paint(r, steps[i], out.data());
    const std::vector<uint8_t> want = plainPicture(r, steps[i]);
    if (out != want) {
      size_t diff = 0;
      while (out[diff] == want[diff])
        ++diff;
      ADD_FAILURE() << "step " << i << ": first differing byte " << diff << " (pixel "
                    << diff / 4 % OverlayPicture::kSide << ", " << diff / 4 / OverlayPicture::kSide
                    << "), " << int{out[diff]} << " instead of " << int{want[diff]};
      ++failures;
    }
  }
  return failures;
}

CrosshairConfig overlayImage(const std::string& name, int64_t size) {
  CrosshairConfig cfg = defaultConfig();
  cfg.customLines = false;
  cfg.crosshair = name;
  cfg.size = size;
  return cfg;
}

// A slider drag: the same crosshair at each opacity (from one at which nothing shows), then at
// each colour.
void addDrag(std::vector<CrosshairConfig>& steps, CrosshairConfig cfg) {
  for (const double op : {0.001, 1.0, 0.95, 0.5, 0.13, 0.004, 0.0, 0.75}) {
    cfg.opacity = op;
    steps.push_back(cfg);
  }
  for (const char* colour : {"#FF0000", "#101010", "#FFFFFF", "#1D1D1D", "zz"}) {
    cfg.color = colour;
    steps.push_back(cfg);
  }
  cfg.enableHue = true;
  cfg.hue = 140;
  steps.push_back(cfg);
  cfg.offsetX = 30;  // the window moves, the picture stays
  steps.push_back(cfg);
  steps.push_back(cfg);
}

TEST(OverlayPicture, ImageCrosshairsAtEveryOpacityColourSizeAndAngle) {
  CrosshairRenderer r(PINMARK_ASSETS_DIR);
  std::vector<CrosshairConfig> steps;
  for (const char* name : {"Circle.png", "Simple.png", "Chevron.png", "Dot.png", "T.png"}) {
    for (const int64_t size : {256, 200, 57, 300, 0}) {
      for (const double deg : {0.0, 45.0, -17.25, 90.0, 360.0}) {
        CrosshairConfig cfg = overlayImage(name, size);
        cfg.rotation = deg;
        addDrag(steps, cfg);
      }
    }
  }
  EXPECT_EQ(paintSteps(r, steps), 0);
}

TEST(OverlayPicture, LineCrosshairsTurnedAndUpright) {
  CrosshairRenderer r(PINMARK_ASSETS_DIR);
  std::vector<CrosshairConfig> steps;
  for (const auto& [name, preset] : defaultPresets()) {
    if (!preset.customLines) continue;
    for (const double deg : {0.0, 45.0, 12.5, 180.0, -90.0}) {
      CrosshairConfig cfg = preset;
      cfg.rotation = deg;
      addDrag(steps, cfg);
      // Lines that are not opaque leave holes in the outline; a thick outline; lines that
      // reach past the square.
      cfg.outline = true;
      cfg.outlineThickness = 5;
      cfg.innerOpacity = 0.4;
      cfg.outerOpacity = 0.7;
      addDrag(steps, cfg);
      cfg.outerShow = true;
      cfg.outerHorizLength = 200;
      cfg.outerOffset = 60;
      cfg.outlineOpacity = 0.003;
      addDrag(steps, cfg);
    }
  }
  EXPECT_EQ(paintSteps(r, steps), 0);
}

// Shapes changing under a cached picture: sizes, angles, kinds and names in turn, and values no
// slider gives.
TEST(OverlayPicture, ChangesOfShapeKindAndAbsurdValues) {
  CrosshairRenderer r(PINMARK_ASSETS_DIR);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  CrosshairConfig lines = defaultPresets().at("Tactical Dual");
  CrosshairConfig image = overlayImage("Circle.png", 180);
  std::vector<CrosshairConfig> steps;
  for (const double deg : {0.0, 30.0, 31.0, 30.0, 0.0, nan, inf, 1e300, -1e-300, 359.999}) {
    for (CrosshairConfig* cfg : {&image, &lines}) {
      cfg->rotation = deg;
      steps.push_back(*cfg);
    }
  }
  for (const int64_t size : std::vector<int64_t>{180, 181, 400, 12, INT64_MAX, INT64_MIN, 180}) {
    image.size = size;
    image.rotation = 30;
    steps.push_back(image);
    image.rotation = 0;
    steps.push_back(image);
  }
  for (const char* name : {"T.png", "", "Missing.png", "../Circle.png", "Circle.png"}) {
    image.crosshair = name;
    steps.push_back(image);
    image.rotation = 45;
    steps.push_back(image);
    image.rotation = 0;
  }
  lines.rotation = 30;
  for (const double op : {nan, -1.0, 2.0, 1.0}) {
    lines.opacity = op;
    lines.innerOpacity = op;
    steps.push_back(lines);
  }
  lines.outerThickness = INT64_MAX;
  steps.push_back(lines);
  EXPECT_EQ(paintSteps(r, steps), 0);
}

// A picture of random pixels: every alpha, dark and light samples (more classes than a byte
// can tell apart), an odd size and aspect.
TEST(OverlayPicture, EveryImageClass) {
  const fs::path dir =
      fs::temp_directory_path() / ("pinmark-overlay-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir / "crosshairs");
  std::mt19937 rng(7);
  RgbaImage noise(61, 47);
  for (uint8_t& b : noise.bytes())
    b = static_cast<uint8_t>(rng() % 4 == 0 ? rng() % 40 : rng());
  for (int64_t i = 0; i < 47; ++i)
    noise.data()[i * 61 * 4 + 3] = 0;  // a transparent column
  const auto png = encodePngRgba(noise);
  ASSERT_TRUE(png.ok());
  {
    std::ofstream f(dir / "crosshairs" / "noise.png", std::ios::binary);
    f.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  }
  CrosshairRenderer r(dir.string());
  const auto decoded = r.loadOrGetImage("noise.png");
  ASSERT_NE(decoded, nullptr);
  std::vector<bool> seen(kImageClasses);
  for (size_t i = 0; i < decoded->bytes().size(); i += 4)
    seen[imageClassOf(decoded->data() + i)] = true;
  ASSERT_GT(std::count(seen.begin() + 1, seen.end(), true), 255);
  std::vector<CrosshairConfig> steps;
  for (const int64_t size : {61, 250, 111}) {
    for (const double deg : {0.0, 33.0}) {
      CrosshairConfig cfg = overlayImage("noise.png", size);
      cfg.rotation = deg;
      addDrag(steps, cfg);
    }
  }
  EXPECT_EQ(paintSteps(r, steps), 0);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace pinmark
