// The settings dialog's Hotkeys page: rebinding a row with a pressed combination, Escape and
// Backspace, refusals (another action's combination, a key that cannot be bound), and the
// aiming button's choices; every change saved, nothing else touched.
#include <gtest/gtest.h>

#include <string>

#include "editor/dialogs/settings_dialog_hotkeys_layout.h"
#include "editor/dialogs/settings_dialog_layout.h"
#include "editor_test_support.h"
#include "header_geometry.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::EditorHarness;

using testing::kH;
using testing::kW;
constexpr int kVkF2 = 0x71, kVkF9 = 0x78;

const HotkeysPageLayout kPage = hotkeysPageLayout(settingsDialogLayout(kW, kH, kNavPageCount).page);

Point row(int j) {
  return kPage.actions.at(static_cast<size_t>(j)).center();
}
const Point kAimButtonPill = kPage.aimButton.center();
const Point kAimModePill = kPage.aimMode.center();

class HotkeysPageTest : public ::testing::Test {
 protected:
  HotkeysPageTest() {
    h.ed->settingsNavTab = kNavHotkeys;
    h.ed->openModal(modal::kSettings);
    h.run("move 4 610\nwait 1000\n");
  }
  // A key pressed with the given modifiers held, as the host hands it over.
  bool press(int vk, uint8_t modifiers = 0) {
    h.ed->input.ctrlHeld = (modifiers & kComboCtrl) != 0;
    h.ed->input.altHeld = (modifiers & kComboAlt) != 0;
    h.ed->input.shiftHeld = (modifiers & kComboShift) != 0;
    const bool used = h.ed->handleKeyDown(vk);
    h.run("move 5 610\nwait 20\n");
    return used;
  }

  EditorHarness h{defaultAppState(), {.width = kW, .height = kH}};
};

TEST_F(HotkeysPageTest, ARowTakesThePressedCombination) {
  const int64_t before = h.configChanges();
  h.run(clickAt(row(1)));
  EXPECT_EQ(h.ed->hotkeyCapture, 1);
  EXPECT_TRUE(press(0x11, kComboCtrl));  // modifiers alone: still waiting
  EXPECT_TRUE(press(0x10, kComboCtrl | kComboShift));
  EXPECT_EQ(h.ed->hotkeyCapture, 1);
  EXPECT_TRUE(press(kVkF9, kComboCtrl | kComboShift));
  EXPECT_EQ(h.ed->hotkeyCapture, -1);
  EXPECT_EQ(h.state.hotkeys.toggleOverlay, (HotkeyCombo{kVkF9, kComboCtrl | kComboShift}));
  EXPECT_EQ(h.state.hotkeys.showEditor, (HotkeyCombo{kVkF2, 0}));
  EXPECT_EQ(h.configChanges(), before + 1);
  EXPECT_EQ(h.ed->activeModal, modal::kSettings);
}

TEST_F(HotkeysPageTest, EscapeCancelsAndBackspaceLeavesNoKey) {
  const int64_t before = h.configChanges();
  h.run(clickAt(row(0)));
  EXPECT_TRUE(press(kVkEscape));
  EXPECT_EQ(h.ed->hotkeyCapture, -1);
  EXPECT_EQ(h.state.hotkeys, HotkeySettings{});
  EXPECT_EQ(h.ed->activeModal, modal::kSettings) << "Escape ended the wait, not the dialog";
  EXPECT_EQ(h.configChanges(), before);

  h.run(clickAt(row(2)));
  EXPECT_TRUE(press(kVkBack));
  EXPECT_TRUE(h.state.hotkeys.nextPreset.none());
  EXPECT_EQ(h.configChanges(), before + 1);
}

TEST_F(HotkeysPageTest, RefusalsKeepTheRowWaitingWithANote) {
  h.run(clickAt(row(2)));
  EXPECT_TRUE(press(kVkF2));  // the editor's key
  EXPECT_EQ(h.ed->hotkeyCapture, 2);
  EXPECT_EQ(h.ed->hotkeyNote, "F2 is already used by \"Hide / Show Editor\".");
  EXPECT_TRUE(press(0x20));  // Space cannot be bound
  EXPECT_NE(h.ed->hotkeyNote.find("cannot be a hotkey"), std::string::npos);
  EXPECT_EQ(h.state.hotkeys, HotkeySettings{});
  EXPECT_TRUE(press(kVkF2, kComboAlt));  // with a modifier it is another combination
  EXPECT_EQ(h.state.hotkeys.nextPreset, (HotkeyCombo{kVkF2, kComboAlt}));
  EXPECT_EQ(h.ed->hotkeyNote, "");
}

TEST_F(HotkeysPageTest, LeavingThePageOrTheDialogEndsTheWait) {
  h.run(clickAt(row(0)));
  h.ed->settingsNavTab = kNavOverlay;
  h.run("move 6 611\nwait 20\n");  // a frame of the other page
  EXPECT_EQ(h.ed->hotkeyCapture, -1);
  h.ed->settingsNavTab = kNavHotkeys;
  h.run(clickAt(row(0)));
  h.ed->closeModal();
  EXPECT_EQ(h.ed->hotkeyCapture, -1);
  EXPECT_FALSE(h.ed->handleKeyDown(kVkF9)) << "an ordinary key again";
}

TEST_F(HotkeysPageTest, AimingButtonCyclesAndTheModeToggles) {
  const int64_t before = h.configChanges();
  const AimButton order[] = {AimButton::Right, AimButton::Middle, AimButton::X1, AimButton::X2,
                             AimButton::None};
  for (AimButton want : order) {
    h.run(clickAt(kAimButtonPill));
    EXPECT_EQ(h.state.hideWhileAiming.button, want);
  }
  h.run(clickAt(kAimModePill));  // no mode pill while off
  EXPECT_EQ(h.state.hideWhileAiming.mode, AimMode::Hold);
  h.run(clickAt(kAimButtonPill));
  h.run(clickAt(kAimModePill));
  EXPECT_EQ(h.state.hideWhileAiming, (AimHiding{AimButton::Right, AimMode::Toggle}));
  EXPECT_EQ(h.configChanges(), before + 7);
}

}  // namespace
}  // namespace pinmark
