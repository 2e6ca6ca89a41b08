// Names in every script the players write in, compared pixel for pixel with committed pictures:
// the header's preset selector, the preview card and the open preset menu; a Community grid of
// cards; the share dialog; the crosshair detail dialog (also with a right-to-left name too long
// for its title row). The fonts for other scripts and emoji are Debian's (DejaVu Sans,
// WenQuanYi Micro Hei, Noto Color Emoji); native only, since the Windows FreeType draws no colour
// emoji. Rewrite the pictures with scripts/regenerate-editor-goldens.sh and look at them before
// committing.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "community_test_support.h"
#include "editor_test_support.h"
#include "golden_image.h"
#include "header_geometry.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::EditorHarness;
using testing::EditorHarnessOptions;
using testing_support::compareWithGolden;
using testing_support::GoldenOutcome;

using testing::kH;
using testing::kW;
constexpr const char* kSettle = "move 4 610\nwait 1000\n";

// One name per script: Latin with accents, Cyrillic, Greek, Hebrew, Arabic, Chinese, Japanese,
// Korean.
constexpr std::array<const char*, 8> kNames = {
    "Caf\xC3\xA9 Pr\xC3\xA9\x63ision",
    "\xD0\x9F\xD1\x80\xD0\xB8\xD1\x86\xD0\xB5\xD0\xBB \xD0\x9D\xD0\xBE\xD1\x87\xD1\x8C",
    "\xCE\xA3\xCF\x84\xCF\x8C\xCF\x87\xCE\xBF\xCF\x82 \xCE\x91\xCE\xBB\xCF\x86\xCE\xB1",
    "\xD7\x9B\xD7\x95\xD7\x95\xD7\xA0\xD7\xAA \xD7\x9C\xD7\x99\xD7\x9C\xD7\x94",
    "\xD8\xAA\xD8\xB5\xD9\x88\xD9\x8A\xD8\xA8 \xD9\x84\xD9\x8A\xD9\x84\xD9\x8A",
    "\xE5\xA4\x9C\xE9\x97\xB4\xE5\x87\x86\xE6\x98\x9F",
    "\xE5\xA4\x9C\xE3\x81\xAE\xE7\x85\xA7\xE6\xBA\x96",
    "\xEC\x95\xBC\xEA\xB0\x84 \xEC\xA1\xB0\xEC\xA4\x80\xEC\xA0\x90",
};

// The issue's own example: emoji, Arabic and Hebrew in one name.
constexpr const char* kMixedName =
    "\xF0\x9F\x98\x80\xF0\x9F\x8E\xAF \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 "
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";

// Authors in several scripts.
constexpr std::array<const char*, 4> kAuthors = {
    "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0",  // Анна
    "\xD7\xA0\xD7\x95\xD7\xA2\xD7\x94",  // נועה
    "\xE5\xB0\x8F\xE6\x98\x8E",          // 小明
    "\xC3\x89lodie \xF0\x9F\x8E\xAF",    // Élodie 🎯
};
// Descriptions of a few lines, each in one direction: Latin, Hebrew, Arabic, Japanese.
constexpr const char* kLatinDescription =
    "Lignes fines et point central, tr\xC3\xA8s lisible sur les cartes claires.";
constexpr const char* kHebrewDescription =
    "\xD7\xA7\xD7\x95\xD7\x95\xD7\x99\xD7\x9D \xD7\x93\xD7\xA7\xD7\x99\xD7\x9D \xD7\xA2\xD7\x9D "
    "\xD7\xA0\xD7\xA7\xD7\x95\xD7\x93\xD7\x94 \xD7\x91\xD7\x9E\xD7\xA8\xD7\x9B\xD7\x96, "
    "\xD7\xA0\xD7\xA8\xD7\x90\xD7\x99\xD7\x9D \xD7\x94\xD7\x99\xD7\x98\xD7\x91 \xD7\x92\xD7\x9D "
    "\xD7\x91\xD7\x9E\xD7\xA4\xD7\x95\xD7\xAA \xD7\x91\xD7\x94\xD7\x99\xD7\xA8\xD7\x95\xD7\xAA "
    "\xD7\x95\xD7\x92\xD7\x9D \xD7\x91\xD7\xA4\xD7\x99\xD7\xA0\xD7\x95\xD7\xAA "
    "\xD7\x97\xD7\xA9\xD7\x95\xD7\x9B\xD7\x95\xD7\xAA.";
constexpr const char* kArabicDescription =
    "\xD8\xAE\xD8\xB7\xD9\x88\xD8\xB7 \xD8\xB1\xD9\x81\xD9\x8A\xD8\xB9\xD8\xA9 \xD9\x85\xD8\xB9 "
    "\xD9\x86\xD9\x82\xD8\xB7\xD8\xA9 \xD9\x81\xD9\x8A \xD8\xA7\xD9\x84\xD9\x85\xD9\x86\xD8\xAA"
    "\xD8\xB5\xD9\x81\xD8\x8C \xD9\x88\xD8\xA7\xD8\xB6\xD8\xAD\xD8\xA9 \xD9\x81\xD9\x8A "
    "\xD8\xA7\xD9\x84\xD8\xAE\xD8\xB1\xD8\xA7\xD8\xA6\xD8\xB7 \xD8\xA7\xD9\x84\xD9\x85\xD8\xB6"
    "\xD9\x8A\xD8\xA6\xD8\xA9 \xD9\x88\xD8\xA7\xD9\x84\xD8\xB2\xD9\x88\xD8\xA7\xD9\x8A\xD8\xA7 "
    "\xD8\xA7\xD9\x84\xD9\x85\xD8\xB8\xD9\x84\xD9\x85\xD8\xA9.";
constexpr const char* kJapaneseDescription =
    "\xE7\xB4\xB0\xE3\x81\x84\xE7\xB7\x9A\xE3\x81\xA8\xE4\xB8\xAD\xE5\xA4\xAE\xE3\x81\xAE\xE7\x82"
    "\xB9\xE3\x80\x82\xE6\x98\x8E\xE3\x82\x8B\xE3\x81\x84\xE3\x83\x9E\xE3\x83\x83\xE3\x83\x97\xE3"
    "\x81\xA7\xE3\x82\x82\xE6\x9A\x97\xE3\x81\x84\xE8\xA7\x92\xE3\x81\xA7\xE3\x82\x82\xE8\xA6\x8B"
    "\xE3\x82\x84\xE3\x81\x99\xE3\x81\x84\xE3\x80\x82";

AppState withNamesInEveryScript() {
  AppState s = defaultAppState();
  for (const char* n : kNames)
    s.customPresets[n] = defaultConfig();
  CrosshairConfig c = defaultConfig();
  c.color = "#ff8800";
  c.centerDot = true;
  s.customPresets[kMixedName] = c;
  s.activePreset = kMixedName;
  s.config = c;
  return s;
}

std::filesystem::path goldenPath(const std::string& name) {
  return std::filesystem::path(PINMARK_FIXTURES_DIR) / "editor" / (name + ".png");
}

void expectGolden(EditorHarness& h, const std::string& name) {
  EXPECT_FALSE(h.ed->hasActiveAnimations()) << "the frame has not settled";
  if (compareWithGolden(h.frame(), goldenPath(name)) == GoldenOutcome::Rewritten) {
    GTEST_SKIP() << "rewrote " << goldenPath(name);
  }
}

TEST(ScriptNamesGoldenFrames, SelectorPreviewAndMenu) {
  EditorHarness h(withNamesInEveryScript(),
                  EditorHarnessOptions{.width = kW, .height = kH, .fallbackFonts = true});
  const HeaderLayout g = testing::headerGeometry(*h.fonts, kW, false);
  h.run(clickAt(g.presetSelector) + kSettle);
  expectGolden(h, "names_in_every_script");
}

// A crosshair of the community in the service's wire form, named in script k.
testing::WireItem wireItemIn(size_t k) {
  testing::WireItem it = testing::sampleItems(1, static_cast<int64_t>(k) + 1)[0];
  it.name = k < kNames.size() ? kNames[k] : kMixedName;
  it.author = kAuthors[k % kAuthors.size()];
  it.description = k == 0   ? kLatinDescription
                   : k == 3 ? kHebrewDescription
                   : k == 4 ? kArabicDescription
                   : k == 6 ? kJapaneseDescription
                            : "";
  return it;
}

TEST(ScriptNamesGoldenFrames, CommunityCards) {
  EditorHarness h(
      withNamesInEveryScript(),
      EditorHarnessOptions{.width = kW, .height = kH, .fakeService = true, .fallbackFonts = true});
  std::vector<testing::WireItem> items;
  for (size_t k = 0; k <= kNames.size(); ++k)
    items.push_back(wireItemIn(k));
  h.server->setReply(200, testing::pageJson(items));
  h.run(testing::openCommunity(*h.fonts) + kSettle);
  expectGolden(h, "names_in_every_script_cards");
}

TEST(ScriptNamesGoldenFrames, ShareDialog) {
  // Signed in: Start would download the presets, so it is not called.
  AppState state = withNamesInEveryScript();
  state.authToken = "token-1";
  state.authUser = kAuthors[1];
  EditorHarness h(
      state,
      EditorHarnessOptions{
          .width = kW, .height = kH, .start = false, .fakeService = true, .fallbackFonts = true});
  const HeaderLayout g = testing::headerGeometry(*h.fonts, kW, true);
  h.run(clickAt(g.shareButton) + "key Tab\ntext \"" + kHebrewDescription + "\"\n" + kSettle);
  expectGolden(h, "names_in_every_script_share");
}

// A Hebrew description with game names in Latin letters: the lines that start with a Latin word
// still run right to left, as the paragraph does (the Hebrew after the names stands left of
// them), instead of turning left to right at their own first letter.
constexpr const char* kMixedDescription =
    "\xD7\xA7\xD7\x95\xD7\x95\xD7\x99\xD7\x9D \xD7\x93\xD7\xA7\xD7\x99\xD7\x9D "
    "\xD7\xA2\xD7\x9D \xD7\xA0\xD7\xA7\xD7\x95\xD7\x93\xD7\x94 \xD7\x91\xD7\x9E"
    "\xD7\xA8\xD7\x9B\xD7\x96 \xD7\x9C\xD7\xA9\xD7\x97\xD7\xA7\xD7\xA0\xD7\x99 "
    "Counter-Strike Valorant Apex Legends "
    "\xD7\xA0\xD7\xA8\xD7\x90\xD7\x99\xD7\x9D \xD7\x94\xD7\x99\xD7\x98\xD7\x91 "
    "\xD7\x92\xD7\x9D \xD7\x91\xD7\x9E\xD7\xA4\xD7\x95\xD7\xAA Overwatch 2 "
    "\xD7\x91\xD7\x94\xD7\x99\xD7\xA8\xD7\x95\xD7\xAA.";

TEST(ScriptNamesGoldenFrames, ShareDialogMixedDirections) {
  AppState state = withNamesInEveryScript();
  state.authToken = "token-1";
  state.authUser = kAuthors[1];
  EditorHarness h(
      state,
      EditorHarnessOptions{
          .width = kW, .height = kH, .start = false, .fakeService = true, .fallbackFonts = true});
  const HeaderLayout g = testing::headerGeometry(*h.fonts, kW, true);
  h.run(clickAt(g.shareButton) + "key Tab\ntext \"" + kMixedDescription + "\"\n" + kSettle);
  expectGolden(h, "names_in_every_script_share_mixed");
}

struct DetailCase {
  const char* name;
  std::function<void(CommunityCrosshair&)> fill;
};

const DetailCase kDetailCases[] = {
    {"names_in_every_script_detail",
     [](CommunityCrosshair& c) {
       c.name = kMixedName;
       c.author = kAuthors[0];
       c.description = kArabicDescription;
     }},
    {"names_in_every_script_detail_long",
     [](CommunityCrosshair& c) {
       // Hebrew then Arabic, far longer than the title row: elided at its logical end.
       c.name = std::string(kNames[3]) + " " + kNames[4] + " " + kNames[3] + " " + kNames[4] + " " +
                kNames[3];
       c.author = kAuthors[2];
       c.description = std::string(kNames[5]) + " " + kNames[6] + " " + kNames[7];
     }},
    {"names_in_every_script_detail_mixed",
     [](CommunityCrosshair& c) {
       // Each wrapped line of the Hebrew description runs right to left, also one that starts
       // with a game's Latin name.
       c.name = kNames[3];
       c.author = kAuthors[1];
       c.description = kMixedDescription;
     }},
};

class ScriptNamesDetail : public ::testing::TestWithParam<DetailCase> {};

TEST_P(ScriptNamesDetail, MatchesTheCommittedPicture) {
  EditorHarness h(withNamesInEveryScript(),
                  EditorHarnessOptions{.width = kW, .height = kH, .fallbackFonts = true});
  CommunityCrosshair c;
  c.id = 7;
  c.shareCode = "KV-7QX2MA";
  c.gameTag = "valorant";
  c.parsedConfig = defaultConfig();
  c.parsedConfig.centerDot = true;
  c.likesCount = 42;
  c.downloadsCount = 1310;
  GetParam().fill(c);
  h.editor().detailItem = c;
  h.editor().openModal(modal::kDetail);
  h.run(kSettle);
  expectGolden(h, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ScriptNamesDetail, ::testing::ValuesIn(kDetailCases),
                         [](const ::testing::TestParamInfo<DetailCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace pinmark
