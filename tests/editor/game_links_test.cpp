// Links between programs and presets as the Games page makes them, and the monitor choice's
// steps and label.
#include "editor/game_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pinmark {
namespace {

AppState withOwn() {
  AppState s = defaultAppState();
  // "Custom 10" goes in first and would also sort first as plain text, so a list with "Custom 2"
  // ahead of it shows that the numbers are compared as numbers.
  s.customPresets.emplace("Custom 10", defaultConfig());
  s.customPresets.emplace("Custom 2", defaultConfig());
  return s;
}

TEST(GameLinks, LinkTakesTheFileNameAndRefusesWhatCannotBeLinked) {
  struct Case {
    const char* typed;
    const char* preset;
    const char* program;  // what is linked; null: refused with the error
    const char* error;
  };
  // One character over the limit. The table keeps only its c_str() pointer, so the string must
  // outlive the table.
  const std::string longName(kMaxProgramNameLength + 1, 'a');
  const Case cases[] = {
      {"game.exe", "Classic Green", "game.exe", ""},
      {"  C:\\Games\\Shooter\\Shooter.EXE ", "Classic Green", "Shooter.EXE", ""},
      {"/home/ana/games/run.exe", "Custom 2", "run.exe", ""},
      {"", "Classic Green", nullptr, "Type a program's file name, or pick an open one."},
      {"C:\\Games\\ ", "Classic Green", nullptr,
       "Type a program's file name, or pick an open one."},
      {"game.exe", "No Such Preset", nullptr, "Choose a preset for the program."},
      {longName.c_str(), "Classic Green", nullptr, "That file name is too long."},
  };
  for (const Case& c : cases) {
    // A fresh state for each row, so that the links can be compared as a whole list and a refusal
    // must leave it empty.
    AppState s = withOwn();
    const Status st = linkProgram(s, c.typed, c.preset);
    if (c.program) {
      ASSERT_TRUE(st.ok()) << c.typed << ": " << st.error();
      EXPECT_EQ(s.gamePresets, (std::vector<GamePreset>{{c.program, c.preset}})) << c.typed;
    } else {
      ASSERT_FALSE(st.ok()) << c.typed;
      EXPECT_EQ(st.error(), c.error) << c.typed;
      EXPECT_TRUE(s.gamePresets.empty()) << c.typed;
    }
  }
}

TEST(GameLinks, ALinkedProgramGetsTheNewPresetAndRemovingKeepsTheOthers) {
  AppState s = withOwn();
  ASSERT_TRUE(linkProgram(s, "a.exe", "Classic Green").ok());
  ASSERT_TRUE(linkProgram(s, "b.exe", "Valorant Pro").ok());
  // Names match regardless of case. The link keeps its place and its first spelling, "a.exe"; only
  // the preset changes.
  ASSERT_TRUE(linkProgram(s, "A.EXE", "Tactical Dual").ok());  // the same program
  EXPECT_EQ(s.gamePresets,
            (std::vector<GamePreset>{{"a.exe", "Tactical Dual"}, {"b.exe", "Valorant Pro"}}));
  unlinkProgram(s, 5);  // past the end: nothing
  EXPECT_EQ(s.gamePresets.size(), 2u);
  // Links are removed by position and the later ones move up, so an index taken before a removal
  // may mean another link after it.
  unlinkProgram(s, 0);
  EXPECT_EQ(s.gamePresets, (std::vector<GamePreset>{{"b.exe", "Valorant Pro"}}));
}

TEST(GameLinks, ListsAndPresetsStepAround) {
  const std::vector<std::string> list = {"a.exe", "b.exe"};
  EXPECT_EQ(nextInList(list, ""), "a.exe");
  EXPECT_EQ(nextInList(list, "a.exe"), "b.exe");
  EXPECT_EQ(nextInList(list, "b.exe"), "a.exe");
  // A text that is not in the list, typed or empty, steps to the first entry; only an empty list
  // gives an empty text.
  EXPECT_EQ(nextInList(list, "typed.exe"), "a.exe");
  EXPECT_EQ(nextInList({}, "typed.exe"), "");
  EXPECT_EQ(presetChoices(withOwn()),
            (std::vector<std::string>{"Default Cyan", "Classic Green", "Precision Dot (Red)",
                                      "Valorant Pro", "Tactical Dual", "Custom 2", "Custom 10"}));
}

TEST(GameLinks, MonitorsStepFromThePrimaryThroughTheNamesAndBack) {
  const std::vector<std::string> names = {"\\\\.\\DISPLAY1", "\\\\.\\DISPLAY2"};
  // The empty name stands for the primary monitor and is a step of its own: "", DISPLAY1,
  // DISPLAY2, then "" again. Unlike the program list, an unknown name leads to "", not to the
  // first entry.
  EXPECT_EQ(nextMonitor(names, ""), names[0]);
  EXPECT_EQ(nextMonitor(names, names[0]), names[1]);
  EXPECT_EQ(nextMonitor(names, names[1]), "");
  EXPECT_EQ(nextMonitor(names, "\\\\.\\DISPLAY7"), "");  // gone: back to the primary
  EXPECT_EQ(nextMonitor({}, ""), "");
  EXPECT_EQ(monitorLabel(names, ""), "Primary monitor");
  EXPECT_EQ(monitorLabel(names, names[1]), "\\\\.\\DISPLAY2");
  EXPECT_EQ(monitorLabel(names, "\\\\.\\DISPLAY7"),
            "\\\\.\\DISPLAY7 (not connected: primary used)");
}

}  // namespace
}  // namespace pinmark
