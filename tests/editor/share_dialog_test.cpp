// Publishing from the share dialog against a loopback fake of the service: the request sent,
// the name check, the failure texts, what a publish leaves behind, the busy state, replies that
// arrive after their dialog is gone, and the dialog itself (typing limits and counters, the
// description box, the game buttons, long texts kept inside the panel).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/client.h"
#include "base/json_reader.h"
#include "editor/dialogs/share_dialog_layout.h"
#include "editor/frame_parts.h"
#include "editor/ops/sign_in_ops.h"
#include "editor_test_support.h"
#include "header_geometry.h"
#include "render/pixels.h"
#include "ui/palette.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::EditorHarness;
using testing::EditorHarnessOptions;
using testing::headerGeometry;
using testing_support::FakeHttpServer;
using testing_support::RecordedRequest;

using testing::kH;
using testing::kW;
// The share dialog in the 960 x 620 window.
const ShareDialogLayout kDialog = shareDialogLayout(kW, kH);
const Rect kPanel = kDialog.frame.panel;
const Point kPublishButton = kDialog.publish.center();
const Point kCancelButton = kDialog.cancel.center();
const Point kDescriptionBox = kDialog.descBox.center();
const Point kNameField = kDialog.nameField.center();
Point gameButton(int k) {
  return kDialog.games.at(static_cast<size_t>(k)).center();
}

constexpr std::string_view kPublishedReply = R"({"id": 55, "share_code": "KV-ABC123",
    "name": "Dusk", "author": "ana", "config": {"color": "#00ff00", "dotSize": 4}})";

AppState signedIn() {
  AppState s = defaultAppState();
  CrosshairConfig alpha = defaultConfig();
  alpha.dotSize = 3;
  s.customPresets["Alpha"] = alpha;
  s.cloudIds["Alpha"] = 31;
  s.activePreset = "Alpha";
  s.config = alpha;
  s.config.rotation = 12;  // live settings that differ from the stored preset
  s.authToken = "token-1";
  s.authUser = "ana";
  return s;
}

// A member of a JSON object, or null.
const JsonValue* member(const JsonValue& obj, std::string_view name) {
  for (const auto& [key, value] : obj.members) {
    if (key == name) return &value;
  }
  return nullptr;
}

class Share : public ::testing::Test {
 protected:
  // Opens the dialog as the header's share button does, with the given fields.
  void open(std::string name, std::string desc = "", int game = 0) {
    h.run(clickAt(headerGeometry(*h.fonts, kW, true).shareButton));
    ASSERT_EQ(ed.activeModal, modal::kShare);
    ed.shareName = std::move(name);
    ed.shareDesc = std::move(desc);
    ed.shareGameIdx = game;
  }
  void publishedReply() { h.server->setReply(201, std::string(kPublishedReply)); }

  EditorHarness h{signedIn(), {.start = false, .fakeService = true}};
  Editor& ed = h.editor();
};

TEST_F(Share, SendsTheTrimmedTextsTheTagAndTheLiveSettingsAsAPublicCrosshair) {
  publishedReply();
  open("  Dusk \t", "  great for 1-taps  ", 2);
  h.run("key Enter\nwait 500");

  const RecordedRequest req = h.server->onlyRequest();
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.target, "/api/crosshairs");
  EXPECT_EQ(req.header("Authorization").value_or(""), "Bearer token-1");
  Result<JsonValue> body = parseJson(req.body);
  ASSERT_TRUE(body.ok()) << req.body;
  ASSERT_TRUE(member(*body, "name") && member(*body, "description") && member(*body, "game_tag") &&
              member(*body, "is_public") && member(*body, "config"))
      << req.body;
  EXPECT_EQ(member(*body, "name")->text, "Dusk");
  EXPECT_EQ(member(*body, "description")->text, "great for 1-taps");
  EXPECT_EQ(member(*body, "game_tag")->text, "cs2");
  EXPECT_TRUE(member(*body, "is_public")->isBool() && member(*body, "is_public")->boolean);
  EXPECT_EQ(parseConfigInto(member(*body, "config")), h.state.config) << "the live settings";
}

TEST_F(Share, TheGameTagIsTakenByButtonIndexModuloFour) {
  publishedReply();
  const std::pair<int, std::string_view> cases[] = {
      {0, "general"}, {1, "valorant"}, {2, "cs2"}, {3, "apex"}, {5, "valorant"}, {8, "general"}};
  for (const auto& [index, tag] : cases) {
    open("Dusk", "", index);
    h.run("key Enter\nwait 500");
    const std::vector<RecordedRequest> reqs = h.server->requests();
    ASSERT_FALSE(reqs.empty());
    Result<JsonValue> body = parseJson(reqs.back().body);
    ASSERT_TRUE(body.ok() && member(*body, "game_tag"));
    EXPECT_EQ(member(*body, "game_tag")->text, tag) << index;
    EXPECT_EQ(ed.shareGameIdx, index) << "the chosen button stays for the next time";
  }
}

TEST_F(Share, ABlankNameIsRefusedWithoutARequest) {
  for (const char* name : {"", "   ", " \t\xC2\xA0 "}) {
    open(name, "some words");
    h.run("key Enter\nwait 500");
    EXPECT_EQ(ed.modalError, "Crosshair name is required.") << '"' << name << '"';
    EXPECT_EQ(ed.activeModal, modal::kShare);
    EXPECT_FALSE(ed.modalBusy);
    ed.closeModal();
  }
  EXPECT_TRUE(h.server->requests().empty());
}

TEST_F(Share, APublishKeepsTheCrosshairAsAnOwnPresetLinkedToItsCloudCopy) {
  h.server->setReply(201, R"({"id": 55, "share_code": "KV-ABC123", "name": "Alpha",
      "config": {"color": "#00ff00", "dotSize": 4}})");
  ed.commLoaded = true;
  const CrosshairConfig live = h.state.config;
  const int64_t saves = h.configChanges();
  open("Alpha", "  a note ", 3);
  h.run("key Enter\nwait 500");

  EXPECT_EQ(ed.activeModal, "");
  EXPECT_EQ(ed.input.focusedId, "");
  EXPECT_EQ(ed.modalError, "");
  EXPECT_FALSE(ed.modalBusy);
  EXPECT_EQ(ed.shareDesc, "");
  EXPECT_EQ(ed.shareName, "Alpha") << "the name stays";
  EXPECT_EQ(ed.shareGameIdx, 3) << "so does the game";
  EXPECT_EQ(ed.statusToast, "Published \"Alpha\"! Code: KV-ABC123");
  EXPECT_FALSE(ed.statusIsError);
  EXPECT_FALSE(ed.commLoaded) << "the Community list is fetched again when shown";

  // The own preset of that name now holds the published settings and links to the new copy.
  CrosshairConfig published = defaultConfig();
  published.color = "#00ff00";
  published.dotSize = 4;
  EXPECT_EQ(h.state.customPresets.at("Alpha"), published);
  EXPECT_EQ(h.state.cloudIds.at("Alpha"), 55);
  EXPECT_EQ(h.state.activePreset, "Alpha");
  EXPECT_EQ(h.state.config, live) << "the live settings do not change";
  EXPECT_GT(h.configChanges(), saves) << "saved";
}

TEST_F(Share, AFailureShowsTheServiceTextInTheDialogAndKeepsItsContents) {
  struct Case {
    int status;
    std::string body, text;
  };
  const Case cases[] = {
      {409, R"({"error": "You already shared this"})", "You already shared this"},
      {500, "oops", "HTTP 500"},
      {401, R"({"error": "invalid token"})", "invalid token"},
  };
  for (const Case& c : cases) {
    h.server->setReply(c.status, c.body);
    open("Dusk", "note", 1);
    const AppState before = h.state;
    h.run("key Enter\nwait 500");
    EXPECT_EQ(ed.modalError, c.text);
    EXPECT_EQ(ed.activeModal, modal::kShare);
    EXPECT_FALSE(ed.modalBusy);
    EXPECT_EQ(ed.shareName, "Dusk");
    EXPECT_EQ(ed.shareDesc, "note");
    EXPECT_EQ(h.state, before);
    EXPECT_EQ(ed.statusToast, "");
    ed.closeModal();
  }
}

TEST(ShareUnreachable, AnUnreachableServiceIsNamedInTheDialog) {
  AppState s = signedIn();
  s.serverUrl = "http://127.0.0.1:" + std::to_string(FakeHttpServer::unusedPort());
  EditorHarness h(s, {.start = false});
  Editor& ed = h.editor();
  h.run(clickAt(headerGeometry(*h.fonts, kW, true).shareButton));
  h.run("key Enter\nwait 500");
  EXPECT_EQ(ed.modalError, "server unreachable (" + s.serverUrl + ")");
  EXPECT_EQ(ed.activeModal, modal::kShare);
}

TEST_F(Share, WhilePublishingNeitherEnterNorTheButtonSendsAgain) {
  publishedReply();
  open("Dusk");
  h.run("key Enter");
  EXPECT_TRUE(ed.modalBusy);
  h.run("key Enter\nkey Enter\n" + clickAt(kPublishButton));
  EXPECT_TRUE(ed.modalBusy);
  h.run("wait 500");
  EXPECT_EQ(h.server->requests().size(), 1u);
  EXPECT_FALSE(ed.modalBusy);
}

// The reply of a share belongs to the dialog that sent it: closing that dialog cancelled the
// publish, so another dialog opened meanwhile keeps its state and the reply changes nothing.
TEST_F(Share, AFailureAfterTheDialogWasLeftDoesNotReachTheNextDialog) {
  h.server->setReply(500, "");
  open("Dusk");
  h.run("key Enter");
  ed.closeModal();
  openRenameModal(ed, "Alpha");
  h.run("wait 500");
  EXPECT_EQ(ed.activeModal, modal::kRename);
  EXPECT_EQ(ed.modalError, "") << "the rename dialog is left alone";
  EXPECT_EQ(ed.input.focusedId, "rename_input");
  EXPECT_EQ(ed.statusToast, "") << "a cancelled publish tells nothing";
  EXPECT_FALSE(ed.modalBusy);
}

TEST_F(Share, ASuccessAfterTheDialogWasReopenedLeavesTheNewDialogOpen) {
  publishedReply();
  open("Dusk", "first");
  h.run("key Enter");
  ed.closeModal();
  open("Dawn", "");
  h.run("text \"second thoughts\"");  // the name field has the focus
  h.run("wait 500");
  EXPECT_EQ(ed.activeModal, modal::kShare) << "the reopened dialog stays";
  EXPECT_EQ(ed.shareName, "Dawnsecond thoughts");
  EXPECT_EQ(ed.input.focusedId, "share_name");
  // Cancelled: nothing is kept, and what the service published all the same is taken down.
  EXPECT_EQ(ed.statusToast, "");
  EXPECT_FALSE(h.state.cloudIds.contains("Dusk"));
  EXPECT_FALSE(h.state.customPresets.contains("Dusk"));
  h.run("wait 100");
  bool deleted = false;
  for (const RecordedRequest& r : h.server->requests())
    deleted |= r.method == "DELETE" && r.target.ends_with("/55");
  EXPECT_TRUE(deleted);
}

TEST_F(Share, EscapeWhilePublishingCancelsThePublish) {
  publishedReply();
  open("Dusk");
  h.run("key Enter\nkey Escape\nwait 500");
  EXPECT_EQ(ed.activeModal, "");
  EXPECT_FALSE(h.state.customPresets.contains("Dusk"));
  EXPECT_EQ(ed.statusToast, "");
}

// The reply of a publish that arrives after signing out: the crosshair is still kept, but not
// linked to a copy in an account that is no longer signed in (later edits would go there).
TEST_F(Share, APublishAnsweredAfterSignOutIsKeptButNotLinked) {
  publishedReply();
  open("Dusk");
  h.run("key Enter");
  h.tasks.runUntilIdle();  // the reply is in; it waits for the editor's thread
  signOut(ed);
  h.run("wait 500");
  EXPECT_EQ(ed.statusToast, "Published \"Dusk\"! Code: KV-ABC123");
  EXPECT_TRUE(h.state.customPresets.contains("Dusk"));
  EXPECT_FALSE(h.state.cloudIds.contains("Dusk"));
  EXPECT_EQ(h.state.cloudIds.at("Alpha"), 31) << "other links stay";
}

// --- The dialog ------------------------------------------------------------------------------

// The pixels of the strip left of a counter's right end (where the counter is drawn) in an
// image.
template <typename PixelAt>
std::vector<Color> counterStrip(Point counterRight, PixelAt pixelAt) {
  std::vector<Color> px;
  for (int64_t y = counterRight.y - 7; y < counterRight.y + 7; ++y) {
    for (int64_t x = counterRight.x - 70; x <= counterRight.x; ++x)
      px.push_back(pixelAt(x, y));
  }
  return px;
}
// The strip in a frame of the dialog with a character counter drawn as expected: the panel's
// colour with text right-aligned at the content's edge.
std::vector<Color> counterPixels(EditorHarness& h, Point counterRight, const std::string& text) {
  RgbaImage img(kW, kH);
  fillRectBlend(img.view(), 0, 0, kW, kH, ColorCapsuleBg);
  const int64_t cw = h.fonts->measureStyled(text, 10, false).w;
  h.fonts->drawTextMidY(img.view(), text, 10, false, counterRight.x - cw, counterRight.y,
                        ColorTextDim);
  return counterStrip(counterRight, [&](int64_t x, int64_t y) { return img.pixel(x, y); });
}
std::vector<Color> framePixels(EditorHarness& h, Point counterRight) {
  return counterStrip(counterRight, [&](int64_t x, int64_t y) { return h.pixel(x, y); });
}

TEST_F(Share, TypingStopsAtTheLimitsAndTheCountersShowTheCharacters) {
  open("");
  h.run("text \"" + std::string(60, 'n') + "\"");
  EXPECT_EQ(ed.shareName.size(), 50u);
  h.run("move 4 610");
  EXPECT_EQ(framePixels(h, kDialog.nameCounterRight),
            counterPixels(h, kDialog.nameCounterRight, "50/50"));

  // A character of several bytes is one character: it takes the last place, and then nothing
  // more goes in.
  h.run(
      "key Backspace\ntext \"\xE2\x82\xAC"
      "x\"");
  EXPECT_EQ(ed.shareName, std::string(49, 'n') + "\xE2\x82\xAC");
  EXPECT_EQ(framePixels(h, kDialog.nameCounterRight),
            counterPixels(h, kDialog.nameCounterRight, "50/50"));

  h.run("key Tab\ntext \"" + std::string(170, 'd') + "\"");
  EXPECT_EQ(ed.shareDesc.size(), 160u);
  EXPECT_EQ(framePixels(h, kDialog.descCounterRight),
            counterPixels(h, kDialog.descCounterRight, "160/160"));
}

TEST_F(Share, APressOnTheDescriptionBoxFocusesItAndTheNameFieldTakesTheFocusBack) {
  open("Dusk");
  h.run(clickAt(kDescriptionBox) + "text \"crisp\"");
  EXPECT_EQ(ed.input.focusedId, "share_desc");
  EXPECT_EQ(ed.shareDesc, "crisp");
  EXPECT_EQ(ed.activeModal, modal::kShare);
  // The box shows the focus in the frame of the press.
  h.run("move " + std::to_string(kDescriptionBox.x) + " " + std::to_string(kDescriptionBox.y) +
        "\ndown");
  EXPECT_EQ(h.pixel(kDescriptionBox.x, kDialog.descBox.y), ColorAccent) << "the box's top edge";
  h.run("up\n" + clickAt(kNameField) + "text \"!\"");
  EXPECT_EQ(ed.input.focusedId, "share_name");
  EXPECT_EQ(ed.shareName, "Dusk!");
}

TEST_F(Share, TheButtonsChooseTheGameCancelAndPublish) {
  publishedReply();
  open("Dusk");
  h.run(clickAt(gameButton(3)));
  EXPECT_EQ(ed.shareGameIdx, 3);
  h.run(clickAt(gameButton(1)));
  EXPECT_EQ(ed.shareGameIdx, 1);
  EXPECT_EQ(ed.activeModal, modal::kShare);

  h.run(clickAt(kCancelButton) + "wait 500");
  EXPECT_EQ(ed.activeModal, "");
  EXPECT_TRUE(h.server->requests().empty());

  open("Dusk", "", 1);
  h.run(clickAt(kPublishButton) + "wait 500");
  EXPECT_EQ(h.server->requests().size(), 1u);
  EXPECT_EQ(ed.activeModal, "");
}

TEST_F(Share, LongTextsStayInsideThePanelAndClearOfTheBadge) {
  open("Dusk");
  h.run("move 4 610\nwait 500");
  const auto badge = [&] {
    std::vector<Color> px;
    // Left of the badge's right end, over its height.
    const Point corner = kDialog.badgeTopRight;
    for (int64_t y = corner.y; y < corner.y + kDialog.badgeH; ++y) {
      for (int64_t x = corner.x - 88; x < corner.x + 2; ++x)
        px.push_back(h.pixel(x, y));
    }
    return px;
  };
  const std::vector<Color> shortBadge = badge();

  // The widest letters, as one word and as many, a stranger's long user name, and a name far
  // beyond what can be typed (the dialog starts with the active preset's name).
  h.state.authUser = std::string(300, 'W');
  struct Case {
    std::string name, desc;
  };
  const Case cases[] = {
      {std::string(50, 'W'), std::string(160, 'W')},
      {std::string(50, 'W'), std::string(80, 'W') + " " + std::string(79, 'W')},
      {std::string(100000, 'W'), "a"},
  };
  for (const Case& c : cases) {
    ed.shareName = c.name;
    ed.shareDesc = c.desc;
    h.run(clickAt(kDescriptionBox) + "move 4 610");
    EXPECT_EQ(badge(), shortBadge) << "the title stops short of the badge";
    // Right of the content column, from under the title row's line to above the panel's
    // rounded corner.
    for (int64_t y = kDialog.frame.titleDivider.y + 8; y < kPanel.bottom() - 22; ++y) {
      if (y == kDialog.footerDivider.y) continue;  // the footer line runs across the panel
      for (int64_t x = kDialog.nameField.right() + 1; x < kPanel.right() - 2; ++x) {
        ASSERT_EQ(h.pixel(x, y), ColorCapsuleBg) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace pinmark
