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

// Reduces a listing to its names in the order received, so a single comparison checks which items
// came, how many and in what order. An empty listing gives an empty vector, which is what a search
// without hits is compared with.
std::vector<std::string> names(const std::vector<CommunityCrosshair>& items) {
  std::vector<std::string> out;
  for (const auto& c : items)
    out.push_back(c.Name);
  return out;
}

// Register leaves the new token in the client, which is why Me() on the same object is answered
// without the test handing the token over.
TEST_P(ServiceApiTest, RegistrationAndSignInGiveTokensThatTheProfileAccepts) {
  auto client = NewClientFor();
  Result<AuthResponse> reg = client->Register("  Ann  ", " Ann@Example.org ", "correct horse");
  ASSERT_TRUE(reg.ok()) << reg.error();
  EXPECT_FALSE(reg->Token.empty());
  EXPECT_FALSE(reg->RequiresVerification);
  ASSERT_TRUE(reg->User.has_value());
  EXPECT_EQ(reg->User->Username, "Ann");
  EXPECT_EQ(reg->User->Email, "Ann@Example.org");
  // At six bits a character, as in unpadded base64, 256 bits need 43 characters (256 / 6 = 42.7,
  // rounded up).
  EXPECT_GE(reg->Token.size(), 43u);  // 256 random bits

  Result<UserProfile> me = client->Me();
  ASSERT_TRUE(me.ok()) << me.error();
  EXPECT_EQ(me->Username, "Ann");
  EXPECT_EQ(me->ID, reg->User->ID);
  EXPECT_EQ(me->TotalUploads, 0);

  // Sign-in by user name or e-mail, either in any letter case; each gives a new token.
  for (const char* identifier : {"ann", "ANN", "ann@example.ORG"}) {
    // A client of its own for each sign-in, so the tokens are held apart and the one from
    // registration is not replaced.
    auto other = NewClientFor();
    Result<AuthResponse> login = other->Login(identifier, "correct horse");
    ASSERT_TRUE(login.ok()) << identifier << ": " << login.error();
    EXPECT_NE(login->Token, reg->Token);
    ASSERT_TRUE(login->User.has_value());
    EXPECT_EQ(login->User->ID, reg->User->ID);
    EXPECT_TRUE(other->Me().ok());
  }
  // A wrong password and an unknown name must give the same text; a difference would tell the
  // caller which names have accounts.
  auto wrong = NewClientFor();
  Result<AuthResponse> bad = wrong->Login("ann", "wrong horse");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error(), "Wrong user name, e-mail or password.");
  Result<AuthResponse> nobody = wrong->Login("nobody", "correct horse");
  ASSERT_FALSE(nobody.ok());
  EXPECT_EQ(nobody.error(), "Wrong user name, e-mail or password.");
  // A refused sign-in must leave the client without a token.
  EXPECT_EQ(wrong->Token(), "");
}

TEST_P(ServiceApiTest, RegistrationRefusesTakenNamesAndBadFieldsWithReadableTexts) {
  auto ann = SignUp("ann");
  struct Case {
    const char* username;
    const char* email;
    const char* password;
    const char* want;
  };
  // Each row names the one text expected, so the order of the checks matters where two rules are
  // broken: the empty name is also shorter than 3 characters, yet must be answered with "Please
  // choose a user name." The names "a b" and "_x_" are exactly 3 long, which keeps the length rule
  // out of their way.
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
    auto client = NewClientFor();
    Result<AuthResponse> r = client->Register(c.username, c.email, c.password);
    ASSERT_FALSE(r.ok()) << c.username << " / " << c.email;
    EXPECT_EQ(r.error(), c.want) << c.username << " / " << c.email;
  }
  // Eight characters are enough, counted as characters, not bytes.
  auto client = NewClientFor();
  // The password is four two-byte UTF-8 letters and "abcd": 8 characters in 12 bytes. The literal
  // is split because a, b, c and d are hex digits and would otherwise be read as part of the last
  // \x escape. Success also shows that the refused attempts above left neither "new" nor its
  // address taken.
  EXPECT_TRUE(client
                  ->Register("new", "new@example.org",
                             "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                             "abcd")
                  .ok());
}

// Takes one published and one private crosshair through creation, lookup, listing, update and
// deletion. The sizes 77, 5 and 6 make each configuration recognisable when it comes back.
TEST_P(ServiceApiTest, PublishedAndPrivateCrosshairsTravelBothWays) {
  auto ann = SignUp("ann");
  const CrosshairConfig cfg = ConfigWithSize(77);
  Result<CommunityCrosshair> shared = ann->Share("Dot", "A small dot", "valorant", true, cfg);
  ASSERT_TRUE(shared.ok()) << shared.error();
  // regex_match must cover the whole string: "KV-" and six characters, with 0, 1, I, L, O and U
  // left out of the alphabet.
  EXPECT_TRUE(std::regex_match(shared->ShareCode, std::regex("KV-[2-9A-HJKMNP-TV-Z]{6}")))
      << shared->ShareCode;
  EXPECT_EQ(shared->Name, "Dot");
  EXPECT_EQ(shared->Author, "ann");
  EXPECT_EQ(shared->GameTag, "valorant");
  EXPECT_EQ(shared->ParsedConfig, cfg);

  // The call gives only a name and a configuration; the stored crosshair still has a game tag,
  // "general", and an empty description.
  Result<CommunityCrosshair> backup = ann->SavePrivatePreset("My Preset", ConfigWithSize(5));
  ASSERT_TRUE(backup.ok()) << backup.error();
  EXPECT_EQ(backup->GameTag, "general");
  EXPECT_EQ(backup->Description, "");

  // Anyone finds the published one by its code, typed in lower case between blanks.
  auto anonymous = NewClientFor();
  std::string typed = shared->ShareCode;
  // Codes of the pattern above are plain ASCII, so each char is a valid argument for tolower.
  std::transform(typed.begin(), typed.end(), typed.begin(), ::tolower);
  Result<CommunityCrosshair> byCode = anonymous->GetByCode("  " + typed + " ");
  ASSERT_TRUE(byCode.ok()) << byCode.error();
  EXPECT_EQ(byCode->ID, shared->ID);
  EXPECT_EQ(byCode->ParsedConfig, cfg);

  // The private preset already exists at this point, so its absence from the list shows that
  // browsing filters it out.
  auto explore = anonymous->Browse("", "all", "");
  ASSERT_TRUE(explore.ok()) << explore.error();
  EXPECT_EQ(names(*explore), std::vector<std::string>{"Dot"});

  // The two listings differ in scope: uploads hold the published crosshair only, cloud presets
  // hold the published and the private one.
  auto uploads = ann->GetMyCrosshairs();
  auto cloud = ann->GetMyCloudPresets();
  ASSERT_TRUE(uploads.ok() && cloud.ok());
  EXPECT_EQ(names(*uploads), std::vector<std::string>{"Dot"});
  // The order is part of the check, because the lines below reach the private preset as element 1.
  EXPECT_EQ(names(*cloud), (std::vector<std::string>{"Dot", "My Preset"}));
  EXPECT_EQ((*cloud)[1].ParsedConfig, ConfigWithSize(5));

  // Later uploads update the cloud copy in place.
  ASSERT_TRUE(ann->UpdateCrosshair(backup->ID, "Renamed", ConfigWithSize(6)).ok());
  auto again = ann->GetMyCloudPresets();
  ASSERT_TRUE(again.ok());
  // Must stop the test on a wrong size, since element 1 is read next and indexing past the end of
  // a vector is undefined.
  ASSERT_EQ(again->size(), 2u);
  // The same ID at the same position means the update changed the existing record and did not add
  // another.
  EXPECT_EQ((*again)[1].ID, backup->ID);
  EXPECT_EQ((*again)[1].Name, "Renamed");
  EXPECT_EQ((*again)[1].ParsedConfig, ConfigWithSize(6));

  ASSERT_TRUE(ann->DeleteCrosshair(backup->ID).ok());
  auto afterDelete = ann->GetMyCloudPresets();
  ASSERT_TRUE(afterDelete.ok());
  EXPECT_EQ(names(*afterDelete), std::vector<std::string>{"Dot"});
}

// Ann only publishes, while bob and an anonymous client act on her crosshair; the totals are then
// read from ann's profile, because they belong to the author.
TEST_P(ServiceApiTest, LikesImportsAndTheProfileTotalsAddUp) {
  auto ann = SignUp("ann");
  auto bob = SignUp("bob");
  Result<CommunityCrosshair> c = ann->Share("Cross", "", "cs2", true, DefaultConfig());
  ASSERT_TRUE(c.ok());

  // The call switches the like on or off, and its reply gives the state after the switch: 1 like
  // now, 0 after the second call at the end.
  Result<LikeReply> like = bob->ToggleLike(c->ID);
  ASSERT_TRUE(like.ok()) << like.error();
  EXPECT_TRUE(like->Liked);
  EXPECT_EQ(like->LikesCount, 1);
  // LikedByMe depends on who asks, LikesCount does not, so the same crosshair is fetched by both
  // accounts.
  auto seenByBob = bob->Browse("", "", "");
  auto seenByAnn = ann->Browse("", "", "");
  ASSERT_TRUE(seenByBob.ok() && seenByAnn.ok());
  EXPECT_TRUE((*seenByBob)[0].LikedByMe);
  EXPECT_FALSE((*seenByAnn)[0].LikedByMe);
  EXPECT_EQ((*seenByAnn)[0].LikesCount, 1);

  // Repeated imports by one account or one anonymous address count once each.
  auto anonymous = NewClientFor();
  // Six calls add up to 2 downloads: one for bob's account and one for the anonymous address. Both
  // clients connect over loopback, so an import by an account has to be counted apart from one by
  // address.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(bob->IncrementImport(c->ID).ok());
    ASSERT_TRUE(anonymous->IncrementImport(c->ID).ok());
  }
  auto profile = ann->Me();
  ASSERT_TRUE(profile.ok());
  EXPECT_EQ(profile->TotalUploads, 1);
  EXPECT_EQ(profile->TotalLikes, 1);
  EXPECT_EQ(profile->TotalDownloads, 2);

  Result<LikeReply> unlike = bob->ToggleLike(c->ID);
  ASSERT_TRUE(unlike.ok());
  EXPECT_FALSE(unlike->Liked);
  EXPECT_EQ(unlike->LikesCount, 0);
}

// The test never advances clock_, so the newest-first order expected below has to hold even among
// crosshairs made at the same clock reading.
TEST_P(ServiceApiTest, BrowseSearchesFiltersAndSorts) {
  auto ann = SignUp("ann");
  auto zed = SignUp("Zed_Maker");
  ASSERT_TRUE(ann->Share("Alpha", "Tiny DOT for snipers", "valorant", true, DefaultConfig()).ok());
  ASSERT_TRUE(ann->Share("Beta 100%", "", "cs2", true, DefaultConfig()).ok());
  Result<CommunityCrosshair> gamma = zed->Share("Gamma", "", "valorant", true, DefaultConfig());
  ASSERT_TRUE(gamma.ok());
  // Shares the word "Alpha" with a published crosshair, so the search for "alpha" would list two
  // names if private ones leaked into it.
  ASSERT_TRUE(ann->SavePrivatePreset("Alpha private", DefaultConfig()).ok());
  // The only like: Gamma has 1 and the others 0. Sorting by popularity therefore puts Gamma first
  // and leaves a tie, which goes to the newer Beta 100% before Alpha.
  ASSERT_TRUE(ann->ToggleLike(gamma->ID).ok());

  auto anyone = NewClientFor();
  // Returns nothing because ASSERT_TRUE needs a void function. A failed request ends only that one
  // check, and the calls after it still run.
  auto check = [&](const char* q, const char* game, const char* sort,
                   std::vector<std::string> want) {
    auto r = anyone->Browse(q, game, sort);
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
  // As an SQL LIKE wildcard, "%" would match all three published crosshairs; taken literally it is
  // found only in "Beta 100%".
  check("%", "all", "", {"Beta 100%"});
  check("_", "all", "", {"Gamma"});  // _ taken literally: only Zed_Maker has one
  check("nothing like this", "all", "", {});

  // Pages of the same order do not overlap.
  RawReply page1 = Raw("GET", "/api/crosshairs?limit=2&sort=popular");
  RawReply page2 = Raw("GET", "/api/crosshairs?limit=2&page=2&sort=popular");
  ASSERT_EQ(page1.status, 200);
  ASSERT_EQ(page2.status, 200);
  // The total counts all matches, not the entries of this page, so it is 3 on both pages.
  EXPECT_NE(page1.body.find(R"("total":3,"page":1,"limit":2)"), std::string::npos);
  EXPECT_NE(page1.body.find("\"Beta 100%\""), std::string::npos);
  EXPECT_NE(page2.body.find(R"("total":3,"page":2,"limit":2)"), std::string::npos);
  EXPECT_NE(page2.body.find("\"Alpha\""), std::string::npos);
  EXPECT_EQ(page2.body.find("\"Gamma\""), std::string::npos);
}

// Two refusals are kept apart: a private crosshair answers others as if it did not exist, while a
// public one admits that it exists and refuses the change. The wrong text for a private one would
// reveal it.
TEST_P(ServiceApiTest, PrivateCrosshairsDoNotExistForOthersAndOnlyOwnersChangeCrosshairs) {
  auto ann = SignUp("ann");
  auto bob = SignUp("bob");
  Result<CommunityCrosshair> priv = ann->SavePrivatePreset("Secret", DefaultConfig());
  Result<CommunityCrosshair> pub = ann->Share("Open", "", "general", true, DefaultConfig());
  ASSERT_TRUE(priv.ok() && pub.ok());
  const std::string missingCode = "No crosshair has that share code.";
  const std::string missing = "That crosshair does not exist.";

  // The owner sees the private one; everyone else gets what a code that was never used gets.
  EXPECT_TRUE(ann->GetByCode(priv->ShareCode).ok());
  EXPECT_EQ(bob->GetByCode(priv->ShareCode).error(), missingCode);
  EXPECT_EQ(NewClientFor()->GetByCode(priv->ShareCode).error(), missingCode);
  // The digit 1 is not in the share code alphabet checked in the test above, so no issued code can
  // be equal to this one.
  EXPECT_EQ(bob->GetByCode("KV-NEVER1").error(), missingCode);
  EXPECT_EQ(bob->ToggleLike(priv->ID).error(), missing);
  EXPECT_EQ(bob->IncrementImport(priv->ID).error(), missing);
  EXPECT_EQ(bob->UpdateCrosshair(priv->ID, "Mine", DefaultConfig()).error(), missing);
  EXPECT_EQ(bob->DeleteCrosshair(priv->ID).error(), missing);

  // A public crosshair of someone else: visible, but not to be changed.
  const std::string notYours = "Only the crosshair's author can change it.";
  EXPECT_EQ(bob->UpdateCrosshair(pub->ID, "Mine", DefaultConfig()).error(), notYours);
  EXPECT_EQ(bob->DeleteCrosshair(pub->ID).error(), notYours);
  // Sent without a body and still answered with 403, so ownership is settled before the missing
  // body matters.
  EXPECT_EQ(Raw("PUT", "/api/crosshairs/" + std::to_string(pub->ID), nullptr,
                {{"Authorization", "Bearer " + bob->Token()}})
                .status,
            403);
  // Reads the crosshair again after the refusals: a rename to "Mine" or a deletion that took
  // effect in spite of its error would show here.
  auto still = ann->GetByCode(pub->ShareCode);
  ASSERT_TRUE(still.ok());
  EXPECT_EQ(still->Name, "Open");
  // An ID far beyond the last one given out, for the plain case of a crosshair that was never
  // made.
  EXPECT_EQ(bob->DeleteCrosshair(pub->ID + 1000).error(), missing);
}

// Covers a missing, an unknown and an expired token, each with a text of its own. The expiry part
// has to come last, because moving the clock ends ann's session for the rest of the test.
TEST_P(ServiceApiTest, OperationsThatNeedAnAccountRefuseMissingBadAndExpiredTokens) {
  auto ann = SignUp("ann");
  Result<CommunityCrosshair> c = ann->Share("Open", "", "general", true, DefaultConfig());
  ASSERT_TRUE(c.ok());
  auto anonymous = NewClientFor();
  EXPECT_EQ(anonymous->Me().error(), "Please sign in first.");
  EXPECT_EQ(anonymous->ToggleLike(c->ID).error(), "Please sign in first.");
  EXPECT_EQ(anonymous->GetMyCrosshairs().error(), "Please sign in first.");
  EXPECT_EQ(anonymous->Share("x", "", "general", true, DefaultConfig()).error(),
            "Please sign in first.");
  EXPECT_EQ(Raw("GET", "/api/auth/me").status, 401);

  auto forged = NewClientFor("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
  EXPECT_EQ(forged->Me().error(), "Your session is not valid. Please sign in again.");
  // A header with a scheme other than Bearer is refused as well.
  EXPECT_EQ(Raw("GET", "/api/auth/me", nullptr, {{"Authorization", "Basic abc"}}).status, 401);
  // Browsing and imports work without an account, so a broken token does not stop them.
  EXPECT_TRUE(forged->Browse("", "", "").ok());
  EXPECT_TRUE(forged->IncrementImport(c->ID).ok());

  // Moves the clock by exactly the lifetime, and no time has passed since sign-up, so a token is
  // already expired when its age equals the lifetime. The text differs from that for an unknown
  // token.
  clock_.Advance(options_.tokenLifetimeMillis);
  EXPECT_EQ(ann->Me().error(), "Your session has expired. Please sign in again.");
  EXPECT_EQ(ann->ToggleLike(c->ID).error(), "Your session has expired. Please sign in again.");
}

// Ann holds three tokens, one from SignUp and two from Login with the password SignUp gave her.
// The first is revoked alone, then the other two together.
TEST_P(ServiceApiTest, SigningOutRevokesTheTokenAndEverywhereRevokesThemAll) {
  auto ann = SignUp("ann");
  auto bob = SignUp("bob");
  // Copied before SignOut, which clears the client's own token; without the copy the service's
  // side of the revocation could not be tested.
  const std::string annFirst = ann->Token();
  auto annElsewhere = NewClientFor();
  ASSERT_TRUE(annElsewhere->Login("ann", "password-ann").ok());
  auto annThird = NewClientFor();
  ASSERT_TRUE(annThird->Login("ann", "password-ann").ok());

  // The program's sign-out: the token stops working on the service and is forgotten here.
  EXPECT_TRUE(ann->SignOut().ok());
  EXPECT_EQ(ann->Token(), "");
  EXPECT_EQ(NewClientFor(annFirst)->Me().error(),
            "Your session is not valid. Please sign in again.");
  EXPECT_TRUE(annElsewhere->Me().ok());  // other sign-ins stay
  // A revoked token cannot sign out a second time: it gets 401, just like a request with no token.
  EXPECT_EQ(
      Raw("POST", "/api/auth/logout", nullptr, {{"Authorization", "Bearer " + annFirst}}).status,
      401);
  EXPECT_EQ(Raw("POST", "/api/auth/logout").status, 401);

  // The request also revokes the token it was made with, so annElsewhere fails afterwards along
  // with annThird.
  RawReply all = Raw("POST", "/api/auth/logout-everywhere", nullptr,
                     {{"Authorization", "Bearer " + annElsewhere->Token()}});
  EXPECT_EQ(all.status, 204);
  EXPECT_EQ(all.body, "");
  EXPECT_FALSE(annElsewhere->Me().ok());
  EXPECT_FALSE(annThird->Me().ok());
  EXPECT_TRUE(bob->Me().ok());  // another account is untouched
}

// The fixture sets no Google options, so the start of the sign-in must fail with a text that can
// be shown to the user.
TEST_P(ServiceApiTest, GoogleSignInWithoutSettingsSaysSo) {
  auto client = NewClientFor();
  Result<GoogleStartResponse> r = client->GoogleStart();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "Google sign-in is not set up on this server.");
}

TEST_P(ServiceApiTest, HealthCheckAnswers) {
  RawReply r = Raw("GET", "/healthz");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, R"({"status":"ok"})");
}

// Runs every ServiceApiTest once for each back end, with BackendName as the suffix of the test's
// name. Listing a back end opens nothing; SetUp opens the store for each test.
INSTANTIATE_TEST_SUITE_P(Backends, ServiceApiTest, ::testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace pinmark::server::testing
