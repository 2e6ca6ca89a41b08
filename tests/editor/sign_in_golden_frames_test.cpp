// The account dialog in whole editor frames compared with committed pictures in
// tests/fixtures/editor/sign_in/: the sign-in tab being filled in, the create-account tab with
// its error line, a long service error wrapped under the fields, the busy main button and the
// Google button while a sign-in waits for the browser. Each is reached by a script from the
// header's "Sign In" button and left to settle.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "editor/dialogs/login_dialog_layout.h"
#include "editor_test_support.h"
#include "golden_image.h"
#include "header_geometry.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::EditorHarness;
using testing::EditorHarnessOptions;
using testing_support::compareWithGolden;
using testing_support::FakeReply;
using testing_support::GoldenOutcome;
using testing_support::RecordedRequest;

using testing::kH;
using testing::kW;
const LoginDialogLayout kSignInTab = loginDialogLayout(kW, kH, false);
const Rect kCreateAccountTab = kSignInTab.tabs[1];
const Rect kGoogleButton = kSignInTab.google;

constexpr const char* kPark = "move 4 610\n";
constexpr const char* kSettle = "move 4 610\nwait 1000\n";

struct Golden {
  const char* name;
  std::string script;
  bool settle = true;  // false: the picture is the frame right after the script's last event
};

const Golden kGoldens[] = {
    {"sign_in_tab", "text \"gamer_ana\"\nkey Tab\ntext \"hunter22\"\n"},
    {"create_account_error", clickAt(kCreateAccountTab) +
                                 "text \"bo\"\nkey Tab\ntext \"bo@example.com\"\nkey Tab\n" +
                                 "text \"12345\"\nkey Enter\n"},
    {"long_service_error", "text \"ana\"\nkey Tab\ntext \"secret1\"\nkey Enter\n"},
    {"busy", std::string("text \"ana\"\nkey Tab\ntext \"secret1\"\n") + kSettle + "key Enter\n",
     false},
    {"google_waiting", clickAt(kGoogleButton)},
};

FakeReply replyOf(int status, std::string body) {
  FakeReply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// The service: sign-in refused with a long message, Google started and never finished.
FakeReply serve(const RecordedRequest& r) {
  if (r.target == "/api/auth/login") {
    return replyOf(401, R"({"error":"This account is locked after too many attempts to sign in. )"
                        R"(Wait a quarter of an hour or reset your password from the web site )"
                        R"(before trying again; repeated attempts extend the lock."})");
  }
  if (r.target == "/api/auth/google/start") {
    return replyOf(200, R"({"auth_url":"https://accounts.example.com/o","session_id":"s1"})");
  }
  if (r.target.starts_with("/api/auth/google/check"))
    return replyOf(200, R"({"status":"pending"})");
  return replyOf(404, R"({"error":"not found"})");
}

class SignInGoldenFrames : public ::testing::TestWithParam<Golden> {};

TEST_P(SignInGoldenFrames, MatchTheCommittedPicture) {
  const Golden& g = GetParam();
  EditorHarness h(defaultAppState(),
                  EditorHarnessOptions{.width = kW, .height = kH, .fakeService = true});
  h.server->setHandler(serve);
  {
    h.ed->openBrowser = [](std::string_view) { return Status::success(); };
  }
  const HeaderLayout geo = testing::headerGeometry(*h.fonts, kW, false);
  h.run(clickAt(geo.account) + g.script + (g.settle ? kSettle : kPark));
  EXPECT_FALSE(h.ed->hasActiveAnimations()) << "the frame has not settled";
  const auto golden = std::filesystem::path(PINMARK_FIXTURES_DIR) / "editor" / "sign_in" /
                      (std::string(g.name) + ".png");
  if (compareWithGolden(h.frame(), golden) == GoldenOutcome::Rewritten) {
    GTEST_SKIP() << "rewrote " << golden;
  }
}

INSTANTIATE_TEST_SUITE_P(SignIn, SignInGoldenFrames, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<Golden>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace pinmark
