// Names in every script the players write in, in the header's preset selector, the preview card
// and the open preset menu: compared pixel for pixel with a committed picture. The fonts for
// other scripts and emoji are Debian's (DejaVu Sans, WenQuanYi Micro Hei, Noto Color Emoji);
// native only, since the Windows FreeType draws no colour emoji. Rewrite the picture with
// scripts/regenerate-editor-goldens.sh and look at it before committing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor_test_support.h"
#include "golden_image.h"
#include "header_geometry.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::EditorHarness;
using testing::EditorHarnessOptions;
using testing_support::CompareWithGolden;
using testing_support::GoldenOutcome;

constexpr int64_t kW = 960, kH = 620;

AppState withNamesInEveryScript() {
  AppState s = DefaultAppState();
  const char* names[] = {
      "Caf\xC3\xA9 Pr\xC3\xA9\x63ision",  // Latin, accents
      "\xD0\x9F\xD1\x80\xD0\xB8\xD1\x86\xD0\xB5\xD0\xBB \xD0\x9D\xD0\xBE\xD1\x87\xD1\x8C",  // Cyrillic
      "\xCE\xA3\xCF\x84\xCF\x8C\xCF\x87\xCE\xBF\xCF\x82 \xCE\x91\xCE\xBB\xCF\x86\xCE\xB1",  // Greek
      "\xD7\x9B\xD7\x95\xD7\x95\xD7\xA0\xD7\xAA \xD7\x9C\xD7\x99\xD7\x9C\xD7\x94",  // Hebrew
      "\xD8\xAA\xD8\xB5\xD9\x88\xD9\x8A\xD8\xA8 \xD9\x84\xD9\x8A\xD9\x84\xD9\x8A",  // Arabic
      "\xE5\xA4\x9C\xE9\x97\xB4\xE5\x87\x86\xE6\x98\x9F",                           // Chinese
      "\xE5\xA4\x9C\xE3\x81\xAE\xE7\x85\xA7\xE6\xBA\x96",                           // Japanese
      "\xEC\x95\xBC\xEA\xB0\x84 \xEC\xA1\xB0\xEC\xA4\x80\xEC\xA0\x90",              // Korean
  };
  for (const char* n : names)
    s.CustomPresets[n] = DefaultConfig();
  // The issue's own example, active: emoji, Arabic and Hebrew in one name.
  const std::string active =
      "\xF0\x9F\x98\x80\xF0\x9F\x8E\xAF \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 "
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
  CrosshairConfig c = DefaultConfig();
  c.Color = "#ff8800";
  c.CenterDot = true;
  s.CustomPresets[active] = c;
  s.ActivePreset = active;
  s.Config = c;
  return s;
}

TEST(ScriptNamesGoldenFrames, SelectorPreviewAndMenu) {
  EditorHarness h(withNamesInEveryScript(),
                  EditorHarnessOptions{.width = kW, .height = kH, .fallbackFonts = true});
  const HeaderLayout g = testing::headerGeometry(*h.fonts, kW, false);
  h.run(clickAt(g.presetSelector) + "move 4 610\nwait 1000\n");
  EXPECT_FALSE(h.ed->HasActiveAnimations()) << "the frame has not settled";
  const auto golden =
      std::filesystem::path(PINMARK_FIXTURES_DIR) / "editor" / "names_in_every_script.png";
  if (CompareWithGolden(h.frame(), golden) == GoldenOutcome::Rewritten) {
    GTEST_SKIP() << "rewrote " << golden;
  }
}

}  // namespace
}  // namespace pinmark
