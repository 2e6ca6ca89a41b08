// Preset names as the user meets them: the menu's natural order, the next "Custom N", imports
// that keep every preset (own or built-in) and take a free name, and the toast of a rename.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/records.h"
#include "editor/frame_parts.h"
#include "editor/ops/community_ops.h"
#include "editor/preset_names.h"
#include "editor_test_support.h"

namespace pinmark {
namespace {

using testing::EditorHarness;

TEST(PresetNames, NaturalOrder) {
  struct Case {
    std::string a, b;
    bool less;
  };
  // Digit runs compare by value, so 2 sorts before 10 although '1' precedes '2' as a character.
  // "02" and "2" have equal value, so a tie-break puts "02" first and distinct names never count
  // as equal. The last row's digit runs exceed 64 bits, so parsing them into an integer would
  // overflow.
  const Case cases[] = {
      {"Custom 2", "Custom 10", true},
      {"Custom 10", "Custom 2", false},
      {"Custom 9", "Custom 19", true},
      {"Custom 1", "Custom 1", false},
      {"Custom", "Custom 1", true},
      {"Alpha", "Beta", true},
      {"Custom 02", "Custom 2", true},
      {"Custom 2", "Custom 02", false},
      {"a99999999999999999999999", "a100000000000000000000000", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(presetNameLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(PresetNames, NextCustomAndFreeNames) {
  AppState st = defaultAppState();
  EXPECT_EQ(nextCustomPresetName(st), "Custom 1");
  st.customPresets["Custom 1"] = st.config;
  st.customPresets["Custom 2"] = st.config;
  EXPECT_EQ(nextCustomPresetName(st), "Custom 3");
  // Leaves a gap below "Custom 2": the lowest free number is reused, not the highest plus one.
  st.customPresets.erase("Custom 1");
  EXPECT_EQ(nextCustomPresetName(st), "Custom 1");

  EXPECT_EQ(freePresetName(st, "Fresh"), "Fresh");
  EXPECT_EQ(freePresetName(st, "Custom 2"), "Custom 2 (2)");
  // With the (2) suffix taken as well, the count moves on to (3).
  st.customPresets["Custom 2 (2)"] = st.config;
  EXPECT_EQ(freePresetName(st, "Custom 2"), "Custom 2 (3)");
  EXPECT_EQ(freePresetName(st, "Default Cyan"), "Default Cyan (2)");  // a built-in's name
  EXPECT_EQ(freePresetName(st, ""), "Imported Crosshair");
}

TEST(PresetNames, AnImportKeepsOwnAndBuiltInPresets) {
  EditorHarness h;
  Editor& ed = h.editor();
  // Own and imported settings differ only in colour, so the colour tells which one a name holds.
  CrosshairConfig mine = ed.state.config;
  mine.color = "#123456";
  ed.state.customPresets["Night"] = mine;

  CommunityCrosshair item;
  item.id = 7;
  item.name = "Night";
  item.shareCode = "KV-ABC";
  item.parsedConfig = ed.state.config;
  item.parsedConfig.color = "#FF0000";
  applyImportedCrosshair(ed, item);
  EXPECT_EQ(ed.state.customPresets.at("Night").color, "#123456");  // not replaced
  EXPECT_EQ(ed.state.customPresets.at("Night (2)").color, "#FF0000");
  EXPECT_EQ(ed.state.activePreset, "Night (2)");

  // The same item under another name: a built-in's name counts as taken even though customPresets
  // has no such key.
  item.name = "Default Cyan";
  applyImportedCrosshair(ed, item);
  EXPECT_FALSE(ed.state.customPresets.contains("Default Cyan"));  // no shadow of the built-in
  EXPECT_EQ(ed.state.activePreset, "Default Cyan (2)");
  h.tasks.runUntilIdle();
}

TEST(PresetNames, CreatingTakesTheFirstFreeNumber) {
  EditorHarness h;
  Editor& ed = h.editor();
  ed.state.customPresets["Custom 1"] = ed.state.config;
  ed.state.customPresets["Custom 2"] = ed.state.config;
  // The new preset becomes active, so activePreset reveals the number chosen.
  createPreset(ed);
  EXPECT_EQ(ed.state.activePreset, "Custom 3");
}

TEST(PresetNames, RenamingABuiltInSaysItSavedACopy) {
  EditorHarness h;
  Editor& ed = h.editor();
  // A copy, because the rename changes activePreset.
  const std::string builtIn = ed.state.activePreset;
  // The start state must be on a built-in; renaming an own preset moves it and shows "Renamed to"
  // instead.
  ASSERT_TRUE(ed.state.presets.contains(builtIn));
  openRenameModal(ed, builtIn);
  // Ctrl+A selects the prefilled name so that the typed text replaces it rather than extending it.
  h.run("key Ctrl+A\ntext \"Mine\"\nkey Enter");
  EXPECT_EQ(ed.statusToast, "Saved as \"Mine\"");
  EXPECT_TRUE(ed.state.presets.contains(builtIn));
  EXPECT_EQ(ed.state.activePreset, "Mine");
}

}  // namespace
}  // namespace pinmark
