// Game codes in the editor: a CS2 or Valorant code pasted into the Community search box and
// entered becomes the active own preset (named, made unique, approximations in the toast, the
// render height from the host); a bad code is refused with the codec's reason; the search box
// takes a whole code; and the "Copy as game code" dialog reached from the preset menu copies
// each code, with pictures of the dialog compared with tests/fixtures/editor/game_codes/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "codes/code_conversion.h"
#include "community_test_support.h"
#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/game_code_dialog_layout.h"
#include "editor/game_codes.h"
#include "golden_image.h"
#include "header_geometry.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::EditorHarness;
using testing::EditorHarnessOptions;
using testing::headerGeometry;
using testing::openCommunity;
using testing::pageJson;
using testing::presetMenuGeometry;
using testing_support::compareWithGolden;
using testing_support::GoldenOutcome;

// This spelling and the dashed one below are both CS codes: importing either gives a preset named
// after "CS2 crosshair", so the import test can use them together to check that names are made
// unique.
constexpr std::string_view kCsCurrent = "CSpb9t3x5NtrX5fWaENsr8vusEtwpiURjzqauLkOiYHMqF";
constexpr std::string_view kCsLegacy = "CSGO-Cn37R-YE7vo-pLCAL-aURmZ-z6zkG";
// The import table expects this code to convert without approximations, so a change that makes it
// lossy must also change its row there.
constexpr std::string_view kValorant =
    "0;s;1;P;c;8;u;50C878FF;h;0;b;1;f;0;0l;3;0v;2;0o;0;0a;1;0f;0;1t;0;1l;0;1o;0;1a;1;1m;0;1f;0";

EditorHarness communityHarness() {
  return EditorHarness(defaultAppState(), EditorHarnessOptions{.fakeService = true});
}

// The Community page with an empty list.
void openEmptyCommunity(EditorHarness& h) {
  // The reply is set before the page opens, so that a list request made by opening it finds the
  // empty list.
  h.server->setReply(200, pageJson({}));
  h.run(openCommunity(*h.fonts));
}

// Pastes text into the emptied search field and presses Enter.
std::string pasteAndEnter(EditorHarness& h, std::string_view text) {
  // A code stays in the field after its import, so without this the next paste would be added to
  // it. The field and the clipboard change at once, while the returned script acts only when run;
  // run it before calling this again.
  h.ed->commSearch.clear();
  h.session->clipboard() = std::string(text);
  return clickAt(headerGeometry(*h.fonts, 960, false).searchField) +
         "key Ctrl+V\nkey Enter\nwait 50\n";
}

codes::ImportedCrosshair expectedImport(std::string_view code, int64_t height) {
  // Asking the codec directly keeps the expected configs out of the tests: they check that the
  // editor uses the codec's result, not that the conversion is right. A failed import is reported
  // here and gives an empty crosshair, so value() is not read from an error.
  Result<codes::ImportedCrosshair> r = codes::importGameCode(code, height);
  EXPECT_TRUE(r.ok()) << code;
  return r.ok() ? r.value() : codes::ImportedCrosshair{};
}

// A prefix alone does not decide: "CS2" stays a search, and so does the 30-character sentence
// starting with it, while an unbroken text starting with "CS" counts from 20 characters on. "0"
// and "007" show that a leading zero is not enough for a Valorant code. Leading spaces do not hide
// a code.
TEST(GameCodeSearch, TellsCodesFromSearches) {
  const struct {
    std::string_view text;
    bool code;
  } cases[] = {
      {kCsCurrent, true},
      {kCsLegacy, true},
      {"  CSGO-Cn37R", true},  // malformed codes are codes, so the import says what is wrong
      {kValorant, true},
      {"0;P;c;1", true},
      {"CSAAAAAAAAAAAAAAAAAA", true},  // "CS" and 18 more
      {"CSAAAAAAAAAAAAAAAAA", false},
      {"CS2 crosshairs for long angles", false},
      {"CS2", false},
      {"0", false},
      {"007", false},
      {"KV-AB12CD", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isGameCodeSearch(c.text), c.code) << c.text;
}

// The rows share one harness and their order matters: each import leaves its preset behind, so the
// third and fourth become "(2)" and "(3)". The fourth repeats the first row's code and still gets
// a preset of its own.
TEST(GameCodeImport, PastedCodesBecomeTheActiveOwnPreset) {
  EditorHarness h = communityHarness();
  openEmptyCommunity(h);
  // Counted after the page has opened, so that its own requests do not blur the comparison at the
  // end.
  const size_t requests = h.server->requests().size();
  const struct {
    std::string_view code;
    std::string_view name;
    std::string_view exact;  // the toast's end when nothing is approximated
  } cases[] = {
      {kCsCurrent, "CS2 crosshair", ""},  // a dynamic quad with recoil
      {kValorant, "Valorant crosshair", " from the Valorant code"},
      {kCsLegacy, "CS2 crosshair (2)", ""},  // a second CS2 import gets a new name
      {kCsCurrent, "CS2 crosshair (3)", ""},
  };
  for (const auto& c : cases) {
    const int64_t saves = h.configChanges();
    h.run(pasteAndEnter(h, c.code));
    // This test leaves the harness's screen height alone, so the import is expected to match the
    // codec's default height.
    const codes::ImportedCrosshair want = expectedImport(c.code, codes::kDefaultRenderHeight);
    const std::string name(c.name);
    // Typed searches stop at 40 characters. The 46 of kCsCurrent and the still longer Valorant
    // code show that codes escape that limit; the 34 of kCsLegacy would fit anyway.
    EXPECT_EQ(h.ed->commSearch, c.code) << "the whole code was taken and stays";
    EXPECT_EQ(h.state.activePreset, name);
    ASSERT_TRUE(h.state.customPresets.contains(name));
    EXPECT_EQ(h.state.customPresets.at(name), want.config);
    EXPECT_EQ(h.state.config, want.config);
    // The next line dereferences the optional, which is undefined when it is empty, so the test
    // has to stop here.
    ASSERT_TRUE(h.session->overlayCrosshair.has_value());
    EXPECT_EQ(*h.session->overlayCrosshair, want.config) << "the overlay follows";
    EXPECT_GT(h.configChanges(), saves) << "the state is saved";
    EXPECT_FALSE(h.ed->statusIsError);
    const std::string& toast = h.ed->statusToast;
    EXPECT_TRUE(toast.starts_with("Imported \"" + name + "\"")) << toast;
    // Ties the table to the codec: a row has an ending exactly when nothing is approximated. If
    // the codec's answer changes, the row fails here instead of quietly taking the other branch.
    EXPECT_EQ(want.approximations.empty(), !c.exact.empty()) << c.code;
    if (want.approximations.empty()) {
      EXPECT_TRUE(toast.ends_with(c.exact)) << toast;
    } else {
      // Only the first approximation is looked for, which leaves the toast free in how it goes on.
      EXPECT_NE(toast.find("(approximated: " + want.approximations.front()), std::string::npos)
          << toast;
    }
  }
  EXPECT_EQ(h.server->requests().size(), requests) << "codes are imported without the service";
}

TEST(GameCodeImport, ExactCodeSaysSoAndUsesTheMonitorHeight) {
  EditorHarness h = communityHarness();
  openEmptyCommunity(h);
  // Changed after the page has opened but before the code is entered, so the import has to use the
  // height in force at that moment.
  h.session->screen().height = 1440;
  // A static cross with nothing approximated.
  const std::string code =
      codes::exportGameCode(defaultConfig(), "cs", codes::kDefaultRenderHeight).value().text;
  h.run(pasteAndEnter(h, code));
  const codes::ImportedCrosshair want = expectedImport(code, 1440);
  EXPECT_TRUE(want.approximations.empty());
  EXPECT_EQ(h.state.config, want.config);
  // Without this the test could pass with the height ignored: if 1440 and 1080 gave equal configs,
  // the comparison above would prove nothing.
  EXPECT_NE(want.config, expectedImport(code, 1080).config) << "the height matters";
  EXPECT_EQ(h.ed->statusToast, "Imported \"CS2 crosshair\" from the CS2 code");
}

TEST(GameCodeImport, BadCodesAreRefusedWithTheReason) {
  EditorHarness h = communityHarness();
  openEmptyCommunity(h);
  // All four bad codes are compared with this one copy, so a preset left behind by any of them
  // also fails the rows after it.
  const AppState before = h.state;
  for (std::string_view bad : {std::string_view("CSGO-12345-12345-12345-12345-12345"),
                               std::string_view("CSGO-G8oAC-RyvWc-Hi3CZ-voSwn-QJbfF"),
                               std::string_view("0;P;P;c;1"), std::string_view("0;P;c;x")}) {
    h.run(pasteAndEnter(h, bad));
    // The reason is taken from the codec, not written out here, so rewording an error does not
    // break the test; only the prefix in front of it is fixed.
    const Result<codes::ImportedCrosshair> r = codes::importGameCode(bad, 1080);
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_TRUE(h.ed->statusIsError) << bad;
    EXPECT_EQ(h.ed->statusToast, "Cannot import the code: " + r.error());
    EXPECT_EQ(h.state.customPresets, before.customPresets);
    EXPECT_EQ(h.state.activePreset, before.activePreset);
  }
}

TEST(GameCodeImport, TheImportButtonTakesTheSameWay) {
  EditorHarness h = communityHarness();
  openEmptyCommunity(h);
  h.session->clipboard() = std::string(kValorant);
  h.run(clickAt(headerGeometry(*h.fonts, 960, false).searchField) + "key Ctrl+V\n");
  // The Import button's place comes from the header laid out for a code in the search field, the
  // last argument. That is why the paste runs as a script of its own first, aimed with the layout
  // for an empty field.
  h.run(clickAt(headerGeometry(*h.fonts, 960, false, true).importButton) + "wait 50\n");
  EXPECT_EQ(h.state.activePreset, "Valorant crosshair");
}

TEST(GameCodeImport, SearchesKeepTheirLengthLimit) {
  EditorHarness h = communityHarness();
  openEmptyCommunity(h);
  // Sixty letters that do not form a code, so the limit for ordinary searches applies and the last
  // twenty are dropped.
  h.run(clickAt(headerGeometry(*h.fonts, 960, false).searchField) + "text \"" +
        std::string(60, 'a') + "\"\n");
  EXPECT_EQ(h.ed->commSearch.size(), 40u);
}

// --- The dialog ---------------------------------------------------------------------------

std::string openDialog(EditorHarness& h) {
  const HeaderLayout g = headerGeometry(*h.fonts, 960, false);
  // Both presses are worked out before the menu is open, and the footer row's place depends on the
  // number of own presets, so call this only once the state holds its final presets.
  const PresetMenuLayout m = presetMenuGeometry(g, 620, h.state.customPresets.size());
  return clickAt(g.presetSelector) + clickAt(m.footerRow);
}

// The Copy buttons, top to bottom.
Point copyButton(int k) {
  // Sections 0, 1 and 2 are the CS code, the console commands and the Valorant code, the order the
  // copies table relies on; at() throws for an index past the last one.
  return gameCodeDialogLayout(960, 620).sections.at(static_cast<size_t>(k)).copy.center();
}

TEST(GameCodeDialog, CopiesEachCodeOfTheActiveCrosshair) {
  AppState s = defaultAppState();
  // Outer lines and a rotation are set so that there are losses to list: one that only CS has, and
  // one that both codes share.
  s.config.outerShow = true;
  s.config.rotation = 45;
  EditorHarness h(s);
  h.session->screen().height = 1440;
  h.run(openDialog(h));
  ASSERT_EQ(h.ed->activeModal, modal::kGameCode);
  EXPECT_FALSE(h.ed->presetMenuOpen);

  const GameCodeTexts texts = activeGameCodes(*h.ed);
  EXPECT_EQ(texts.csCode, codes::exportGameCode(s.config, "cs", 1440).value().text);
  EXPECT_EQ(texts.valorantCode, codes::exportGameCode(s.config, "valorant", 1440).value().text);
  std::string lines = codes::exportGameCode(s.config, "cs-commands", 1440).value().text;
  // Builds the single-line form: each newline becomes "; ", except a final one, which is dropped.
  // "a\nb\n" turns into "a; b\n" and then "a; b". Every pass removes one newline, so the loop
  // ends.
  for (size_t at; (at = lines.find('\n')) != std::string::npos;)
    lines.replace(at, 1, at + 1 == lines.size() ? "" : "; ");
  EXPECT_EQ(texts.csCommands, lines);
  EXPECT_TRUE(texts.csCommands.starts_with("cl_crosshair_screen_height 1440; "));
  // Each loss once, though both codes lose the rotation.
  EXPECT_EQ(std::ranges::count(texts.lost, std::string("The rotation is left out.")), 1);
  EXPECT_NE(std::ranges::find(texts.lost, std::string("CS has no outer lines: they are left out.")),
            texts.lost.end());

  const struct {
    // A reference into texts, not a copy, so texts has to outlive the table.
    const std::string& text;
    std::string_view toast;
  } copies[] = {{texts.csCode, "Copied the CS2 code."},
                {texts.csCommands, "Copied the CS2 console commands."},
                {texts.valorantCode, "Copied the Valorant code."}};
  for (int k = 0; k < 3; ++k) {
    // Emptied each time, so that a button that copies nothing cannot pass on text left from
    // before.
    h.session->clipboard().clear();
    h.run(clickAt(copyButton(k)));
    EXPECT_EQ(h.session->clipboard(), copies[k].text) << k;
    EXPECT_EQ(h.ed->statusToast, copies[k].toast);
    EXPECT_EQ(h.ed->activeModal, modal::kGameCode) << "the dialog stays open";
  }
  h.run("key Escape\n");
  EXPECT_TRUE(h.ed->activeModal.empty());
}

struct Golden {
  // Serves as both the picture's file name and the test's name suffix, so it has to be unique and
  // keep to letters, digits and underscores, as GoogleTest requires.
  const char* name;
  AppState (*state)();
};

AppState plainCross() {
  return defaultAppState();
}

// An image crosshair with everything no code holds: the list of losses overflows.
AppState manyLosses() {
  AppState s = defaultAppState();
  // A reference, so the edits below land in s.config. The preset is copied from it once they are
  // done; a change made after that copy would leave the active preset and the config different.
  CrosshairConfig& c = s.config;
  c.customLines = false;
  c.enableHue = true;
  c.hue = 90;
  c.rotation = 30;
  c.offsetX = 12;
  c.outerShow = true;
  c.innerLengthLinked = false;
  c.innerVertLength = 14;
  c.centerDot = true;
  c.dotSize = 6;
  c.outline = true;
  c.outlineThickness = 3;
  c.outlineOpacity = 0.4;
  c.innerOpacity = 0.6;
  s.customPresets["A preset with a name long enough to test how the dialog's first line ends"] = c;
  s.activePreset = "A preset with a name long enough to test how the dialog's first line ends";
  return s;
}

const Golden kGoldens[] = {{"dialog_plain_cross", plainCross}, {"dialog_many_losses", manyLosses}};

class GameCodeGoldenFrames : public ::testing::TestWithParam<Golden> {};

TEST_P(GameCodeGoldenFrames, MatchTheCommittedPicture) {
  EditorHarness h(GetParam().state());
  // Parking the mouse on the empty margin keeps hover effects out of the picture, and the wait
  // lets the dialog finish its animations.
  h.run(openDialog(h) + "move 4 610\nwait 1000\n");
  ASSERT_EQ(h.ed->activeModal, modal::kGameCode);
  EXPECT_FALSE(h.ed->hasActiveAnimations()) << "the frame has not settled";
  const auto golden = std::filesystem::path(PINMARK_FIXTURES_DIR) / "editor" / "game_codes" /
                      (std::string(GetParam().name) + ".png");
  if (compareWithGolden(h.frame(), golden) == GoldenOutcome::Rewritten) {
    // A run that rewrites pictures has compared nothing, so it is reported as skipped, not passed.
    GTEST_SKIP() << "rewrote " << golden;
  }
}

INSTANTIATE_TEST_SUITE_P(Dialog, GameCodeGoldenFrames, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<Golden>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace pinmark
