// The settings card: tab switching and its indicator, content heights and scrolling, the press
// gate of the clipped body, the General tab's switches and colour row, and the line tabs with
// their show switches, link rows and slider ranges. Driven through scripted frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "editor/frame_parts.h"
#include "editor_test_support.h"
#include "ui/palette.h"

namespace pinmark {
namespace {

using testing::EditorHarness;
using testing::EditorHarnessOptions;

// The card on a 960-pixel-wide window: x 282, width 660, tabs 206 wide from x 299, the body
// from y 128 down to 8 pixels above the card's bottom.
constexpr int64_t kCardX = 282, kCardY = 70, kCardW = 660, kRight = kCardX + kCardW;
constexpr int64_t kBodyTop = 128;
constexpr int64_t kTabW = 206;
constexpr int64_t tabX(int i) {
  return kCardX + 17 + i * (kTabW + 4);
}
// A switch of a row at top y (rows 46 or 48 high): track at (884, y + (rowH - 22) / 2).
constexpr int64_t kSwitchClickX = kRight - 58 + 20;
// Slider track from x 632, 220 wide.
constexpr int64_t kTrackX = 632, kTrackW = 220;

std::string click(int64_t x, int64_t y) {
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
std::string drag(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  return "drag " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
         std::to_string(y2) + "\n";
}

AppState stateWith(bool outline, bool centerDot, bool hue) {
  AppState s = defaultAppState();
  s.config.outline = outline;
  s.config.centerDot = centerDot;
  s.config.enableHue = hue;
  return s;
}

// --- Heights and scrolling --------------------------------------------------------------------

TEST(SettingsPanel, ContentHeightFollowsTheTabAndItsSwitches) {
  struct Case {
    bool outline, centerDot, hue;
    int64_t height;
  };
  const Case cases[] = {
      {false, false, false, 314}, {true, false, false, 406}, {false, true, false, 360},
      {false, false, true, 360},  {true, true, true, 498},
  };
  for (const Case& c : cases) {
    EditorHarness h(stateWith(c.outline, c.centerDot, c.hue));
    EXPECT_EQ(calcSettingsTabHeight(h.editor()), c.height) << c.outline << c.centerDot << c.hue;
  }
  EditorHarness h;
  for (int tab : {kTabInner, kTabOuter}) {
    h.editor().activeTab = tab;
    EXPECT_EQ(calcSettingsTabHeight(h.editor()), 344);
  }
  h.editor().activeTab = 7;
  EXPECT_EQ(calcSettingsTabHeight(h.editor()), 300);
}

TEST(SettingsPanel, MaxScrollIsWhatDoesNotFitAndTheWheelStaysWithinIt) {
  {
    EditorHarness h(stateWith(true, true, true));  // 498 high in a body of 468
    EXPECT_EQ(h.editor().settingsScrollLimit, 30);
    h.run("move 600 300\nwheel -120\nwait 1000");
    EXPECT_EQ(h.editor().settingsScrollY, 30);
    h.run("wheel 60\nwait 1000");
    EXPECT_EQ(h.editor().settingsScrollY, 6);
  }
  {
    EditorHarness h(stateWith(false, false, false));  // fits: nothing to scroll
    EXPECT_EQ(h.editor().settingsScrollLimit, 0);
    h.run("move 600 300\nwheel -360\nwait 1000");
    EXPECT_EQ(h.editor().settingsScrollY, 0);
  }
}

TEST(SettingsPanel, CollapsingRowsWhileScrolledGlidesBackWithinTheNewMaximum) {
  EditorHarness h(stateWith(true, true, true), EditorHarnessOptions{.height = 500});
  Editor& ed = h.editor();
  h.run("move 600 300\nwheel -1200\nwait 1000");
  EXPECT_EQ(ed.settingsScrollLimit, 498 - 348);
  ASSERT_EQ(ed.settingsScrollY, 150);
  // "Rotate Hue" (row top 526) is at 376 now: turning it off hides the "Hue Angle" row.
  h.run(click(kSwitchClickX, 526 - 150 + 23));
  EXPECT_FALSE(ed.state.config.enableHue);
  EXPECT_EQ(ed.settingsScrollLimit, 452 - 348);
  h.run("wait 1000");
  EXPECT_EQ(ed.settingsScrollY, 452 - 348);
}

TEST(SettingsPanel, ScrollBarThumbShowsOnlyWhenTheContentDoesNotFit) {
  // The thumb is 4 pixels wide at x + w - 8 (x 934..937); the rows under it are the same a
  // few pixels to its left, so the pixel at x 931 shows what the thumb is laid over.
  const auto thumbOver = [](Color under) {
    RgbaImage px(1, 1);
    fillRectBlend(px.view(), 0, 0, 1, 1, under);
    blendPixel(px.view(), 0, 0, Color{100, 116, 139, 130});
    return px.pixel(0, 0);
  };
  const auto hasThumb = [&](const EditorHarness& h, int64_t y) {
    return h.pixel(kRight - 7, y) == thumbOver(h.pixel(kRight - 11, y));
  };
  const auto noThumb = [&](const EditorHarness& h, int64_t y) {
    return h.pixel(kRight - 7, y) == h.pixel(kRight - 11, y);
  };

  EditorHarness tall;  // 406 high in a body of 468: it fits
  EXPECT_EQ(tall.editor().settingsScrollLimit, 0);
  for (int64_t y : {140, 300, 420})
    EXPECT_TRUE(noThumb(tall, y)) << y;

  // In a body of 348: thumb (414 - 74) * 348 / 406 = 291 high, from y 132 at the top.
  EditorHarness h(defaultAppState(), EditorHarnessOptions{.height = 500});
  EXPECT_EQ(h.editor().settingsScrollLimit, 58);
  EXPECT_TRUE(noThumb(h, 131));
  for (int64_t y : {134, 300, 420})
    EXPECT_TRUE(hasThumb(h, y)) << y;
  EXPECT_TRUE(noThumb(h, 132 + 291));
  // At the bottom of its range it starts at 132 + 58 * (340 - 291) / 58 = 181.
  h.run("move 600 300\nwheel -1200\nwait 1000");
  EXPECT_TRUE(noThumb(h, 180));
  for (int64_t y : {183, 300, 460})
    EXPECT_TRUE(hasThumb(h, y)) << y;
}

// --- Press gating -----------------------------------------------------------------------------

TEST(SettingsPanel, RowsOutsideTheVisibleBodyTakeNoPress) {
  // Window 500 high: the body ends at y 476; "Rotate Hue" (row top 480) lies below it.
  EditorHarness h(defaultAppState(), EditorHarnessOptions{.height = 500});
  Editor& ed = h.editor();
  h.run(click(kSwitchClickX, 480 + 23));
  EXPECT_FALSE(ed.state.config.enableHue);
  EXPECT_EQ(h.configChanges(), 0);

  // Scrolled to the bottom (58): the same row is at 422 and takes the press.
  h.run("move 600 300\nwheel -360\nwait 1000");
  ASSERT_EQ(ed.settingsScrollY, 58);
  h.run(click(kSwitchClickX, 422 + 23));
  EXPECT_TRUE(ed.state.config.enableHue);
  EXPECT_EQ(h.configChanges(), 1);
}

TEST(SettingsPanel, ARowHalfUnderTheHeaderTakesPressesOnlyInItsVisiblePart) {
  EditorHarness h(stateWith(true, true, true));
  Editor& ed = h.editor();
  h.run("move 600 300\nwheel -55\nwait 1000");  // 22 pixels down
  ASSERT_EQ(ed.settingsScrollY, 22);
  // The green swatch is centred at y 150 - 22 = 128, the body's first row: its upper half is
  // clipped away under the header (and is no tab either: the tabs end at 114).
  const int64_t greenX = kRight - 212;
  h.run(click(greenX, 124));
  EXPECT_EQ(ed.state.config.color, "#00b4ff");
  EXPECT_EQ(ed.activeTab, kTabGeneral);
  h.run(click(greenX, 127));
  EXPECT_EQ(ed.state.config.color, "#00b4ff");
  h.run(click(greenX, 128));
  EXPECT_EQ(ed.state.config.color, "#00ff00");
  EXPECT_EQ(h.configChanges(), 1);
}

TEST(SettingsPanel, ACardTooShortForItsBodyShowsOnlyTheTabsAndEditsNothing) {
  EditorHarness h(defaultAppState(), EditorHarnessOptions{.height = 170});  // card 84 high
  Editor& ed = h.editor();
  h.run(click(kRight - 212, 150));  // where the green swatch would be
  EXPECT_EQ(ed.state.config.color, "#00b4ff");
  EXPECT_EQ(h.configChanges(), 0);
  h.run(click(tabX(1) + 50, 100));  // the tabs still work
  EXPECT_EQ(ed.activeTab, kTabInner);
}

// --- Tabs -------------------------------------------------------------------------------------

TEST(SettingsPanel, TabClickSwitchesTabMovesTheIndicatorAndScrollsToTheTop) {
  EditorHarness h(stateWith(true, true, true));
  Editor& ed = h.editor();
  // The underline bar of the active tab: 64 wide, centred in the tab, at y 112.
  const auto underlineAt = [&](int tab) {
    const int64_t barX = tabX(tab) + (kTabW - 64) / 2;
    return h.pixel(barX + 32, kCardY + 42) == ColorAccent;
  };
  EXPECT_TRUE(underlineAt(0));  // already on the first frame
  EXPECT_FALSE(underlineAt(1));

  h.run("move 600 300\nwheel -120\nwait 1000");
  ASSERT_EQ(ed.settingsScrollY, 30);
  h.run(click(tabX(2) + 100, kCardY + 28) + "wait 1000");
  EXPECT_EQ(ed.activeTab, kTabOuter);
  EXPECT_TRUE(underlineAt(2));
  EXPECT_FALSE(underlineAt(0));
  EXPECT_EQ(ed.pageAnim.settingsTargetScrollY, 0);

  h.run(click(tabX(0) + 100, kCardY + 28) + "wait 1000");
  h.run("wheel -120\nwait 1000");
  ASSERT_EQ(ed.settingsScrollY, 30);
  h.run(click(tabX(0) + 1, kCardY + 12));  // the active tab again, on its top-left corner
  EXPECT_TRUE(ed.hasActiveAnimations());
  h.run("wait 1000");
  EXPECT_EQ(ed.settingsScrollY, 0);
  EXPECT_EQ(h.configChanges(), 0);  // switching tabs edits nothing
}

// --- General tab ------------------------------------------------------------------------------

TEST(SettingsPanel, GeneralSwitchesShowTheRowsUnderThem) {
  EditorHarness h(stateWith(false, false, false));
  Editor& ed = h.editor();
  // Rows: colour 128..204, Outlines 204, Center Dot 250, Opacity 296, Rotate 342, Hue 388.
  h.run(click(kSwitchClickX, 250 + 23));
  EXPECT_TRUE(ed.state.config.centerDot);
  EXPECT_EQ(calcSettingsTabHeight(ed), 360);
  // "Center Dot Size" now sits at 296: drag it to the far right.
  h.run(drag(kTrackX + 10, 296 + 23, kTrackX + kTrackW + 40, 296 + 23));
  EXPECT_EQ(ed.state.config.dotSize, 12);
  h.run(click(kSwitchClickX, 204 + 23));  // Outlines on: two rows under it
  EXPECT_TRUE(ed.state.config.outline);
  h.run(drag(kTrackX + 100, 250 + 23, kTrackX - 50, 250 + 23));
  EXPECT_DOUBLE_EQ(ed.state.config.outlineOpacity, 0.1);
  h.run(drag(kTrackX, 296 + 23, kTrackX + kTrackW, 296 + 23));
  EXPECT_EQ(ed.state.config.outlineThickness, 6);
  EXPECT_EQ(ed.state.config.dotSize, 12);  // the rows moved down, each drag hit its own
  // Rotate Hue, now at 204 + 46 * 7, shows "Hue Angle" under it.
  h.run(click(kSwitchClickX, 526 + 23));
  EXPECT_TRUE(ed.state.config.enableHue);
  h.run(drag(kTrackX, 572 + 23, kTrackX + kTrackW / 2, 572 + 23));
  EXPECT_EQ(ed.state.config.hue, 90);
}

TEST(SettingsPanel, SwatchesStoreTheirTextAndSelectIgnoringCase) {
  EditorHarness h;
  Editor& ed = h.editor();
  const int64_t orangeX = kRight - 212 + 26 * 6, cy = kBodyTop + 22;
  h.run(click(orangeX, cy) + "move 10 10");
  EXPECT_EQ(ed.state.config.color, "#ff8800");
  EXPECT_EQ(ed.colorHexInput, "#FF8800");
  EXPECT_EQ(h.configChanges(), 1);
  EXPECT_NEAR(ed.colorPickerHue, 32, 0.1);
  EXPECT_DOUBLE_EQ(ed.colorPickerSat, 1);
  EXPECT_DOUBLE_EQ(ed.colorPickerVal, 1);

  // The ring of the selected swatch (radius 10.5, width 2) covers a point 11 pixels to the
  // right of the centre; the others' ring (radius 9) does not.
  const Color selectedRing = h.pixel(orangeX + 11, cy);
  EXPECT_GT(selectedRing.r, 200);
  for (std::string_view stored : {"#FF8800", "#Ff8800"}) {
    ed.state.config.color = stored;
    ed.syncFromConfig();
    h.run("move 11 10");
    EXPECT_EQ(h.pixel(orangeX + 11, cy), selectedRing) << stored;
  }
  ed.state.config.color = "#ff8801";
  ed.syncFromConfig();
  h.run("move 12 10");
  EXPECT_LT(h.pixel(orangeX + 11, cy).r, 60);
  EXPECT_EQ(h.configChanges(), 1);  // showing a colour saves nothing
}

TEST(SettingsPanel, HexFieldTypingAppliesOnlyWholeColours) {
  EditorHarness h;
  Editor& ed = h.editor();
  const std::string focusField = click(kRight - 102 + 40, kBodyTop + 52);
  struct Case {
    std::string typed;
    std::string color;  // the colour afterwards
    std::string field;  // the field afterwards
  };
  const Case cases[] = {
      {"12", "#00b4ff", "#00B4FF"},    // too short: thrown away
      {"abc", "#AABBCC", "#AABBCC"},   // three digits stand for six
      {"#1f2", "#11FF22", "#11FF22"},  // with the leading "#"
      {"12345", "#11FF22", "#11FF22"},
  };
  for (const Case& c : cases) {
    h.run(focusField);
    ASSERT_EQ(ed.input.focusedId, "color_hex");
    ed.handleKeyDown(kVkEnd);  // the click put the caret where it landed
    for (int i = 0; i < 8; ++i)
      ed.handleKeyDown(kVkBack);
    h.run("text \"" + c.typed + "\"\nkey Enter");
    EXPECT_EQ(ed.state.config.color, c.color) << c.typed;
    EXPECT_EQ(ed.colorHexInput, c.field) << c.typed;
    EXPECT_EQ(ed.input.focusedId, "") << c.typed;
  }
  // Six digits apply as the sixth arrives, with the field still focused.
  h.run(focusField);
  ed.handleKeyDown(kVkEnd);
  for (int i = 0; i < 8; ++i)
    ed.handleKeyDown(kVkBack);
  h.run("text \"00ff80\"");
  EXPECT_EQ(ed.state.config.color, "#00FF80");
  EXPECT_EQ(ed.input.focusedId, "color_hex");
}

TEST(SettingsPanel, AnEntryLeftInTheHexFieldIsAppliedWhenItLosesTheKeyboard) {
  EditorHarness h;
  Editor& ed = h.editor();
  const int64_t changes = h.configChanges();
  ed.input.focusedId = "color_hex";
  ed.colorHexInput = "#F0A";
  h.run("move 10 10");
  EXPECT_EQ(ed.state.config.color, "#00b4ff");  // still typing
  ed.input.focusedId.clear();                   // as a page switch or dialog does
  h.run("move 11 10");
  EXPECT_EQ(ed.state.config.color, "#FF00AA");
  EXPECT_EQ(ed.colorHexInput, "#FF00AA");
  EXPECT_EQ(h.configChanges(), changes + 1);

  ed.colorHexInput = "#zz";  // not a colour: the field shows the colour again
  h.run("move 12 10");
  EXPECT_EQ(ed.colorHexInput, "#FF00AA");
  ed.colorHexInput.clear();  // an empty field is refilled, not applied
  h.run("move 13 10\nmove 14 10");
  EXPECT_EQ(ed.colorHexInput, "#FF00AA");
  EXPECT_EQ(h.configChanges(), changes + 1);
}

TEST(SettingsPanel, ColourBoxAndPaletteButtonToggleThePickerAnchoredUnderThem) {
  EditorHarness h;
  Editor& ed = h.editor();
  const int64_t boxX = kRight - 138, buttonX = kRight - 230, top = kBodyTop + 38;
  h.run(click(boxX + 14, top + 14));
  EXPECT_TRUE(ed.colorPickerOpen);
  EXPECT_EQ(ed.colorPickerAnchorX, boxX);
  EXPECT_EQ(ed.colorPickerAnchorY, top + 28);
  h.run(click(boxX + 14, top + 14));
  EXPECT_FALSE(ed.colorPickerOpen);
  h.run(click(buttonX + 42, top + 14));
  EXPECT_TRUE(ed.colorPickerOpen);
  EXPECT_EQ(ed.colorPickerAnchorX, buttonX);
  h.run(click(buttonX + 84, top + 28));  // far corner included
  EXPECT_FALSE(ed.colorPickerOpen);
  EXPECT_EQ(h.configChanges(), 0);
}

// --- Line tabs --------------------------------------------------------------------------------

// Rows of a line tab (48 high) from the body's top: show switch, opacity, link, horizontal
// length, vertical length, thickness, offset.
constexpr int64_t lineRow(int i) {
  return kBodyTop + 48 * i;
}
constexpr int64_t lineRowMid(int i) {
  return lineRow(i) + 24;
}

TEST(SettingsPanel, ShowSwitchesAlsoMakeTheLinesCustom) {
  for (int tab : {kTabInner, kTabOuter}) {
    AppState s = defaultAppState();
    s.config.customLines = false;
    EditorHarness h(s);
    Editor& ed = h.editor();
    ed.activeTab = tab;
    bool& show = tab == kTabInner ? ed.state.config.innerShow : ed.state.config.outerShow;
    const bool before = show;
    h.run(click(kSwitchClickX, lineRowMid(0)));
    EXPECT_EQ(show, !before) << tab;
    EXPECT_TRUE(ed.state.config.customLines) << tab;
    EXPECT_EQ(h.configChanges(), 1) << tab;
    h.run(click(kSwitchClickX, lineRowMid(0)));
    EXPECT_EQ(show, before) << tab;
    EXPECT_TRUE(ed.state.config.customLines) << tab;  // stays custom
  }
}

TEST(SettingsPanel, LinkedLengthsMoveTogetherAndLinkingCopiesTheHorizontalLength) {
  struct Tab {
    int tab;
    bool CrosshairConfig::*linked;
    int64_t CrosshairConfig::*hLen;
    int64_t CrosshairConfig::*vLen;
  };
  const Tab tabs[] = {
      {kTabInner, &CrosshairConfig::innerLengthLinked, &CrosshairConfig::innerHorizLength,
       &CrosshairConfig::innerVertLength},
      {kTabOuter, &CrosshairConfig::outerLengthLinked, &CrosshairConfig::outerHorizLength,
       &CrosshairConfig::outerVertLength},
  };
  for (const Tab& t : tabs) {
    AppState s = defaultAppState();
    s.config.*t.linked = false;
    s.config.*t.hLen = 10;
    s.config.*t.vLen = 4;
    EditorHarness h(s);
    Editor& ed = h.editor();
    CrosshairConfig& cfg = ed.state.config;
    ed.activeTab = t.tab;
    const auto trackX = [](int64_t value) { return kTrackX + kTrackW * value / 30; };

    // Unlinked: each length moves alone.
    h.run(drag(trackX(4), lineRowMid(4), trackX(6), lineRowMid(4)));
    EXPECT_EQ(cfg.*t.vLen, 6) << t.tab;
    EXPECT_EQ(cfg.*t.hLen, 10) << t.tab;

    h.run(click(kSwitchClickX, lineRowMid(2)));  // link: vertical takes the horizontal
    EXPECT_TRUE(cfg.*t.linked) << t.tab;
    EXPECT_EQ(cfg.*t.vLen, 10) << t.tab;
    EXPECT_EQ(cfg.*t.hLen, 10) << t.tab;

    h.run(drag(trackX(10), lineRowMid(4), trackX(15), lineRowMid(4)));  // vertical drags both
    EXPECT_EQ(cfg.*t.vLen, 15) << t.tab;
    EXPECT_EQ(cfg.*t.hLen, 15) << t.tab;
    h.run(drag(trackX(15), lineRowMid(3), trackX(21), lineRowMid(3)));  // and so does horizontal
    EXPECT_EQ(cfg.*t.hLen, 21) << t.tab;
    EXPECT_EQ(cfg.*t.vLen, 21) << t.tab;

    h.run(click(kSwitchClickX, lineRowMid(2)));  // unlinking changes no length
    EXPECT_FALSE(cfg.*t.linked) << t.tab;
    EXPECT_EQ(cfg.*t.hLen, 21) << t.tab;
    EXPECT_EQ(cfg.*t.vLen, 21) << t.tab;
    h.run(drag(trackX(21), lineRowMid(3), trackX(3), lineRowMid(3)));
    EXPECT_EQ(cfg.*t.hLen, 3) << t.tab;
    EXPECT_EQ(cfg.*t.vLen, 21) << t.tab;
  }
}

TEST(SettingsPanel, LineSlidersReachTheirRangeEnds) {
  struct Case {
    int tab;
    int row;
    int64_t CrosshairConfig::*whole;
    int64_t low, high;
  };
  const Case cases[] = {
      {kTabInner, 6, &CrosshairConfig::innerOffset, 0, 30},
      {kTabOuter, 6, &CrosshairConfig::outerOffset, 0, 40},
      {kTabInner, 5, &CrosshairConfig::innerThickness, 1, 10},
      {kTabOuter, 5, &CrosshairConfig::outerThickness, 1, 10},
  };
  for (const Case& c : cases) {
    EditorHarness h;
    Editor& ed = h.editor();
    ed.activeTab = c.tab;
    h.run(drag(kTrackX + 50, lineRowMid(c.row), kTrackX + kTrackW + 100, lineRowMid(c.row)));
    EXPECT_EQ(ed.state.config.*c.whole, c.high) << c.tab << " " << c.row;
    h.run(drag(kTrackX + 50, lineRowMid(c.row), kTrackX - 100, lineRowMid(c.row)));
    EXPECT_EQ(ed.state.config.*c.whole, c.low) << c.tab << " " << c.row;
  }
  EditorHarness h;
  h.editor().activeTab = kTabOuter;
  h.run(drag(kTrackX, lineRowMid(1), kTrackX + kTrackW / 2, lineRowMid(1)));
  EXPECT_DOUBLE_EQ(h.editor().state.config.outerOpacity, 0.55);
}

}  // namespace
}  // namespace pinmark
