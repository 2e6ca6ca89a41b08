// The foreground program's preset: links by file name without regard to case, missing presets,
// the only-with-linked-games switch, and file names out of paths.
#include "host/foreground_preset.h"

#include <gtest/gtest.h>

namespace pinmark {
namespace {

// Each expected value pairs the linked preset, or null when no usable one exists, with a flag that
// turns false only when the switch is on and there is no usable link. A link to a missing preset
// therefore behaves like no link at all: gone.exe gives null and true with the switch off, null
// and false with it on.
TEST(ForegroundPreset, LinkedProgramsShowTheirPreset) {
  AppState s = DefaultAppState();
  s.CustomPresets["Mine"] = DefaultConfig();
  s.CustomPresets["Mine"].Size = 77;
  s.GamePresets = {{"Game.exe", "Classic Green"},
                   {"other.exe", "Mine"},
                   {"gone.exe", "No Such Preset"},
                   {"game.exe", "Mine"}};  // a later link of the same program is not used
  // The expected choices hold addresses of configs stored inside s, so its preset maps must stay
  // unchanged while the cases run.
  const CrosshairConfig* green = &s.Presets.at("Classic Green");
  const CrosshairConfig* mine = &s.CustomPresets.at("Mine");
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
    s.OnlyWithLinkedGames = c.onlyLinked;
    EXPECT_EQ(ChooseForForeground(s, c.program), c.want);
  }
  // Without links even game.exe, matched above, falls back to null and true.
  s.GamePresets.clear();
  s.OnlyWithLinkedGames = false;
  EXPECT_EQ(ChooseForForeground(s, "game.exe"), (ForegroundChoice{nullptr, true}));
}

TEST(ForegroundPreset, ProgramFileNames) {
  // Backslash and slash both end a directory, so the name is whatever follows the last one. A path
  // ending in a separator leaves an empty name, which the table above shows matching no link.
  EXPECT_EQ(ProgramFileName("C:\\Games\\Shooter\\game.exe"), "game.exe");
  EXPECT_EQ(ProgramFileName("/opt/wine/bin/x.exe"), "x.exe");
  EXPECT_EQ(ProgramFileName("game.exe"), "game.exe");
  EXPECT_EQ(ProgramFileName("C:\\dir\\"), "");
  EXPECT_EQ(ProgramFileName(""), "");
}

}  // namespace
}  // namespace pinmark
