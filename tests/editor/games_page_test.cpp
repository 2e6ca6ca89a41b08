// The settings dialog's Games page and the Overlay page's monitor row, where the host names the
// open programs and the monitors: linking a picked or typed program to a preset, removing links,
// paging through them, the only-with-linked-games switch, stepping through the monitors (one
// that is gone shown as such), and the pages' pictures. Without those names neither is offered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/dialogs/settings_dialog_games_layout.h"
#include "editor/dialogs/settings_dialog_layout.h"
#include "editor_test_support.h"
#include "golden_image.h"
#include "header_geometry.h"
#include "ui/widgets.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::EditorHarness;

using testing::kH;
using testing::kW;
// The dialog with the Games page listed: five pages.
const SettingsDialogLayout kDialog = settingsDialogLayout(kW, kH, kNavPageCount + 1);
constexpr const char* kSettle = "move 4 610\nwait 1000\n";

// A slot is a position in the column, not a page constant: slot 2 is Games where that page is
// listed and Account where it is not.
Point navItem(size_t slot) {
  return kDialog.navItems[slot].center();
}

// The order matters, since the pick button steps through the names as they stand here.
const std::vector<std::string> kOpen = {"Arena.exe", "shooter.exe"};
const std::vector<std::string> kMonitors = {"\\\\.\\DISPLAY1", "\\\\.\\DISPLAY2"};

class GamesPageTest : public ::testing::Test {
 protected:
  explicit GamesPageTest(AppState s = defaultAppState())
      : h(std::move(s), {.width = kW, .height = kH}) {
    offer(h);
  }
  // Supplying these two callbacks is what makes the Games page and the monitor row appear, so it
  // happens before any test opens the dialog. The lambdas need no captures because both lists are
  // globals.
  static void offer(EditorHarness& harness) {
    harness.ed->callbacks.openPrograms = [] { return kOpen; };
    harness.ed->callbacks.monitorNames = [] { return kMonitors; };
  }
  void open(int tab) {
    // Set before the dialog opens, so that it comes up on the wanted page without a press in the
    // column.
    h.ed->settingsNavTab = tab;
    h.ed->openModal(modal::kSettings);
    h.run(kSettle);
  }
  // Moves the mouse away again and waits only briefly: enough for checks of the state, while the
  // pictures need the full kSettle.
  void click(const Rect& r) { h.run(clickAt(r) + "move 4 610\nwait 20\n"); }

  EditorHarness h;
  const GamesPageLayout l = gamesPageLayout(kDialog.page);
};

TEST_F(GamesPageTest, TheColumnListsGamesAfterHotkeys) {
  open(kNavOverlay);
  h.run(clickAt(navItem(2)) + kSettle);
  EXPECT_EQ(h.ed->settingsNavTab, kNavGames);
  h.run(clickAt(navItem(3)) + kSettle);
  EXPECT_EQ(h.ed->settingsNavTab, kNavAccount);
}

TEST(GamesPageOffered, NotWhereTheHostCannotNameThePrograms) {
  EditorHarness h(defaultAppState(), {.width = kW, .height = kH});
  h.ed->settingsNavTab = kNavGames;  // a page the column does not list shows the first
  h.ed->openModal(modal::kSettings);
  // Slot 2 is worked out for the five-page column, so this also relies on the third item of the
  // shorter column lying under that point.
  h.run(std::string(kSettle) + clickAt(navItem(2)) + kSettle);
  EXPECT_EQ(h.ed->settingsNavTab, kNavAccount);
}

TEST_F(GamesPageTest, PickedProgramsAreLinkedToTheChosenPresetAndSaved) {
  open(kNavGames);
  // Only linking may save: two picks and a preset step come before it, yet the count at the end is
  // just one higher.
  const int64_t before = h.configChanges();
  click(l.pickButton);
  EXPECT_EQ(h.ed->gameProgramInput, "Arena.exe");
  click(l.pickButton);
  EXPECT_EQ(h.ed->gameProgramInput, "shooter.exe");
  EXPECT_EQ(h.ed->gamePresetChoice, "Default Cyan");  // the active preset to begin with
  click(l.presetButton);
  EXPECT_EQ(h.ed->gamePresetChoice, "Classic Green");
  click(l.linkButton);
  EXPECT_EQ(h.state.gamePresets, (std::vector<GamePreset>{{"shooter.exe", "Classic Green"}}));
  EXPECT_EQ(h.ed->gameProgramInput, "");
  EXPECT_EQ(h.configChanges(), before + 1);
  EXPECT_EQ(h.state.activePreset, "Default Cyan") << "a link does not change the active preset";
}

TEST_F(GamesPageTest, ATypedNameIsLinkedAndAnEmptyOneRefused) {
  open(kNavGames);
  const int64_t before = h.configChanges();
  click(l.linkButton);
  EXPECT_EQ(h.ed->gamesNote, "Type a program's file name, or pick an open one.");
  EXPECT_TRUE(h.state.gamePresets.empty());
  // The C++ literal leaves two backslashes in the script at each separator. Linking keeps what
  // follows the last one, "game.exe".
  h.run(clickAt(l.programField) + "text \"D:\\\\Steam\\\\game.exe\"\n");
  click(l.linkButton);
  EXPECT_EQ(h.state.gamePresets, (std::vector<GamePreset>{{"game.exe", "Default Cyan"}}));
  EXPECT_EQ(h.ed->gamesNote, "");
  // One save for two presses of the link button: the refused one changes nothing worth saving.
  EXPECT_EQ(h.configChanges(), before + 1);
}

TEST_F(GamesPageTest, LinksAreRemovedAndPagedThrough) {
  for (int i = 1; i <= 4; ++i)
    h.state.gamePresets.push_back({"game" + std::to_string(i) + ".exe", "Classic Green"});
  open(kNavGames);
  const int64_t before = h.configChanges();
  // Removing the second row leaves games 1, 3 and 4, and game5 makes four again. The next page
  // starts at index 3, so removing its first row takes game5 and game4 becomes the last. This
  // works only while three rows are shown; another kGameRowsShown needs other numbers here.
  click(GamesPageLayout::removeAt(l.rows[1]));
  EXPECT_EQ(h.state.gamePresets.size(), 3u);
  EXPECT_EQ(h.state.gamePresets[1].program, "game3.exe");
  EXPECT_EQ(h.configChanges(), before + 1);
  h.state.gamePresets.push_back({"game5.exe", "Valorant Pro"});
  click(l.moreButton);
  EXPECT_EQ(h.ed->gamesFirstRow, kGameRowsShown);
  click(GamesPageLayout::removeAt(l.rows[0]));  // the fourth link, shown first now
  EXPECT_EQ(h.state.gamePresets.back().program, "game4.exe");
  click(l.moreButton);  // the pages wrap around
  EXPECT_EQ(h.ed->gamesFirstRow, 0u);
}

TEST_F(GamesPageTest, TheSwitchShowsTheCrosshairOnlyWithLinkedGames) {
  open(kNavGames);
  const int64_t before = h.configChanges();
  click(switchRect(l.onlySwitch));
  EXPECT_TRUE(h.state.onlyWithLinkedGames);
  click(switchRect(l.onlySwitch));
  EXPECT_FALSE(h.state.onlyWithLinkedGames);
  // Both directions count: switching off is saved just like switching on.
  EXPECT_EQ(h.configChanges(), before + 2);
}

TEST_F(GamesPageTest, TheMonitorRowStepsThroughTheMonitorsAndBackToThePrimary) {
  // Four presses lead from the missing monitor to the primary, DISPLAY1, DISPLAY2 and back to the
  // primary. Each changes the setting, hence four saves.
  h.state.monitor = "\\\\.\\DISPLAY9";  // gone
  open(kNavOverlay);
  const Rect b = monitorRowLayout(kDialog.page).button;
  const int64_t before = h.configChanges();
  click(b);
  EXPECT_EQ(h.state.monitor, "");
  click(b);
  EXPECT_EQ(h.state.monitor, kMonitors[0]);
  click(b);
  click(b);
  EXPECT_EQ(h.state.monitor, "");
  EXPECT_EQ(h.configChanges(), before + 4);
}

// --- Pictures ------------------------------------------------------------------------------------

void expectGolden(EditorHarness& h, const char* name) {
  // An unsettled frame would differ from run to run, so this failure explains a mismatch that may
  // follow.
  EXPECT_FALSE(h.ed->hasActiveAnimations()) << "the frame has not settled";
  const auto golden = std::filesystem::path(PINMARK_FIXTURES_DIR) / "editor" / "settings" /
                      (std::string(name) + ".png");
  // The skip returns only from this helper, not from the test that called it, so call it as the
  // test's last step.
  if (testing_support::compareWithGolden(h.frame(), golden) ==
      testing_support::GoldenOutcome::Rewritten)
    GTEST_SKIP() << "rewrote " << golden;
}

TEST_F(GamesPageTest, GamesPagePicture) {
  // Four links are one more than a page shows, so the picture has a further page to offer, and the
  // long file name shows how a row copes with a name that may not fit.
  h.state.gamePresets = {{"Arena.exe", "Classic Green"},
                         {"a-very-long-program-file-name-for-testing.exe", "Precision Dot (Red)"},
                         {"shooter.exe", "Tactical Dual"},
                         {"fourth.exe", "Valorant Pro"}};
  h.state.onlyWithLinkedGames = true;
  open(kNavGames);
  // One pick fills the program field with "Arena.exe", so the picture shows the field in use, not
  // empty.
  h.run(clickAt(l.pickButton) + kSettle);
  expectGolden(h, "games_page");
}

TEST_F(GamesPageTest, OverlayPageWithAMonitorThatIsGonePicture) {
  // Neither of the offered monitors has this name, so the row has to show it as not connected.
  h.state.monitor = "\\\\.\\DISPLAY3";
  open(kNavOverlay);
  expectGolden(h, "overlay_page_monitor_gone");
}

}  // namespace
}  // namespace pinmark
