// Whole frames of the share, crosshair detail and profile dialogs over the Editor page,
// compared pixel for pixel with pictures in tests/fixtures/editor/share/ (PINMARK_REGEN_GOLDEN=1
// rewrites them): the share dialog empty, filled with an error and with a description longer
// than its box, the detail dialog with and without a description (and a long author), the
// profile with zeros and with its numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "editor/dialogs/share_dialog_layout.h"
#include "editor/profile_menu_layout.h"
#include "editor_test_support.h"
#include "golden_image.h"
#include "header_geometry.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::EditorHarness;
using testing::EditorHarnessOptions;
using testing::headerGeometry;
using testing_support::compareWithGolden;
using testing_support::FakeReply;
using testing_support::GoldenOutcome;

using testing::kH;
using testing::kW;
constexpr const char* kSettle = "move 4 610\nwait 1000\n";

AppState signedIn() {
  AppState s = defaultAppState();
  CrosshairConfig night = defaultConfig();
  night.color = "#ff8800";
  night.centerDot = true;
  night.innerOffset = 5;
  s.customPresets["Night Ops"] = night;
  s.activePreset = "Night Ops";
  s.config = night;
  s.authToken = "token-1";
  s.authUser = "ana";
  return s;
}

CommunityCrosshair sampleItem() {
  CommunityCrosshair c;
  c.id = 7;
  c.shareCode = "KV-7QX2MA";
  c.author = "vexlo";
  c.name = "Cyan Precision";
  c.gameTag = "valorant";
  c.description =
      "Thin cyan lines with a small gap and a centre dot; stays readable on bright maps and "
      "dark corners alike. Made for one-tap rifles.";
  c.parsedConfig = defaultConfig();
  c.parsedConfig.centerDot = true;
  c.parsedConfig.outerShow = true;
  c.parsedConfig.outerOffset = 14;
  c.likesCount = 42;
  c.downloadsCount = 1310;
  c.likedByMe = true;
  return c;
}

struct Golden {
  const char* name;
  // Prepares the editor (and the fake service) and returns the script that reaches the frame.
  std::function<std::string(EditorHarness&, const HeaderLayout&)> setUp;
};

const Golden kGoldens[] = {
    {"share_dialog_empty",
     [](EditorHarness& h, const HeaderLayout& g) {
       std::string s = clickAt(g.shareButton);
       for (int i = 0; i < 12; ++i)
         s += "key Backspace\n";
       h.editor().shareGameIdx = 0;
       return s;
     }},
    {"share_dialog_error",
     [](EditorHarness& h, const HeaderLayout& g) {
       h.server->setReply(409, R"({"error": "You already shared a crosshair with this name"})");
       return clickAt(g.shareButton) +
              "text \" Tight\"\nkey Tab\n"
              "text \"Tight lines for long angles, with a dot that stays put while you spray. "
              "Works on every map.\"\n" +
              clickAt(shareDialogLayout(kW, kH).games[1]) + "key Enter\nwait 500\n";
     }},
    {"share_dialog_long_description",
     [](EditorHarness&, const HeaderLayout& g) {
       // A word longer than a line, then more lines than the box shows: the box keeps the
       // caret's line and the caret in view, inside its border.
       return clickAt(g.shareButton) + "key Tab\ntext \"" + std::string(60, 'W') +
              " then a few more words that run on well past the third line of the box, so that "
              "the first lines scroll away while the end stays in view\"\n";
     }},
    {"detail_dialog",
     [](EditorHarness& h, const HeaderLayout&) {
       h.editor().detailItem = sampleItem();
       h.editor().openModal(modal::kDetail);
       return std::string();
     }},
    {"detail_dialog_bare_long_author",
     [](EditorHarness& h, const HeaderLayout&) {
       CommunityCrosshair c = sampleItem();
       c.description = "  \t ";
       c.gameTag = "";
       c.likedByMe = false;
       c.author = "an_author_whose_name_goes_on_and_on_well_past_the_room_it_has";
       c.name = "A crosshair name long enough to be shortened in the title row of the dialog";
       h.editor().detailItem = c;
       h.editor().openModal(modal::kDetail);
       return std::string();
     }},
    {"profile_zeros",
     [](EditorHarness& h, const HeaderLayout&) {
       h.editor().openModal(modal::kProfile);
       return std::string();
     }},
    {"profile_filled",
     [](EditorHarness& h, const HeaderLayout& g) {
       h.server->setReply(
           200,
           R"({"id": 3, "username": "ana", "total_uploads": 12, "total_likes": 4821, "total_downloads": 130577})");
       return clickAt(g.account) + clickAt(profileMenuLayout(kW).rows[0]) + "wait 500\n";
     }},
};

class ShareGoldenFrames : public ::testing::TestWithParam<Golden> {};

TEST_P(ShareGoldenFrames, MatchTheCommittedPicture) {
  const Golden& g = GetParam();
  // Signed in: Start would download the presets, so it is not called.
  EditorHarness h(signedIn(), EditorHarnessOptions{
                                  .width = kW, .height = kH, .start = false, .fakeService = true});
  const std::string script = g.setUp(h, headerGeometry(*h.fonts, kW, true));
  h.run(script + kSettle);
  EXPECT_FALSE(h.ed->hasActiveAnimations()) << "the frame has not settled";
  const auto golden = std::filesystem::path(PINMARK_FIXTURES_DIR) / "editor" / "share" /
                      (std::string(g.name) + ".png");
  if (compareWithGolden(h.frame(), golden) == GoldenOutcome::Rewritten) {
    GTEST_SKIP() << "rewrote " << golden;
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ShareGoldenFrames, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<Golden>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace pinmark
