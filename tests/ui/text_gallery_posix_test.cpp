// Names in many scripts drawn with the shipped font and Debian's test fonts, compared pixel for
// pixel with tests/fixtures/ui/text_gallery.png (PINMARK_REGEN_GOLDEN=1 rewrites it). Native
// only: the Windows FreeType draws no PNG emoji.
#include <gtest/gtest.h>

#include <string>

#include "golden_image.h"
#include "render/pixels.h"
#include "shaped_text_support.h"
#include "ui/text_fit.h"
#include "ui/text_layout.h"

namespace pinmark {
namespace {

using testing_support::compareWithGolden;
using testing_support::GoldenOutcome;

TEST(TextGallery, MatchesGoldenPixelForPixel) {
  const std::string missing = testing_support::missingTestFonts();
  ASSERT_TRUE(missing.empty()) << "test fonts missing (Debian font packages): " << missing;
  auto fm = testing_support::fallbackFonts();
  const char* names[] = {
      "Zo\xC3\xAB M\xC3\xA9rida-\xC3\x91\xC3\xBA\xC3\xB1"
      "ez",  // Latin
      "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9 "
      "\xD0\x9A\xD0\xBE\xD0\xB2\xD0\xB0"
      "\xD0\xBB\xD1\x91\xD0\xB2",  // Cyrillic
      "\xCE\x93\xCE\xB9\xCF\x8E\xCF\x81\xCE\xB3\xCE\xBF\xCF\x82 "
      "\xCE\xA0\xCE\xB1\xCF\x80\xCE\xAC",                                        // Greek
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D 2024",  // Hebrew
      "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 "
      "\xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84"
      "\xD9\x85",                                                                  // Arabic
      "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\xE7\x9A\x84\xE5\x87\x86\xE6\x98\x9F",  // Chinese
      "\xE3\x82\x86\xE3\x81\x86\xE3\x81\x8D\xE3\x83\xBB\xE3\x82\xBF\xE3\x83\x8A\xE3\x82"
      "\xAB",                                                                       // Japanese
      "\xEA\xB9\x80\xEB\xAF\xBC\xEC\x88\x98 \xED\x81\xAC\xEB\xA1\x9C\xEC\x8A\xA4",  // Korean
      "\xF0\x9F\x98\x80\xF0\x9F\x8E\xAF \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 "
      "\xD7\xA9\xD7\x9C"
      "\xD7\x95\xD7\x9D",  // the rename
      "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 \xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB "
      "e\xCC\x81"
      " \xE1\x88\xB0\xE1\x88\x8B\xE1\x88\x9D",  // flag, ZWJ emoji, mark, Ethiopic (boxes)
  };
  constexpr int64_t kRow = 30, kWidth = 360;
  RgbaImage img(kWidth, kRow * static_cast<int64_t>(std::size(names)) + 30);
  fillRectBlend(img.view(), 0, 0, img.width(), img.height(), Color{24, 26, 32, 255});
  int64_t y = 4;
  for (const char* name : names) {
    fm->drawStyled(img.view(), name, 14, false, 8, y, Color{235, 235, 240, 255});
    y += kRow;
  }
  // An elided mixed line in a 110-pixel box.
  const std::string elided = elideText(*fm, names[8], 14, true, 110);
  fm->drawStyled(img.view(), elided, 14, true, 8, y, Color{120, 200, 255, 255});
  if (compareWithGolden(img, PINMARK_FIXTURES_DIR "/ui/text_gallery.png") ==
      GoldenOutcome::Rewritten) {
    GTEST_SKIP() << "golden rewritten";
  }
}

}  // namespace
}  // namespace pinmark
