// Signing in through the account dialog against a loopback fake of the service: the requests
// each way sends (and the cloud download after it, with the new token), the checks before
// sending, the texts shown for each failure, the Google sign-in's checks on the manual clock with
// every way of stopping them, and replies that arrive after their dialog or attempt is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/dialogs/login_dialog_layout.h"
#include "editor/ops/sign_in_ops.h"
#include "editor_test_support.h"
#include "header_geometry.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::EditorHarness;
using testing::EditorHarnessOptions;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using namespace std::chrono_literals;

using testing::kH;
using testing::kW;
// The account dialog on its sign-in tab and on its (taller) Create Account tab.
const LoginDialogLayout kSignInTab = loginDialogLayout(kW, kH, false);
// The Create Account panel is taller, so its button and tabs sit elsewhere; a test has to click
// with the layout of the tab that is showing at that moment.
const LoginDialogLayout kCreateTab = loginDialogLayout(kW, kH, true);
const Point kGoogleButton = kSignInTab.google.center();
const Point kMainButton = kSignInTab.mainButton.center();
const Point kCloseButton = kSignInTab.frame.close.center();
constexpr Point kOutside{20, 600};

constexpr std::string_view kLoginPath = "/api/auth/login";
constexpr std::string_view kRegisterPath = "/api/auth/register";
// The query is part of this constant, so a reply stored under it is found by route's exact-target
// lookup, before the lookup without the query.
constexpr std::string_view kDownloadPath = "/api/me/crosshairs?include_private=1";
constexpr std::string_view kGoogleStartPath = "/api/auth/google/start";
// Ends at the question mark, so requests match whatever session id follows.
constexpr std::string_view kGoogleCheckPrefix = "/api/auth/google/check?";

// Signing in needs both the token and the user's name: the failure cases below show that a token
// without a user is not accepted.
const std::string kSignedInAna = R"({"token":"tok-9","user":{"id":7,"username":"ana"}})";

FakeReply replyOf(int status, std::string body) {
  FakeReply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// Builds the JSON by joining strings, so extra must start with its own comma: status "failed" with
// extra `,"error":"Access denied"` gives `{"status":"failed","error":"Access denied"}`.
std::string checkReply(std::string_view status, std::string_view extra = "") {
  return std::string(R"({"status":")") + std::string(status) + "\"" + std::string(extra) + "}";
}

// Runs an editor against the fake service. Tests store replies with setReply or setCheckReplies,
// drive the dialog with scripts through h.run, then read the editor's state and the requests the
// server recorded. One fixture object lives through a whole test, so tests that loop over cases
// carry replies, recorded requests and editor state from one round to the next, and must count
// from a starting value or reset what they compare.
class SignIn : public ::testing::Test {
 public:
  explicit SignIn(AppState initial = defaultAppState())
      : h(std::move(initial),
          EditorHarnessOptions{.width = kW, .height = kH, .fakeService = true}) {
    // Installed in the constructor body, when the mutex and reply maps that route uses have
    // already been constructed.
    h.server->setHandler([this](const RecordedRequest& r) { return route(r); });

    // The window request and the browser are replaced by recorders, so a test can count calls and
    // choose the opener's result through browserResult without a real browser starting.
    ed.callbacks.onBringToFront = [this] { ++broughtToFront; };
    ed.openBrowser = [this](std::string_view url) {
      opened.emplace_back(url);
      return browserResult;
    };
  }

  // The reply for each path; a path without one answers 404.
  FakeReply route(const RecordedRequest& r) {
    FakeReply reply = replyOf(404, R"({"error":"not found"})");
    {
      // The setters take the same lock, so replies can be replaced between script steps without
      // route seeing a half-changed map or list.
      std::lock_guard lock(m);
      // Without a question mark, find returns npos and substr keeps the whole target.
      const std::string path = r.target.substr(0, r.target.find('?'));
      // Google checks are answered from their own list before the map is consulted; an empty list
      // leaves the 404 in place.
      if (r.target.starts_with(kGoogleCheckPrefix)) {
        if (!checkReplies.empty()) {
          reply = checkReplies.front();
          // The last reply is kept, so with {pending, pending, success} the third check and all
          // later ones get success.
          if (checkReplies.size() > 1) checkReplies.erase(checkReplies.begin());
        }
      } else if (const auto it = replies.find(r.target); it != replies.end()) {
        // The full target with its query wins over the bare path, so one query can be given its
        // own reply while others share the path's.
        reply = it->second;
      } else if (const auto p = replies.find(path); p != replies.end()) {
        reply = p->second;
      }
    }
    return reply;
  }

  // Replaces an earlier reply for the same key, which lets looping tests change the answer each
  // round.
  void setReply(std::string_view path, FakeReply reply) {
    std::lock_guard lock(m);
    replies[std::string(path)] = std::move(reply);
  }
  // Replies to the Google checks in turn; the last one repeats.
  void setCheckReplies(std::vector<FakeReply> rs) {
    std::lock_guard lock(m);
    checkReplies = std::move(rs);
  }

  // Tab 0 is sign-in and 1 is Create Account. The focus is set directly to the first field, so a
  // script can begin typing or press Enter without clicking first.
  void openLogin(int tab = 0) {
    ed.openModal(modal::kLogin);
    ed.authTab = tab;
    ed.input.focusedId = "login_ident";
  }

  // Matches by prefix, because the check requests carry a session id after the question mark. The
  // result covers the whole test so far, not just the latest script.
  std::vector<RecordedRequest> requestsTo(std::string_view prefix) const {
    std::vector<RecordedRequest> out;
    for (RecordedRequest& r : h.server->requests()) {
      if (r.target.starts_with(prefix)) out.push_back(std::move(r));
    }
    return out;
  }
  size_t checks() const { return requestsTo(kGoogleCheckPrefix).size(); }

  // Starts a Google sign-in whose start succeeds, by the dialog's button.
  void startGoogle(std::string session = "s+1=") {
    setReply(kGoogleStartPath,
             replyOf(200, R"({"auth_url":"https://accounts.example.com/o?x=1","session_id":")" +
                              session + "\"}"));
    openLogin();
    // A zero wait delivers the start reply without moving the manual clock, so the first check is
    // still a full interval away when this returns.
    h.run(clickAt(kGoogleButton) + "wait 0");
  }

  // Must stay declared before ed, which is bound to the harness's editor during member
  // initialization.
  EditorHarness h;
  Editor& ed = *h.ed;
  std::mutex m;
  std::map<std::string, FakeReply> replies;
  // A test that sets no check replies gets a Google sign-in that stays pending until it is
  // cancelled or reaches its limit.
  std::vector<FakeReply> checkReplies{replyOf(200, checkReply("pending"))};
  int broughtToFront = 0;
  std::vector<std::string> opened;
  Status browserResult = Status::success();
};

// --- Password sign-in and registration --------------------------------------------------------

TEST_F(SignIn, SignInStoresTheAccountClosesTheDialogAndDownloadsWithTheNewToken) {
  setReply(kLoginPath, replyOf(200, kSignedInAna));
  setReply(kDownloadPath, replyOf(200, "[]"));
  openLogin();
  // The spaces around the name show that it is trimmed for the request, while the field keeps what
  // was typed. There is no wait, so the reply has not been applied yet and the dialog is still
  // busy on the next line.
  h.run("text \" ana \"\nkey Tab\ntext \"secret1\"\nkey Enter");
  EXPECT_TRUE(ed.modalBusy);
  // Taken after sending and before the reply, so the increase checked at the end comes from
  // storing the account.
  const int64_t savesBefore = h.configChanges();
  h.run("wait 100");

  const std::vector<RecordedRequest> reqs = h.server->requests();
  // Exactly two requests, in this order: the login, sent without a token, then the cloud download,
  // which already carries the token from the login reply.
  ASSERT_EQ(reqs.size(), 2U);
  EXPECT_EQ(reqs[0].method, "POST");
  EXPECT_EQ(reqs[0].target, kLoginPath);
  EXPECT_EQ(reqs[0].body, R"({"identifier":"ana","password":"secret1"})");
  EXPECT_EQ(reqs[0].header("Authorization"), std::nullopt);
  EXPECT_EQ(reqs[1].target, kDownloadPath);
  EXPECT_EQ(reqs[1].header("Authorization"), "Bearer tok-9");

  EXPECT_EQ(h.state.authToken, "tok-9");
  EXPECT_EQ(h.state.authUser, "ana");
  EXPECT_EQ(ed.api->token(), "tok-9");
  EXPECT_EQ(ed.activeModal, "");
  EXPECT_EQ(ed.input.focusedId, "");
  EXPECT_FALSE(ed.modalBusy);
  EXPECT_EQ(ed.loginPass, "");  // the password is gone, the name stays for next time
  EXPECT_EQ(ed.loginIdent, " ana ");
  EXPECT_EQ(ed.statusToast, "Signed in as ana");
  EXPECT_FALSE(ed.statusIsError);
  EXPECT_GT(h.configChanges(), savesBefore);
}

TEST_F(SignIn, EnterTwiceAndPressesWhileBusySendOneRequest) {
  setReply(kLoginPath, replyOf(401, R"({"error":"wrong password"})"));
  openLogin();
  {
    ed.loginIdent = "ana";
    ed.loginPass = "secret1";
  }
  // The first Enter sends the request; the second Enter and both clicks arrive before any reply is
  // handled, so they have to be refused by the busy state.
  h.run("key Enter\nkey Enter\n" + clickAt(kMainButton) + clickAt(kGoogleButton));
  EXPECT_TRUE(ed.modalBusy);
  EXPECT_FALSE(ed.googleWait);  // Google is refused while a password request runs
  h.run("wait 100");
  EXPECT_EQ(requestsTo(kLoginPath).size(), 1U);
  EXPECT_TRUE(requestsTo(kGoogleStartPath).empty());
  EXPECT_EQ(ed.modalError, "wrong password");
  EXPECT_EQ(ed.loginPass, "secret1");  // kept for another try
}

TEST_F(SignIn, RegistrationSendsTheTrimmedFieldsAndStartsNoDownload) {
  setReply(kRegisterPath, replyOf(201, R"({"token":"tok-2","user":{"id":8,"username":"bo"}})"));
  openLogin(1);
  {
    ed.loginIdent = " bo ";
    ed.loginEmail = " bo@example.com ";
    ed.loginPass = "123456";  // six bytes is enough
  }
  h.run("key Enter\nwait 100");
  const std::vector<RecordedRequest> reqs = h.server->requests();
  // A single request proves that registration, unlike sign-in, is not followed by a cloud
  // download.
  ASSERT_EQ(reqs.size(), 1U);
  EXPECT_EQ(reqs[0].target, kRegisterPath);
  EXPECT_EQ(reqs[0].body, R"({"email":"bo@example.com","password":"123456","username":"bo"})");
  EXPECT_EQ(h.state.authToken, "tok-2");
  EXPECT_EQ(ed.statusToast, "Account created! Welcome bo");
  EXPECT_EQ(ed.activeModal, "");
  EXPECT_EQ(ed.loginPass, "");
}

TEST_F(SignIn, IncompleteFieldsAreRefusedBeforeSending) {
  struct Case {
    int tab;
    std::string ident, email, pass;
  };
  const std::string kLoginMsg = "Please enter username/email and password.";
  const std::string kRegisterMsg = "Username, valid email & password (6+ chars) required.";
  const Case cases[] = {
      {0, "   ", "", "secret1"},     {0, "ana", "", ""},
      {1, "bo", "bo@x.io", "12345"}, {1, "bo", "   ", "123456"},
      {1, " ", "bo@x.io", "123456"}, {1, "bo", "bo@x.io", "\xC3\xA9\xC3\xA9"},  // 2 chars, 4 bytes
  };
  // The rows cover fields that are empty or blank after trimming, and passwords just under the
  // limit: "12345" has five bytes, while the registration test passes with six. Each round
  // overwrites all three fields, so nothing is left from the row before.
  for (const Case& c : cases) {
    openLogin(c.tab);
    {
      ed.loginIdent = c.ident;
      ed.loginEmail = c.email;
      ed.loginPass = c.pass;
    }
    h.run("key Enter\nwait 50");
    EXPECT_EQ(ed.modalError, c.tab == 0 ? kLoginMsg : kRegisterMsg) << c.ident << "/" << c.pass;
    EXPECT_FALSE(ed.modalBusy);
    EXPECT_EQ(ed.activeModal, "login");
  }
  // Checked once after all the rows: no refused form may have reached the server.
  EXPECT_TRUE(h.server->requests().empty());
}

TEST_F(SignIn, EachFailureShowsItsTextAndKeepsTheFields) {
  struct Case {
    int tab;
    FakeReply reply;
    std::string shown;
  };
  const Case cases[] = {
      {0, replyOf(401, R"({"error":"Invalid credentials"})"), "Invalid credentials"},
      {0, replyOf(500, ""), "HTTP 500"},
      {0, replyOf(200, R"({"token":"","requires_verification":true})"),
       "Account requires email verification."},
      {0, replyOf(200, R"({"token":"tok-x"})"), "Account requires email verification."},
      {1, replyOf(409, R"({"error":"Username taken"})"), "Username taken"},
      {1, replyOf(200, R"({"requires_verification":true,"user":{"username":"bo"}})"),
       "Check your email to verify your account."},
  };
  // The rows show where each text comes from: the service's own error when the body has one, the
  // HTTP status when the body is empty, and a verification notice when a 200 reply lacks a token
  // or a user. That notice is worded differently on the two tabs.
  for (const Case& c : cases) {
    setReply(c.tab == 0 ? kLoginPath : kRegisterPath, c.reply);
    openLogin(c.tab);
    {
      ed.loginIdent = "bo";
      ed.loginEmail = "bo@example.com";
      ed.loginPass = "secret1";
    }
    h.run("key Enter\nwait 100");
    EXPECT_EQ(ed.modalError, c.shown);
    EXPECT_EQ(ed.activeModal, "login");
    EXPECT_EQ(ed.authTab, c.tab);
    EXPECT_EQ(ed.loginPass, "secret1");
    EXPECT_EQ(ed.loginEmail, "bo@example.com");
    EXPECT_EQ(h.state.authToken, "");
    EXPECT_EQ(ed.api->token(), "") << "a reply that does not sign in leaves no token behind";
    EXPECT_FALSE(ed.modalBusy);
  }
}

TEST(SignInOffline, UnreachableServiceIsShownInTheErrorLine) {
  AppState s = defaultAppState();
  // Nothing listens on this loopback port, so the request fails at the connection and no HTTP
  // status exists to show.
  s.serverUrl = "http://127.0.0.1:" + std::to_string(FakeHttpServer::unusedPort());
  EditorHarness h(s);
  Editor& ed = *h.ed;
  {
    ed.openModal(modal::kLogin);
    ed.loginIdent = "ana";
    ed.loginPass = "secret1";
  }
  h.run("key Enter\nwait 100");
  // rfind from position 0 tests for a prefix. The reason inside the parentheses depends on the
  // system, so it is not compared.
  EXPECT_EQ(ed.modalError.rfind("server unreachable (", 0), 0U) << ed.modalError;
  EXPECT_FALSE(ed.modalBusy);
}

// A reply for a dialog that was closed and replaced meanwhile neither writes into the new dialog
// nor closes it; a success still signs in.
TEST_F(SignIn, LateRepliesLeaveTheDialogOpenedMeanwhileAlone) {
  struct Case {
    FakeReply reply;
    bool signsIn;
  };
  const Case cases[] = {{replyOf(401, R"({"error":"Invalid credentials"})"), false},
                        {replyOf(200, kSignedInAna), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signsIn ? "success" : "failure");
    {
      // The rounds share one editor, so the token and toast are cleared to make sure the checks
      // below see just this round's effects.
      h.state.authToken.clear();
      ed.api->setToken("");
      ed.statusToast.clear();
    }
    setReply(kLoginPath, c.reply);
    setReply(kDownloadPath, replyOf(200, "[]"));
    openLogin();
    {
      ed.loginIdent = "ana";
      ed.loginPass = "secret1";
    }
    h.run("key Enter\nkey Escape");  // sent, then the dialog is closed before the reply
    {
      // Another dialog is opened and given its own text and focus while the login reply is still
      // outstanding. A late reply that touched shared dialog state would show up as a changed
      // error line, name, focus or open dialog.
      ed.openModal(modal::kShare);
      ed.shareName = "My best";
      ed.input.focusedId = "share_name";
    }
    // Requests add up over the rounds, so the download count is compared with its value before the
    // reply is delivered.
    const size_t downloadsBefore = requestsTo(kDownloadPath).size();
    h.run("wait 100");
    EXPECT_EQ(ed.activeModal, "share");
    EXPECT_EQ(ed.modalError, "");
    EXPECT_EQ(ed.shareName, "My best");
    EXPECT_EQ(ed.input.focusedId, "share_name");
    EXPECT_FALSE(ed.modalBusy);
    // Escape cancelled the sign-in: even a successful reply leaves the user signed out.
    EXPECT_EQ(h.state.authToken, "");
    EXPECT_EQ(ed.statusToast, "");
    EXPECT_EQ(requestsTo(kDownloadPath).size(), downloadsBefore);

    ed.closeModal();
  }
}

TEST_F(SignIn, SignOutForgetsTheAccountButKeepsThePresets) {
  {
    h.state.authToken = "tok-1";
    h.state.authUser = "ana";
    h.state.customPresets["Mine"] = defaultConfig();
    h.state.cloudIds["Mine"] = 5;
    ed.api->setToken("tok-1");
    // An empty profile is enough here: the test needs the optional to hold a value so that
    // clearing it can be seen.
    ed.profileData = UserProfile{};
  }
  const int64_t saves = h.configChanges();
  { signOut(ed); }
  EXPECT_EQ(h.state.authToken, "");
  EXPECT_EQ(h.state.authUser, "");
  EXPECT_EQ(ed.api->token(), "");
  EXPECT_FALSE(ed.profileData.has_value());
  EXPECT_EQ(ed.statusToast, "Signed out.");
  // Forgetting the token and the name must cost one save together, not one each.
  EXPECT_EQ(h.configChanges(), saves + 1);
  EXPECT_EQ(h.state.cloudIds.at("Mine"), 5);
  // The service is asked to revoke the token the sign-out forgot, in the background.
  h.run("wait 100");
  ASSERT_EQ(h.server->requests().size(), 1u);
  EXPECT_EQ(h.server->requests()[0].method, "POST");
  EXPECT_EQ(h.server->requests()[0].target, "/api/auth/logout");
  // The client's own token is already empty by now, so the sign-out has to hand the old token to
  // the background request before forgetting it.
  EXPECT_EQ(h.server->requests()[0].header("Authorization"), "Bearer tok-1");
  EXPECT_EQ(ed.api->token(), "");
}

// --- The dialog ------------------------------------------------------------------------------

TEST_F(SignIn, TabsSwitchTheFormAndTheMainButtonFollowsTheBottomEdge) {
  openLogin();
  {
    // A stale error and a different focus are planted first; without them the checks after the
    // click would pass even if the click did nothing.
    ed.modalError = "old error";
    ed.input.focusedId = "login_pass";
  }
  h.run(clickAt(kSignInTab.tabs[0]));  // the tab already shown
  EXPECT_EQ(ed.authTab, 0);
  EXPECT_EQ(ed.modalError, "");
  EXPECT_EQ(ed.input.focusedId, "login_ident");
  {
    ed.modalError = "old error";
    ed.input.focusedId = "login_pass";
  }
  h.run(clickAt(kSignInTab.tabs[1]));
  EXPECT_EQ(ed.authTab, 1);
  EXPECT_EQ(ed.modalError, "");
  EXPECT_EQ(ed.input.focusedId, "login_ident");
  // The fields are empty, so reaching the button shows as the registration refusal, and the
  // wording proves which form was submitted.
  h.run(clickAt(kCreateTab.mainButton) + "wait 50");  // "Create Account"
  EXPECT_EQ(ed.modalError, "Username, valid email & password (6+ chars) required.");

  h.run(clickAt(kCreateTab.tabs[0]));
  EXPECT_EQ(ed.authTab, 0);
  EXPECT_EQ(ed.modalError, "");
  h.run(clickAt(kMainButton) + "wait 50");  // "Sign In", back at the shorter panel's bottom
  EXPECT_EQ(ed.modalError, "Please enter username/email and password.");
  EXPECT_TRUE(h.server->requests().empty());
}

// Field texts up to their limits stay inside their fields: the margin beside the fields looks
// the same as with the fields empty.
TEST_F(SignIn, LongFieldTextsStayInsideTheirFields) {
  openLogin(1);
  // Parks the pointer and lets animations finish, so the two pictures compared below can differ
  // only through the typed text.
  h.run("move 4 610\nwait 1000");
  const Rect first = kCreateTab.ident.box, last = kCreateTab.password.box;
  const Rect panel = kCreateTab.frame.panel;
  // Collects the strip between the fields' right edge and the panel's right border, over the rows
  // from the top of the first field to the bottom of the last. It skips the pixels next to both
  // edges and reads the current frame on each call.
  auto margin = [&] {
    std::vector<Color> out;
    for (int64_t y = first.y; y < last.bottom(); ++y) {
      for (int64_t x = first.right() + 1; x < panel.right() - 2; ++x)
        out.push_back(h.pixel(x, y));
    }
    return out;
  };
  const std::vector<Color> empty = margin();
  const std::string wide(60, 'W');
  h.run("text \"" + wide + "\"\nkey Tab\ntext \"" + wide + "@example.com" + "\"\nkey Tab\ntext \"" +
        wide + "\"\nmove 4 610");
  // Confirms that the wide text was really accepted; a field that dropped its input would leave
  // the margin unchanged and pass for the wrong reason.
  EXPECT_EQ(ed.loginIdent.size(), 60U);
  EXPECT_EQ(ed.loginPass.size(), 60U);
  EXPECT_TRUE(margin() == empty);
}

// --- Google sign-in ---------------------------------------------------------------------------

TEST_F(SignIn, GoogleChecksEveryOneAndAHalfSecondsUntilSuccess) {
  setCheckReplies(
      {replyOf(200, checkReply("pending")), replyOf(200, checkReply("pending")),
       replyOf(200, checkReply("success", R"(,"token":"tok-g","user":{"username":"gi"})"))});
  setReply(kDownloadPath, replyOf(200, "[]"));
  { ed.commLoaded = true; }
  startGoogle();
  EXPECT_TRUE(ed.googleWait);
  ASSERT_EQ(requestsTo(kGoogleStartPath).size(), 1U);
  ASSERT_EQ(opened, std::vector<std::string>{"https://accounts.example.com/o?x=1"});
  // Opening the browser makes no check by itself; the first one comes a full interval later.
  EXPECT_EQ(checks(), 0U);

  // One millisecond short of the 1500 ms interval, so this wait and the next pin the first check
  // to its exact moment.
  h.run("wait 1499");
  EXPECT_EQ(checks(), 0U);
  h.run("wait 1");
  ASSERT_EQ(checks(), 1U);
  // The session id "s+1=" is percent-encoded: plus becomes %2B and equals becomes %3D. An
  // unescaped plus could be read as a space by a server.
  EXPECT_EQ(requestsTo(kGoogleCheckPrefix)[0].target, "/api/auth/google/check?session_id=s%2B1%3D");
  h.run("wait 1500");
  EXPECT_EQ(checks(), 2U);
  EXPECT_TRUE(ed.googleWait);
  h.run("wait 1500");
  EXPECT_EQ(checks(), 3U);

  EXPECT_FALSE(ed.googleWait);
  EXPECT_FALSE(ed.googleCancel.has_value());
  EXPECT_EQ(h.state.authToken, "tok-g");
  EXPECT_EQ(h.state.authUser, "gi");
  EXPECT_EQ(ed.activeModal, "");
  EXPECT_EQ(ed.statusToast, "Signed in with Google as gi");
  // The flag was set before the start, so this shows that signing in marks the community list for
  // loading again.
  EXPECT_FALSE(ed.commLoaded);
  EXPECT_EQ(broughtToFront, 1);
  const std::vector<RecordedRequest> downloads = requestsTo(kDownloadPath);
  ASSERT_EQ(downloads.size(), 1U);
  EXPECT_EQ(downloads[0].header("Authorization"), "Bearer tok-g");
  // Long enough for four more intervals, so a check timer left running after the success would
  // raise the count.
  h.run("wait 6000");
  EXPECT_EQ(checks(), 3U);
}

TEST_F(SignIn, GoogleEndsWithTheTextOfItsFailure) {
  struct Case {
    std::function<void(SignIn&)> arrange;
    std::string shown;
    // Checks expected in this round alone. A sign-in that never finishes makes 119: at 1500 ms
    // apart the 120th would fall on 180000 ms, where the time limit ends the attempt first.
    size_t checksMade;
  };
  const Case cases[] = {
      {[](SignIn& t) {
         t.setCheckReplies(
             {replyOf(500, ""), replyOf(200, checkReply("failed", R"(,"error":"Access denied")"))});
       },
       "Access denied", 2},  // a failed check is silent and retried
      {[](SignIn& t) { t.setCheckReplies({replyOf(200, checkReply("failed"))}); },
       "Google sign-in failed.", 1},
      {[](SignIn& t) {
         t.setCheckReplies({replyOf(200, checkReply("success", R"(,"token":"t")"))});
       },
       "Google sign-in timed out.", 119},  // success without a user keeps waiting
      {[](SignIn& t) { t.browserResult = Status::fail("no handler"); },
       "Could not open browser: no handler", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    c.arrange(*this);
    const size_t before = checks();
    startGoogle();
    // One second past the 180 second limit, so the row that waits for the timeout reaches it as
    // well.
    h.run("wait 181000");
    EXPECT_EQ(ed.modalError, c.shown);
    EXPECT_EQ(checks() - before, c.checksMade);
    EXPECT_FALSE(ed.googleWait);
    EXPECT_FALSE(ed.googleCancel.has_value());
    EXPECT_EQ(h.state.authToken, "");
    // No timer may remain, neither the next check nor the limit; a leftover would fire into the
    // following round.
    EXPECT_FALSE(h.tasks.nextTimerDeadline().has_value());
    browserResult = Status::success();

    ed.closeModal();
  }
}

TEST_F(SignIn, GoogleKeepsCheckingAnUnknownStatusUntilTheLimit) {
  // The status is none of pending, success or failed, and it is treated like pending instead of
  // ending the attempt.
  setCheckReplies({replyOf(200, checkReply("authorizing"))});
  startGoogle();
  // 119 intervals of 1500 ms make 178500 ms, which is the last check before the limit.
  h.run("wait 178500");
  EXPECT_EQ(checks(), 119U);
  EXPECT_TRUE(ed.googleWait);
  EXPECT_EQ(ed.modalError, "");
  h.run("wait 1500");  // the limit comes before a check due at the same moment
  EXPECT_EQ(checks(), 119U);
  EXPECT_FALSE(ed.googleWait);
  EXPECT_EQ(ed.modalError, "Google sign-in timed out.");
}

TEST_F(SignIn, GoogleStartFailuresAreShownAndNothingIsOpened) {
  {
    setReply(kGoogleStartPath, replyOf(503, R"({"error":"Google sign-in is not configured"})"));
    openLogin();
    // Two check intervals pass, so checks scheduled in spite of the failed start would be recorded
    // by the server.
    h.run(clickAt(kGoogleButton) + "wait 3000");
    EXPECT_EQ(ed.modalError, "Google Auth error: Google sign-in is not configured");
    EXPECT_TRUE(opened.empty());
  }
  {
    // An address that is no web page is refused by the real opener: nothing is started.

    ed.openBrowser = openBrowserURL;
  }
  // The start itself succeeds here, so the refusal has to come from the opener looking at the
  // address. The dialog is still open from the first part, and its error line must be replaced.
  setReply(kGoogleStartPath, replyOf(200, R"({"auth_url":"file:///etc/passwd","session_id":"s"})"));
  h.run(clickAt(kGoogleButton) + "wait 3000");
  EXPECT_EQ(ed.modalError, "Could not open browser: the address is not an http or https address");
  EXPECT_FALSE(ed.googleWait);
  EXPECT_EQ(checks(), 0U);
}

TEST_F(SignIn, EveryWayOfClosingOrCancellingStopsTheChecksSilently) {
  struct Case {
    const char* how;
    std::string script;
    bool dialogStays;
  };
  const Case cases[] = {{"close button", clickAt(kCloseButton), false},
                        {"press outside", clickAt(kOutside), false},
                        {"Escape", "key Escape\n", false},
                        {"Google button", clickAt(kGoogleButton), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const size_t before = checks();
    startGoogle();
    // Two intervals give two checks, which shows that the attempt was really running before it is
    // stopped.
    h.run("wait 3000");
    const size_t made = checks();
    EXPECT_EQ(made, before + 2);
    h.run(c.script);
    EXPECT_FALSE(ed.googleWait);
    EXPECT_FALSE(ed.googleCancel.has_value());
    EXPECT_EQ(ed.activeModal, c.dialogStays ? "login" : "");
    // Runs beyond the 180 second limit, so it would reveal a surviving limit timer through its
    // timeout text as well as any further checks.
    h.run("wait 200000");
    EXPECT_EQ(checks(), made);
    EXPECT_EQ(ed.modalError, "");
    EXPECT_FALSE(h.tasks.nextTimerDeadline().has_value());

    // Pressing the Google button again cancels the attempt but leaves the dialog open, so it is
    // closed here before the next round.
    ed.closeModal();
  }
}

// A check under way when its attempt is cancelled and a new one started: a "failed" answer is
// dropped; a success still signs in but leaves the new attempt and its dialog alone.
TEST_F(SignIn, ALateCheckOfACancelledAttemptLeavesTheNewAttemptAlone) {
  struct Case {
    FakeReply reply;
    bool signsIn;
  };
  const Case cases[] = {
      {replyOf(200, checkReply("failed", R"(,"error":"Access denied")")), false},
      {replyOf(200, checkReply("success", R"(,"token":"tok-g","user":{"username":"gi"})")), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signsIn ? "success" : "failed");
    setCheckReplies({c.reply});
    startGoogle("first");
    const size_t checksBefore = checks();
    // The clock is advanced directly instead of through a script, which leaves the reply
    // undelivered while the attempt is replaced below.
    h.tasks.advance(1500ms);  // the check is made; its reply waits for the editor's thread
    EXPECT_EQ(checks(), checksBefore + 1);
    // Meanwhile the user closes the dialog, reopens it and starts again.
    ed.closeModal();
    ed.openModal(modal::kLogin);
    // Called directly, since clicking the button would need a script run, and that could deliver
    // the late reply before the new attempt exists.
    startGoogleAuth(ed);
    h.run("wait 0");  // the late reply, then the new attempt's start

    // The new attempt must still be waiting and still be cancellable: the old reply may clear
    // neither its waiting flag nor its cancel handle.
    EXPECT_TRUE(ed.googleWait);
    EXPECT_TRUE(ed.googleCancel.has_value());
    EXPECT_EQ(ed.activeModal, "login");
    EXPECT_EQ(ed.modalError, "");
    EXPECT_EQ(h.state.authToken, c.signsIn ? "tok-g" : "");
    ed.closeModal();
    // The success round leaves a token in the state, so it is cleared to keep rounds independent
    // of their order.
    h.state.authToken.clear();
  }
}

}  // namespace
}  // namespace pinmark
