// Google sign-in against a fake identity provider on loopback: the authorisation address with
// its PKCE challenge, the browser's return, the code exchange (secret and verifier checked by
// the fake), polling until the outcome is handed out once, accounts made and found again, and
// every way it can fail: cancelled, refused by the provider, unverified or taken e-mail,
// reused state, expired session; and a browser on another network must confirm.
#include <gtest/gtest.h>

#include <httplib.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "server/auth/random_text.h"
#include "service_fixture.h"

namespace pinmark::server::testing {
namespace {

// The provider's token and user-info endpoints.
class FakeIdentityProvider {
 public:
  // Port 0 lets the system pick a free port, so url() gives a usable address only after bind().
  // The handler captures this object, which must therefore stay where it is. A constructor cannot
  // use ASSERT, hence the EXPECT.
  FakeIdentityProvider() {
    HttpServerOptions o;
    o.port = 0;
    o.threads = 2;
    o.accessLog = false;
    server_ = std::make_unique<HttpServer>(o, [this](const Request& r) { return handle(r); });
    EXPECT_TRUE(server_->bind().ok());
    server_->start();
  }
  // Waits for the server threads before the members go, since handle() still uses the mutex and
  // the fields.
  ~FakeIdentityProvider() { server_->stopAndWait(); }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_->port()) + path;
  }

  // What the next sign-in returns.
  std::mutex mutex;
  // Any value but 200 makes the token endpoint refuse even a correct exchange. The refusal itself
  // is sent as 400 whatever the number.
  int tokenStatus = 200;
  // The provider's lasting id for the person. Sign-ins with the same subject must lead to the same
  // Pinmark account.
  std::string subject = "google-123";
  std::string email = "gina@example.org";
  bool emailVerified = true;
  std::string name = "Gina Example";
  // The challenge the browser was sent with, set by the test before the code is exchanged.
  std::string expectedChallenge;
  // The fields of the latest token request, kept so that a test can check those that handle() does
  // not check itself, such as redirect_uri.
  std::map<std::string, std::string> lastTokenForm;

 private:
  // Runs on the fake's server threads and holds the mutex for the whole call. A test must release
  // the mutex before any request that makes the server call the provider, or both sides wait for
  // each other.
  Reply handle(const Request& r) {
    std::lock_guard<std::mutex> lock(mutex);
    if (r.segments == std::vector<std::string>{"token"} && r.method == "POST") {
      std::vector<std::string> ignored;
      std::vector<std::pair<std::string, std::string>> form;
      // A form body has the syntax of a query string, so putting "/?" in front lets parseTarget
      // split it.
      EXPECT_TRUE(parseTarget("/?" + r.body, ignored, form));
      lastTokenForm = std::map<std::string, std::string>(form.begin(), form.end());
      // The PKCE check: the hash of the verifier sent now must equal the challenge from the
      // authorisation address, which start() has stored. A missing field reads as an empty text
      // through operator[] and so fails the comparison.
      const bool ok = lastTokenForm["grant_type"] == "authorization_code" &&
                      lastTokenForm["code"] == "good-code" &&
                      lastTokenForm["client_id"] == "pinmark-test" &&
                      lastTokenForm["client_secret"] == "s3cret" &&
                      base64Url(sha256(lastTokenForm["code_verifier"])) == expectedChallenge;
      if (tokenStatus != 200 || !ok) return errorReply(400, "invalid_grant");
      return jsonReply(200, R"({"access_token":"access-1","token_type":"Bearer"})");
    }
    if (r.segments == std::vector<std::string>{"userinfo"}) {
      // Only the token handed out above is accepted, so the server must have completed the
      // exchange and passed its result on.
      if (r.authorization != "Bearer access-1") return errorReply(401, "no");
      // The fields are spliced in without escaping, so a test must not put quotes or backslashes
      // into them.
      return jsonReply(200, R"({"sub":")" + subject + R"(","email":")" + email +
                                R"(","email_verified":)" + (emailVerified ? "true" : "false") +
                                R"(,"name":")" + name + R"("})");
    }
    return errorReply(404, "no");
  }
  std::unique_ptr<HttpServer> server_;
};

class GoogleSignInTest : public ServiceTest {
 protected:
  // The fake is already listening at this point, so its port can go into the endpoint addresses.
  void configure() override {
    options_.google.clientId = "pinmark-test";
    options_.google.clientSecret = "s3cret";
    options_.google.authEndpoint = idp_.url("/authorize");
    options_.google.tokenEndpoint = idp_.url("/token");
    options_.google.userinfoEndpoint = idp_.url("/userinfo");
    // No request is ever sent to this address. It only travels as text through the authorisation
    // address and the token request, while the tests play the browser by calling the callback path
    // on the real server.
    options_.google.redirectUri = "http://127.0.0.1:9/api/auth/google/callback";
    if (signInLimit_) options_.signInLimit = *signInLimit_;
    httpOptions_.trustedProxies = {"127.0.0.1"};  // so a test can play a browser elsewhere
  }
  // Read once in configure(), so a derived fixture has to set it in its constructor. Left empty,
  // the fixture's own limit stands.
  std::optional<RateLimit> signInLimit_;

  // The two halves of a sign-in: the session id stays with the polling client, while the query,
  // with its state, goes through the browser.
  struct Started {
    std::string sessionId;
    std::map<std::string, std::string> authQuery;
  };

  // Starts a sign-in and tells the fake which challenge to expect. The fake remembers only one, so
  // a second start makes the code exchange of an earlier, unfinished sign-in fail.
  Started start(Client& client) {
    Started s;
    Result<GoogleStartResponse> r = client.googleStart();
    EXPECT_TRUE(r.ok()) << r.error();
    if (!r.ok()) return s;
    s.sessionId = r->sessionId;
    const std::string prefix = idp_.url("/authorize?");
    EXPECT_EQ(r->authUrl.rfind(prefix, 0), 0u) << r->authUrl;
    std::vector<std::string> ignored;
    std::vector<std::pair<std::string, std::string>> query;
    EXPECT_TRUE(parseTarget("/?" + r->authUrl.substr(prefix.size()), ignored, query));
    s.authQuery = std::map<std::string, std::string>(query.begin(), query.end());
    std::lock_guard<std::mutex> lock(idp_.mutex);
    idp_.expectedChallenge = s.authQuery["code_challenge"];
    return s;
  }

  // The browser coming back from the provider.
  RawReply returnToServer(const std::string& query) {
    return raw("GET", "/api/auth/google/callback?" + query);
  }
  // Uses the one code the fake accepts. If start() failed, the query is empty and at() throws
  // instead of sending a request without a state.
  RawReply approve(const Started& s) {
    return returnToServer("code=good-code&state=" + s.authQuery.at("state"));
  }

  FakeIdentityProvider idp_;
};

TEST_P(GoogleSignInTest, ApprovedSignInHandsOutATokenOnceAndFindsTheAccountAgain) {
  auto client = makeClientFor();
  Started s = start(*client);
  EXPECT_EQ(s.authQuery["response_type"], "code");
  EXPECT_EQ(s.authQuery["client_id"], "pinmark-test");
  EXPECT_EQ(s.authQuery["redirect_uri"], "http://127.0.0.1:9/api/auth/google/callback");
  EXPECT_EQ(s.authQuery["scope"], "openid email profile");
  EXPECT_EQ(s.authQuery["code_challenge_method"], "S256");
  EXPECT_GE(s.authQuery["state"].size(), 43u);
  EXPECT_GE(s.sessionId.size(), 43u);
  // The state passes through the browser and the provider, so it must not reveal the id that
  // fetches the token.
  EXPECT_NE(s.authQuery["state"], s.sessionId);

  Result<GoogleCheckResponse> waiting = client->googleCheck(s.sessionId);
  ASSERT_TRUE(waiting.ok());
  EXPECT_EQ(waiting->status, "pending");
  EXPECT_EQ(client->token(), "");

  RawReply browser = approve(s);
  EXPECT_EQ(browser.status, 200);
  EXPECT_NE(browser.body.find("Signed in"), std::string::npos);
  // OAuth wants the same redirect address in the token request as in the authorisation address.
  // The fake does not compare them, so the test does.
  EXPECT_EQ(idp_.lastTokenForm["redirect_uri"], "http://127.0.0.1:9/api/auth/google/callback");

  Result<GoogleCheckResponse> done = client->googleCheck(s.sessionId);
  ASSERT_TRUE(done.ok());
  EXPECT_EQ(done->status, "success");
  ASSERT_TRUE(done->user.has_value());
  // The user name is made from "Gina Example", with the space turned into an underscore.
  EXPECT_EQ(done->user->username, "Gina_Example");
  EXPECT_EQ(done->user->email, "gina@example.org");
  // The client must take over the token from the poll by itself; the me() call then proves that
  // the server accepts it.
  EXPECT_EQ(client->token(), done->token);
  Result<UserProfile> me = client->me();
  ASSERT_TRUE(me.ok()) << me.error();
  EXPECT_EQ(me->id, done->user->id);

  // The outcome is handed out once: a second poll finds nothing.
  Result<GoogleCheckResponse> again = client->googleCheck(s.sessionId);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->status, "failed");
  EXPECT_EQ(again->error, "This Google sign-in has expired. Please try again.");

  // The same Google account later: the same Pinmark account, and no password sign-in for it.
  auto later = makeClientFor();
  // The fake still returns the same subject, so the server has to find the first account and not
  // make another.
  Started s2 = start(*later);
  EXPECT_NE(s2.sessionId, s.sessionId);
  EXPECT_EQ(approve(s2).status, 200);
  Result<GoogleCheckResponse> second = later->googleCheck(s2.sessionId);
  ASSERT_TRUE(second.ok());
  ASSERT_TRUE(second->user.has_value());
  EXPECT_EQ(second->user->id, done->user->id);
  EXPECT_EQ(makeClientFor()->login("Gina_Example", "anything at all").error(),
            "This account signs in with Google. Please use \"Continue with Google\".");
}

// Each case must show the same text twice: on the page the browser gets and in the poll of the
// client that started the sign-in.
TEST_P(GoogleSignInTest, EveryFailureEndsThePollingWithItsText) {
  struct Case {
    const char* name;
    // Called with the provider's mutex held, so it may set fields but must not send requests or
    // take the lock again.
    std::function<void(FakeIdentityProvider&)> arrange;
    std::string browserQuery;  // empty: approve
    std::string want;
  };
  const std::vector<Case> cases = {
      {"Cancelled", [](FakeIdentityProvider&) {}, "error=access_denied",
       "Google sign-in was cancelled."},
      {"ProviderRefusesTheCode", [](FakeIdentityProvider& p) { p.tokenStatus = 400; }, "",
       "Google sign-in failed. Please try again."},
      {"NoCode", [](FakeIdentityProvider&) {}, "code=", "Google sign-in failed. Please try again."},
      {"UnverifiedEmail", [](FakeIdentityProvider& p) { p.emailVerified = false; }, "",
       "Your Google account has no verified e-mail address."},
      {"EmailOfAPasswordAccount",
       [](FakeIdentityProvider& p) {
         // The subject is new and the e-mail belongs to the password account made below, so only
         // the address can clash.
         p.subject = "google-other";
         p.email = "ann@example.org";
       },
       "",
       "An account with this e-mail address already exists. Please sign in with your user name "
       "and password."},
  };
  signUp("ann");
  for (const Case& c : cases) {
    {
      // The cases share one provider, so what an earlier case changed is put back first. The name
      // is left out because no case touches it. The block ends before start() so that the lock is
      // free again.
      std::lock_guard<std::mutex> lock(idp_.mutex);
      idp_.tokenStatus = 200;
      idp_.subject = "google-123";
      idp_.email = "gina@example.org";
      idp_.emailVerified = true;
      c.arrange(idp_);
    }
    auto client = makeClientFor();
    Started s = start(*client);
    // Added to the case's own query, as in "error=access_denied&state=...", because the server
    // needs the state to know which sign-in has failed.
    const std::string state = "state=" + s.authQuery["state"];
    RawReply browser =
        c.browserQuery.empty() ? approve(s) : returnToServer(c.browserQuery + "&" + state);
    EXPECT_EQ(browser.status, 400) << c.name;
    EXPECT_NE(browser.body.find(c.want), std::string::npos) << c.name << ": " << browser.body;
    Result<GoogleCheckResponse> r = client->googleCheck(s.sessionId);
    // The poll itself succeeds as a request; the failed sign-in is reported in its status and
    // error.
    ASSERT_TRUE(r.ok()) << c.name;
    EXPECT_EQ(r->status, "failed") << c.name;
    EXPECT_EQ(r->error, c.want) << c.name;
    EXPECT_EQ(client->token(), "") << c.name;
  }
}

TEST_P(GoogleSignInTest, StatesAreSingleUseAndSessionsExpire) {
  auto client = makeClientFor();
  Started s = start(*client);
  EXPECT_EQ(approve(s).status, 200);
  // The same query again. The first return used up the state, even though the client has not yet
  // polled for the outcome.
  RawReply replay = approve(s);
  EXPECT_EQ(replay.status, 400);
  EXPECT_NE(replay.body.find("expired or was already used"), std::string::npos);
  EXPECT_EQ(returnToServer("code=good-code&state=made-up").status, 400);
  EXPECT_EQ(returnToServer("code=good-code").status, 400);

  Started old = start(*client);
  // Advances by exactly the lifetime, so a session must count as expired at that very moment and
  // not just after it.
  clock_.advance(options_.google.sessionLifetimeMillis);
  Result<GoogleCheckResponse> r = client->googleCheck(old.sessionId);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->status, "failed");
  EXPECT_EQ(r->error, "This Google sign-in has expired. Please try again.");
  // The browser's return is refused as well, so an expired sign-in cannot be finished late.
  EXPECT_EQ(approve(old).status, 400);
  Result<GoogleCheckResponse> unknown = client->googleCheck("no-such-session");
  ASSERT_TRUE(unknown.ok());
  EXPECT_EQ(unknown->status, "failed");
}

// The takeover: someone starts a sign-in and sends its address to a victim, whose browser
// (another network) signs in at the provider. The victim is shown whose account it is and
// asked to confirm; without that POST, which only the victim's page can make, the starter's
// polls never see a token.
TEST_P(GoogleSignInTest, ABrowserOnAnotherNetworkMustConfirmWithTheTokenOnlyItsPageHolds) {
  auto attacker = makeClientFor();
  Started s = start(*attacker);
  // The server believes this header because configure() lists loopback as a trusted proxy. Without
  // that entry the browser would seem to be on the client's own network and no confirmation would
  // be asked for.
  const std::vector<std::pair<std::string, std::string>> victimNetwork = {
      {"X-Forwarded-For", "203.0.113.9"}};
  const std::string query = "code=good-code&state=" + s.authQuery["state"];
  RawReply page = raw("GET", "/api/auth/google/callback?" + query, nullptr, victimNetwork);
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("Confirm sign-in"), std::string::npos) << page.body;
  EXPECT_NE(page.body.find("Gina_Example (gina@example.org)"), std::string::npos) << page.body;
  Result<GoogleCheckResponse> waiting = attacker->googleCheck(s.sessionId);
  ASSERT_TRUE(waiting.ok());
  // The page already names the account, so the code has been exchanged, yet the outcome is held
  // back until the answer comes.
  EXPECT_EQ(waiting->status, "pending");
  EXPECT_EQ(attacker->token(), "");

  const size_t at = page.body.find("name=\"token\" value=\"");
  ASSERT_NE(at, std::string::npos);
  // 20 is the length of the text searched for above, so the token starts right behind its opening
  // quote and runs to the next one.
  const size_t from = at + 20;
  const std::string token = page.body.substr(from, page.body.find('"', from) - from);
  const std::string state = s.authQuery["state"];
  // The attacker knows the state but cannot make the page's token.
  for (const std::string& forged :
       {state + ".1." + std::string(64, '0'), state + ".1", state, std::string("x.y.z")}) {
    const std::string body = "token=" + forged + "&answer=yes";
    EXPECT_EQ(raw("POST", "/api/auth/google/confirm", &body).status, 400) << forged;
  }
  // The refused tokens must not use up or end the sign-in: the real page can still answer it.
  Result<GoogleCheckResponse> still = attacker->googleCheck(s.sessionId);
  ASSERT_TRUE(still.ok());
  EXPECT_EQ(still->status, "pending");

  // The victim declines: the sign-in fails for its starter.
  const std::string no = "token=" + token + "&answer=no";
  // Declining also answers 400, like a forged token, so the poll below is what shows that the
  // answer was taken.
  EXPECT_EQ(raw("POST", "/api/auth/google/confirm", &no, victimNetwork).status, 400);
  Result<GoogleCheckResponse> refused = attacker->googleCheck(s.sessionId);
  ASSERT_TRUE(refused.ok());
  EXPECT_EQ(refused->status, "failed");
  EXPECT_EQ(refused->error, "Google sign-in was cancelled.");
  EXPECT_EQ(attacker->token(), "");

  // Someone signing in on another device on purpose confirms and is signed in.
  auto owner = makeClientFor();
  // The declined session is finished, so confirming needs a new one. start() also gives the fake
  // the new challenge.
  Started mine = start(*owner);
  RawReply minePage =
      raw("GET", "/api/auth/google/callback?code=good-code&state=" + mine.authQuery["state"],
          nullptr, victimNetwork);
  const size_t mineAt = minePage.body.find("name=\"token\" value=\"");
  ASSERT_NE(mineAt, std::string::npos);
  const std::string mineToken =
      minePage.body.substr(mineAt + 20, minePage.body.find('"', mineAt + 20) - mineAt - 20);
  const std::string yes = "token=" + mineToken + "&answer=yes";
  RawReply confirmed = raw("POST", "/api/auth/google/confirm", &yes, victimNetwork);
  EXPECT_EQ(confirmed.status, 200);
  EXPECT_NE(confirmed.body.find("Signed in"), std::string::npos);
  // The polling secret may come as a header.
  RawReply done =
      raw("GET", "/api/auth/google/check", nullptr, {{"X-Pinmark-Session", mine.sessionId}});
  EXPECT_EQ(done.status, 200);
  EXPECT_NE(done.body.find("\"status\":\"success\""), std::string::npos) << done.body;
  // Repeating the valid confirmation fails: a page's token works once.
  EXPECT_EQ(raw("POST", "/api/auth/google/confirm", &yes, victimNetwork).status, 400);
}

INSTANTIATE_TEST_SUITE_P(Backends, GoogleSignInTest, ::testing::ValuesIn(allBackends()),
                         backendName);

class LimitedGoogleSignIn : public GoogleSignInTest {
 protected:
  // Set here because configure() reads it when the fixture is set up. One attempt per 60,000 ms
  // also explains the 60 seconds in the expected text, as the test does not advance the clock.
  LimitedGoogleSignIn() { signInLimit_ = RateLimit{1, 60'000}; }
};

TEST_P(LimitedGoogleSignIn, StartsCountAsSignInAttempts) {
  auto client = makeClientFor();
  EXPECT_TRUE(client->googleStart().ok());
  EXPECT_EQ(client->googleStart().error(),
            "Too many sign-in attempts from your network. Please try again in 60 seconds.");
}

// The tests of GoogleSignInTest are not inherited by this suite, so only the one above runs here.
INSTANTIATE_TEST_SUITE_P(Backends, LimitedGoogleSignIn, ::testing::Values(Backend::Sqlite),
                         backendName);

}  // namespace
}  // namespace pinmark::server::testing
