// A user's way through the community with the real service: registering in the account dialog,
// publishing from the share dialog, finding the crosshair on another machine's Community page,
// importing it by its share code and liking it. Each step is checked on both sides: in the
// editor's state and in what the service then answers its own client.
#include <gtest/gtest.h>

#include <string>

#include "editor/dialogs/login_dialog_layout.h"
#include "editor_test_support.h"
#include "header_geometry.h"
#include "service_fixture.h"

namespace pinmark::server::testing {
namespace {

using pinmark::testing::clickAt;
using pinmark::testing::EditorHarness;
using pinmark::testing::headerGeometry;

constexpr int64_t kW = 960, kH = 620;

class EditorWithServer : public ServiceTest {
 protected:
  // A state on this service with one own crosshair, active.
  AppState stateWith(const std::string& preset, int64_t size) const {
    AppState s = defaultAppState();
    s.serverUrl = baseUrl();
    s.config = configWithSize(size);
    s.customPresets[preset] = s.config;
    s.activePreset = preset;
    return s;
  }

  // The first crosshair of the newest public ones with that name.
  static std::optional<CommunityCrosshair> findPublished(const Client& c, const std::string& name) {
    Result<std::vector<CommunityCrosshair>> list = c.browse(name, "all", "newest");
    if (!list.ok()) return std::nullopt;
    for (const CommunityCrosshair& item : *list) {
      if (item.name == name) return item;
    }
    return std::nullopt;
  }
};

TEST_P(EditorWithServer, RegisterPublishImportByCodeAndLike) {
  // Ana creates her account in the account dialog.
  EditorHarness ana(stateWith("Ana Dot", 7));
  ana.run(clickAt(headerGeometry(*ana.fonts, kW, false).account));
  ASSERT_EQ(ana.editor().activeModal, "login");
  ana.run(clickAt(loginDialogLayout(kW, kH, false).tabs[1]));   // "Create Account"
  ana.run(clickAt(loginDialogLayout(kW, kH, true).ident.box));  // the user name field
  ana.run(
      "text \"ana\"\nkey Tab\ntext \"ana@example.org\"\nkey Tab\ntext \"password-ana\"\n"
      "key Enter\nwait 100\n");
  ASSERT_EQ(ana.state.authUser, "ana") << ana.editor().modalError;
  EXPECT_FALSE(ana.state.authToken.empty());
  EXPECT_TRUE(ana.editor().activeModal.empty());
  EXPECT_TRUE(ana.editor().loginPass.empty());

  // She publishes her active crosshair under its own name from the share dialog.
  ana.run(clickAt(headerGeometry(*ana.fonts, kW, true).shareButton));
  ASSERT_EQ(ana.editor().activeModal, "share");
  EXPECT_EQ(ana.editor().shareName, "Ana Dot");
  ana.run("key Enter\nwait 100\n");
  ASSERT_TRUE(ana.editor().activeModal.empty()) << ana.editor().modalError;
  const std::optional<CommunityCrosshair> published = findPublished(*makeClientFor(), "Ana Dot");
  ASSERT_TRUE(published.has_value());
  EXPECT_EQ(published->author, "ana");
  EXPECT_EQ(published->parsedConfig, configWithSize(7));
  EXPECT_EQ(ana.editor().statusToast, "Published \"Ana Dot\"! Code: " + published->shareCode);
  EXPECT_EQ(ana.state.cloudIds["Ana Dot"], published->id);

  // Ben, signed in on another machine, sees it on the Community page and likes it there.
  auto benClient = signUp("ben");
  AppState benState = stateWith("Ben Cross", 3);
  benState.authToken = benClient->token();
  benState.authUser = "ben";
  EditorHarness ben(benState);
  ben.run(clickAt(headerGeometry(*ben.fonts, kW, true).communityTab));
  ben.run("wait 100\n");
  ASSERT_EQ(ben.editor().commItems.size(), 1u) << ben.editor().commError;
  EXPECT_EQ(ben.editor().commItems[0].name, "Ana Dot");
  // The first card: 18 pixels from the left, 60 below the header of 54; its like button
  // (10, 192, 62, 26) inside it.
  ben.run(clickAt({18 + 10 + 31, 54 + 60 + 192 + 13}) + "wait 100\n");
  EXPECT_TRUE(ben.editor().commItems[0].likedByMe);
  EXPECT_EQ(ben.editor().commItems[0].likesCount, 1);

  // He types its share code into the search field and imports it with Enter.
  const pinmark::HeaderLayout g = headerGeometry(*ben.fonts, kW, true);
  ben.run(clickAt(g.searchField));
  ASSERT_EQ(ben.editor().input.focusedId, "comm_search");
  ben.run("text \"" + published->shareCode + "\"\nkey Enter\nwait 100\n");
  EXPECT_EQ(ben.state.activePreset, "Ana Dot") << ben.editor().statusToast;
  EXPECT_EQ(ben.state.config, configWithSize(7));
  EXPECT_EQ(ben.state.customPresets.at("Ana Dot"), configWithSize(7));

  // The service counted one like by Ben and one import.
  Result<CommunityCrosshair> seenByBen = benClient->getByCode(published->shareCode);
  ASSERT_TRUE(seenByBen.ok()) << seenByBen.error();
  EXPECT_EQ(seenByBen->likesCount, 1);
  EXPECT_TRUE(seenByBen->likedByMe);
  EXPECT_EQ(seenByBen->downloadsCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, EditorWithServer, ::testing::Values(Backend::Sqlite),
                         backendName);

}  // namespace
}  // namespace pinmark::server::testing
