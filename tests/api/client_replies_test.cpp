// How the client reads replies: records, member matching, settings made complete, the error
// texts of failing statuses, and token adoption.
#include <gtest/gtest.h>

#include <string>

#include "api/client.h"
#include "fake_http_server.h"

namespace pinmark {
namespace {

using testing_support::FakeHttpServer;

// One failing reply and the exact error text it must give. name becomes part of the test's name,
// so it has to be unique and made of letters and digits.
struct ErrorCase {
  const char* name;
  int status;
  std::string body;
  std::string want;
};

class FailingReply : public ::testing::TestWithParam<ErrorCase> {};

// The text comes from the reply's error member when that is a non-empty string, otherwise it is
// "HTTP " and the status: {"error":5} with 401 gives "HTTP 401". The member is found as "Error"
// too, and its text is passed on untrimmed and unescaped, as in " Name taken <b> ".
TEST_P(FailingReply, GivesTheServiceTextOrTheStatus) {
  FakeHttpServer server;
  server.setReply(GetParam().status, GetParam().body);
  auto client = NewClient(server.baseURL(), "tok");
  const Result<CommunityCrosshair> r = client->GetByCode("KV-1");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), GetParam().want);
  // No failing status signs the user out, not even the 401 case: the token stays until something
  // replaces it.
  EXPECT_EQ(client->Token(), "tok");
}

// The lambda names each case after its name member, giving for example
// Statuses/FailingReply.GivesTheServiceTextOrTheStatus/Html instead of a bare index.
INSTANTIATE_TEST_SUITE_P(
    Statuses, FailingReply,
    ::testing::Values(ErrorCase{"ServiceText", 404, R"({"error":"not found"})", "not found"},
                      ErrorCase{"ServiceTextExactlyAsSent", 400,
                                R"({"Error":" Name taken <b> ","x":1})", " Name taken <b> "},
                      ErrorCase{"EmptyErrorMember", 404, R"({"error":""})", "HTTP 404"},
                      ErrorCase{"NoErrorMember", 500, R"({"message":"boom"})", "HTTP 500"},
                      ErrorCase{"ErrorOfWrongType", 401, R"({"error":5})", "HTTP 401"},
                      ErrorCase{"Html", 404, "<html><body>Not Found</body></html>", "HTTP 404"},
                      ErrorCase{"EmptyBody", 502, "", "HTTP 502"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Replies, CommunityCrosshairWithPartialSettings) {
  FakeHttpServer server;
  // "extra" and the setting "unknown" match nothing in the records and must be skipped without an
  // error.
  server.setReply(200, R"({"id":12,"share_code":"KV-AB12","user_id":3,"author":"ann",)"
                       R"("name":"Dot","description":"d","game_tag":"cs2","likes_count":5,)"
                       R"("downloads_count":9,"liked_by_me":true,"extra":[1,2],)"
                       R"("config":{"size":3,"color":"#ff0000","unknown":1}})");
  auto client = NewClient(server.baseURL(), "");
  const Result<CommunityCrosshair> r = client->GetByCode("KV-AB12");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->ID, 12);
  EXPECT_EQ(r->ShareCode, "KV-AB12");
  EXPECT_EQ(r->UserID, 3);
  EXPECT_EQ(r->Author, "ann");
  EXPECT_EQ(r->Name, "Dot");
  EXPECT_EQ(r->Description, "d");
  EXPECT_EQ(r->GameTag, "cs2");
  EXPECT_EQ(r->LikesCount, 5);
  EXPECT_EQ(r->DownloadsCount, 9);
  EXPECT_TRUE(r->LikedByMe);
  // The reply sets only two settings. Comparing the whole config with the defaults plus those two
  // also proves that no other setting was left at zero.
  CrosshairConfig want = DefaultConfig();
  want.Size = 3;
  want.Color = "#ff0000";
  EXPECT_EQ(r->ParsedConfig, want);
}

TEST(Replies, MembersMatchWithoutRegardToCase) {
  FakeHttpServer server;
  // Both levels are covered: the record's own members and, through "Size", those of the nested
  // config.
  server.setReply(200, R"({"ID":5,"Share_Code":"KV-X","LIKED_BY_ME":true,"Config":{"Size":7}})");
  auto client = NewClient(server.baseURL(), "");
  const Result<CommunityCrosshair> r = client->GetByCode("KV-X");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->ID, 5);
  EXPECT_EQ(r->ShareCode, "KV-X");
  EXPECT_TRUE(r->LikedByMe);
  EXPECT_EQ(r->ParsedConfig.Size, 7);
}

TEST(Replies, EmptyBodyOrMissingSettingsLeaveEmptyRecordWithDefaults) {
  // An empty body is not valid JSON, yet it is read like "{}" and null as a record without
  // members. A config of the wrong type is no error either and gives plain defaults, unlike a
  // wrong type in the record's own members, which WrongShapesFailWithTheDecoderText covers.
  for (const char* body : {"", "{}", "null", R"({"config":null})", R"({"config":"text"})"}) {
    FakeHttpServer server;
    server.setReply(200, body);
    auto client = NewClient(server.baseURL(), "");
    const Result<CommunityCrosshair> r = client->GetByCode("KV-1");
    ASSERT_TRUE(r.ok()) << body << ": " << r.error();
    EXPECT_EQ(r->ID, 0) << body;
    EXPECT_EQ(r->Name, "") << body;
    EXPECT_EQ(r->ParsedConfig, DefaultConfig()) << body;
  }
}

TEST(Replies, WrongShapesFailWithTheDecoderText) {
  // A number that does not fit int64 is quoted in the text, be it a fraction or
  // 9223372036854775808, one more than the largest int64. A number where another type is wanted is
  // reported only as "number".
  struct Case {
    const char* body;
    const char* want;
  } cases[] = {
      {R"({"id":"7"})",
       "json: cannot unmarshal string into field CommunityCrosshair.id of type int64"},
      {R"({"id":1.5})",
       "json: cannot unmarshal number 1.5 into field CommunityCrosshair.id of type int64"},
      {R"({"likes_count":9223372036854775808})",
       "json: cannot unmarshal number 9223372036854775808 into field "
       "CommunityCrosshair.likes_count of type int64"},
      {R"({"liked_by_me":1})",
       "json: cannot unmarshal number into field CommunityCrosshair.liked_by_me of type bool"},
      {R"({"name":{}})",
       "json: cannot unmarshal object into field CommunityCrosshair.name of type string"},
      {R"([1])", "json: cannot unmarshal array into value of type CommunityCrosshair"},
  };
  for (const Case& c : cases) {
    FakeHttpServer server;
    server.setReply(200, c.body);
    const Result<CommunityCrosshair> r = NewClient(server.baseURL(), "")->GetByCode("KV-1");
    ASSERT_FALSE(r.ok()) << c.body;
    EXPECT_EQ(r.error(), c.want);
  }
}

TEST(Replies, MalformedJsonGivesTheReaderText) {
  FakeHttpServer server;
  // Ends right after the colon, where a value has to follow.
  server.setReply(200, "{\"id\":");
  const Result<CommunityCrosshair> r = NewClient(server.baseURL(), "")->GetByCode("KV-1");
  ASSERT_FALSE(r.ok());
  // Compared with what ParseJson itself says, so the reader's wording may change without touching
  // this test; what is fixed is that the client passes it on unaltered.
  EXPECT_EQ(r.error(), ParseJson("{\"id\":").error());
}

TEST(Replies, TooManyValuesAreRefusedBeforeDecoding) {
  // One zero and kMaxReplyValues more make 500001 elements, so the elements alone exceed the
  // limit, however the enclosing array is counted.
  std::string many = "[0";
  for (uint64_t i = 0; i < kMaxReplyValues; ++i)
    many += ",0";
  many += "]";
  FakeHttpServer server;
  auto client = NewClient(server.baseURL(), "");
  server.setReply(200, many);
  EXPECT_EQ(client->GetMyCrosshairs().error(), "reply holds more than 500000 JSON values");
  // With a failing status the limit does not become the error. The body is simply not used, so
  // even its readable "x" is passed over for the plain status.
  server.setReply(500, R"({"error":"x","pad":)" + many + "}");
  EXPECT_EQ(client->GetMyCrosshairs().error(), "HTTP 500");
  // Commas inside strings are not values.
  server.setReply(200, R"([{"name":")" + std::string(kMaxReplyValues + 10, ',') + R"("}])");
  const auto fine = client->GetMyCrosshairs();
  ASSERT_TRUE(fine.ok()) << fine.error();
  EXPECT_EQ(fine->at(0).Name.size(), kMaxReplyValues + 10);
}

TEST(Replies, BrowseReturnsItemsInOrderWithSettings) {
  FakeHttpServer server;
  // The records come from items, in the order sent; total, page and limit do not appear in the
  // result.
  server.setReply(200, R"({"total":2,"page":1,"limit":24,"items":[)"
                       R"({"id":1,"name":"a","config":{"dotSize":5,"size":"big"}},)"
                       R"({"id":2,"name":"b"}]})");
  const auto r = NewClient(server.baseURL(), "")->Browse("", "all", "");
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ((*r)[0].ID, 1);
  // Stands next to the unusable "size":"big" in the same config: a bad setting is dropped alone
  // and its neighbours still apply.
  EXPECT_EQ((*r)[0].ParsedConfig.DotSize, 5);
  EXPECT_EQ((*r)[0].ParsedConfig.Size, 40);  // wrong type keeps the default
  EXPECT_EQ((*r)[1].Name, "b");
  EXPECT_EQ((*r)[1].ParsedConfig, DefaultConfig());
}

TEST(Replies, ListsFailWholeOnAWrongShape) {
  FakeHttpServer server;
  // Browse wants an object holding an items array, while the two lists of the user's own records
  // want a bare array. Each is given the other kind of container here, and that must be an error,
  // not an empty list, which would look like having no records.
  server.setReply(200, R"({"items":{"id":1}})");
  auto client = NewClient(server.baseURL(), "");
  EXPECT_FALSE(client->Browse("", "", "").ok());
  server.setReply(200, R"({"id":1})");
  EXPECT_FALSE(client->GetMyCrosshairs().ok());
  // The same client then reads a good list, so the two failures before it left nothing behind.
  server.setReply(200, R"([{"id":1,"config":{"hue":30}},{"id":2}])");
  const auto mine = client->GetMyCloudPresets();
  ASSERT_TRUE(mine.ok()) << mine.error();
  ASSERT_EQ(mine->size(), 2u);
  EXPECT_EQ((*mine)[0].ParsedConfig.Hue, 30);
}

TEST(Replies, SmallRecords) {
  FakeHttpServer server;
  // One client serves all the calls below. Each setReply replaces the reply before it, so it has
  // to come right before the call it is meant for.
  auto client = NewClient(server.baseURL(), "");

  server.setReply(200, R"({"liked":true,"likes_count":11})");
  const Result<LikeReply> like = client->ToggleLike(4);
  ASSERT_TRUE(like.ok()) << like.error();
  EXPECT_TRUE(like->Liked);
  EXPECT_EQ(like->LikesCount, 11);

  server.setReply(200, R"({"id":3,"username":"ann","total_uploads":2,"total_likes":7,)"
                       R"("total_downloads":40})");
  const Result<UserProfile> me = client->Me();
  ASSERT_TRUE(me.ok()) << me.error();
  EXPECT_EQ(me->Username, "ann");
  EXPECT_EQ(me->TotalUploads, 2);
  EXPECT_EQ(me->TotalLikes, 7);
  EXPECT_EQ(me->TotalDownloads, 40);

  server.setReply(200, R"({"auth_url":"https://accounts.example/x?y=1","session_id":"s1"})");
  const Result<GoogleStartResponse> start = client->GoogleStart();
  ASSERT_TRUE(start.ok()) << start.error();
  // The sign-in address arrives whole, with its query part.
  EXPECT_EQ(start->AuthURL, "https://accounts.example/x?y=1");
  EXPECT_EQ(start->SessionID, "s1");
}

TEST(Replies, ReplyBodiesOfUndecodedOperationsAreIgnored) {
  FakeHttpServer server;
  // Decoding this would fail, so success shows that these three operations go by the status alone.
  server.setReply(200, "not json at all");
  auto client = NewClient(server.baseURL(), "");
  EXPECT_TRUE(client->UpdateCrosshair(1, "n", DefaultConfig()).ok());
  EXPECT_TRUE(client->DeleteCrosshair(1).ok());
  EXPECT_TRUE(client->IncrementImport(1).ok());
}

// ---- Token adoption -------------------------------------------------------------------------

TEST(TokenAdoption, SignInRepliesWithATokenAndAUserReplaceIt) {
  FakeHttpServer server;
  // Starts with a token that no reply contains, so each step shows as a change: old, t-login,
  // t-reg, t-google.
  auto client = NewClient(server.baseURL(), "old");

  server.setReply(200, R"({"token":"t-login","user":{"id":3,"username":"bob"}})");
  const Result<AuthResponse> login = client->Login("bob", "pw");
  ASSERT_TRUE(login.ok()) << login.error();
  EXPECT_EQ(client->Token(), "t-login");

  server.setReply(200, R"({"token":"t-reg","user":{"id":4,"username":"bob","email":"b@x"}})");
  const Result<AuthResponse> reg = client->Register("bob", "b@x", "secret");
  ASSERT_TRUE(reg.ok()) << reg.error();
  // User is optional, and reading through an empty one is undefined, so the test has to stop here
  // if it is missing.
  ASSERT_TRUE(reg->User.has_value());
  EXPECT_EQ(reg->User->ID, 4);
  EXPECT_EQ(reg->User->Email, "b@x");
  EXPECT_EQ(client->Token(), "t-reg");

  // The user has no id, yet the token is taken: it is enough that a user is present. A Google
  // check must also say "success"; the "pending" case in the next test has both token and user and
  // is still refused.
  server.setReply(200, R"({"status":"success","token":"t-google","user":{"username":"g"}})");
  const Result<GoogleCheckResponse> check = client->GoogleCheck("s");
  ASSERT_TRUE(check.ok()) << check.error();
  EXPECT_EQ(check->Status, "success");
  EXPECT_EQ(client->Token(), "t-google");
}

TEST(TokenAdoption, NoTokenOrAFailureKeepsTheOldOne) {
  struct Case {
    int status;
    const char* body;
  } cases[] = {
      {200, R"({"requires_verification":true,"user":{"username":"bob"}})"},
      {200, R"({"token":"","error":"verify first"})"},
      {200, R"({"token":"t-new","user":"bob"})"},  // does not decode
      // A token without a user: the account needs its e-mail verified; it is not signed in.
      {200, R"({"token":"t-new","requires_verification":true})"},
      {200, R"({"status":"pending","token":"t-new","user":{"username":"bob"}})"},
      {401, R"({"token":"t-new","error":"bad password"})"},
  };
  for (const Case& c : cases) {
    // Every body gets its own server and client, so each starts from "old" again and no case can
    // hide a token adopted in an earlier one.
    FakeHttpServer server;
    server.setReply(c.status, c.body);
    auto client = NewClient(server.baseURL(), "old");
    // A reply with a status is a Google check's; the others are tried on every sign-in call.
    if (std::string_view(c.body).find("\"status\"") == std::string_view::npos) {
      (void)client->Login("bob", "pw");
      (void)client->Register("bob", "b@x", "secret");
    }
    (void)client->GoogleCheck("s");
    // The results above are dropped on purpose, as some of these replies decode and others fail;
    // what they share is that the token must not move.
    EXPECT_EQ(client->Token(), "old") << c.body;
  }
}

// ---- Settings from the service --------------------------------------------------------------

TEST(ParseConfigInto, DefaultsUnderWhateverArrives) {
  // change turns the defaults into the expected settings; nullptr stands for the defaults
  // untouched.
  struct Case {
    const char* raw;
    std::function<void(CrosshairConfig&)> change;
  } cases[] = {
      {"", nullptr},
      {"null", nullptr},
      {"{\"size\":3", nullptr},
      {"[1,2]", nullptr},
      {"{\"size\":3}", [](CrosshairConfig& c) { c.Size = 3; }},
      {R"({"size":"3","hue":30,"opacity":0.5,"nope":1})",
       [](CrosshairConfig& c) {
         c.Hue = 30;
         c.Opacity = 0.5;
       }},
      {R"({"SIZE":7,"centerdot":true})",
       [](CrosshairConfig& c) {
         c.Size = 7;
         c.CenterDot = true;
       }},
  };
  for (const Case& c : cases) {
    // Text that does not parse gives the defaults as a whole: the 3 in the unclosed {"size":3 is
    // not rescued. In a readable object each member stands alone, so the string "3" is not
    // converted and size keeps its default while hue and opacity are taken.
    CrosshairConfig want = DefaultConfig();
    // Calling an empty std::function throws, hence the check.
    if (c.change) c.change(want);
    EXPECT_EQ(parseConfigInto(c.raw), want) << c.raw;
  }
}

}  // namespace
}  // namespace pinmark
