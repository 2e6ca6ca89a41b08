// The header bar driven through frames: new presets (names, toasts, the cloud result reported
// only once known), the share rule on both pages, the page switch and its highlight, the OVERLAY
// switch, the account control, the command bar's width limits and its search field with the
// Import pill, and names too long for the preset selector.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/dialogs/settings_dialog_hotkeys_layout.h"
#include "editor/dialogs/settings_dialog_layout.h"
#include "editor/dialogs/settings_dialog_pages.h"
#include "editor/frame_parts.h"
#include "editor_test_support.h"
#include "header_geometry.h"
#include "render/pixels.h"
#include "ui/color_math.h"
#include "ui/palette.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::EditorHarness;
using testing::EditorHarnessOptions;
using testing::headerGeometry;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

// A reply of status with a JSON body.
FakeReply replyOf(int status, std::string body) {
  FakeReply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

AppState signedIn(AppState s = defaultAppState()) {
  s.authToken = "token-1";
  s.authUser = "alice";
  return s;
}

AppState withOwnPresets(std::vector<std::string> names, AppState s = defaultAppState()) {
  for (const std::string& n : names)
    s.customPresets[n] = defaultConfig();
  return s;
}

HeaderLayout geometryOf(EditorHarness& h) {
  return headerGeometry(*h.fonts, h.frame().width(), !h.state.authUser.empty());
}

Color over(Color below, Color top) {
  RgbaImage one(1, 1);
  fillRectBlend(one.view(), 0, 0, 1, 1, below);
  fillRectBlend(one.view(), 0, 0, 1, 1, top);
  return one.pixel(0, 0);
}

// --- New preset --------------------------------------------------------------------------------

TEST(HeaderNewPreset, NamesTheNextFreeCustomNumberAndSaysItWasCreated) {
  struct Case {
    std::vector<std::string> existing;
    std::string expected;
  };
  const Case cases[] = {
      {{}, "Custom 1"},
      {{"Custom 1", "Custom 3"}, "Custom 2"},  // the first free number
      {{"Custom 1", "Custom 2"}, "Custom 3"},
      {{"Custom 2", "Custom 3"}, "Custom 1"},
      {{"Mine"}, "Custom 1"},
  };
  for (const Case& c : cases) {
    EditorHarness h(withOwnPresets(c.existing));
    Editor& ed = h.editor();
    ed.state.config.dotSize = 7;  // the working settings the new preset copies
    ed.syncFromConfig();
    const int64_t savesBefore = h.configChanges();
    h.run(clickAt(geometryOf(h).newButton));

    EXPECT_EQ(h.state.activePreset, c.expected);
    ASSERT_TRUE(h.state.customPresets.contains(c.expected));
    EXPECT_EQ(h.state.customPresets.at(c.expected).dotSize, 7);
    EXPECT_EQ(h.state.customPresets.size(), c.existing.size() + 1);
    EXPECT_EQ(ed.statusToast, "Created preset: " + c.expected);
    EXPECT_FALSE(ed.statusIsError);
    EXPECT_GT(h.configChanges(), savesBefore) << "the new preset is saved to the state file";
  }
}

// Signed in, the toast tells what has happened; the cloud result follows when it is known.
TEST(HeaderNewPreset, SignedInTheCloudOutcomeIsReportedWhenKnown) {
  struct Case {
    FakeReply reply;
    std::string laterToast;
    bool laterError;
    int64_t cloudId;  // 0: none stored
  };
  const Case cases[] = {
      {replyOf(201, R"({"id": 41, "name": "Custom 1"})"), "Saved \"Custom 1\" to Cloud", false, 41},
      {replyOf(500, R"({"error": "disk full"})"), "Cloud backup failed: disk full", true, 0},
  };
  for (const Case& c : cases) {
    // Not started: no download runs beside the upload.
    EditorHarness h(signedIn(), {.start = false, .fakeService = true});
    h.server->setReply(c.reply);
    Editor& ed = h.editor();
    h.run(clickAt(geometryOf(h).newButton));
    EXPECT_EQ(ed.statusToast, "Created preset: Custom 1") << "nothing uploaded yet";
    EXPECT_FALSE(ed.statusIsError);

    h.run("wait 100");
    EXPECT_EQ(ed.statusToast, c.laterToast);
    EXPECT_EQ(ed.statusIsError, c.laterError);
    if (c.cloudId > 0) {
      EXPECT_EQ(h.state.cloudIds.at("Custom 1"), c.cloudId);
    } else {
      EXPECT_FALSE(h.state.cloudIds.contains("Custom 1"));
    }
    const std::vector<RecordedRequest> reqs = h.server->requests();
    ASSERT_GE(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].target, "/api/crosshairs");
    EXPECT_NE(reqs[0].body.find("\"Custom 1\""), std::string::npos);
  }
}

// --- Share rule ------------------------------------------------------------------------------

TEST(HeaderShare, OpensTheShareDialogSignedInElseTheSignInDialog) {
  for (const int page : {kPageEditor, kPageCommunity}) {
    for (const bool in : {false, true}) {
      AppState s = withOwnPresets({"Night"});
      s.activePreset = "Night";
      EditorHarness h(in ? signedIn(s) : s);
      Editor& ed = h.editor();
      ed.activePage = page;
      ed.shareDesc = "old note";
      const HeaderLayout g = geometryOf(h);
      h.run(clickAt(page == kPageEditor ? g.shareButton : g.communityShareButton));

      const std::string where = "page " + std::to_string(page) + (in ? " signed in" : "");
      if (in) {
        EXPECT_EQ(ed.activeModal, modal::kShare) << where;
        EXPECT_EQ(ed.shareName, "Night") << where;
        EXPECT_EQ(ed.shareDesc, "") << where;
        EXPECT_EQ(ed.modalError, "") << where;
        EXPECT_EQ(ed.input.focusedId, "share_name") << where;
      } else {
        EXPECT_EQ(ed.activeModal, modal::kLogin) << where;
        EXPECT_EQ(ed.modalError, "Sign in to share crosshairs.") << where;
        EXPECT_EQ(ed.input.focusedId, "login_ident") << where;
      }
    }
  }
}

// --- Account control ---------------------------------------------------------------------------

TEST(HeaderAccount, SignInOpensTheAccountDialogWhichKeepsTheOpeningPress) {
  EditorHarness h;
  Editor& ed = h.editor();
  ed.modalError = "stale";
  // The button lies outside the dialog: were the press delivered to it, it would close it.
  h.run(clickAt(geometryOf(h).account));
  EXPECT_EQ(ed.activeModal, modal::kLogin);
  EXPECT_EQ(ed.modalError, "");
  EXPECT_EQ(ed.input.focusedId, "login_ident");
}

TEST(HeaderAccount, ProfileButtonTogglesTheProfileMenuAndClosesThePresetMenu) {
  EditorHarness h(signedIn());
  Editor& ed = h.editor();
  ed.presetMenuOpen = true;
  const HeaderLayout g = geometryOf(h);
  h.run(clickAt(g.account));
  EXPECT_TRUE(ed.profileMenuOpen);
  EXPECT_FALSE(ed.presetMenuOpen);
  h.run(clickAt(g.account));
  EXPECT_FALSE(ed.profileMenuOpen);
}

// --- Settings button ---------------------------------------------------------------------------

// A player who never signs in reaches the settings too: the header's button opens the dialog
// (and a key rebound there is saved), with the menus closed and the keyboard taken from a field.
TEST(HeaderSettings, OpensTheSettingsDialogSignedOutAsSignedIn) {
  for (const bool in : {false, true}) {
    EditorHarness h(in ? signedIn() : defaultAppState());
    Editor& ed = h.editor();
    ed.presetMenuOpen = true;
    ed.input.focusedId = "color_hex";
    ed.colorHexInput = "#ABC";  // typed, not yet applied
    h.run(clickAt(geometryOf(h).settingsButton));
    EXPECT_EQ(ed.activeModal, modal::kSettings) << in;
    EXPECT_FALSE(ed.presetMenuOpen) << in;
    EXPECT_FALSE(ed.profileMenuOpen) << in;
    EXPECT_EQ(ed.input.focusedId, "") << in;
    EXPECT_EQ(h.state.config.color, "#AABBCC") << "leaving the field applies what was typed";
  }
}

TEST(HeaderSettings, ASignedOutPlayerRebindsAKeyThroughIt) {
  EditorHarness h;
  Editor& ed = h.editor();
  ed.settingsNavTab = kNavOverlay;
  h.run(clickAt(geometryOf(h).settingsButton));
  const SettingsDialogLayout dialog =
      settingsDialogLayout(h.frame().width(), h.frame().height(), kNavPageCount);
  h.run(clickAt(dialog.navItems[1]));  // Hotkeys, the second page
  ASSERT_EQ(ed.settingsNavTab, kNavHotkeys);
  const HotkeysPageLayout page = hotkeysPageLayout(dialog.page);
  h.run(clickAt(page.actions[1]));  // Toggle Overlay waits for keys
  const int64_t saves = h.configChanges();
  ed.input.ctrlHeld = true;
  EXPECT_TRUE(ed.handleKeyDown(0x78));  // Ctrl+F9
  ed.input.ctrlHeld = false;
  EXPECT_EQ(h.state.hotkeys.toggleOverlay, (HotkeyCombo{0x78, kComboCtrl}));
  EXPECT_GT(h.configChanges(), saves);
}

// The button lights when hovered, as the profile button does.
TEST(HeaderSettings, LightsWhenHovered) {
  EditorHarness h;
  const HeaderLayout g = geometryOf(h);
  // Inside the button, clear of the gear and the rounded corners.
  const Point inside{g.settingsButton.x + 4, g.settingsButton.y + 17};
  const Color rest = h.pixel(inside.x, inside.y);
  EXPECT_EQ(rest, over(ColorHeaderBg, ColorCapsuleBg));
  h.run("move " + std::to_string(g.settingsIcon.x) + " " + std::to_string(g.settingsIcon.y));
  EXPECT_EQ(h.pixel(inside.x, inside.y), over(ColorHeaderBg, ColorHoverBg));
  h.run("move 900 300");
  EXPECT_EQ(h.pixel(inside.x, inside.y), rest);
}

bool inside(const Rect& r, const Rect& outer) {
  return r.x >= outer.x && r.y >= outer.y && r.right() <= outer.right() &&
         r.bottom() <= outer.bottom();
}
bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// The header's parts never overlap, signed in or out, with or without the "Not saved" pill, from
// the smallest window the host allows to a wide one.
TEST(HeaderLayoutParts, NeverOverlapAndStayInTheBar) {
  EditorHarness h;
  const HeaderText text = measureHeaderText(*h.fonts);
  const int64_t warningW = h.fonts->measureStyled(kSaveWarningText, 11, true).w;
  for (const int64_t w : {764, 960, 1200, 2560}) {
    for (const bool in : {false, true}) {
      for (const int64_t warn : {int64_t{0}, warningW}) {
        const HeaderLayout l = headerLayout(text, w, in, false, warn);
        std::vector<std::pair<const char*, Rect>> parts = {
            {"page switch", l.pageSwitch},
            {"command bar", l.commandBar},
            {"OVERLAY label", l.overlayLabel},
            {"OVERLAY switch", l.overlaySwitch},
            {"divider", l.overlayDivider},
            {"settings", l.settingsButton},
            {"account", l.account},
        };
        if (warn > 0) parts.emplace_back("Not saved", l.saveWarning);
        for (size_t i = 0; i < parts.size(); ++i) {
          EXPECT_TRUE(inside(parts[i].second, l.bar)) << parts[i].first << " " << w;
          for (size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(overlap(parts[i].second, parts[j].second))
                << parts[i].first << " and " << parts[j].first << ", " << w << " wide, signed "
                << (in ? "in" : "out") << (warn > 0 ? ", not saved" : "");
          }
        }
        EXPECT_TRUE(inside(Rect{l.settingsIcon.x, l.settingsIcon.y, 1, 1}, l.settingsButton)) << w;
      }
    }
  }
}

// --- OVERLAY switch ----------------------------------------------------------------------------

TEST(HeaderOverlay, SwitchTogglesTheOverlayWithoutSavingSettings) {
  EditorHarness h;
  Editor& ed = h.editor();
  const HeaderLayout g = geometryOf(h);
  const int64_t saves = h.configChanges();
  h.run(clickAt(g.overlaySwitch));
  EXPECT_FALSE(ed.overlayVisible);
  EXPECT_EQ(h.session->overlayToggles, 1);
  EXPECT_FALSE(h.session->overlayVisible);
  EXPECT_TRUE(ed.hasActiveAnimations());
  h.run(clickAt(g.overlaySwitch));
  EXPECT_TRUE(ed.overlayVisible);
  EXPECT_TRUE(h.session->overlayVisible);
  EXPECT_EQ(h.configChanges(), saves) << "the overlay's visibility is not a settings change";

  // Changed from outside (the hotkey), the switch follows without reporting a toggle.
  ed.overlayVisible = false;
  h.run("wait 300");
  EXPECT_EQ(h.session->overlayToggles, 2);
}

// --- Page switch -------------------------------------------------------------------------------

TEST(HeaderPages, HighlightSitsOnTheActivePageFromTheFirstFrameAndSlides) {
  EditorHarness h;
  Editor& ed = h.editor();
  const HeaderLayout g = geometryOf(h);
  // Points inside each tab, above its label: lit only under the highlight.
  const int64_t editorX = g.editorTab.center().x, communityX = g.communityTab.center().x;
  const Color lit = over(ColorNavBg, ColorActiveTabBg);
  EXPECT_EQ(h.pixel(editorX, 14), lit) << "the very first frame shows the highlight";
  EXPECT_EQ(h.pixel(communityX, 14), ColorNavBg);

  h.run(clickAt(g.communityTab));
  EXPECT_EQ(ed.activePage, kPageCommunity);
  EXPECT_TRUE(ed.hasActiveAnimations()) << "the highlight slides";
  h.run("move 900 300\nwait 1000");
  EXPECT_FALSE(ed.hasActiveAnimations());
  EXPECT_EQ(h.pixel(editorX, 14), ColorNavBg);
  EXPECT_EQ(h.pixel(communityX, 14), over(ColorNavBg, ColorPurpleSoft));

  h.run(clickAt(g.editorTab));
  EXPECT_EQ(ed.activePage, kPageEditor);
}

TEST(HeaderPages, SwitchingClosesThePresetMenuAndTakesTheFocus) {
  EditorHarness h;
  Editor& ed = h.editor();
  const HeaderLayout g = geometryOf(h);

  ed.presetMenuOpen = true;
  ed.input.focusedId = "color_hex";
  ed.colorHexInput = "#ABC";  // typed, not yet applied
  h.run(clickAt(g.communityTab));
  EXPECT_FALSE(ed.presetMenuOpen);
  EXPECT_EQ(ed.input.focusedId, "") << "typing on the Community page must not edit the colour";
  EXPECT_EQ(h.state.config.color, "#AABBCC") << "leaving the field applies what was typed";
  h.run("text \"123456\"");
  EXPECT_EQ(h.state.config.color, "#AABBCC");

  ed.input.focusedId = "comm_search";
  h.run(clickAt(g.editorTab));
  EXPECT_EQ(ed.input.focusedId, "");
}

// --- Command bar -------------------------------------------------------------------------------

TEST(HeaderCommandBar, WidthStaysWithin220And420) {
  // Labels 40 ("Editor"), 70 ("Community") and 45 ("Sign In") wide: the page switch ends at
  // 230, the bar starts at 242, and it fills what the account control and the settings button
  // leave within the limits.
  const HeaderText text{40, 70, 45};
  struct Case {
    int64_t w;
    bool signedIn;
    int64_t accountX, barW;
  };
  const Case cases[] = {
      {300, false, 190, 220}, {764, false, 654, 270},  {764, true, 712, 328},
      {960, false, 850, 420}, {4000, true, 3948, 420}, {100, true, 48, 220},
  };
  for (const Case& c : cases) {
    const HeaderLayout l = headerLayout(text, c.w, c.signedIn, false);
    EXPECT_EQ(l.account.x, c.accountX) << c.w;
    EXPECT_EQ(l.commandBar, (Rect{242, 9, c.barW, 36})) << c.w;
    EXPECT_EQ(l.renameButton.right(), 110 + c.barW + 126) << "the bar's last button, " << c.w;
    // The menu under the bar is never narrower than 260.
    EXPECT_EQ(presetMenuLayout(l.commandBar, 620, 0, 0).menu.w, std::max<int64_t>(c.barW, 260));
  }
}

// In the smallest window the host allows, the command bar ends clear of the OVERLAY label.
TEST(HeaderCommandBar, FitsBesideTheOverlaySwitchInTheSmallestWindow) {
  for (const bool in : {false, true}) {
    EditorHarness h(in ? signedIn() : defaultAppState(), {.width = 764, .height = 501});
    const HeaderLayout g = geometryOf(h);
    EXPECT_LT(g.commandBar.right(), g.overlayLabel.x) << in;
    // Between the bar's end and the OVERLAY label the header is bare.
    for (int64_t x = g.commandBar.right() + 2; x < g.overlayLabel.x; ++x) {
      EXPECT_EQ(h.pixel(x, 20), ColorHeaderBg) << x;
    }
  }
}

TEST(HeaderCommandBar, SelectorShowsDefaultCyanForAnEmptyNameAndShortensLongNames) {
  const auto barPixels = [](EditorHarness& h, int64_t x0, int64_t x1) {
    std::vector<Color> px;
    for (int64_t y = 14; y < 41; ++y) {
      for (int64_t x = x0; x < x1; ++x)
        px.push_back(h.pixel(x, y));
    }
    return px;
  };
  EditorHarness named;
  AppState empty = defaultAppState();
  empty.activePreset = "";
  EditorHarness unnamed(empty);
  const HeaderLayout g = geometryOf(named);
  const int64_t nameEnd = g.presetDivider.x - 1;
  EXPECT_EQ(barPixels(named, g.commandBar.x, nameEnd), barPixels(unnamed, g.commandBar.x, nameEnd));

  // A name far wider than the bar stops before the chevron: the chevron and the gap before it
  // look as they do with a short name.
  AppState longName = withOwnPresets({std::string(40, 'W')});
  longName.activePreset = std::string(40, 'W');
  EditorHarness wide(longName);
  const int64_t x0 = g.presetName.x + g.presetNameW, x1 = g.commandHover.right();
  EXPECT_EQ(barPixels(wide, x0, x1), barPixels(named, x0, x1));
}

TEST(HeaderCommandBar, SelectorTogglesThePresetMenu) {
  EditorHarness h;
  Editor& ed = h.editor();
  const HeaderLayout g = geometryOf(h);
  h.run(clickAt(g.presetSelector));
  EXPECT_TRUE(ed.presetMenuOpen);
  h.run(clickAt(g.presetSelector));
  EXPECT_FALSE(ed.presetMenuOpen);
}

TEST(HeaderCommandBar, RenameButtonOpensTheDialogForTheActivePreset) {
  AppState s = withOwnPresets({"Night"});
  s.activePreset = "Night";
  EditorHarness h(s);
  Editor& ed = h.editor();
  ed.presetMenuOpen = true;
  h.run(clickAt(geometryOf(h).renameButton));
  EXPECT_EQ(ed.activeModal, modal::kRename) << "the opening press is not a press outside it";
  EXPECT_EQ(ed.renameTarget, "Night");
  EXPECT_EQ(ed.renameInput, "Night");
  EXPECT_EQ(ed.input.focusedId, "rename_input");
  EXPECT_FALSE(ed.presetMenuOpen);
}

// --- Community search field --------------------------------------------------------------------

TEST(HeaderSearch, ShareCodesShowImportAndShortenTheField) {
  struct Case {
    std::string search;
    bool code;
  };
  const Case cases[] = {
      {"KV-AB12", true}, {"  kv-x9 ", true}, {"kv-", true},   {"KV", false},
      {"xKV-1", false},  {"", false},        {"K V-", false}, {"crosshair", false},
  };
  for (const Case& c : cases) {
    EditorHarness h;
    Editor& ed = h.editor();
    ed.activePage = kPageCommunity;
    ed.commSearch = c.search;
    const HeaderLayout g = geometryOf(h);
    h.run("move 5 300");  // a frame with the mouse away from the bar
    const Color pill = over(ColorCapsuleBg, withAlpha(ColorAccent, 38));
    const Rect& import = g.importButton;
    EXPECT_EQ(h.pixel(import.x + 2, import.center().y) == pill, c.code) << "'" << c.search << "'";

    // Where the Import pill shows, the field takes no presses.
    h.run(clickAt(Point{import.center().x, 20}));
    EXPECT_EQ(ed.input.focusedId == "comm_search", !c.code) << "'" << c.search << "'";
  }
}

TEST(HeaderSearch, AFocusedEmptyFieldShowsItsCaretBeforeThePlaceholder) {
  // The brightest pixel of the first column with text in it: the caret is drawn in the text
  // colour, the placeholder dimmer.
  const auto firstTextColumnPeak = [](EditorHarness& h, const HeaderLayout& g) {
    const Color bg = h.pixel(g.searchText.x, g.searchField.y + 3);
    for (int64_t x = g.searchText.x; x < g.searchText.x + g.searchTextW; ++x) {
      uint8_t peak = 0;
      bool lit = false;
      for (int64_t y = g.searchField.y + 4; y < g.searchField.bottom() - 4; ++y) {
        const Color c = h.pixel(x, y);
        lit |= c != bg;
        peak = std::max(peak, c.r);
      }
      if (lit) return peak;
    }
    return uint8_t{0};
  };
  for (const bool focused : {false, true}) {
    EditorHarness h;
    Editor& ed = h.editor();
    ed.activePage = kPageCommunity;
    const HeaderLayout g = geometryOf(h);
    if (focused) h.run(clickAt(g.searchField));
    h.run("move 5 300");
    ASSERT_EQ(ed.input.focusedId == "comm_search", focused);
    EXPECT_EQ(firstTextColumnPeak(h, g) > ColorTextDim.r, focused) << focused;
  }
}

TEST(HeaderSearch, PressOnTheFieldFocusesItAndTheBarLightsUp) {
  EditorHarness h;
  Editor& ed = h.editor();
  ed.activePage = kPageCommunity;
  const HeaderLayout g = geometryOf(h);
  h.run("move 5 300");
  const Point outline{g.commandBar.center().x, g.commandBar.y};
  const Color rest = h.pixel(outline.x, outline.y);
  h.run(clickAt(Point{g.searchField.x + 4, g.searchField.center().y}));
  EXPECT_EQ(ed.input.focusedId, "comm_search");
  h.run("move 5 300");
  EXPECT_NE(h.pixel(outline.x, outline.y), rest) << "the outline is lit while focused";
  h.run("text \"kv-1\"");
  EXPECT_EQ(ed.commSearch, "kv-1");
}

}  // namespace
}  // namespace pinmark

namespace pinmark {
namespace {

// The header's rows as one list of pixels, for comparing frames.
std::vector<Color> headerRows(const EditorHarness& h) {
  std::vector<Color> px;
  for (int64_t y = 0; y < 54; ++y) {
    for (int64_t x = 0; x < h.frame().width(); ++x)
      px.push_back(h.pixel(x, y));
  }
  return px;
}

// A failed save of the state: an error toast with the reason (once per reason), and a warning
// pill left of the account control that stays until a save succeeds; the header is then as
// before.
TEST(HeaderSaveWarning, FailedSavesAreToldOnceAndWarnedAboutUntilOneSucceeds) {
  EditorHarness h;
  Editor& ed = h.editor();
  const std::vector<Color> normal = headerRows(h);

  ed.noteSaveResult(Status::fail("open config.json: Permission denied"));
  EXPECT_EQ(ed.statusToast, "Settings not saved: open config.json: Permission denied");
  EXPECT_TRUE(ed.statusIsError);
  h.session->frame();
  // The pill lies left of the Sign In button, its outline in the danger colour.
  const HeaderLayout l = editorHeaderLayout(ed, 960);
  EXPECT_LT(l.saveWarning.right(), l.account.x);
  EXPECT_EQ(h.pixel(l.saveWarning.right() - 1, kHeaderMidY), ColorDanger);
  EXPECT_NE(headerRows(h), normal);

  ed.statusToast.clear();
  ed.noteSaveResult(Status::fail("open config.json: Permission denied"));
  EXPECT_EQ(ed.statusToast, "") << "the same failure again is not toasted again";
  ed.noteSaveResult(Status::fail("disk full"));
  EXPECT_EQ(ed.statusToast, "Settings not saved: disk full");

  ed.noteSaveResult(Status::success());
  EXPECT_EQ(ed.saveError, "");
  h.session->frame();
  EXPECT_EQ(headerRows(h), normal);
}

}  // namespace
}  // namespace pinmark
