// Every operation of the project's service client against the real server on loopback, on
// both stores: accounts, publishing and private cloud copies, fetching by share code, browsing,
// changes, likes, imports, the profile's totals and deletion; privacy and ownership.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "service_fixture.h"

namespace pinmark::server::testing {
namespace {

using ServiceApiTest = ServiceTest;

// These tests drive the service through the client and read the result back through it, often as
// another account or with none, so a change and who may see it are checked together. Raw requests
// step in where a test needs the bare status or body, or paging parameters. The helper here
// reduces a list to its names in the order received, so comparing it checks content, order and
// length at once. Texts shown to users are compared whole. Each test starts with an empty store
// and signs up the accounts it needs.
std::vector<std::string> names(const std::vector<CommunityCrosshair>& items) {
  std::vector<std::string> out;
  for (const auto& c : items)
    out.push_back(c.name);
  return out;
}

TEST_P(ServiceApiTest, RegistrationAndSignInGiveTokensThatTheProfileAccepts) {
  auto client = makeClientFor();
  Result<AuthResponse> reg =
      client->registerAccount("  Ann  ", " Ann@Example.org ", "correct horse");
  ASSERT_TRUE(reg.ok()) << reg.error();
  EXPECT_FALSE(reg->token.empty());
  EXPECT_FALSE(reg->requiresVerification);
  ASSERT_TRUE(reg->user.has_value());
  EXPECT_EQ(reg->user->username, "Ann");
  EXPECT_EQ(reg->user->email, "Ann@Example.org");
  // At six bits a character, 256 bits need 256 / 6, rounded up, which is 43 characters.
  EXPECT_GE(reg->token.size(), 43u);  // 256 random bits

  Result<UserProfile> me = client->me();
  ASSERT_TRUE(me.ok()) << me.error();
  EXPECT_EQ(me->username, "Ann");
  EXPECT_EQ(me->id, reg->user->id);
  EXPECT_EQ(me->totalUploads, 0);

  // Sign-in by user name or e-mail, either in any letter case; each gives a new token.
  for (const char* identifier : {"ann", "ANN", "ann@example.ORG"}) {
    // A client keeps the token it gets, so each sign-in uses its own client and leaves the first
    // one's session alone.
    auto other = makeClientFor();
    Result<AuthResponse> login = other->login(identifier, "correct horse");
    ASSERT_TRUE(login.ok()) << identifier << ": " << login.error();
    EXPECT_NE(login->token, reg->token);
    ASSERT_TRUE(login->user.has_value());
    EXPECT_EQ(login->user->id, reg->user->id);
    EXPECT_TRUE(other->me().ok());
  }
  auto wrong = makeClientFor();
  Result<AuthResponse> bad = wrong->login("ann", "wrong horse");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error(), "Wrong user name, e-mail or password.");
  // An unknown name gets the very same text as a wrong password, so the reply does not tell which
  // accounts exist.
  Result<AuthResponse> nobody = wrong->login("nobody", "correct horse");
  ASSERT_FALSE(nobody.ok());
  EXPECT_EQ(nobody.error(), "Wrong user name, e-mail or password.");
  // Failed sign-ins must leave the client without a token.
  EXPECT_EQ(wrong->token(), "");
}

TEST_P(ServiceApiTest, RegistrationRefusesTakenNamesAndBadFieldsWithReadableTexts) {
  auto ann = signUp("ann");
  struct Case {
    const char* username;
    const char* email;
    const char* password;
    const char* want;
  };
  // Each row has one bad field and good values elsewhere, so the text can be traced to that field.
  // "a b" and "_x_" are three characters long and pass the length rule, which leaves the rule on
  // characters and the rule on the first one to refuse them. The empty name has a text of its own
  // instead of the one on length.
  const Case cases[] = {
      {"ANN", "new@example.org", "long enough", "That user name is already taken."},
      {"new", "ANN@example.org", "long enough",
       "An account with that e-mail address already exists."},
      {"new", "new@example.org", "short", "Passwords must be at least 8 characters long."},
      {"ab", "new@example.org", "long enough", "User names must be 3 to 24 characters long."},
      {"a b", "new@example.org", "long enough",
       "User names may only use the letters A-Z, digits, '.', '_' and '-'."},
      {"_x_", "new@example.org", "long enough", "User names must begin with a letter or a digit."},
      {"new", "not-an-address", "long enough", "Please enter a valid e-mail address."},
      {"new", "a@b", "long enough", "Please enter a valid e-mail address."},
      {"", "new@example.org", "long enough", "Please choose a user name."},
  };
  for (const Case& c : cases) {
    auto client = makeClientFor();
    Result<AuthResponse> r = client->registerAccount(c.username, c.email, c.password);
    ASSERT_FALSE(r.ok()) << c.username << " / " << c.email;
    EXPECT_EQ(r.error(), c.want) << c.username << " / " << c.email;
  }
  // Eight characters are enough, counted as characters, not bytes.
  auto client = makeClientFor();
  // Four two-byte letters and "abcd" make 8 characters in 12 bytes. The literal is split before
  // "abcd" because a hex escape takes in every hex digit that follows, and a to d are hex digits.
  // The name "new" is still free here, since the refused attempts above must not have created it.
  EXPECT_TRUE(client
                  ->registerAccount("new", "new@example.org",
                                    "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                    "abcd")
                  .ok());
}

TEST_P(ServiceApiTest, PublishedAndPrivateCrosshairsTravelBothWays) {
  auto ann = signUp("ann");
  // A size other than the default shows that the settings came back from the server and were not
  // filled in from defaults.
  const CrosshairConfig cfg = configWithSize(77);
  Result<CommunityCrosshair> shared = ann->share("Dot", "A small dot", "valorant", true, cfg);
  ASSERT_TRUE(shared.ok()) << shared.error();
  // The six characters after "KV-" come from an alphabet without 0, 1, I, L, O and U.
  EXPECT_TRUE(std::regex_match(shared->shareCode, std::regex("KV-[2-9A-HJKMNP-TV-Z]{6}")))
      << shared->shareCode;
  EXPECT_EQ(shared->name, "Dot");
  EXPECT_EQ(shared->author, "ann");
  EXPECT_EQ(shared->gameTag, "valorant");
  EXPECT_EQ(shared->parsedConfig, cfg);

  Result<CommunityCrosshair> backup = ann->savePrivatePreset("My Preset", configWithSize(5));
  ASSERT_TRUE(backup.ok()) << backup.error();
  // A private copy is sent with a name and settings only; the game tag "general" and the empty
  // description are what it ends up with.
  EXPECT_EQ(backup->gameTag, "general");
  EXPECT_EQ(backup->description, "");

  // Anyone finds the published one by its code, typed in lower case between blanks.
  auto anonymous = makeClientFor();
  // Lower case and outer blanks must not matter when a code is looked up, so the same crosshair
  // has to come back.
  std::string typed = shared->shareCode;
  std::transform(typed.begin(), typed.end(), typed.begin(), ::tolower);
  Result<CommunityCrosshair> byCode = anonymous->getByCode("  " + typed + " ");
  ASSERT_TRUE(byCode.ok()) << byCode.error();
  EXPECT_EQ(byCode->id, shared->id);
  EXPECT_EQ(byCode->parsedConfig, cfg);

  auto explore = anonymous->browse("", "all", "");
  ASSERT_TRUE(explore.ok()) << explore.error();
  // The private copy was saved before this call, so its absence shows that browsing leaves it out.
  EXPECT_EQ(names(*explore), std::vector<std::string>{"Dot"});

  auto uploads = ann->getMyCrosshairs();
  auto cloud = ann->getMyCloudPresets();
  ASSERT_TRUE(uploads.ok() && cloud.ok());
  EXPECT_EQ(names(*uploads), std::vector<std::string>{"Dot"});
  // The cloud list holds published and private crosshairs alike, while the uploads list holds only
  // the published one. The checks that use index 1 rely on this order.
  EXPECT_EQ(names(*cloud), (std::vector<std::string>{"Dot", "My Preset"}));
  EXPECT_EQ((*cloud)[1].parsedConfig, configWithSize(5));

  // Later uploads update the cloud copy in place.
  ASSERT_TRUE(ann->updateCrosshair(backup->id, "Renamed", configWithSize(6)).ok());
  auto again = ann->getMyCloudPresets();
  ASSERT_TRUE(again.ok());
  // The size is asserted, not just expected, because the next lines index the second element and
  // would read past the end of a shorter list.
  ASSERT_EQ(again->size(), 2u);
  // The same id and an unchanged count show that the update replaced the entry and did not add
  // another.
  EXPECT_EQ((*again)[1].id, backup->id);
  EXPECT_EQ((*again)[1].name, "Renamed");
  EXPECT_EQ((*again)[1].parsedConfig, configWithSize(6));

  ASSERT_TRUE(ann->deleteCrosshair(backup->id).ok());
  auto afterDelete = ann->getMyCloudPresets();
  ASSERT_TRUE(afterDelete.ok());
  EXPECT_EQ(names(*afterDelete), std::vector<std::string>{"Dot"});
}

TEST_P(ServiceApiTest, LikesImportsAndTheProfileTotalsAddUp) {
  auto ann = signUp("ann");
  auto bob = signUp("bob");
  // Ann owns the crosshair, so the likes and imports made by others must show up in her profile
  // totals.
  Result<CommunityCrosshair> c = ann->share("Cross", "", "cs2", true, defaultConfig());
  ASSERT_TRUE(c.ok());

  Result<LikeReply> like = bob->toggleLike(c->id);
  ASSERT_TRUE(like.ok()) << like.error();
  EXPECT_TRUE(like->liked);
  EXPECT_EQ(like->likesCount, 1);
  auto seenByBob = bob->browse("", "", "");
  auto seenByAnn = ann->browse("", "", "");
  ASSERT_TRUE(seenByBob.ok() && seenByAnn.ok());
  // likedByMe depends on who asks, while likesCount is the same for everyone: Bob sees his own
  // like and Ann sees only the count.
  EXPECT_TRUE((*seenByBob)[0].likedByMe);
  EXPECT_FALSE((*seenByAnn)[0].likedByMe);
  EXPECT_EQ((*seenByAnn)[0].likesCount, 1);

  // Repeated imports by one account or one anonymous address count once each.
  auto anonymous = makeClientFor();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(bob->incrementImport(c->id).ok());
    ASSERT_TRUE(anonymous->incrementImport(c->id).ok());
  }
  auto profile = ann->me();
  ASSERT_TRUE(profile.ok());
  EXPECT_EQ(profile->totalUploads, 1);
  EXPECT_EQ(profile->totalLikes, 1);
  // Six import calls were made, three by Bob and three without an account, and they count as 1 + 1
  // = 2.
  EXPECT_EQ(profile->totalDownloads, 2);

  // The same call takes the like back when one is there, and the count returns to 0.
  Result<LikeReply> unlike = bob->toggleLike(c->id);
  ASSERT_TRUE(unlike.ok());
  EXPECT_FALSE(unlike->liked);
  EXPECT_EQ(unlike->likesCount, 0);
}

TEST_P(ServiceApiTest, BrowseSearchesFiltersAndSorts) {
  auto ann = signUp("ann");
  // This name is the only text here with an underscore, which the "_" search below depends on.
  auto zed = signUp("Zed_Maker");
  ASSERT_TRUE(ann->share("Alpha", "Tiny DOT for snipers", "valorant", true, defaultConfig()).ok());
  ASSERT_TRUE(ann->share("Beta 100%", "", "cs2", true, defaultConfig()).ok());
  Result<CommunityCrosshair> gamma = zed->share("Gamma", "", "valorant", true, defaultConfig());
  ASSERT_TRUE(gamma.ok());
  ASSERT_TRUE(ann->savePrivatePreset("Alpha private", defaultConfig()).ok());
  // The one like puts Gamma first in the popular order. Alpha and Beta 100% tie at zero, and the
  // later one is expected first. The test never moves clock_, yet the newest order must still
  // follow the order of the share calls.
  ASSERT_TRUE(ann->toggleLike(gamma->id).ok());

  auto anyone = makeClientFor();
  // An ASSERT inside the lambda leaves only the lambda, so one failed search does not stop the
  // checks after it. The query in the message tells which call failed.
  auto check = [&](const char* q, const char* game, const char* sort,
                   std::vector<std::string> want) {
    auto r = anyone->browse(q, game, sort);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(names(*r), want) << "q=" << q << " game=" << game << " sort=" << sort;
  };
  check("", "all", "popular", {"Gamma", "Beta 100%", "Alpha"});
  check("", "all", "newest", {"Gamma", "Beta 100%", "Alpha"});
  check("", "valorant", "", {"Gamma", "Alpha"});
  check("dot", "all", "", {"Alpha"});        // description, any case
  check("ZED_maker", "all", "", {"Gamma"});  // author
  check("alpha", "all", "", {"Alpha"});      // the private one stays hidden
  check("100%", "all", "", {"Beta 100%"});   // % taken literally
  check("%", "all", "", {"Beta 100%"});
  check("_", "all", "", {"Gamma"});  // _ taken literally: only Zed_Maker has one
  // A search without matches is a successful reply with an empty list, not an error.
  check("nothing like this", "all", "", {});

  // Pages of the same order do not overlap.
  RawReply page1 = raw("GET", "/api/crosshairs?limit=2&sort=popular");
  RawReply page2 = raw("GET", "/api/crosshairs?limit=2&page=2&sort=popular");
  ASSERT_EQ(page1.status, 200);
  ASSERT_EQ(page2.status, 200);
  EXPECT_NE(page1.body.find(R"("total":3,"page":1,"limit":2)"), std::string::npos);
  EXPECT_NE(page1.body.find("\"Beta 100%\""), std::string::npos);
  EXPECT_NE(page2.body.find(R"("total":3,"page":2,"limit":2)"), std::string::npos);
  EXPECT_NE(page2.body.find("\"Alpha\""), std::string::npos);
  EXPECT_EQ(page2.body.find("\"Gamma\""), std::string::npos);
}

TEST_P(ServiceApiTest, PrivateCrosshairsDoNotExistForOthersAndOnlyOwnersChangeCrosshairs) {
  auto ann = signUp("ann");
  auto bob = signUp("bob");
  Result<CommunityCrosshair> priv = ann->savePrivatePreset("Secret", defaultConfig());
  Result<CommunityCrosshair> pub = ann->share("Open", "", "general", true, defaultConfig());
  ASSERT_TRUE(priv.ok() && pub.ok());
  // Looking up a code and acting on an id have different texts for "not there". Each must be the
  // same for a hidden crosshair as for one that never existed, or the reply would give away that a
  // private one is there.
  const std::string missingCode = "No crosshair has that share code.";
  const std::string missing = "That crosshair does not exist.";

  // The owner sees the private one; everyone else gets what a code that was never used gets.
  EXPECT_TRUE(ann->getByCode(priv->shareCode).ok());
  EXPECT_EQ(bob->getByCode(priv->shareCode).error(), missingCode);
  EXPECT_EQ(makeClientFor()->getByCode(priv->shareCode).error(), missingCode);
  // The digit 1 is not in the alphabet that share codes are matched against above, so no stored
  // code can turn out to be this one.
  EXPECT_EQ(bob->getByCode("KV-NEVER1").error(), missingCode);
  // Bob knows the real id here, and knowing it must not help him with any of the four operations.
  EXPECT_EQ(bob->toggleLike(priv->id).error(), missing);
  EXPECT_EQ(bob->incrementImport(priv->id).error(), missing);
  EXPECT_EQ(bob->updateCrosshair(priv->id, "Mine", defaultConfig()).error(), missing);
  EXPECT_EQ(bob->deleteCrosshair(priv->id).error(), missing);

  // A public crosshair of someone else: visible, but not to be changed.
  const std::string notYours = "Only the crosshair's author can change it.";
  EXPECT_EQ(bob->updateCrosshair(pub->id, "Mine", defaultConfig()).error(), notYours);
  EXPECT_EQ(bob->deleteCrosshair(pub->id).error(), notYours);
  // The request carries no body at all and still gets 403, so ownership is decided before the
  // missing body is complained about.
  EXPECT_EQ(raw("PUT", "/api/crosshairs/" + std::to_string(pub->id), nullptr,
                {{"Authorization", "Bearer " + bob->token()}})
                .status,
            403);
  // Reading it back shows that the refused update and deletion changed nothing.
  auto still = ann->getByCode(pub->shareCode);
  ASSERT_TRUE(still.ok());
  EXPECT_EQ(still->name, "Open");
  // The id is taken relative to one that exists because emptying the PostgreSQL tables with DELETE
  // does not restart their id sequences, so a fixed number might be in use.
  EXPECT_EQ(bob->deleteCrosshair(pub->id + 1000).error(), missing);
}

TEST_P(ServiceApiTest, OperationsThatNeedAnAccountRefuseMissingBadAndExpiredTokens) {
  auto ann = signUp("ann");
  Result<CommunityCrosshair> c = ann->share("Open", "", "general", true, defaultConfig());
  ASSERT_TRUE(c.ok());
  auto anonymous = makeClientFor();
  // Three states have three texts: no token, a token the service does not know, and one that has
  // run out. The client's user can tell from them what to do.
  EXPECT_EQ(anonymous->me().error(), "Please sign in first.");
  EXPECT_EQ(anonymous->toggleLike(c->id).error(), "Please sign in first.");
  EXPECT_EQ(anonymous->getMyCrosshairs().error(), "Please sign in first.");
  EXPECT_EQ(anonymous->share("x", "", "general", true, defaultConfig()).error(),
            "Please sign in first.");
  EXPECT_EQ(raw("GET", "/api/auth/me").status, 401);

  // This token was never issued, so the service finds no session for it.
  auto forged = makeClientFor("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
  EXPECT_EQ(forged->me().error(), "Your session is not valid. Please sign in again.");
  // An Authorization header with a scheme other than Bearer is refused with the same status as no
  // header.
  EXPECT_EQ(raw("GET", "/api/auth/me", nullptr, {{"Authorization", "Basic abc"}}).status, 401);
  // Browsing and imports work without an account, so a broken token does not stop them.
  EXPECT_TRUE(forged->browse("", "", "").ok());
  EXPECT_TRUE(forged->incrementImport(c->id).ok());

  // The clock has not moved since Ann signed up, so this puts it exactly at the token's issue time
  // plus its lifetime. The token must already count as expired at that very millisecond.
  clock_.advance(options_.tokenLifetimeMillis);
  EXPECT_EQ(ann->me().error(), "Your session has expired. Please sign in again.");
  EXPECT_EQ(ann->toggleLike(c->id).error(), "Your session has expired. Please sign in again.");
}

TEST_P(ServiceApiTest, SigningOutRevokesTheTokenAndEverywhereRevokesThemAll) {
  auto ann = signUp("ann");
  auto bob = signUp("bob");
  // Signing out clears the token held by the client, so it is copied first to try it again
  // afterwards.
  const std::string annFirst = ann->token();
  auto annElsewhere = makeClientFor();
  // signUp gives each account the password "password-" followed by its name, which is why Ann can
  // sign in again here.
  ASSERT_TRUE(annElsewhere->login("ann", "password-ann").ok());
  auto annThird = makeClientFor();
  ASSERT_TRUE(annThird->login("ann", "password-ann").ok());

  // The program's sign-out: the token stops working on the service and is forgotten here.
  EXPECT_TRUE(ann->signOut().ok());
  EXPECT_EQ(ann->token(), "");
  EXPECT_EQ(makeClientFor(annFirst)->me().error(),
            "Your session is not valid. Please sign in again.");
  EXPECT_TRUE(annElsewhere->me().ok());  // other sign-ins stay
  // Signing out needs a live session: a token already revoked gets 401, and so does a request
  // without one.
  EXPECT_EQ(
      raw("POST", "/api/auth/logout", nullptr, {{"Authorization", "Bearer " + annFirst}}).status,
      401);
  EXPECT_EQ(raw("POST", "/api/auth/logout").status, 401);

  // Only the second sign-in's token is sent, but the third one's must stop working too, which
  // shows that the whole account is signed out.
  RawReply all = raw("POST", "/api/auth/logout-everywhere", nullptr,
                     {{"Authorization", "Bearer " + annElsewhere->token()}});
  EXPECT_EQ(all.status, 204);
  EXPECT_EQ(all.body, "");
  EXPECT_FALSE(annElsewhere->me().ok());
  EXPECT_FALSE(annThird->me().ok());
  EXPECT_TRUE(bob->me().ok());  // another account is untouched
}

TEST_P(ServiceApiTest, GoogleSignInWithoutSettingsSaysSo) {
  auto client = makeClientFor();
  // The fixture leaves the Google options untouched, so the start of the sign-in must fail with a
  // clear text.
  Result<GoogleStartResponse> r = client->googleStart();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "Google sign-in is not set up on this server.");
}

TEST_P(ServiceApiTest, HealthCheckAnswers) {
  // The check is sent without a token, as a monitor would do it. The body is compared to the byte.
  RawReply r = raw("GET", "/healthz");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, R"({"status":"ok"})");
}

// Every test above runs once for each store, with backendName as the suffix of its name, such as
// /Sqlite. Without this line none of them would run.
INSTANTIATE_TEST_SUITE_P(Backends, ServiceApiTest, ::testing::ValuesIn(allBackends()), backendName);

}  // namespace
}  // namespace pinmark::server::testing
