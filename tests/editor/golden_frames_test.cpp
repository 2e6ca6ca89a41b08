// Whole editor frames compared pixel for pixel with committed pictures in
// tests/fixtures/editor/: each settings tab, the colour picker, the preset and profile menus and
// the rename dialog, each reached by a script from a known state and left to settle. Run
// scripts/regenerate-editor-goldens.sh to rewrite them on purpose (it also writes pictures of
// what changed); a mismatch leaves the frame and a difference map in PINMARK_GOLDEN_OUT.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor_test_support.h"
#include "golden_image.h"
#include "header_geometry.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::EditorHarness;
using testing::EditorHarnessOptions;
using testing_support::compareWithGolden;
using testing_support::GoldenOutcome;

using testing::kH;
using testing::kW;

// A state with three own presets, one of them active and drawn in its own style.
AppState withOwnPresets() {
  AppState s = defaultAppState();
  CrosshairConfig night = defaultConfig();
  night.color = "#ff8800";
  night.outline = true;
  night.centerDot = true;
  night.innerOffset = 6;
  night.outerShow = true;
  night.outerOffset = 18;
  night.outerHorizLength = 5;
  night.outerVertLength = 5;
  s.customPresets["Night Ops"] = night;
  s.customPresets["Custom 1"] = defaultConfig();
  s.customPresets["Custom 10"] = defaultConfig();
  s.activePreset = "Night Ops";
  s.config = night;
  return s;
}

AppState signedIn() {
  AppState s = withOwnPresets();
  s.authToken = "token-1";
  s.authUser = "ana";
  return s;
}

// The settings card's tab i (centre), for the window above.
Point settingsTab(int64_t i) {
  const int64_t cardX = 18 + 248 + 16, cardW = kW - 248 - 52;
  const int64_t tabW = (cardW - 42) / 3;
  return {cardX + 17 + i * (tabW + 4) + tabW / 2, 70 + 12 + 16};
}

// The General tab's "Palette" button (centre).
Point paletteButton() {
  const int64_t right = 18 + 248 + 16 + (kW - 248 - 52);
  return {right - 230 + 42, 70 + 58 + 38 + 14};
}

struct Golden {
  const char* name;
  std::function<AppState()> state;
  std::function<std::string(const HeaderLayout&)> script;
  bool signedIn = false;
};

// Every script ends with the mouse parked on the window's empty bottom-left margin and enough
// time for every animation (dialog fade, tab indicator, switches) to settle.
constexpr const char* kSettle = "move 4 610\nwait 1000\n";

const Golden kGoldens[] = {
    {"general_tab", withOwnPresets, [](const HeaderLayout&) { return std::string(kSettle); }},
    {"inner_lines_tab", withOwnPresets,
     [](const HeaderLayout&) { return clickAt(settingsTab(1)) + kSettle; }},
    {"outer_lines_tab", withOwnPresets,
     [](const HeaderLayout&) { return clickAt(settingsTab(2)) + kSettle; }},
    {"color_picker", withOwnPresets,
     [](const HeaderLayout&) { return clickAt(paletteButton()) + kSettle; }},
    {"preset_menu", withOwnPresets,
     [](const HeaderLayout& g) { return clickAt(g.presetSelector) + kSettle; }},
    {"profile_menu", signedIn, [](const HeaderLayout& g) { return clickAt(g.account) + kSettle; },
     true},
    {"rename_dialog", withOwnPresets,
     [](const HeaderLayout& g) {
       return clickAt(g.renameButton) +
              "key Backspace\nkey Backspace\nkey Backspace\ntext \"Day\"\n" + kSettle;
     }},
};

class GoldenFrames : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenFrames, MatchTheCommittedPicture) {
  const Golden& g = GetParam();
  // Signed in without a service: Start would ask it for the presets, so it is not called.
  EditorHarness h(g.state(), EditorHarnessOptions{.width = kW, .height = kH, .start = !g.signedIn});
  h.run(g.script(testing::headerGeometry(*h.fonts, kW, g.signedIn)));
  EXPECT_FALSE(h.ed->hasActiveAnimations()) << "the frame has not settled";
  const auto golden =
      std::filesystem::path(PINMARK_FIXTURES_DIR) / "editor" / (std::string(g.name) + ".png");
  if (compareWithGolden(h.frame(), golden) == GoldenOutcome::Rewritten) {
    GTEST_SKIP() << "rewrote " << golden;
  }
}

INSTANTIATE_TEST_SUITE_P(Editor, GoldenFrames, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<Golden>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace pinmark
