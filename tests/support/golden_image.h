// Pixel-for-pixel comparison of a picture with a committed golden PNG. PINMARK_REGEN_GOLDEN=1
// rewrites the golden instead (scripts/regen_*_golden.sh); on a mismatch the picture and a
// difference map (differing pixels red over a dimmed copy of the golden) are written as
// <golden name>_actual.png and <golden name>_diff.png into PINMARK_GOLDEN_OUT, or the
// temporary directory when that is unset.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "file_io.h"
#include "render/pixels.h"
#include "render/png_image.h"

namespace pinmark::testing_support {

enum class GoldenOutcome { Compared, Rewritten };

// Compares got with the golden at path, adding a test failure that says how many pixels differ,
// the first of them and where the pictures went. Rewritten when the golden was rewritten on
// request (the caller then skips the test).
inline GoldenOutcome compareWithGolden(const RgbaImage& got, const std::filesystem::path& golden) {
  namespace fs = std::filesystem;
  auto writePng = [](const fs::path& path, const RgbaImage& img) {
    Result<std::vector<uint8_t>> png = encodePngRgba(img);
    EXPECT_TRUE(png.ok()) << png.error();
    if (png.ok()) {
      EXPECT_TRUE(writeFile(path, *png)) << "cannot write " << path;
    }
  };
  if (const char* regen = std::getenv("PINMARK_REGEN_GOLDEN"); regen && *regen == '1') {
    fs::create_directories(golden.parent_path());
    writePng(golden, got);
    return GoldenOutcome::Rewritten;
  }

  const std::vector<uint8_t> data = readFileBytes(golden);
  if (data.empty()) {
    ADD_FAILURE() << "missing golden " << golden;
    return GoldenOutcome::Compared;
  }
  Result<RgbaImage> want = decodePngStraight(data);
  if (!want.ok()) {
    ADD_FAILURE() << golden << ": " << want.error();
    return GoldenOutcome::Compared;
  }
  if (want->width() != got.width() || want->height() != got.height()) {
    ADD_FAILURE() << golden << " is " << want->width() << " x " << want->height()
                  << ", the picture " << got.width() << " x " << got.height();
    return GoldenOutcome::Compared;
  }

  int64_t differing = 0;
  Point first{-1, -1};
  RgbaImage diff(got.width(), got.height());
  for (int64_t y = 0; y < got.height(); ++y) {
    for (int64_t x = 0; x < got.width(); ++x) {
      const Color a = want->pixel(x, y), b = got.pixel(x, y);
      uint8_t* p = diff.view().at(x, y);
      if (a == b) {
        p[0] = static_cast<uint8_t>(a.r / 4), p[1] = static_cast<uint8_t>(a.g / 4);
        p[2] = static_cast<uint8_t>(a.b / 4), p[3] = 255;
        continue;
      }
      p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
      if (differing++ == 0) first = Point{x, y};
    }
  }
  if (differing == 0) return GoldenOutcome::Compared;

  const char* outDir = std::getenv("PINMARK_GOLDEN_OUT");
  const fs::path dir = outDir && *outDir ? fs::path(outDir) : fs::temp_directory_path();
  const std::string stem = golden.stem().string();
  writePng(dir / (stem + "_actual.png"), got);
  writePng(dir / (stem + "_diff.png"), diff);
  ADD_FAILURE() << differing << " pixels differ from " << golden << ", the first at (" << first.x
                << ", " << first.y << "); wrote " << stem << "_actual.png and " << stem
                << "_diff.png in " << dir;
  return GoldenOutcome::Compared;
}

}  // namespace pinmark::testing_support
