// The number boxes beside the sliders as a user meets them: a press selects the value, typing
// replaces it, and Enter, Tab or a press elsewhere applies it within the slider's range and on its
// step, through the same change as a drag (the own preset, the overlay, the save and the upload
// follow); Escape, an empty entry or one that is no number keep the value. The Overlay page's
// offsets take negative values and leave the preset alone; a linked length takes its sibling
// along. One golden frame shows the box being typed into.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "editor/dialogs/settings_dialog_layout.h"
#include "editor/dialogs/settings_dialog_overlay_layout.h"
#include "editor/dialogs/settings_dialog_pages.h"
#include "editor/page_layout.h"
#include "editor/settings_panel_layout.h"
#include "editor/slider_fields.h"
#include "editor_test_support.h"
#include "golden_image.h"
#include "header_geometry.h"
#include "ui/widgets.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::EditorHarness;
using testing::EditorHarnessOptions;
using testing_support::compareWithGolden;
using testing_support::GoldenOutcome;

using testing::kH;
using testing::kW;
constexpr const char* kSettle = "move 4 610\nwait 1000\n";

AppState withOwnPreset() {
  AppState s = defaultAppState();
  s.config.rotation = 30;
  s.config.opacity = 0.8;
  s.customPresets["Mine"] = s.config;
  s.activePreset = "Mine";
  return s;
}

// The value box of slider id on the settings card's active tab (unscrolled).
Rect cardPill(const Editor& ed, std::string_view id) {
  const SettingsCardLayout card = settingsCardLayout(pageLayout(kW, kH).settings);
  const SettingsTabLayout tab =
      settingsTabLayout(ed.activeTab, ed.state.config, card.card.x, card.body.y, card.card.w);
  const Rect pill = sliderRowLayout(tab.row(id)).pill;
  EXPECT_TRUE(pill.w > 0 && pill.y >= card.body.y && pill.bottom() <= card.body.bottom()) << id;
  return pill;
}

double valueOf(const CrosshairConfig& cfg, std::string_view id) {
  const SliderField* f = findSliderField(id);
  return f ? sliderValue(*f, cfg) : -1;
}

TEST(SliderNumberBox, EntriesAreAppliedWithinTheRangeAndStepOrKept) {
  struct Case {
    std::string_view slider;
    std::string_view input;  // script lines after the press on the box
    double want;
  };
  // Rotation: 0 .. 180 in whole degrees, 30 before; Opacity: 0.1 .. 1 in steps of 0.05, 0.8.
  const Case cases[] = {
      {"rot_ch", "text \"45\"\nkey Enter", 45},
      {"rot_ch", "text \"999\"\nkey Enter", 180},    // above the maximum
      {"gl_op", "text \"0\"\nkey Enter", 0.1},       // below the minimum
      {"gl_op", "text \"0.37\"\nkey Enter", 0.35},   // onto the step
      {"gl_op", "text \"0,5\"\nkey Tab", 0.5},       // a decimal comma, Tab
      {"rot_ch", "text \"-4.5\"\nkey Enter", 45},    // no '-' or '.' here
      {"rot_ch", "text \"abc\"\nkey Enter", 30},     // garbage is not taken
      {"rot_ch", "key Backspace\nkey Enter", 30},    // empty: kept
      {"gl_op", "text \".\"\nkey Enter", 0.8},       // no number: kept
      {"rot_ch", "text \"90\"\nkey Escape", 30},     // Escape: kept
      {"rot_ch", "text \"90\"\nclick 150 400", 90},  // a press elsewhere applies
      {"rot_ch", "key Right\nkey Backspace\ntext \"5\"\nkey Enter", 35},  // edited in place
  };
  for (const Case& c : cases) {
    EditorHarness h(withOwnPreset());
    const double before = valueOf(h.state.config, c.slider);
    const int64_t savesBefore = h.configChanges();
    h.run(clickAt(cardPill(*h.ed, c.slider).center()));
    EXPECT_EQ(h.ed->input.focusedId, "num_" + std::string(c.slider)) << c.input;
    h.run(std::string(c.input) + "\n");
    const std::string what = std::string(c.slider) + ": " + std::string(c.input);
    EXPECT_DOUBLE_EQ(valueOf(h.state.config, c.slider), c.want) << what;
    EXPECT_EQ(h.ed->input.focusedId, "") << what;
    // The own preset, the overlay and the save follow, as after a drag.
    EXPECT_EQ(h.state.customPresets.at("Mine"), h.state.config) << what;
    ASSERT_TRUE(h.session->overlayCrosshair.has_value());
    EXPECT_EQ(*h.session->overlayCrosshair, h.state.config) << what;
    EXPECT_EQ(h.configChanges() > savesBefore, c.want != before) << what;
  }
}

TEST(SliderNumberBox, APressOnAnotherBoxAppliesTheFirstAndSelectsTheSecond) {
  EditorHarness h(withOwnPreset());
  h.run(clickAt(cardPill(*h.ed, "rot_ch").center()) + "text \"90\"\n" +
        clickAt(cardPill(*h.ed, "gl_op").center()));
  EXPECT_EQ(h.state.config.rotation, 90);
  EXPECT_EQ(h.ed->input.focusedId, "num_gl_op");
  h.run("text \"1\"\nkey Enter");  // the whole value was selected: "1" replaced it
  EXPECT_EQ(h.state.config.opacity, 1);
}

TEST(SliderNumberBox, AnAppliedValueIsUploadedLikeADraggedOne) {
  AppState state = withOwnPreset();
  state.authToken = "token-1";
  state.authUser = "ana";
  EditorHarness h(state, EditorHarnessOptions{.start = false, .fakeService = true});
  h.server->setHandler(testing::acceptUploadsAs(7, "Mine"));
  h.run(clickAt(cardPill(*h.ed, "rot_ch").center()) + "text \"120\"\nkey Enter\nwait 2000\n");
  int posts = 0;
  for (const testing::RecordedRequest& r : h.server->requests())
    posts += r.method == "POST" && r.body.find("120") != std::string::npos;
  EXPECT_EQ(posts, 1);
}

TEST(SliderNumberBox, ALinkedLengthTakesItsSiblingAlong) {
  AppState state = withOwnPreset();
  state.config.innerShow = true;
  state.config.innerLengthLinked = true;
  EditorHarness h(state);
  h.ed->activeTab = kTabInner;
  h.run(kSettle);
  h.run(clickAt(cardPill(*h.ed, "in_hlen").center()) + "text \"12\"\nkey Enter");
  EXPECT_EQ(h.state.config.innerHorizLength, 12);
  EXPECT_EQ(h.state.config.innerVertLength, 12);
}

TEST(SliderNumberBox, TheOverlayOffsetsTakeNegativeValuesAndLeaveThePresetAlone) {
  const SettingsDialogLayout dialog = settingsDialogLayout(kW, kH, kNavPageCount);
  const Rect offsetX = sliderRowLayout(overlayPageLayout(dialog.page).sliders[0]).pill;
  struct Case {
    std::string_view input;
    int64_t want;
  };
  const Case cases[] = {
      {"text \"-12\"\nkey Enter", -12}, {"text \"-99\"\nkey Enter", -50},
      {"text \"7-\"\nkey Enter", 7},  // a '-' only in front
      {"text \"-\"\nkey Enter", 4},   // no number: kept
      {"text \"9\"\nkey Escape", 4},
  };
  for (const Case& c : cases) {
    AppState state = withOwnPreset();
    state.config.offsetX = 4;
    EditorHarness h(state);
    h.ed->settingsNavTab = kNavOverlay;
    h.ed->openModal(modal::kSettings);
    h.run(std::string(kSettle) + clickAt(offsetX.center()) + std::string(c.input) + "\n");
    EXPECT_EQ(h.state.config.offsetX, c.want) << c.input;
    EXPECT_EQ(h.state.customPresets.at("Mine").offsetX, 0) << c.input;
    // Escape leaves the box first; the dialog stays open.
    EXPECT_EQ(h.ed->activeModal, modal::kSettings) << c.input;
    EXPECT_EQ(h.ed->input.focusedId, "") << c.input;
  }
}

TEST(SliderNumberBox, TheBoxBeingTypedIntoMatchesTheCommittedPicture) {
  EditorHarness h(withOwnPreset());
  h.run(clickAt(cardPill(*h.ed, "rot_ch").center()) + "text \"12\"\n" + kSettle);
  const auto golden =
      std::filesystem::path(PINMARK_FIXTURES_DIR) / "editor" / "slider_number_box.png";
  if (compareWithGolden(h.frame(), golden) == GoldenOutcome::Rewritten) {
    GTEST_SKIP() << "rewrote " << golden;
  }
}

}  // namespace
}  // namespace pinmark
