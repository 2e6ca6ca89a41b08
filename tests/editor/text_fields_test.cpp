// The editor's text fields as a user meets them: limits and counters in characters (grapheme
// clusters), the caret and selection moved by keys and placed by the mouse, deleting, copying and
// cutting whole clusters, names in other scripts shown in the field, the selector and the toast,
// the hex field emptied, and a press on empty space taking the keyboard away.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/grapheme.h"
#include "editor/dialogs/rename_dialog_layout.h"
#include "editor/frame_parts.h"
#include "editor/page_layout.h"
#include "editor_test_support.h"
#include "render/pixels.h"

namespace pinmark {
namespace {

using testing::EditorHarness;
using testing::EditorHarnessOptions;

using testing::kH;
using testing::kW;
// The rename dialog in the 960 x 620 window, and its name field.
const RenameDialogLayout kRename = renameDialogLayout(kW, kH);
const Rect kRenameField = kRename.field;

std::string repeated(std::string_view s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i)
    out += s;
  return out;
}

// Light pixels (text) in r, away from the field's border.
int64_t inkIn(const RgbaImage& img, const Rect& r) {
  int64_t n = 0;
  for (int64_t y = r.y + 4; y < r.y + r.h - 4; ++y) {
    for (int64_t x = r.x + 10; x < r.x + r.w - 10; ++x) {
      const Color p = img.pixel(x, y);
      if (p.r + p.g + p.b > 3 * 110) ++n;
    }
  }
  return n;
}

class TextFields : public ::testing::Test {
 protected:
  EditorHarness h{defaultAppState(), EditorHarnessOptions{.fallbackFonts = true}};
  Editor& ed = h.editor();

  void openRename() {
    openRenameModal(ed, ed.state.activePreset);
    h.run("move 1 1");
  }
  void clearField() { h.run("key Ctrl+A\nkey Backspace"); }
};

// --- Limits count characters -----------------------------------------------------------------

TEST_F(TextFields, LimitsCountClustersAndTheCounterShowsThem) {
  struct Case {
    std::string_view id;
    std::string Editor::*text;
    size_t limit;
  };
  const Case fields[] = {
      {"login_ident", &Editor::loginIdent, 60},   {"login_email", &Editor::loginEmail, 80},
      {"login_pass", &Editor::loginPass, 60},     {"share_name", &Editor::shareName, 50},
      {"share_desc", &Editor::shareDesc, 160},    {"comm_search", &Editor::commSearch, 40},
      {"rename_input", &Editor::renameInput, 40},
  };
  // One character each: two bytes, a letter with a combining mark, a flag of two code points, a
  // family emoji joined by zero-width joiners. Typed code point by code point, so a mark or a
  // joiner typed into a full field still joins its last character (which stays one).
  const std::string_view characters[] = {"\xC3\xA9", "e\xCC\x81",
                                         "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
                                         "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"};
  for (const Case& f : fields) {
    for (std::string_view ch : characters) {
      ed.input.focusedId = f.id;
      ed.*f.text = "";
      for (size_t i = 0; i < f.limit + 3; ++i)
        h.run("text \"" + std::string(ch) + "\"");
      EXPECT_EQ(countGraphemes(ed.*f.text), f.limit) << f.id;
      EXPECT_TRUE((ed.*f.text).starts_with(repeated(ch, f.limit))) << f.id;
      EXPECT_LE((ed.*f.text).size(), 32 * f.limit) << f.id;
    }
  }
}

TEST_F(TextFields, FortyAccentedLettersReachFortyOfForty) {
  openRename();
  clearField();
  for (int i = 0; i < 45; ++i)
    h.run("text \"\xC3\xA9\"");
  EXPECT_EQ(ed.renameInput, repeated("\xC3\xA9", 40));
  EXPECT_EQ(countGraphemes(ed.renameInput), 40u);
  // A paste takes what is left and no more, in whole characters.
  h.run(
      "key Backspace\nkey Backspace\nclipboard "
      "\"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\"\nkey Ctrl+V");
  EXPECT_EQ(ed.renameInput, repeated("\xC3\xA9", 38) + repeated("\xF0\x9F\x98\x80", 2));
}

TEST_F(TextFields, CountersShowCharacters) {
  // The rename counter for 40 two-byte letters reads 40/40: its pixels equal those of a field
  // holding 40 one-byte letters.
  openRename();
  ed.renameInput = repeated("a", 40);
  h.run("move 1 2\nshot ascii");
  ed.renameInput = repeated("\xC3\xA9", 40);
  h.run("move 1 3\nshot accented");
  // The counter's line, from a little left of where "40/40" starts to where it ends.
  const Rect counter{kRenameField.right() - 72, kRename.counterRight.y - 10, 72, 20};
  const RgbaImage& a = h.shots.at("ascii");
  const RgbaImage& b = h.shots.at("accented");
  for (int64_t y = counter.y; y < counter.bottom(); ++y)
    for (int64_t x = counter.x; x < counter.right(); ++x)
      ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
}

// --- Caret, selection, deleting ----------------------------------------------------------------

TEST_F(TextFields, CaretKeysMoveAndDeleteWholeClusters) {
  openRename();
  clearField();
  // a, e + combining acute, a flag, b.
  h.run(
      "text \"ae\xCC\x81\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"
      "b\"");
  h.run("key Left\nkey Left\nkey Backspace");  // the caret was after the flag: e-acute goes
  EXPECT_EQ(ed.renameInput,
            "a\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"
            "b");
  h.run("key Delete");  // the flag after the caret
  EXPECT_EQ(ed.renameInput, "ab");
  h.run("key Home\ntext \"X\"\nkey End\ntext \"Y\"");
  EXPECT_EQ(ed.renameInput, "XabY");
  // Shift selects; typing replaces the selection; Left collapses it to its start.
  h.run("key Home\nkey Right\nkey Shift+Right\nkey Shift+Right\ntext \"\xD7\xA9\"");
  EXPECT_EQ(ed.renameInput, "X\xD7\xA9Y");
  h.run("key Shift+Home\nkey Left\ntext \"<\"");
  EXPECT_EQ(ed.renameInput, "<X\xD7\xA9Y");
  h.run("key Ctrl+A\nkey Delete");
  EXPECT_EQ(ed.renameInput, "");
}

TEST_F(TextFields, AFullFieldStillTakesATypedReplacementOfItsSelection) {
  openRename();
  ed.renameInput = repeated("x", 40);
  h.run("move 1 1\nkey Shift+Left\ntext \"\xE4\xB8\xAD\"");
  EXPECT_EQ(ed.renameInput, repeated("x", 39) + "\xE4\xB8\xAD");
}

TEST_F(TextFields, APressPlacesTheCaretAndADragSelects) {
  openRename();
  ed.renameInput = "abcdef";
  h.run("move 1 1");
  // A press left of the text's start puts the caret before the first letter.
  h.run("click " + std::to_string(kRenameField.x + 5) + " " + std::to_string(kRenameField.y + 18));
  h.run("text \"[\"");
  EXPECT_EQ(ed.renameInput, "[abcdef");
  // A press far right of the text puts it at the end.
  h.run("click " + std::to_string(kRenameField.right() - 5) + " " +
        std::to_string(kRenameField.y + 18));
  h.run("text \"]\"");
  EXPECT_EQ(ed.renameInput, "[abcdef]");
  // A drag across the whole text selects it all; typing replaces it.
  h.run("drag " + std::to_string(kRenameField.x + 2) + " " + std::to_string(kRenameField.y + 18) +
        " " + std::to_string(kRenameField.right() - 2) + " " + std::to_string(kRenameField.y + 18));
  h.run("text \"new\"");
  EXPECT_EQ(ed.renameInput, "new");
  EXPECT_EQ(ed.input.focusedId, "rename_input");
}

TEST_F(TextFields, TheCaretStaysInViewInALongName) {
  openRename();
  clearField();
  h.run("text \"" + repeated("W", 40) + "\"\nshot end");
  // The end of the text and the caret are inside the field, not cut off at its right edge.
  const Rect lastPart{kRenameField.right() - 60, kRenameField.y, 60, kRenameField.h};
  EXPECT_GT(inkIn(h.shots.at("end"), lastPart), 20);
  h.run("key Home\nshot start");
  const Rect firstPart{kRenameField.x, kRenameField.y, 60, kRenameField.h};
  EXPECT_GT(inkIn(h.shots.at("start"), firstPart), 20);
}

// --- Copy and cut ------------------------------------------------------------------------------

TEST_F(TextFields, CopyAndCutPutTheSelectedClustersOnTheClipboard) {
  // "a", e with a combining acute, a flag, "b": each Shift+Right selects one whole character.
  const std::string text =
      "ae\xCC\x81\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"
      "b";
  struct Case {
    std::string_view field;
    std::string Editor::*value;
    std::string_view select;  // keys after Home
    std::string_view key;
    std::string_view clipboard;  // afterwards
    std::string_view left;       // the field's text afterwards
  };
  const Case cases[] = {
      {"rename_input", &Editor::renameInput, "Right\nkey Shift+Right\nkey Shift+Right", "Ctrl+C",
       "e\xCC\x81\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", text},
      {"rename_input", &Editor::renameInput, "Right\nkey Shift+Right\nkey Shift+Right", "Ctrl+X",
       "e\xCC\x81\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", "ab"},
      {"share_desc", &Editor::shareDesc, "Shift+End", "Ctrl+X", text, ""},
      {"login_ident", &Editor::loginIdent, "Right\nkey Right\nkey Shift+Right", "Ctrl+C",
       "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", text},
      // Nothing selected: the clipboard keeps what it had.
      {"rename_input", &Editor::renameInput, "Right", "Ctrl+C", "kept", text},
      {"comm_search", &Editor::commSearch, "End", "Ctrl+X", "kept", text},
      // The password is never copied or cut.
      {"login_pass", &Editor::loginPass, "Shift+End", "Ctrl+C", "kept", text},
      {"login_pass", &Editor::loginPass, "Shift+End", "Ctrl+X", "kept", text},
  };
  for (const Case& c : cases) {
    ed.input.focusedId = c.field;
    ed.*c.value = text;
    h.run("clipboard \"kept\"\nmove 1 1\nkey Home\nkey " + std::string(c.select) + "\nkey " +
          std::string(c.key));
    EXPECT_EQ(h.session->clipboard(), c.clipboard) << c.field << " " << c.key;
    EXPECT_EQ(ed.*c.value, c.left) << c.field << " " << c.key;
  }
}

TEST_F(TextFields, WhatIsCutPastesBackWhereTheCaretIs) {
  openRename();
  clearField();
  h.run("text \"Night \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\"\nkey Shift+Home\nkey Ctrl+X");
  EXPECT_EQ(ed.renameInput, "");
  h.run("text \"Ops \"\nkey Ctrl+V");
  EXPECT_EQ(ed.renameInput, "Ops Night \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
  EXPECT_EQ(h.session->clipboard(), "Night \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
}

// --- Names in other scripts --------------------------------------------------------------------

TEST_F(TextFields, ARenameInOtherScriptsShowsInTheFieldTheSelectorAndTheToast) {
  const std::string name =
      "\xF0\x9F\x98\x80\xF0\x9F\x8E\xAF \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 "
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // 😀🎯 مرحبا שלום
  ed.state.customPresets["Mine"] = ed.state.config;
  ed.state.activePreset = "Mine";
  openRename();
  clearField();
  h.run("text \"" + name + "\"\nshot typed");
  EXPECT_GT(inkIn(h.shots.at("typed"), kRenameField), 60);
  h.run("key Enter\nshot renamed");
  EXPECT_EQ(ed.state.activePreset, name);
  EXPECT_EQ(ed.statusToast, "Renamed to \"" + name + "\"");
  EXPECT_TRUE(ed.state.customPresets.contains(name));
}

TEST_F(TextFields, ALongNameStaysInsideThePreviewCard) {
  ed.state.customPresets[repeated("W", 40)] = ed.state.config;
  ed.state.activePreset = repeated("W", 40);
  h.run("move 1 1\nshot long");
  const Rect card = pageLayout(kW, kH).preview;
  const RgbaImage& img = h.shots.at("long");
  // Nothing light left of the card or between the card and the settings beside it.
  for (int64_t y = card.y + 14; y < card.y + 38; ++y) {
    for (int64_t x = 0; x < card.x; ++x) {
      const Color p = img.pixel(x, y);
      ASSERT_LT(p.r + p.g + p.b, 3 * 60) << x << "," << y;
    }
  }
  // The name is shown, shortened, inside the card.
  EXPECT_GT(inkIn(img, Rect{card.x, card.y + 14, card.w, 24}), 100);
}

// --- Focus -------------------------------------------------------------------------------------

TEST_F(TextFields, DeletingTheHashLeavesTheHexFieldEmptyUntilItLosesTheKeyboard) {
  ed.input.focusedId = "color_hex";
  h.run("move 1 1");
  h.run("key End" + repeated("\nkey Backspace", 7));
  EXPECT_EQ(ed.colorHexInput, "");
  h.run("move 2 2");
  EXPECT_EQ(ed.colorHexInput, "");  // a frame later: still empty, not the old colour again
  h.run("text \"ff0000\"");
  EXPECT_EQ(ed.state.config.color, "#FF0000");
}

TEST_F(TextFields, APressOnEmptySpaceTakesTheKeyboardAway) {
  const std::string before = ed.state.config.color;
  ed.input.focusedId = "color_hex";
  h.run("move 1 1\nkey End\nkey Backspace\nkey Backspace");
  // The preview's empty backdrop: the field loses the keyboard and its unfinished entry is
  // thrown away, the colour unchanged.
  h.run("click 150 400");
  EXPECT_EQ(ed.input.focusedId, "");
  EXPECT_EQ(ed.state.config.color, before);
  EXPECT_EQ(ed.colorHexInput.size(), 7u);
}

}  // namespace
}  // namespace pinmark
