// The game settings' state file members: their written form, and a table of good and bad
// values, each bad one falling back to its default with a log line.
#include "config/game_settings_json.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/log.h"
#include "config/state_file.h"

namespace pinmark {
namespace {

// Collects the log lines written while it lives.
class LogCapture {
 public:
  // The sink holds a pointer to this object and is removed in the destructor, so the two must live
  // equally long. Each line is copied, as the view doesn't own its text. The destructor clears the
  // sink without restoring an earlier one, so captures can't be nested.
  LogCapture() {
    setLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { setLogSink(nullptr); }
  std::vector<std::string> lines;
};

// Bad game settings still give a successful status; they show up as fallbacks and log lines. A
// failure here therefore means that the document as a whole was refused.
AppState decoded(const std::string& json) {
  AppState s;
  const Status st = decodeAppState(json, s);
  EXPECT_TRUE(st.ok()) << st.error();
  return s;
}

TEST(GameSettingsJsonTest, DefaultsAreNotWrittenAndOthersAreWrittenLastInTheirForm) {
  const Result<std::string> plain = encodeAppState(defaultAppState());
  ASSERT_TRUE(plain.ok());
  for (const char* name :
       {"hotkeys", "hideWhileAiming", "monitor", "gamePresets", "onlyWithLinkedGames"}) {
    EXPECT_EQ(plain->find(name), std::string::npos) << name;
  }

  AppState s = defaultAppState();
  // Set so that the expected tail starts with a member that isn't a game setting, which pins the
  // game settings behind it.
  s.unsentPresets = {"Mine"};
  // 0x78 is the key code of F9, written after its modifiers as Ctrl+Shift+F9. Changing one hotkey
  // writes all three: toggleOverlay is untouched and still appears as F3, and a cleared one
  // appears as an empty string.
  s.hotkeys.showEditor = {0x78, kComboCtrl | kComboShift};
  s.hotkeys.nextPreset = {};
  s.hideWhileAiming = {AimButton::X2, AimMode::Toggle};
  s.monitor = "\\\\.\\DISPLAY2";
  s.gamePresets = {{"game.exe", "Classic Green"}, {"Other <b>.exe", "Mine"}};
  s.onlyWithLinkedGames = true;
  const Result<std::string> text = encodeAppState(s);
  ASSERT_TRUE(text.ok());
  const std::string tail = R"(,
  "unsentPresets": [
    "Mine"
  ],
  "hotkeys": {
    "showEditor": "Ctrl+Shift+F9",
    "toggleOverlay": "F3",
    "nextPreset": ""
  },
  "hideWhileAiming": {
    "button": "x2",
    "mode": "toggle"
  },
  "monitor": "\\\\.\\DISPLAY2",
  "gamePresets": [
    {
      "program": "game.exe",
      "preset": "Classic Green"
    },
    {
      "program": "Other \u003cb\u003e.exe",
      "preset": "Mine"
    }
  ],
  "onlyWithLinkedGames": true
})";
  EXPECT_TRUE(text->ends_with(tail)) << *text;
  EXPECT_EQ(decoded(*text), s);

  // Each member alone is written alone.
  AppState one = defaultAppState();
  // The expected ending joins this member straight to customPresets, so none of the other game
  // settings may slip in between.
  one.onlyWithLinkedGames = true;
  const Result<std::string> oneText = encodeAppState(one);
  ASSERT_TRUE(oneText.ok());
  EXPECT_TRUE(oneText->ends_with("\"customPresets\": {},\n  \"onlyWithLinkedGames\": true\n}"))
      << *oneText;
}

TEST(GameSettingsJsonTest, GoodAndBadValues) {
  using Check = std::function<void(const AppState&)>;
  const AppState defaults = defaultAppState();
  const auto unchanged = [&](const AppState& s) { EXPECT_EQ(s, defaults); };
  // Each row gives a document, the exact number of warnings and a check of the result. Absent,
  // null and unknown members are silent; a value of the wrong type or an unusable name costs a
  // warning.
  const struct {
    std::string json;
    int logLines;  // warnings expected
    Check check;
  } cases[] = {
      // Hotkeys.
      {R"({"hotkeys": {"showEditor": "ctrl+alt+shift+f12", "toggleOverlay": "", "nextPreset": "Num5"}})",
       0,
       [](const AppState& s) {
         // Modifiers are accepted in any order and case. The empty string is a real choice, no
         // hotkey, and so differs from null, which keeps the default.
         EXPECT_EQ(s.hotkeys.showEditor, (HotkeyCombo{0x7B, kComboCtrl | kComboAlt | kComboShift}));
         EXPECT_EQ(s.hotkeys.toggleOverlay, HotkeyCombo{});
         EXPECT_EQ(s.hotkeys.nextPreset, (HotkeyCombo{0x65, 0}));
       }},
      {R"({"HOTKEYS": {"ShowEditor": "A", "unknown": "B"}})", 0,
       [](const AppState& s) {
         EXPECT_EQ(s.hotkeys.showEditor, (HotkeyCombo{'A', 0}));
         EXPECT_EQ(s.hotkeys.toggleOverlay, (HotkeyCombo{0x72, 0}));
       }},
      {R"({"hotkeys": {"showEditor": null}})", 0, unchanged},
      {R"({"hotkeys": null})", 0, unchanged},
      {R"({"hotkeys": "F2"})", 1, unchanged},
      {R"({"hotkeys": [1]})", 1, unchanged},
      {R"({"hotkeys": {"showEditor": "Hyper+F2", "toggleOverlay": 3, "nextPreset": "F4"}})", 2,
       unchanged},
      // A combination another action has: the later action takes its default, or none.
      {R"({"hotkeys": {"showEditor": "F9", "toggleOverlay": "f9"}})", 1,
       [](const AppState& s) {
         // The two spellings are the same combination. The earlier action keeps F9 and the later
         // one returns to its default, F3, with one warning.
         EXPECT_EQ(s.hotkeys.showEditor, (HotkeyCombo{0x78, 0}));
         EXPECT_EQ(s.hotkeys.toggleOverlay, (HotkeyCombo{0x72, 0}));
       }},
      {R"({"hotkeys": {"showEditor": "F3", "toggleOverlay": "F3", "nextPreset": "F3"}})", 2,
       [](const AppState& s) {
         // The first action takes F3. The second clashes, and its own default is F3 as well, so it
         // ends with none; the third clashes and returns to its default F4, 0x73. That makes two
         // warnings.
         EXPECT_EQ(s.hotkeys.showEditor, (HotkeyCombo{0x72, 0}));
         EXPECT_EQ(s.hotkeys.toggleOverlay, HotkeyCombo{});
         EXPECT_EQ(s.hotkeys.nextPreset, (HotkeyCombo{0x73, 0}));
       }},
      {R"({"hotkeys": {"showEditor": "", "toggleOverlay": "", "nextPreset": ""}})", 0,
       [](const AppState& s) {
         // Empty combinations don't clash with each other, so all the hotkeys can be off at once.
         EXPECT_EQ(s.hotkeys, (HotkeySettings{{}, {}, {}}));
       }},
      // Hiding while aiming.
      {R"({"hideWhileAiming": {"button": "RIGHT", "mode": "Toggle"}})", 0,
       [](const AppState& s) {
         EXPECT_EQ(s.hideWhileAiming, (AimHiding{AimButton::Right, AimMode::Toggle}));
       }},
      {R"({"hideWhileAiming": {"button": "middle"}})", 0,
       [](const AppState& s) {
         EXPECT_EQ(s.hideWhileAiming, (AimHiding{AimButton::Middle, AimMode::Hold}));
       }},
      {R"({"hideWhileAiming": {"button": "x1", "mode": "press"}})", 1,
       [](const AppState& s) {
         // Button and mode fall back separately: the unknown mode becomes Hold while the valid
         // button is kept.
         EXPECT_EQ(s.hideWhileAiming, (AimHiding{AimButton::X1, AimMode::Hold}));
       }},
      {R"({"hideWhileAiming": {"button": "left", "mode": "toggle"}})", 1,
       [](const AppState& s) {
         // The left button isn't an accepted choice, so the button falls back to None, yet the
         // mode given beside it stays.
         EXPECT_EQ(s.hideWhileAiming, (AimHiding{AimButton::None, AimMode::Toggle}));
       }},
      {R"({"hideWhileAiming": {"button": 2, "mode": true}})", 2, unchanged},
      {R"({"hideWhileAiming": "right"})", 1, unchanged},
      // Monitor.
      {R"({"monitor": "\\\\.\\DISPLAY3"})", 0,
       [](const AppState& s) { EXPECT_EQ(s.monitor, "\\\\.\\DISPLAY3"); }},
      {R"({"monitor": ""})", 0, unchanged},
      {R"({"monitor": 2})", 1, unchanged},
      {R"({"monitor": {"name": "x"}})", 1, unchanged},
      // Linked games: bad entries and later links of the same program are skipped.
      {R"({"gamePresets": [{"program": " Game.EXE ", "preset": "Classic Green"}]})", 0,
       [](const AppState& s) {
         // Blanks around the program name are removed, but its letter case is kept as written.
         EXPECT_EQ(s.gamePresets, (std::vector<GamePreset>{{"Game.EXE", "Classic Green"}}));
       }},
      {R"({"gamePresets": [{"program": "a.exe", "preset": "P"}, {"program": "A.exe", "preset": "Q"},
           {"program": "", "preset": "P"}, {"program": "b.exe"}, {"program": "c.exe", "preset": 1},
           "d.exe", null, {"PROGRAM": "e.exe", "Preset": "R"}]})",
       1,
       [](const AppState& s) {
         // A.exe repeats a.exe in another case, so the first link wins. The empty program, the
         // missing or numeric preset, the bare string and the null are skipped as well. All six
         // skipped entries share a single warning.
         EXPECT_EQ(s.gamePresets, (std::vector<GamePreset>{{"a.exe", "P"}, {"e.exe", "R"}}));
       }},
      {R"({"gamePresets": {"program": "a.exe", "preset": "P"}})", 1, unchanged},
      {R"({"gamePresets": []})", 0, unchanged},
      {R"({"gamePresets": null})", 0, unchanged},
      {R"({"onlyWithLinkedGames": true})", 0,
       [](const AppState& s) { EXPECT_TRUE(s.onlyWithLinkedGames); }},
      {R"({"onlyWithLinkedGames": "true"})", 1, unchanged},
      {R"({"onlyWithLinkedGames": 1})", 1, unchanged},
      // A bad game setting never hides the rest of the file.
      {R"({"monitor": [], "activePreset": "Classic Green", "hotkeys": 7})", 2,
       [](const AppState& s) {
         // This member stands between two bad ones and must still be read.
         EXPECT_EQ(s.activePreset, "Classic Green");
         EXPECT_EQ(s.monitor, "");
         EXPECT_EQ(s.hotkeys, HotkeySettings{});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Created afresh for each row and before decoding, so the count covers that row's warnings
    // alone.
    LogCapture log;
    const AppState s = decoded(c.json);
    c.check(s);
    EXPECT_EQ(static_cast<int>(log.lines.size()), c.logLines);
    for (const std::string& line : log.lines)
      EXPECT_NE(line.find("[Config] Warning: "), std::string::npos) << line;
  }
}

TEST(GameSettingsJsonTest, ManyLinksAreBoundedAndRead) {
  std::string json = R"({"gamePresets": [)";
  // Every program name differs, so no link is dropped as a repeat and only the limit can shorten
  // the list.
  for (int i = 0; i < 12000; ++i) {
    if (i) json += ',';
    json += R"({"program": "g)" + std::to_string(i) + R"(.exe", "preset": "P"})";
  }
  json += "]}";
  LogCapture log;
  const AppState s = decoded(json);
  // The first 10000 links are kept, g0.exe to g9999.exe, and the 2000 beyond them are dropped with
  // one warning rather than one each.
  EXPECT_EQ(s.gamePresets.size(), 10000u);
  EXPECT_EQ(s.gamePresets.back().program, "g9999.exe");
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace pinmark
