// The review sheet compared pixel for pixel with tests/fixtures/ui/gallery.png. Set
// PINMARK_REGEN_GOLDEN=1 (scripts/regen_ui_golden.sh) to rewrite the golden on purpose; a
// mismatch writes the sheet and a difference picture (differing pixels in red) into
// PINMARK_GOLDEN_OUT, or the temporary directory when that is unset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "render/png_image.h"
#include "ui/gallery_sheet.h"
#include "ui_test_support.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = PINMARK_FIXTURES_DIR "/ui/gallery.png";

std::vector<uint8_t> readFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void writePng(const fs::path& path, const RgbaImage& img) {
  Result<std::vector<uint8_t>> png = EncodePngRgba(img);
  ASSERT_TRUE(png.ok()) << png.error();
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  ASSERT_TRUE(f.good()) << path;
}

// Differing pixels in red over a dimmed copy of the expected sheet.
RgbaImage diffPicture(const RgbaImage& want, const RgbaImage& got) {
  RgbaImage out(want.width(), want.height());
  for (int64_t y = 0; y < want.height(); ++y) {
    for (int64_t x = 0; x < want.width(); ++x) {
      const Color a = want.pixel(x, y), b = got.pixel(x, y);
      uint8_t* p = out.view().at(x, y);
      if (a == b) {
        p[0] = static_cast<uint8_t>(a.R / 4), p[1] = static_cast<uint8_t>(a.G / 4);
        p[2] = static_cast<uint8_t>(a.B / 4), p[3] = 255;
      } else {
        p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
      }
    }
  }
  return out;
}

TEST(GallerySheet, MatchesGoldenPixelForPixel) {
  auto fm = testing::RalewayFonts();
  ASSERT_EQ(fm->regularFontPath(), testing::kRalewayPath);
  RgbaImage sheet;
  DrawGallerySheet(sheet, *fm);
  ASSERT_EQ(sheet.width(), kGalleryWidth);
  ASSERT_EQ(sheet.height(), kGalleryHeight);

  if (const char* regen = std::getenv("PINMARK_REGEN_GOLDEN"); regen && *regen == '1') {
    writePng(kGolden, sheet);
    GTEST_SKIP() << "golden rewritten: " << kGolden;
  }

  const std::vector<uint8_t> data = readFile(kGolden);
  ASSERT_FALSE(data.empty()) << "missing golden " << kGolden;
  Result<RgbaImage> golden = DecodePngStraight(data);
  ASSERT_TRUE(golden.ok()) << golden.error();
  ASSERT_EQ(golden->width(), sheet.width());
  ASSERT_EQ(golden->height(), sheet.height());

  int64_t differing = 0;
  Point first{-1, -1};
  for (int64_t y = 0; y < sheet.height(); ++y) {
    for (int64_t x = 0; x < sheet.width(); ++x) {
      if (golden->pixel(x, y) == sheet.pixel(x, y)) continue;
      if (differing++ == 0) first = Point{x, y};
    }
  }
  if (differing > 0) {
    const char* outDir = std::getenv("PINMARK_GOLDEN_OUT");
    const fs::path dir = outDir && *outDir ? fs::path(outDir) : fs::temp_directory_path();
    writePng(dir / "gallery_actual.png", sheet);
    writePng(dir / "gallery_diff.png", diffPicture(*golden, sheet));
    ADD_FAILURE() << differing << " pixels differ, the first at (" << first.X << ", " << first.Y
                  << "); wrote gallery_actual.png and gallery_diff.png in " << dir;
  }
}

}  // namespace
}  // namespace pinmark
