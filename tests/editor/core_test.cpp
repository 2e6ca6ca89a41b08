// The editor core: the key table, typed and pasted characters under the field limits, the hex
// colour field, Escape closing one layer at a time, wheel scrolling within its bounds, the
// toast's life, and the frame's guards (tiny buffers, sidebar width, Start).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "editor/frame_parts.h"
#include "editor_test_support.h"
#include "header_geometry.h"
#include "ui/palette.h"
#include "ui/widgets.h"

namespace pinmark {
namespace {

using testing::EditorHarness;
using testing::EditorHarnessOptions;

class EditorCore : public ::testing::Test {
 protected:
  EditorHarness h;
  Editor& ed = h.editor();
};

// --- Keys -------------------------------------------------------------------------------------

TEST_F(EditorCore, TabMovesBetweenDialogFields) {
  struct Case {
    std::string_view modal;
    int authTab;
    std::string_view from, to;  // to empty: Tab is not used
  };
  const Case cases[] = {
      {modal::kShare, 0, "share_name", "share_desc"},
      {modal::kShare, 0, "share_desc", "share_name"},
      {modal::kShare, 0, "", "share_name"},
      {modal::kLogin, 0, "login_ident", "login_pass"},
      {modal::kLogin, 0, "login_pass", "login_ident"},
      {modal::kLogin, 1, "login_ident", "login_email"},
      {modal::kLogin, 1, "login_email", "login_pass"},
      {modal::kLogin, 1, "login_pass", "login_ident"},
      {modal::kLogin, 1, "", "login_ident"},
      {modal::kRename, 0, "rename_input", ""},
      {"", 0, "color_hex", ""},
  };
  for (const Case& c : cases) {
    ed.activeModal = c.modal;
    ed.authTab = c.authTab;
    ed.input.focusedId = c.from;
    const bool used = ed.handleKeyDown(kVkTab);
    EXPECT_EQ(used, !c.to.empty()) << c.modal << " " << c.from;
    EXPECT_EQ(ed.input.focusedId, c.to.empty() ? c.from : c.to) << c.modal << " " << c.from;
  }
}

TEST_F(EditorCore, KeysNobodyUsesAreReportedUnused) {
  EXPECT_FALSE(ed.handleKeyDown(kVkReturn));  // Enter with nothing focused and no dialog
  EXPECT_FALSE(ed.handleKeyDown(kVkEscape));  // the host then hides the editor
  EXPECT_FALSE(ed.handleKeyDown('A'));
  EXPECT_FALSE(ed.handleKeyDown(0x70));    // F1
  EXPECT_TRUE(ed.handleKeyDown(kVkBack));  // Backspace is always used
  ed.input.focusedId = "comm_search";
  EXPECT_TRUE(ed.handleKeyDown(kVkReturn));
}

TEST_F(EditorCore, BackspaceRemovesWholeCharacters) {
  ed.input.focusedId = "rename_input";
  ed.renameInput = "a\xC3\xA9\xF0\x9F\x98\x80";  // a, e-acute (2 bytes), a 4-byte emoji
  EXPECT_TRUE(ed.handleKeyDown(kVkBack));
  EXPECT_EQ(ed.renameInput, "a\xC3\xA9");
  EXPECT_TRUE(ed.handleKeyDown(kVkBack));
  EXPECT_EQ(ed.renameInput, "a");
  EXPECT_TRUE(ed.handleKeyDown(kVkBack));
  EXPECT_TRUE(ed.handleKeyDown(kVkBack));  // empty stays empty
  EXPECT_EQ(ed.renameInput, "");

  // Text that did not come from typing (a name from the state file) may be broken UTF-8: each
  // broken byte is a character of its own, and Backspace removes one.
  ed.renameInput = "ab\x80\x80\x80\x80\x80";
  EXPECT_TRUE(ed.handleKeyDown(kVkBack));
  EXPECT_EQ(ed.renameInput, "ab\x80\x80\x80\x80");

  ed.input.focusedId = "color_hex";
  ed.colorHexInput = "#00B4FF";
  EXPECT_TRUE(ed.handleKeyDown(kVkBack));
  EXPECT_EQ(ed.colorHexInput, "#00B4F");
}

// --- Characters -------------------------------------------------------------------------------

TEST_F(EditorCore, EachFieldTakesCharactersWhileShorterThanItsLimit) {
  struct Field {
    std::string_view id;
    std::string Editor::*text;
    size_t limit;
  };
  const Field fields[] = {
      {"login_ident", &Editor::loginIdent, 60},   {"login_email", &Editor::loginEmail, 80},
      {"login_pass", &Editor::loginPass, 60},     {"share_name", &Editor::shareName, 50},
      {"share_desc", &Editor::shareDesc, 160},    {"comm_search", &Editor::commSearch, 40},
      {"rename_input", &Editor::renameInput, 40},
  };
  for (const Field& f : fields) {
    ed.input.focusedId = f.id;
    ed.*f.text = "";
    for (size_t i = 0; i + 1 < f.limit; ++i)
      ed.handleChar('a');
    ASSERT_EQ((ed.*f.text).size(), f.limit - 1) << f.id;
    ed.handleChar(U'\u00E9');  // 2 bytes, counted before appending: still taken
    EXPECT_EQ((ed.*f.text).size(), f.limit + 1) << f.id;
    EXPECT_EQ((ed.*f.text).substr(f.limit - 1), "\xC3\xA9") << f.id;
    ed.handleChar('b');
    EXPECT_EQ((ed.*f.text).size(), f.limit + 1) << f.id;
  }
}

TEST_F(EditorCore, ControlCharactersSurrogatesAndNonCharactersAreIgnored) {
  ed.input.focusedId = "share_name";
  for (char32_t ch : {char32_t{0}, char32_t{9}, char32_t{10}, char32_t{31}, char32_t{127},
                      char32_t{0xD800}, char32_t{0xDBFF}, char32_t{0xDC00}, char32_t{0xDFFF},
                      char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
    ed.handleChar(ch);
  }
  EXPECT_EQ(ed.shareName, "");
  ed.handleChar(' ');
  ed.handleChar(U'\u20AC');      // 3 bytes
  ed.handleChar(U'\U0001F600');  // a whole code point beyond 16 bits: 4 bytes
  EXPECT_EQ(ed.shareName, " \xE2\x82\xAC\xF0\x9F\x98\x80");

  ed.input.focusedId.clear();  // nothing focused: nothing changes
  ed.handleChar('x');
  EXPECT_EQ(ed.shareName, " \xE2\x82\xAC\xF0\x9F\x98\x80");
  ed.input.focusedId = "some_other_widget";
  ed.handleChar('x');
  EXPECT_EQ(ed.shareName, " \xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST_F(EditorCore, PasteTakesTheCharactersAFieldWouldTake) {
  ed.input.focusedId = "rename_input";
  ed.handlePaste("line one\r\nline\ttwo\xFF!");  // controls and broken bytes dropped
  EXPECT_EQ(ed.renameInput, "line onelinetwo!");

  ed.renameInput = std::string(37, 'x');
  ed.handlePaste("abcdef");  // stops once the field is full
  EXPECT_EQ(ed.renameInput, std::string(37, 'x') + "abc");

  ed.input.focusedId = "color_hex";
  ed.colorHexInput = "";
  ed.handlePaste(" #ff8800\n");  // the blank and newline are not hex and are skipped
  EXPECT_EQ(ed.state.config.color, "#FF8800");
  EXPECT_EQ(h.configChanges(), 1);

  ed.input.focusedId.clear();
  ed.handlePaste("ignored");
  EXPECT_EQ(ed.renameInput, std::string(37, 'x') + "abc");
}

TEST_F(EditorCore, PasteThroughTheScriptKey) {
  ed.input.focusedId = "share_desc";
  h.run("clipboard \"say \\\"hi\\\" \\\\o/\"\nkey Ctrl+V");
  EXPECT_EQ(ed.shareDesc, "say \"hi\" \\o/");
}

// --- Hex colour field -------------------------------------------------------------------------

TEST_F(EditorCore, HexFieldTakesDigitsAndAppliesOnEnterOrTheSixthDigit) {
  ed.input.focusedId = "color_hex";
  ed.colorHexInput = "";
  for (char32_t ch : U"abc")
    if (ch) ed.handleChar(ch);
  EXPECT_EQ(ed.colorHexInput, "#ABC");
  EXPECT_EQ(ed.state.config.color, "#00b4ff");  // nothing applied yet
  EXPECT_EQ(h.configChanges(), 0);
  EXPECT_TRUE(ed.handleKeyDown(kVkReturn));
  EXPECT_EQ(ed.state.config.color, "#AABBCC");
  EXPECT_EQ(ed.colorHexInput, "#AABBCC");
  EXPECT_EQ(ed.input.focusedId, "");
  EXPECT_EQ(h.configChanges(), 1);

  ed.input.focusedId = "color_hex";
  ed.colorHexInput = "";
  for (char32_t ch : U"ff0000")
    if (ch) ed.handleChar(ch);
  EXPECT_EQ(ed.state.config.color, "#FF0000");  // applied on the sixth digit
  EXPECT_EQ(h.configChanges(), 2);
  EXPECT_DOUBLE_EQ(ed.colorPickerHue, 0);
  EXPECT_DOUBLE_EQ(ed.colorPickerSat, 1);
  EXPECT_DOUBLE_EQ(ed.colorPickerVal, 1);

  ed.handleChar('1');  // a seventh digit is ignored
  ed.handleChar('#');  // so is "#" once the field holds text
  EXPECT_EQ(ed.colorHexInput, "#FF0000");
  ed.colorHexInput = "#1";
  ed.handleChar('g');
  ed.handleChar('#');
  ed.handleChar(U'\u00E9');
  EXPECT_EQ(ed.colorHexInput, "#1");
}

TEST_F(EditorCore, CommitColorHexAcceptsThreeOrSixDigitsOnly) {
  struct Case {
    std::string_view entry;
    std::string_view color;  // the colour afterwards
  };
  const Case cases[] = {
      {"#abc", "#AABBCC"},       {"abcdef", "#ABCDEF"},   {" #123456 ", "#123456"},
      {"\t0a0B0c\n", "#0A0B0C"}, {"##123456", "#0A0B0C"}, {"#12345g", "#0A0B0C"},
      {"", "#0A0B0C"},           {"#1234", "#0A0B0C"},    {"#1234567", "#0A0B0C"},
      {"# 123456", "#0A0B0C"},   {"0x1234", "#0A0B0C"},
  };
  for (const Case& c : cases) {
    ed.colorHexInput = c.entry;
    const std::string before = ed.state.config.color;
    const int64_t saves = h.configChanges();
    ed.commitColorHex();
    EXPECT_EQ(ed.state.config.color, c.color) << c.entry;
    EXPECT_EQ(ed.colorHexInput, c.color) << c.entry;  // a refused entry shows the colour again
    EXPECT_EQ(h.configChanges() - saves, ed.state.config.color != before ? 1 : 0) << c.entry;
  }
}

// --- Escape -----------------------------------------------------------------------------------

TEST_F(EditorCore, EscapeClosesOneLayerPerPressInnermostFirst) {
  ed.presetMenuOpen = true;
  ed.colorPickerOpen = true;
  ed.openModal(modal::kRename);
  ed.input.focusedId = "rename_input";
  ed.modalError = "Name cannot be empty.";
  const uint64_t generation = ed.modalGeneration;

  EXPECT_TRUE(ed.handleKeyDown(kVkEscape));
  EXPECT_EQ(ed.activeModal, "");
  EXPECT_EQ(ed.input.focusedId, "");
  EXPECT_EQ(ed.modalError, "");
  EXPECT_GT(ed.modalGeneration, generation);
  EXPECT_TRUE(ed.colorPickerOpen);

  EXPECT_TRUE(ed.handleKeyDown(kVkEscape));
  EXPECT_FALSE(ed.colorPickerOpen);
  EXPECT_TRUE(ed.presetMenuOpen);

  ed.input.focusedId = "color_hex";
  ed.colorHexInput = "#12";
  EXPECT_TRUE(ed.handleKeyDown(kVkEscape));  // the unfinished entry is thrown away
  EXPECT_EQ(ed.input.focusedId, "");
  EXPECT_EQ(ed.colorHexInput, "#00B4FF");
  EXPECT_TRUE(ed.presetMenuOpen);

  EXPECT_TRUE(ed.handleKeyDown(kVkEscape));
  EXPECT_FALSE(ed.presetMenuOpen);
  EXPECT_FALSE(ed.handleKeyDown(kVkEscape));

  // Through the script the last one hides the window, as the host does.
  ed.presetMenuOpen = true;
  h.run("key Escape");
  EXPECT_FALSE(h.session->editorHidden);
  h.run("key Escape");
  EXPECT_TRUE(h.session->editorHidden);
}

TEST_F(EditorCore, OpeningAndClosingDialogsBumpsTheGeneration) {
  const uint64_t g0 = ed.modalGeneration;
  ed.modalError = "old";
  ed.openModal(modal::kLogin);
  EXPECT_EQ(ed.activeModal, "login");
  EXPECT_EQ(ed.modalError, "");
  EXPECT_EQ(ed.modalGeneration, g0 + 1);
  ed.modalBusy = true;
  ed.googleWait = true;
  ed.closeModal();
  EXPECT_EQ(ed.modalGeneration, g0 + 2);
  EXPECT_FALSE(ed.googleWait);
  EXPECT_FALSE(ed.modalBusy);  // the dialog's request is cancelled with it
}

// --- Wheel ------------------------------------------------------------------------------------

TEST_F(EditorCore, WheelScrollsWithinBoundsWhateverTheDelta) {
  struct Case {
    int64_t delta;
    double target;
  };
  ed.settingsScrollLimit = 100;
  const Case cases[] = {
      {-120, 48},  // one notch toward the user: 48 pixels further down
      {-120, 96},
      {-120, 100},  // never past the end
      {120, 52},
      {std::numeric_limits<int64_t>::max(), 0},
      {std::numeric_limits<int64_t>::min(), 100},
      {-1, 100},
      {std::numeric_limits<int64_t>::max(), 0},
  };
  for (const Case& c : cases) {
    ed.handleScroll(c.delta);
    EXPECT_DOUBLE_EQ(ed.pageAnim.settingsTargetScrollY, c.target) << c.delta;
  }
  EXPECT_TRUE(ed.hasActiveAnimations());

  ed.activePage = kPageCommunity;
  ed.handleScroll(-120);
  EXPECT_DOUBLE_EQ(ed.pageAnim.commTargetScrollY, 48);
  for (int i = 0; i < 3; ++i)
    ed.handleScroll(std::numeric_limits<int64_t>::min());
  EXPECT_GT(ed.pageAnim.commTargetScrollY, 1e9);  // the page clamps it to its list
  EXPECT_LE(ed.pageAnim.commTargetScrollY, 1e12);
  ed.handleScroll(std::numeric_limits<int64_t>::max());
  EXPECT_EQ(ed.pageAnim.commTargetScrollY, 0);

  ed.openModal(modal::kRename);  // the wheel does nothing under a dialog
  ed.handleScroll(-120);
  EXPECT_EQ(ed.pageAnim.commTargetScrollY, 0);
}

// --- Toast ------------------------------------------------------------------------------------

TEST_F(EditorCore, ToastShowsForAboutThreeSecondsThenStaysGone) {
  h.run("move 10 10");
  ed.showToast("Created preset: Custom 1");
  h.run("move 11 10\nwait 3100");
  ASSERT_EQ(ed.statusToast, "Created preset: Custom 1");
  EXPECT_TRUE(ed.hasActiveAnimations());  // a toast on display keeps the frames coming
  h.run("wait 150");
  EXPECT_EQ(ed.statusToast, "");
  EXPECT_FALSE(ed.hasActiveAnimations());
  h.run("move 12 10\nwait 1000");
  EXPECT_EQ(ed.statusToast, "");  // it does not come back on the next frame
}

TEST_F(EditorCore, ToastDrawsAndAPressOnItDismissesIt) {
  ed.showToast("Signed out.");
  h.run("move 10 10\nwait 28");  // two frames into the fade-in
  const std::optional<Rect> box = toastRect(ed, 960, 620);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->right(), 940);   // 20 pixels from the right edge
  EXPECT_GT(box->bottom(), 600);  // still sliding up
  // The dot left of the text is drawn at full opacity in the accent.
  EXPECT_EQ(h.pixel(box->x + 14, box->y + 17), ColorAccent);

  h.run("click " + std::to_string(box->x + 2) + " " + std::to_string(box->y + 20));
  EXPECT_EQ(ed.statusToast, "");
  EXPECT_EQ(ed.pageAnim.toastTimer, 0);
  EXPECT_FALSE(toastRect(ed, 960, 620));
}

TEST_F(EditorCore, ErrorToastUsesTheDangerDot) {
  ed.showToast("HTTP 500", true);
  h.run("wait 500");
  const std::optional<Rect> box = toastRect(ed, 960, 620);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->bottom(), 600);  // fully in: 20 pixels above the bottom edge
  EXPECT_EQ(h.pixel(box->x + 14, box->y + 17), ColorDanger);
}

// --- Frame ------------------------------------------------------------------------------------

TEST_F(EditorCore, BuffersBelowOneHundredPixelsAreLeftAlone) {
  for (const auto& [w, hgt] : {std::pair<int64_t, int64_t>{99, 620}, {620, 99}, {99, 99}}) {
    RgbaImage img(w, hgt);
    ed.input.justPressed = true;
    ed.render(img.view());
    EXPECT_EQ(img.pixel(w / 2, hgt / 2), (Color{0, 0, 0, 0})) << w << "x" << hgt;
    EXPECT_FALSE(ed.input.justPressed);  // a press is not kept for a later frame
  }
  RgbaImage img(100, 100);
  ed.render(img.view());
  EXPECT_EQ(img.pixel(0, 99), ColorAppBg);  // the window's margin below the header
}

TEST(EditorFrame, SidebarIsNarrowBelow1280Pixels) {
  for (const auto& [w, cardX] : {std::pair<int64_t, int64_t>{1279, 282}, {1280, 314}}) {
    EditorHarness h(defaultAppState(), EditorHarnessOptions{.width = w, .height = 700});
    const int64_t y = 400;
    EXPECT_EQ(h.pixel(17, y), ColorAppBg) << w;
    EXPECT_NE(h.pixel(18, y), ColorAppBg) << w;  // the preview card
    EXPECT_NE(h.pixel(cardX - 17, y), ColorAppBg) << w;
    EXPECT_EQ(h.pixel(cardX - 16, y), ColorAppBg) << w;
    EXPECT_EQ(h.pixel(cardX - 1, y), ColorAppBg) << w;
    EXPECT_NE(h.pixel(cardX, y), ColorAppBg) << w;  // the settings card
    EXPECT_NE(h.pixel(w - 19, y), ColorAppBg) << w;
    EXPECT_EQ(h.pixel(w - 18, y), ColorAppBg) << w;
  }
}

// The Inner lines tab's row of the given order (0 = the top row) in a 960 x 620 window.
Rect innerLinesRow(int64_t order) {
  return Rect{18 + 248 + 16, 70 + 58 + 48 * order, 960 - 248 - 52, 48};
}

std::string dragLine(Point from, Point to) {
  return "drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " +
         std::to_string(to.x) + " " + std::to_string(to.y) + "\n";
}

TEST(EditorFrame, ASliderDragWritesTheSettingsTellsTheHostAndUploadsOnce) {
  AppState state = defaultAppState();
  state.customPresets["Mine"] = state.config;
  state.activePreset = "Mine";
  state.authToken = "token-1";
  state.authUser = "ana";
  EditorHarness h(state, EditorHarnessOptions{.start = false, .fakeService = true});
  h.server->setHandler(testing::acceptUploadsAs(7, "Mine"));
  const Point tab = {18 + 248 + 16 + 17 + 210 + 103, 98};
  h.run(testing::clickAt(tab));
  ASSERT_EQ(h.ed->activeTab, kTabInner);

  const SliderRowLayout thickness = sliderRowLayout(innerLinesRow(5));  // "Inner Line Thickness"
  const int64_t changesBefore = h.configChanges();
  h.run(dragLine({thickness.track.x, thickness.centerY},
                 {thickness.track.right(), thickness.centerY}));
  EXPECT_EQ(h.state.config.innerThickness, 10);  // the whole range, written back as a whole number
  EXPECT_EQ(h.state.customPresets.at("Mine").innerThickness, 10);
  // One save per frame in which the value moved, not per frame of the drag.
  EXPECT_GT(h.configChanges(), changesBefore);
  EXPECT_LE(h.configChanges() - changesBefore, 10);
  EXPECT_TRUE(h.server->requests().empty());  // the upload waits for the pause

  h.run("wait 2000");
  int posts = 0;
  for (const testing::RecordedRequest& r : h.server->requests())
    posts += r.method == "POST";
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(h.state.cloudIds.at("Mine"), 7);
}

TEST(EditorFrame, APressOnTheToastReachesNothingBeneathIt) {
  // Outlines and centre dot off: the "Rotate Hue" row is the General tab's fifth, and in a
  // window 460 high the toast lies over its switch.
  AppState state = defaultAppState();
  state.config.outline = false;
  state.config.centerDot = false;
  state.config.enableHue = false;
  const int64_t w = 960, hgt = 460;
  EditorHarness h(state, EditorHarnessOptions{.width = w, .height = hgt});
  const Rect hueRow{18 + 248 + 16, 70 + 58 + 76 + 46 + 46 + 46 + 46, w - 248 - 52, 46};
  const Point sw = toggleRowSwitchAt(hueRow);
  const Point press{sw.x + kSwitchWidth / 2, sw.y + kSwitchHeight / 2 + 4};

  h.ed->showToast("Signed out.");
  h.run("move 4 450\nwait 600");
  const std::optional<Rect> box = toastRect(*h.ed, w, hgt);
  ASSERT_TRUE(box);
  ASSERT_TRUE(press.x >= box->x && press.x <= box->right() && press.y >= box->y &&
              press.y <= box->bottom());
  h.run(testing::clickAt(press));
  EXPECT_EQ(h.ed->statusToast, "");
  EXPECT_FALSE(h.state.config.enableHue);

  // Without the toast the same press flips the switch: the test presses where it should.
  h.run(testing::clickAt(press));
  EXPECT_TRUE(h.state.config.enableHue);
}

TEST(EditorFrame, RowsUnderAnOpenMenuDoNotLightUpUnderTheMouse) {
  AppState state = defaultAppState();
  state.customPresets["Custom 1"] = state.config;
  state.customPresets["Custom 2"] = state.config;
  EditorHarness h(state);
  const HeaderLayout g = testing::headerGeometry(*h.fonts, 960, false);
  const PresetMenuLayout m = testing::presetMenuGeometry(g, 620, 2);
  const Point overMenuRow{m.menu.x + 40, m.ownRow(1).center().y};
  const Point besideMenu{m.menu.right() + 20, overMenuRow.y};  // the same settings row
  const auto moveTo = [](Point p) {
    return "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 300\n";
  };

  // Menu closed: the mouse there lights up the settings row, which shows beside the menu.
  h.run(moveTo({4, 610}));
  const Color unlit = h.pixel(besideMenu.x, besideMenu.y);
  h.run(moveTo(overMenuRow));
  ASSERT_NE(h.pixel(besideMenu.x, besideMenu.y), unlit);

  // Menu open over that row: only the menu row under the mouse lights up.
  h.run(testing::clickAt(g.presetSelector) + moveTo(overMenuRow));
  ASSERT_TRUE(h.ed->presetMenuOpen);
  EXPECT_EQ(h.pixel(besideMenu.x, besideMenu.y), unlit);
  EXPECT_EQ(h.ed->input.mouseX, overMenuRow.x);  // the real mouse is back after the frame
}

TEST(EditorFrame, ADragGoesOnUnderTheToast) {
  AppState state = defaultAppState();
  state.config.outline = false;
  state.config.centerDot = false;
  // "Rotate Crosshair", the General tab's fourth row; in a window 420 high the toast lies over
  // the right part of its track.
  EditorHarness h(state, EditorHarnessOptions{.width = 960, .height = 420});
  const Rect rotationRow{18 + 248 + 16, 70 + 58 + 76 + 46 + 46 + 46, 960 - 248 - 52, 46};
  const SliderRowLayout slider = sliderRowLayout(rotationRow);
  h.ed->showToast("Created preset: Custom 1");
  h.run("move 4 410\nwait 300");
  const std::optional<Rect> toast = toastRect(*h.ed, 960, 420);
  ASSERT_TRUE(toast);
  const Point start{slider.track.x + 10, slider.centerY};
  const Point under{toast->x + 20, toast->y + 10};
  ASSERT_LT(start.x, toast->x);
  ASSERT_GT(under.x, slider.track.x);
  ASSERT_LT(under.x, slider.track.right());

  h.run("move " + std::to_string(start.x) + " " + std::to_string(start.y) + "\ndown\nmove " +
        std::to_string(under.x) + " " + std::to_string(under.y));
  ASSERT_FALSE(h.ed->statusToast.empty());
  EXPECT_EQ(h.ed->input.activeId, "rot_ch");
  const double want =
      180.0 * static_cast<double>(under.x - slider.track.x) / static_cast<double>(slider.track.w);
  EXPECT_NEAR(h.state.config.rotation, want, 1.5);  // the slider follows the mouse under the toast
  h.run("up");
}

TEST(EditorStart, TheFirstCloudDownloadWaitsForStart) {
  AppState state = defaultAppState();
  state.authToken = "token-1";
  state.authUser = "ana";
  EditorHarness h(state, EditorHarnessOptions{.start = false, .fakeService = true});
  h.server->setReply(200, "[]");
  h.run("wait 1000");
  EXPECT_TRUE(h.server->requests().empty());  // creating the editor asked nothing
  h.ed->start();
  h.run("wait 1000");
  ASSERT_EQ(h.server->requests().size(), 1u);
  EXPECT_EQ(h.server->requests()[0].method, "GET");
  EXPECT_EQ(h.server->requests()[0].header("Authorization"), "Bearer token-1");
  h.ed->start();  // once only
  h.run("wait 1000");
  EXPECT_EQ(h.server->requests().size(), 1u);
}

TEST(EditorStart, SignedOutStartAsksNothing) {
  EditorHarness h(defaultAppState(), EditorHarnessOptions{.fakeService = true});
  h.run("wait 1000");
  EXPECT_TRUE(h.server->requests().empty());
}

}  // namespace
}  // namespace pinmark
