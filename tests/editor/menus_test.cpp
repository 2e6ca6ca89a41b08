// The preset and profile menus driven through frames: the order of the own presets, loading
// and deleting presets, closing by a press outside, presses that reach the menu alone, the
// scrolling of a menu taller than the window, and the profile menu's entries (profile fetch,
// sign-out).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "editor/frame_parts.h"
#include "editor/profile_menu_layout.h"
#include "editor_test_support.h"
#include "header_geometry.h"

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

// Gives a preset a config that differs from the default in its dot size alone, so a test can tell
// by comparing configs which preset was loaded.
CrosshairConfig configWithDot(int64_t dot) {
  CrosshairConfig c = defaultConfig();
  c.dotSize = dot;
  return c;
}

// A reply of status with a JSON body.
FakeReply replyOf(int status, std::string body) {
  FakeReply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// Adds one own preset per name, with dot sizes counting up from 1 in the order given: {"A", "B"}
// makes A with 1 and B with 2. A repeated name would overwrite the earlier config. The active
// preset and the working config of s stay as they were, so a test that wants an own preset active
// must set both.
AppState withOwnPresets(const std::vector<std::string>& names, AppState s = defaultAppState()) {
  int64_t dot = 1;
  for (const std::string& n : names)
    s.customPresets[n] = configWithDot(dot++);
  return s;
}

// Takes a state so that it can wrap withOwnPresets. The token is what requests carry, while a
// non-empty authUser is what geometryOf goes by to lay out the signed-in header.
AppState signedIn(AppState s = defaultAppState()) {
  s.authToken = "token-1";
  s.authUser = "alice";
  return s;
}

// Computed from the current frame width and sign-in state, so a layout taken before signing in or
// out does not hold afterwards.
HeaderLayout geometryOf(EditorHarness& h) {
  return headerGeometry(*h.fonts, h.frame().width(), !h.state.authUser.empty());
}

// --- Preset menu: rows --------------------------------------------------------------------------

TEST(PresetMenu, OwnPresetsAreSortedInNaturalOrder) {
  // Numbers by their value (Custom 2 before Custom 10), capitals before lower case.
  const std::vector<std::string> sorted = {"Beta", "Custom 2", "Custom 10", "alpha"};
  // Given in neither sorted nor reverse order. A plain string comparison would put "Custom 10"
  // before "Custom 2", since '1' sorts before '2'.
  EditorHarness h(withOwnPresets({"alpha", "Custom 2", "Beta", "Custom 10"}));
  Editor& ed = h.editor();
  const HeaderLayout g = geometryOf(h);
  for (size_t i = 0; i < sorted.size(); ++i) {
    // The menu has to be opened anew for each row, because the choice in the previous round closed
    // it.
    h.run(clickAt(g.presetSelector));
    ASSERT_TRUE(ed.presetMenuOpen);
    h.run(clickAt(presetMenuGeometry(g).ownRow(static_cast<int64_t>(i))));
    EXPECT_EQ(h.state.activePreset, sorted[i]) << i;
    // The name alone would not show that the settings were loaded. The dot sizes differ per preset
    // (Beta has 3, Custom 2 has 2), so a config taken from the wrong row fails here.
    EXPECT_EQ(h.state.config, h.state.customPresets.at(sorted[i])) << i;
    EXPECT_FALSE(ed.presetMenuOpen) << "choosing a preset closes the menu";
  }
}

// Guards against rows drawn from an order remembered since the menu opened. The number of presets
// stays at 3, so a check of the count alone would miss the change.
TEST(PresetMenu, RowsFollowTheListWhileTheMenuStaysOpen) {
  EditorHarness h(withOwnPresets({"Custom 2", "Custom 10", "Beta"}));
  Editor& ed = h.editor();
  const HeaderLayout g = geometryOf(h);
  h.run(clickAt(g.presetSelector));  // drawn in the order Beta, Custom 2, Custom 10
  ASSERT_TRUE(ed.presetMenuOpen);
  // As many presets as before under other names: "Beta" becomes "Zeta", which sorts last.
  auto node = ed.state.customPresets.extract("Beta");
  // Changing the key of an extracted node renames the preset and keeps its config. The order is
  // now Custom 2, Custom 10, Zeta, so row 0 is Custom 2 where Beta was drawn before.
  node.key() = "Zeta";
  ed.state.customPresets.insert(std::move(node));
  h.run(clickAt(presetMenuGeometry(g).ownRow(0)));
  EXPECT_EQ(ed.state.activePreset, "Custom 2");
  h.run(clickAt(g.presetSelector));
  h.run(clickAt(presetMenuGeometry(g).ownRow(2)));
  EXPECT_EQ(ed.state.activePreset, "Zeta");
}

TEST(PresetMenu, ChoosingABuiltInPresetLoadsItAndSavesTheState) {
  EditorHarness h(withOwnPresets({"Mine"}));
  Editor& ed = h.editor();
  const HeaderLayout g = geometryOf(h);
  for (int64_t i = 0; i < static_cast<int64_t>(DefaultPresetOrder.size()); ++i) {
    const std::string name(DefaultPresetOrder[static_cast<size_t>(i)]);
    h.run(clickAt(g.presetSelector));
    // Counted after the menu is open, so that only the choice of the row can raise the number.
    const int64_t saves = h.configChanges();
    h.run(clickAt(presetMenuGeometry(g).builtInRows.at(static_cast<size_t>(i))));
    EXPECT_EQ(h.state.activePreset, name);
    EXPECT_EQ(h.state.config, h.state.presets.at(name)) << name;
    EXPECT_EQ(h.session->overlayCrosshair, h.state.presets.at(name)) << "the host is told";
    EXPECT_FALSE(ed.presetMenuOpen);
    EXPECT_GT(h.configChanges(), saves) << name;
  }
}

// The preset is gone from the state but its row can still be pressed, so the lookup by name must
// cope with finding nothing. The active name, the config and the count of saves all have to stay
// as they were.
TEST(PresetMenu, AMissingBuiltInPresetChangesNothingButClosesTheMenu) {
  AppState s = defaultAppState();
  s.presets.erase("Classic Green");
  EditorHarness h(s);
  Editor& ed = h.editor();
  const HeaderLayout g = geometryOf(h);
  const CrosshairConfig before = h.state.config;
  h.run(clickAt(g.presetSelector));
  const int64_t saves = h.configChanges();
  h.run(clickAt(presetMenuGeometry(g).builtInRows.at(1)));
  EXPECT_EQ(h.state.activePreset, "Default Cyan");
  EXPECT_EQ(h.state.config, before);
  EXPECT_FALSE(ed.presetMenuOpen);
  EXPECT_EQ(h.configChanges(), saves);
}

TEST(PresetMenu, DeletingTheActivePresetFallsBackToDefaultCyan) {
  AppState s = withOwnPresets({"A", "B"});
  s.activePreset = "B";
  // The working config is set along with the name, as it would be after loading B. Without this
  // the state would claim B while holding the default settings.
  s.config = s.customPresets.at("B");
  // The cloud id has to go with the preset even though nobody is signed in here. A leftover id
  // would tie a later preset named "B" to the old cloud entry.
  s.cloudIds["B"] = 12;
  EditorHarness h(s);
  Editor& ed = h.editor();
  const HeaderLayout g = geometryOf(h);
  h.run(clickAt(g.presetSelector));
  const int64_t saves = h.configChanges();
  // A sorts before B, so own row 1 is B.
  h.run(clickAt(PresetMenuLayout::deleteButton(presetMenuGeometry(g).ownRow(1))));
  EXPECT_FALSE(h.state.customPresets.contains("B"));
  EXPECT_FALSE(h.state.cloudIds.contains("B"));
  EXPECT_EQ(h.state.activePreset, "Default Cyan");
  EXPECT_EQ(h.state.config, defaultConfig());
  EXPECT_EQ(h.session->overlayCrosshair, defaultConfig()) << "the host is told";
  EXPECT_TRUE(ed.presetMenuOpen) << "deleting leaves the menu open";
  EXPECT_GT(h.configChanges(), saves);
}

// Deleting a row above the active one shifts the rows, so the active preset must be kept by name
// and not by its position: C moves from row 2 to row 1.
TEST(PresetMenu, DeletingAnotherPresetKeepsTheActiveOne) {
  AppState s = withOwnPresets({"A", "B", "C"});
  s.activePreset = "C";
  s.config = s.customPresets.at("C");
  EditorHarness h(s);
  Editor& ed = h.editor();
  const HeaderLayout g = geometryOf(h);
  h.run(clickAt(g.presetSelector));
  h.run(clickAt(PresetMenuLayout::deleteButton(presetMenuGeometry(g).ownRow(0))));
  EXPECT_FALSE(h.state.customPresets.contains("A"));
  EXPECT_EQ(h.state.customPresets.size(), 2u);
  EXPECT_EQ(h.state.activePreset, "C");
  EXPECT_EQ(h.state.config, h.state.customPresets.at("C"));
  EXPECT_TRUE(ed.presetMenuOpen);
  // The rows moved up: the first own row is now B.
  h.run(clickAt(presetMenuGeometry(g).ownRow(0)));
  EXPECT_EQ(h.state.activePreset, "B");
}

TEST(PresetMenu, DeletingWhileSignedInDeletesTheCloudCopy) {
  AppState s = signedIn(withOwnPresets({"A"}));
  s.cloudIds["A"] = 77;
  // The editor is not started, so no startup request runs beside the deletion and the test can
  // insist on exactly one.
  EditorHarness h(s, {.start = false, .fakeService = true});
  const HeaderLayout g = geometryOf(h);
  h.run(clickAt(g.presetSelector));
  h.run(clickAt(PresetMenuLayout::deleteButton(presetMenuGeometry(g).ownRow(0))));
  // The request runs in the background, and the wait gives it time to reach the fake service
  // before the requests are read.
  h.run("wait 1000");
  const std::vector<RecordedRequest> reqs = h.server->requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "DELETE");
  EXPECT_EQ(reqs[0].target, "/api/crosshairs/77");
}

// The active preset is A and the pencil pressed is B's, which shows that the dialog takes its
// target from the row and not from the active preset.
TEST(PresetMenu, PencilOpensTheRenameDialogForThatRow) {
  AppState s = withOwnPresets({"A", "B"});
  s.activePreset = "A";
  EditorHarness h(s);
  Editor& ed = h.editor();
  const HeaderLayout g = geometryOf(h);
  h.run(clickAt(g.presetSelector));
  h.run(clickAt(PresetMenuLayout::renameButton(presetMenuGeometry(g).ownRow(1))));
  EXPECT_EQ(ed.activeModal, modal::kRename);
  EXPECT_EQ(ed.renameTarget, "B");
  EXPECT_EQ(ed.renameInput, "B");
  EXPECT_EQ(h.state.activePreset, "A") << "the pencil does not load the row";
  EXPECT_FALSE(ed.presetMenuOpen);
}

TEST(PresetMenu, APressOutsideClosesItAPressInsideOnNoRowDoesNot) {
  EditorHarness h(withOwnPresets({"A"}));
  Editor& ed = h.editor();
  const HeaderLayout g = geometryOf(h);
  h.run(clickAt(g.presetSelector));
  // The "MY PRESETS" heading is inside the menu but on no row.
  const PresetMenuLayout m = presetMenuGeometry(g, h.frame().height(), 1);
  h.run(clickAt(Point{m.menu.x + 30, m.ownLabel.y}));
  EXPECT_TRUE(ed.presetMenuOpen);
  EXPECT_EQ(h.state.activePreset, "Default Cyan");
  h.run(clickAt(Point{m.menu.right() + 20, 400}));
  EXPECT_FALSE(ed.presetMenuOpen);
}

// Every press inside the open menu reaches it alone: no tab, slider, swatch or button of the
// settings card beneath reacts, wherever in the menu it lands (edges included).
TEST(PresetMenu, PressesInsideReachNothingBeneath) {
  EditorHarness h(withOwnPresets({"A", "B"}));
  Editor& ed = h.editor();
  const HeaderLayout g = geometryOf(h);
  h.run(clickAt(g.presetSelector));
  const PresetMenuLayout layout = presetMenuGeometry(g, h.frame().height(), 2);
  const Rect menu = layout.menu;
  const Rect footer = layout.footerRow;
  // The presses form a grid over the menu. Steps of 37 and 23 pixels land on varying spots of the
  // rows, and the right and bottom edges are added by hand because the loops stop short of them.
  std::vector<int64_t> xs, ys;
  // Left of the own rows' rename and delete buttons, then right of them.
  for (int64_t x = menu.x; x < menu.right() - 60; x += 37)
    xs.push_back(x);
  // Skipping the last 60 pixels keeps the grid off the rename and delete buttons, which would open
  // a dialog or remove a preset and so upset the checks that follow.
  xs.push_back(menu.right() - 8);
  xs.push_back(menu.right());
  for (int64_t y = menu.y; y < menu.bottom(); y += 23)
    ys.push_back(y);
  ys.push_back(menu.bottom());

  for (const int64_t y : ys) {
    for (const int64_t x : xs) {
      // A press on a preset row loads it and closes the menu, so the menu is opened again before
      // the next point.
      if (!ed.presetMenuOpen) h.run(clickAt(g.presetSelector));
      const std::string at = std::to_string(x) + "," + std::to_string(y);
      // Pressed without a release: a slider drag started beneath the menu would still be running
      // when activeId is checked, whereas a full click would already have ended it.
      h.run(pressAt(Point{x, y}));
      // The footer is the one place in the grid where a dialog is expected. The comparison
      // includes the right and bottom edges, as the grid does.
      if (x >= footer.x && x <= footer.right() && y >= footer.y && y <= footer.bottom()) {
        EXPECT_EQ(ed.activeModal, modal::kGameCode) << "the footer row opens its dialog, " << at;
        // The button is released and the dialog closed before moving on, or it would take the
        // presses meant for the menu.
        h.run("up\nkey Escape\n");
        continue;
      }
      EXPECT_EQ(ed.input.activeId, "") << "a slider drag started at " << at;
      EXPECT_EQ(ed.activeTab, kTabGeneral) << at;
      EXPECT_FALSE(ed.colorPickerOpen) << at;
      EXPECT_EQ(ed.input.focusedId, "") << at;
      EXPECT_EQ(ed.activeModal, "") << at;
      // Presses on rows may have made either an own or a built-in preset active, so the expected
      // config is looked up in whichever map holds the name.
      const PresetMap& from = h.state.customPresets.contains(h.state.activePreset)
                                  ? h.state.customPresets
                                  : h.state.presets;
      EXPECT_EQ(h.state.config, from.at(h.state.activePreset))
          << "only a preset load may change the settings, at " << at;
      h.run("up");
    }
  }
  // No press of the grid may have deleted a preset.
  EXPECT_EQ(h.state.customPresets.size(), 2u);
}

// --- Preset menu: scrolling -------------------------------------------------------------------

class PresetMenuScroll : public ::testing::Test {
 protected:
  // The numbers are padded to three digits, so that own row i is "Preset i" in any sensible order.
  // It is static because it supplies the initial value of the member h.
  static AppState hundredPresets() {
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "Preset %03d", i);
      names.emplace_back(buf);
    }
    return withOwnPresets(names);
  }

  void SetUp() override { h.run(clickAt(g.presetSelector)); }

  // Worked out afresh on each call from the current scroll offset and preset count. Call it again
  // after a wheel turn, as rows from an earlier call are no longer where the menu draws them.
  PresetMenuLayout layout() {
    return presetMenuGeometry(g, h.frame().height(), h.state.customPresets.size(),
                              ed.presetMenuScroll);
  }
  Rect menu() { return layout().menu; }
  // Moves the mouse to the middle of the menu's height before turning the wheel. A negative delta
  // scrolls down the list.
  std::string wheelOverMenu(int64_t delta) {
    const Rect m = menu();
    return "move " + std::to_string(m.x + 40) + " " + std::to_string(m.y + m.h / 2) + "\nwheel " +
           std::to_string(delta) + "\n";
  }

  // The order of these members matters: ed and g are both initialised from h, so h must be
  // declared first.
  EditorHarness h{hundredPresets()};
  Editor& ed = h.editor();
  HeaderLayout g = geometryOf(h);
};

TEST_F(PresetMenuScroll, TheMenuStopsAboveTheWindowsBottom) {
  const Rect m = menu();
  // The command bar starts at 9 and is 36 high, so it ends at 45 and the menu begins 4 below it.
  EXPECT_EQ(m.y, 49);
  EXPECT_LE(m.bottom(), h.frame().height());
  EXPECT_LT(m.h, (5 + 100) * 34 + 64) << "the whole list does not fit";
}

TEST_F(PresetMenuScroll, TheWheelOverTheMenuScrollsItAloneWithinItsLength) {
  const double settingsBefore = ed.pageAnim.settingsTargetScrollY;
  h.run(wheelOverMenu(-120));
  // One notch of 120 scrolls by 48 pixels. The 240 that follows would go 96 back up, to -48, and
  // is held at 0.
  EXPECT_EQ(ed.presetMenuScroll, 48);
  EXPECT_EQ(ed.pageAnim.settingsTargetScrollY, settingsBefore) << "the page beneath kept still";
  h.run(wheelOverMenu(240));
  EXPECT_EQ(ed.presetMenuScroll, 0) << "not above the top";

  // (5 + 100) * 34 + 64 + 40 = 3674. The furthest offset is that less the visible height, so the
  // end of the list just meets the footer.
  const int64_t full = (5 + 100) * 34 + 64 + 40;  // the whole menu: the list and its footer
  const Rect footer = layout().footerRow;
  // A thousand notches would be 48000 pixels, far beyond the list, so the offset must stop at its
  // limit.
  h.run(wheelOverMenu(-120 * 1000));
  EXPECT_EQ(ed.presetMenuScroll, static_cast<double>(full - menu().h)) << "not past the end";
  EXPECT_EQ(layout().footerRow, footer) << "the footer row stays in place";

  // The last row is now at the bottom of the list, above the footer, and a press on it
  // chooses it.
  const Rect last = layout().ownRow(99);
  EXPECT_LE(last.bottom(), layout().footerLine.y);
  h.run(clickAt(last));
  EXPECT_EQ(h.state.activePreset, "Preset 099");
}

TEST_F(PresetMenuScroll, APressRightAfterTheWheelChoosesTheRowUnderTheMouse) {
  // A mouse sends no movement between a wheel turn and a click.
  h.run(wheelOverMenu(-120 * 3));
  // Taken after the wheel turn, so the rows are at their scrolled places, 144 pixels higher than
  // at the start.
  const Rect m = menu();
  const PresetMenuLayout l = layout();
  const int64_t y = m.y + m.h / 2;
  std::string under;
  for (int64_t i = 0; i < 100; ++i) {
    const Rect r = l.ownRow(i);
    char buf[16];
    std::snprintf(buf, sizeof buf, "Preset %03d", static_cast<int>(i));
    // Finds the row at the height where wheelOverMenu left the mouse. Both comparisons are strict,
    // so a mouse exactly on the line between two rows would match none and the assertion below
    // would stop the test.
    if (r.y < y && y < r.bottom()) under = buf;
  }
  ASSERT_FALSE(under.empty());
  // No move comes first, so the press has to be matched against the scrolled rows without a fresh
  // mouse position.
  h.run("down\nup");
  EXPECT_EQ(h.state.activePreset, under);
}

TEST_F(PresetMenuScroll, TheWheelBesideTheMenuScrollsThePage) {
  const Rect m = menu();
  h.run("move " + std::to_string(m.right() + 40) + " 300\nwheel -120");
  EXPECT_EQ(ed.presetMenuScroll, 0);
}

TEST_F(PresetMenuScroll, RowsOutOfSightTakeNoPresses) {
  const Rect m = menu();
  // Unscrolled, own rows run on below the menu's bottom. A press there is outside the menu: it
  // closes it and chooses nothing.
  h.run(clickAt(Point{m.x + 40, m.bottom() + 4}));
  EXPECT_EQ(h.state.activePreset, "Default Cyan");
  EXPECT_FALSE(ed.presetMenuOpen);

  // Scrolled down, rows hidden above the list's top edge take no press either, even where the
  // press lands inside the menu's frame.
  h.run(clickAt(g.presetSelector));
  EXPECT_EQ(ed.presetMenuScroll, 0) << "the menu opens at its top";
  h.run(wheelOverMenu(-120 * 3));
  h.run(clickAt(Point{m.x + 40, m.y + 2}));
  EXPECT_EQ(h.state.activePreset, "Default Cyan");
  EXPECT_TRUE(ed.presetMenuOpen);
}

// --- Profile menu -----------------------------------------------------------------------------

class ProfileMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the profile request is answered with success. Set before the first click, so that it is
    // in place for whatever a test sends.
    h.server->setHandler([](const RecordedRequest& r) {
      if (r.target == "/api/auth/me") {
        return replyOf(200, R"({"id": 3, "username": "alice", "total_uploads": 4})");
      }
      return replyOf(404, R"({"error": "no such thing"})");
    });
    h.run(clickAt(geometryOf(h).account));
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with the menu
    // closed.
    ASSERT_TRUE(ed.profileMenuOpen);
  }
  ProfileMenuLayout layout() const { return profileMenuLayout(h.frame().width()); }
  // "Profile", "Settings" and "Log Out".
  Rect row(size_t i) const { return layout().rows.at(i); }

  // Not started, so the profile fetch is the only request and onlyRequest can be used to read it.
  EditorHarness h{signedIn(withOwnPresets({"Mine"})), {.start = false, .fakeService = true}};
  Editor& ed = h.editor();
};

TEST_F(ProfileMenu, ProfileOpensTheDialogAndFetchesTheProfile) {
  h.run(clickAt(row(0)));
  EXPECT_EQ(ed.activeModal, modal::kProfile);
  EXPECT_FALSE(ed.profileMenuOpen);
  EXPECT_FALSE(ed.profileData.has_value()) << "fetched in the background";
  h.run("wait 50");
  ASSERT_TRUE(ed.profileData.has_value());
  EXPECT_EQ(ed.profileData->username, "alice");
  EXPECT_EQ(ed.profileData->totalUploads, 4);
  const RecordedRequest req = h.server->onlyRequest();
  EXPECT_EQ(req.target, "/api/auth/me");
  EXPECT_EQ(req.header("Authorization").value_or(""), "Bearer token-1");
}

TEST_F(ProfileMenu, AProfileArrivingAfterSignOutIsDropped) {
  h.run(clickAt(row(0)));
  // Cleared directly and not through Log Out, while the request is under way. The service still
  // answers with a valid profile, so it must be dropped because of the sign-in state and not
  // because of a failed reply.
  ed.state.authToken.clear();  // signed out before the reply
  ed.state.authUser.clear();
  h.run("wait 50");
  EXPECT_FALSE(ed.profileData.has_value());
}

TEST_F(ProfileMenu, SettingsOpensTheSettingsDialog) {
  h.run(clickAt(row(1)));
  EXPECT_EQ(ed.activeModal, modal::kSettings);
  EXPECT_FALSE(ed.profileMenuOpen);
}

TEST_F(ProfileMenu, LogOutForgetsTheSignInAndKeepsThePresets) {
  // Filled in by hand so that there is something for the sign-out to clear, as no profile is
  // fetched in this test.
  ed.profileData = UserProfile{.id = 3, .username = "alice"};
  const int64_t saves = h.configChanges();
  h.run(clickAt(row(2)));
  EXPECT_EQ(h.state.authToken, "");
  EXPECT_EQ(h.state.authUser, "");
  // The API client holds its own token, which must be cleared as well as the one in the state, or
  // later requests would still go out as alice.
  EXPECT_EQ(ed.api->token(), "");
  EXPECT_FALSE(ed.profileData.has_value());
  EXPECT_EQ(ed.statusToast, "Signed out.");
  EXPECT_FALSE(ed.statusIsError);
  EXPECT_FALSE(ed.profileMenuOpen);
  EXPECT_GT(h.configChanges(), saves) << "the state file is saved without the token";
  EXPECT_TRUE(h.state.customPresets.contains("Mine"));

  // The header shows Sign In again.
  h.run(clickAt(headerGeometry(*h.fonts, h.frame().width(), false).account));
  EXPECT_EQ(ed.activeModal, modal::kLogin);
}

TEST_F(ProfileMenu, PressesOutsideCloseItPressesInsideReachNothingBeneath) {
  // The identity block is on no row: the menu stays open and the settings tabs beneath (the
  // menu covers part of them) do not react.
  h.run(clickAt(Point{layout().userName.x, layout().avatar.center().y}));
  EXPECT_TRUE(ed.profileMenuOpen);
  EXPECT_EQ(ed.activeTab, kTabGeneral);
  const Rect m = layout().menu;
  // The left edge, the bottom right corner and a point well inside. Each is pressed and held, so
  // that a drag or tab change beneath would show before the release.
  for (const Point p :
       {Point{m.x, m.y + 60}, Point{m.right(), m.bottom()}, Point{m.x + 100, 100}}) {
    h.run(pressAt(p));
    EXPECT_EQ(ed.activeTab, kTabGeneral);
    EXPECT_EQ(ed.input.activeId, "");
    h.run("up");
    // A press may have closed the menu, and the next point is only meaningful with it open.
    if (!ed.profileMenuOpen) h.run(clickAt(geometryOf(h).account));
  }
  h.run(clickAt(Point{300, 400}));
  EXPECT_FALSE(ed.profileMenuOpen);
}

}  // namespace
}  // namespace pinmark
