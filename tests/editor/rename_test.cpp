// Renaming presets through the rename dialog: the validation messages, what a rename does to
// the own presets, the cloud ids and the active preset, the cloud copy following the name, and
// the modal frame around the dialog (its buttons, the backdrop, presses outside and inside).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editor/dialogs/rename_dialog_layout.h"
#include "editor/frame_parts.h"
#include "editor_test_support.h"
#include "header_geometry.h"
#include "render/pixels.h"
#include "ui/palette.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::EditorHarness;
using testing::EditorHarnessOptions;
using testing::headerGeometry;
using testing::presetMenuGeometry;
using testing::pressAt;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

using testing::kH;
using testing::kW;
// The rename dialog in the 960 x 620 window.
const RenameDialogLayout kDialog = renameDialogLayout(kW, kH);
const Rect kPanel = kDialog.frame.panel;
const Point kSaveButton = kDialog.save.center();
const Point kCancelButton = kDialog.cancel.center();
const Point kCloseButton = kDialog.frame.close.center();
// Between the error line and the footer's line.
const Point kInsideOnNothing{kPanel.center().x, kDialog.footerDivider.y - 10};

// A reply of status with a JSON body.
FakeReply replyOf(int status, std::string body) {
  FakeReply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

AppState twoPresets() {
  AppState s = defaultAppState();
  CrosshairConfig a = defaultConfig(), b = defaultConfig();
  a.dotSize = 3;
  b.dotSize = 5;
  s.customPresets["Alpha"] = a;
  s.customPresets["Beta"] = b;
  s.cloudIds["Alpha"] = 31;
  s.activePreset = "Alpha";
  s.config = a;
  s.config.rotation = 12;  // working settings that differ from the stored preset
  return s;
}

AppState signedIn(AppState s) {
  s.authToken = "token-1";
  s.authUser = "alice";
  return s;
}

class Rename : public ::testing::Test {
 protected:
  // Opens the dialog for name the way the preset menu's pencil does, types entry after
  // clearing the field, and submits with Enter.
  void renameTo(const std::string& name, const std::string& entry) {
    openRenameModal(ed, name);
    ed.renameInput = entry;
    h.run("key Enter");
  }

  EditorHarness h{twoPresets()};
  Editor& ed = h.editor();
};

TEST_F(Rename, InvalidNamesKeepTheDialogOpenWithTheirMessage) {
  struct Case {
    std::string entry;
    std::string err;
  };
  const Case cases[] = {
      {"", "Name cannot be empty."},
      {"   \t ", "Name cannot be empty."},
      {"Default Cyan", "Cannot overwrite a built-in preset name."},
      {"  Classic Green ", "Cannot overwrite a built-in preset name."},
      {"Beta", "A preset with this name already exists."},
  };
  for (const Case& c : cases) {
    const AppState before = h.state;
    renameTo("Alpha", c.entry);
    EXPECT_EQ(ed.activeModal, modal::kRename) << c.entry;
    EXPECT_EQ(ed.modalError, c.err) << c.entry;
    EXPECT_EQ(h.state, before) << c.entry;
    ed.closeModal();
  }
}

TEST_F(Rename, AnUnchangedNameClosesTheDialogQuietly) {
  const AppState before = h.state;
  const int64_t saves = h.configChanges();
  renameTo("Alpha", "  Alpha  ");
  EXPECT_EQ(ed.activeModal, "");
  EXPECT_EQ(ed.statusToast, "");
  EXPECT_EQ(h.state, before);
  EXPECT_EQ(h.configChanges(), saves);
}

TEST_F(Rename, TheActiveOwnPresetMovesWithItsSettingsCloudIdAndActiveState) {
  const CrosshairConfig stored = h.state.customPresets.at("Alpha");
  const int64_t saves = h.configChanges();
  renameTo("Alpha", "  Dusk ");
  EXPECT_EQ(ed.activeModal, "");
  EXPECT_EQ(ed.input.focusedId, "");
  EXPECT_EQ(ed.statusToast, "Renamed to \"Dusk\"");
  EXPECT_FALSE(ed.statusIsError);
  EXPECT_FALSE(h.state.customPresets.contains("Alpha"));
  EXPECT_EQ(h.state.customPresets.at("Dusk"), stored) << "the stored settings, not the working";
  EXPECT_FALSE(h.state.cloudIds.contains("Alpha"));
  EXPECT_EQ(h.state.cloudIds.at("Dusk"), 31);
  EXPECT_EQ(h.state.activePreset, "Dusk");
  EXPECT_GT(h.configChanges(), saves) << "saved at once";
}

TEST_F(Rename, AnotherOwnPresetLeavesTheActivePresetAlone) {
  renameTo("Beta", "Gamma");
  EXPECT_EQ(h.state.activePreset, "Alpha");
  EXPECT_TRUE(h.state.customPresets.contains("Gamma"));
  EXPECT_FALSE(h.state.customPresets.contains("Beta"));
  EXPECT_FALSE(h.state.cloudIds.contains("Gamma")) << "Beta had no cloud copy";
}

TEST_F(Rename, NamesAreComparedExactly) {
  renameTo("Beta", "default cyan");  // differs from a built-in name only in case
  EXPECT_EQ(ed.modalError, "");
  EXPECT_TRUE(h.state.customPresets.contains("default cyan"));
}

TEST_F(Rename, TheActiveBuiltInPresetBecomesANewOwnPreset) {
  h.state.activePreset = "Classic Green";
  h.state.config = h.state.presets.at("Classic Green");
  h.state.config.dotSize = 9;  // edited since loading
  renameTo("Classic Green", "My Green");
  EXPECT_TRUE(h.state.presets.contains("Classic Green")) << "the built-in preset stays";
  EXPECT_EQ(h.state.customPresets.at("My Green"), h.state.config) << "the working settings";
  EXPECT_EQ(h.state.customPresets.at("My Green").dotSize, 9);
  EXPECT_EQ(h.state.activePreset, "My Green");
  EXPECT_EQ(h.state.customPresets.size(), 3u);
}

TEST_F(Rename, TheHeaderShowsTheNewNameAtOnce) {
  const HeaderLayout g = headerGeometry(*h.fonts, kW, false);
  const auto selector = [&] {
    std::vector<Color> px;
    for (int64_t y = 18; y < 37; ++y) {
      for (int64_t x = g.presetSelector.x; x < g.presetName.x + g.presetNameW; ++x)
        px.push_back(h.pixel(x, y));
    }
    return px;
  };
  h.run("move 5 300");
  const std::vector<Color> before = selector();
  renameTo("Alpha", "Zed");
  h.run("move 5 301");
  EXPECT_NE(selector(), before);
  renameTo("Zed", "Alpha");
  h.run("move 5 300");
  EXPECT_EQ(selector(), before);
}

// Signed in, the cloud copy follows: the record with the moved id is renamed, a preset without
// one is created.
TEST(RenameCloud, SignedInTheCloudCopyFollowsTheName) {
  EditorHarness h(signedIn(twoPresets()), {.start = false, .fakeService = true});
  h.server->setReply(replyOf(201, R"({"id": 90, "name": "Gamma"})"));
  Editor& ed = h.editor();

  openRenameModal(ed, "Alpha");
  ed.renameInput = "Dusk";
  h.run("key Enter\nwait 2000");
  openRenameModal(ed, "Beta");
  ed.renameInput = "Gamma";
  h.run("key Enter\nwait 2000");

  const std::vector<RecordedRequest> reqs = h.server->requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].method, "PUT");
  EXPECT_EQ(reqs[0].target, "/api/crosshairs/31");
  EXPECT_NE(reqs[0].body.find("\"Dusk\""), std::string::npos);
  EXPECT_EQ(reqs[1].method, "POST");
  EXPECT_NE(reqs[1].body.find("\"Gamma\""), std::string::npos);
  EXPECT_EQ(h.state.cloudIds.at("Gamma"), 90);
  EXPECT_EQ(h.state.cloudIds.at("Dusk"), 31);
}

// --- The dialog in its frame -----------------------------------------------------------------

TEST_F(Rename, SaveNameSubmitsCancelAndCloseDoNot) {
  openRenameModal(ed, "Beta");
  ed.renameInput = "Gamma";
  h.run(clickAt(kCancelButton));
  EXPECT_EQ(ed.activeModal, "");
  EXPECT_TRUE(h.state.customPresets.contains("Beta"));

  openRenameModal(ed, "Beta");
  ed.renameInput = "Gamma";
  h.run(clickAt(kCloseButton));
  EXPECT_EQ(ed.activeModal, "");
  EXPECT_TRUE(h.state.customPresets.contains("Beta"));

  openRenameModal(ed, "Beta");
  ed.renameInput = "Gamma";
  h.run(clickAt(kSaveButton));
  EXPECT_EQ(ed.activeModal, "");
  EXPECT_TRUE(h.state.customPresets.contains("Gamma"));
  EXPECT_EQ(ed.statusToast, "Renamed to \"Gamma\"");

  // A failing check keeps the dialog open after the button too.
  openRenameModal(ed, "Gamma");
  ed.renameInput = "Alpha";
  h.run(clickAt(kSaveButton));
  EXPECT_EQ(ed.activeModal, modal::kRename);
  EXPECT_EQ(ed.modalError, "A preset with this name already exists.");
}

TEST_F(Rename, TypingGoesIntoTheFieldUpToFortyBytes) {
  const HeaderLayout g = headerGeometry(*h.fonts, kW, false);
  h.run(clickAt(g.renameButton));
  ASSERT_EQ(ed.renameInput, "Alpha");
  h.run("key Backspace\nkey Backspace\ntext \"ine\"");
  EXPECT_EQ(ed.renameInput, "Alpine");
  h.run("text \"" + std::string(50, 'x') + "\"");
  EXPECT_EQ(ed.renameInput.size(), 40u);
  h.run("key Enter");
  EXPECT_TRUE(h.state.customPresets.contains("Alpine" + std::string(34, 'x')));
}

TEST_F(Rename, ALongNameStaysInsideItsField) {
  openRenameModal(ed, "Beta");
  ed.renameInput = std::string(40, 'W');
  h.run("move 5 5\nwait 500");
  // Right of the field, inside the panel, nothing but the panel on the field's rows.
  const Rect& field = kDialog.field;
  for (int64_t y = field.y + 6; y < field.bottom() - 6; ++y) {
    for (int64_t x = field.right() + 2; x < kPanel.right() - 2; ++x) {
      ASSERT_EQ(h.pixel(x, y), ColorCapsuleBg) << x << "," << y;
    }
  }
}

TEST_F(Rename, PressesOutsideTheDialogCloseItPressesInsideOnNothingDoNot) {
  openRenameModal(ed, "Beta");
  h.run(clickAt(kInsideOnNothing));
  EXPECT_EQ(ed.activeModal, modal::kRename);
  // The dialog's edges belong to it.
  h.run(clickAt(Point{kPanel.x, kPanel.y}));
  h.run(clickAt(Point{kPanel.right(), kPanel.bottom()}));
  EXPECT_EQ(ed.activeModal, modal::kRename);
  // Nothing beneath reacts to presses while the dialog is open, not even the header.
  const HeaderLayout g = headerGeometry(*h.fonts, kW, false);
  h.run(clickAt(g.newButton));
  EXPECT_EQ(ed.activeModal, "") << "a press outside closes it";
  EXPECT_EQ(h.state.customPresets.size(), 2u) << "the New button under the backdrop kept still";
}

TEST_F(Rename, ThePressThatOpensTheDialogIsNotAPressOutsideIt) {
  const HeaderLayout g = headerGeometry(*h.fonts, kW, false);
  h.run(clickAt(g.presetSelector));
  h.run(clickAt(PresetMenuLayout::renameButton(presetMenuGeometry(g).ownRow(1))));
  EXPECT_EQ(ed.activeModal, modal::kRename);
  EXPECT_EQ(ed.renameTarget, "Beta");
}

TEST_F(Rename, TheBackdropFadesInAndTheDialogIsWholeFromItsFirstFrame) {
  const Color bare = h.pixel(5, 600);
  // Opened by a press, the dialog's first frame is the press's frame.
  h.run(pressAt(headerGeometry(*h.fonts, kW, false).renameButton));
  ASSERT_EQ(ed.activeModal, modal::kRename);
  EXPECT_EQ(h.pixel(5, 600), bare) << "no backdrop yet on the dialog's first frame";
  EXPECT_EQ(h.pixel(kInsideOnNothing.x, kInsideOnNothing.y), ColorCapsuleBg)
      << "the panel is drawn at once";
  h.run("up\nwait 1000");
  RgbaImage one(1, 1);
  fillRectBlend(one.view(), 0, 0, 1, 1, bare);
  fillRectBlend(one.view(), 0, 0, 1, 1, Color{0, 0, 0, 175});
  EXPECT_EQ(h.pixel(5, 600), one.pixel(0, 0)) << "black at alpha 175 once faded in";
  EXPECT_FALSE(ed.hasActiveAnimations());
}

// Dialogs whose content is not built show their frame; an unknown name shows only the backdrop.
// Either way a press outside closes them.
TEST_F(Rename, DialogsWithoutContentCloseLikeTheOthers) {
  for (const char* name : {"login", "share", "settings", "detail", "profile", "nonsense"}) {
    ed.openModal(name);
    h.run("wait 500");
    h.run(clickAt(Point{kW / 2, kH / 2}));
    const bool unknown = std::string(name) == "nonsense";
    EXPECT_EQ(ed.activeModal.empty(), unknown) << name << ": a press in the middle";
    h.run(clickAt(Point{4, 4}));
    EXPECT_EQ(ed.activeModal, "") << name;
  }
}

}  // namespace
}  // namespace pinmark
