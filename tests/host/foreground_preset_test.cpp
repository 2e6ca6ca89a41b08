// The foreground program's preset: links by file name without regard to case, missing presets,
// the only-with-linked-games switch, and file names out of paths.
#include "host/foreground_preset.h"

#include <gtest/gtest.h>

namespace pinmark {
namespace {

TEST(ForegroundPreset, LinkedProgramsShowTheirPreset) {
  AppState s = defaultAppState();
  s.customPresets["Mine"] = defaultConfig();
  s.customPresets["Mine"].size = 77;
  s.gamePresets = {{"Game.exe", "Classic Green"},
                   {"other.exe", "Mine"},
                   {"gone.exe", "No Such Preset"},
                   {"game.exe", "Mine"}};  // a later link of the same program is not used
  const CrosshairConfig* green = &s.presets.at("Classic Green");
  const CrosshairConfig* mine = &s.customPresets.at("Mine");
  const struct {
    const char* program;
    bool onlyLinked;
    ForegroundChoice want;
  } cases[] = {
      {"game.exe", false, {green, true}},      {"GAME.EXE", false, {green, true}},
      {"other.exe", false, {mine, true}},      {"gone.exe", false, {nullptr, true}},
      {"notepad.exe", false, {nullptr, true}}, {"", false, {nullptr, true}},
      {"game.ex", false, {nullptr, true}},     {"game.exe ", false, {nullptr, true}},
      {"game.exe", true, {green, true}},       {"notepad.exe", true, {nullptr, false}},
      {"gone.exe", true, {nullptr, false}},    {"", true, {nullptr, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    s.onlyWithLinkedGames = c.onlyLinked;
    EXPECT_EQ(chooseForForeground(s, c.program), c.want);
  }
  s.gamePresets.clear();
  s.onlyWithLinkedGames = false;
  EXPECT_EQ(chooseForForeground(s, "game.exe"), (ForegroundChoice{nullptr, true}));
}

// Pinmark's own editor in front is no other program: it shows the crosshair the user edits,
// also while the crosshair shows only with linked games, and even were Pinmark linked itself.
TEST(ForegroundPreset, OwnWindowsInFrontShowTheCrosshairBeingEdited) {
  AppState s = defaultAppState();
  s.gamePresets = {{"pinmark.exe", "Classic Green"}, {"game.exe", "Classic Green"}};
  for (const bool onlyLinked : {false, true}) {
    s.onlyWithLinkedGames = onlyLinked;
    SCOPED_TRACE(onlyLinked);
    EXPECT_EQ(chooseForForeground(s, "pinmark.exe", true), (ForegroundChoice{nullptr, true}));
    EXPECT_EQ(chooseForForeground(s, "", true), (ForegroundChoice{nullptr, true}));
    EXPECT_EQ(chooseForForeground(s, "notepad.exe", false),
              (ForegroundChoice{nullptr, !onlyLinked}));
  }
}

TEST(ForegroundPreset, ProgramFileNames) {
  EXPECT_EQ(programFileName("C:\\Games\\Shooter\\game.exe"), "game.exe");
  EXPECT_EQ(programFileName("/opt/wine/bin/x.exe"), "x.exe");
  EXPECT_EQ(programFileName("game.exe"), "game.exe");
  EXPECT_EQ(programFileName("C:\\dir\\"), "");
  EXPECT_EQ(programFileName(""), "");
}

}  // namespace
}  // namespace pinmark
