// The review sheet compared pixel for pixel with tests/fixtures/ui/gallery.png
// (scripts/regen_ui_golden.sh rewrites it on purpose and shows what changed).
#include <gtest/gtest.h>

#include <filesystem>

#include "golden_image.h"
#include "ui/gallery_sheet.h"
#include "ui_test_support.h"

namespace pinmark {
namespace {

using testing_support::compareWithGolden;
using testing_support::GoldenOutcome;

const std::filesystem::path kGolden = PINMARK_FIXTURES_DIR "/ui/gallery.png";

TEST(GallerySheet, MatchesGoldenPixelForPixel) {
  auto fm = testing_support::ralewayFonts();
  ASSERT_EQ(fm->regularFontPath(), testing_support::kRalewayPath);
  RgbaImage sheet;
  drawGallerySheet(sheet, *fm);
  ASSERT_EQ(sheet.width(), kGalleryWidth);
  ASSERT_EQ(sheet.height(), kGalleryHeight);
  if (compareWithGolden(sheet, kGolden) == GoldenOutcome::Rewritten) {
    GTEST_SKIP() << "golden rewritten: " << kGolden;
  }
}

}  // namespace
}  // namespace pinmark
