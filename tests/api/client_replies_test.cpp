// How the client reads replies: records, member matching, settings made complete, the error
// texts of failing statuses, and token adoption.
#include <gtest/gtest.h>

#include <string>

#include "api/client.h"
#include "fake_http_server.h"

namespace pinmark {
namespace {

using testing_support::FakeHttpServer;

// Checks how replies become records, error texts and tokens by serving canned bodies from a local
// fake server and calling the real client against it. A test sets the reply before the call it is
// meant for, and several tests change it between calls on one client. Record fields are strict, so
// a wrong type fails the whole call, while settings are lenient and fall back to defaults member
// by member. The token tests compare the client's token after sign-in calls, and the final test
// calls the settings parser directly without a server.
struct ErrorCase {
  const char* name;
  int status;
  std::string body;
  std::string want;
};

// The fixture holds nothing; it only binds the tests to ErrorCase, and each case builds its own
// server and client.
class FailingReply : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FailingReply, GivesTheServiceTextOrTheStatus) {
  FakeHttpServer server;
  server.setReply(GetParam().status, GetParam().body);
  auto client = makeClient(server.baseURL(), "tok");
  const Result<CommunityCrosshair> r = client->getByCode("KV-1");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), GetParam().want);
  // A failing status leaves the token alone, even 401, so a refused call does not sign the user
  // out.
  EXPECT_EQ(client->token(), "tok");
}

// The service's text is used only when the error member is a string that isn't empty; otherwise
// the message is the status number. Its name matches in either case, and blanks and markup in the
// text are passed on unchanged. The last argument names the tests after the cases, and googletest
// accepts only letters, digits and underscores there.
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
  // The reply has members the record doesn't know, extra at the top and unknown in config; neither
  // may make decoding fail.
  server.setReply(200, R"({"id":12,"share_code":"KV-AB12","user_id":3,"author":"ann",)"
                       R"("name":"Dot","description":"d","game_tag":"cs2","likes_count":5,)"
                       R"("downloads_count":9,"liked_by_me":true,"extra":[1,2],)"
                       R"("config":{"size":3,"color":"#ff0000","unknown":1}})");
  auto client = makeClient(server.baseURL(), "");
  const Result<CommunityCrosshair> r = client->getByCode("KV-AB12");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->id, 12);
  EXPECT_EQ(r->shareCode, "KV-AB12");
  EXPECT_EQ(r->userId, 3);
  EXPECT_EQ(r->author, "ann");
  EXPECT_EQ(r->name, "Dot");
  EXPECT_EQ(r->description, "d");
  EXPECT_EQ(r->gameTag, "cs2");
  EXPECT_EQ(r->likesCount, 5);
  EXPECT_EQ(r->downloadsCount, 9);
  EXPECT_TRUE(r->likedByMe);
  // The config in the reply sets two members, so the expected value starts from the defaults.
  // Comparing whole configs also catches a member that was reset to zero instead of keeping its
  // default.
  CrosshairConfig want = defaultConfig();
  want.size = 3;
  want.color = "#ff0000";
  EXPECT_EQ(r->parsedConfig, want);
}

TEST(Replies, MembersMatchWithoutRegardToCase) {
  FakeHttpServer server;
  server.setReply(200, R"({"ID":5,"Share_Code":"KV-X","LIKED_BY_ME":true,"Config":{"Size":7}})");
  auto client = makeClient(server.baseURL(), "");
  const Result<CommunityCrosshair> r = client->getByCode("KV-X");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->id, 5);
  EXPECT_EQ(r->shareCode, "KV-X");
  EXPECT_TRUE(r->likedByMe);
  EXPECT_EQ(r->parsedConfig.size, 7);
}

// A successful status with no usable content is not an error here: the record stays empty. A
// config of null or of the wrong type is treated like a missing one, unlike a wrong type in the
// record's own fields, which fails the call.
TEST(Replies, EmptyBodyOrMissingSettingsLeaveEmptyRecordWithDefaults) {
  for (const char* body : {"", "{}", "null", R"({"config":null})", R"({"config":"text"})"}) {
    FakeHttpServer server;
    server.setReply(200, body);
    auto client = makeClient(server.baseURL(), "");
    const Result<CommunityCrosshair> r = client->getByCode("KV-1");
    ASSERT_TRUE(r.ok()) << body << ": " << r.error();
    EXPECT_EQ(r->id, 0) << body;
    EXPECT_EQ(r->name, "") << body;
    EXPECT_EQ(r->parsedConfig, defaultConfig()) << body;
  }
}

// The messages name the JSON kind, the field and the wanted type. Integer fields also quote the
// number, because 1.5 and 9223372036854775808, one more than int64 can hold, are numbers of the
// right kind with an unfit value. The array in the last case fails at the top, so no field is
// named.
TEST(Replies, WrongShapesFailWithTheDecoderText) {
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
    const Result<CommunityCrosshair> r = makeClient(server.baseURL(), "")->getByCode("KV-1");
    ASSERT_FALSE(r.ok()) << c.body;
    EXPECT_EQ(r.error(), c.want);
  }
}

TEST(Replies, MalformedJsonGivesTheReaderText) {
  FakeHttpServer server;
  server.setReply(200, "{\"id\":");
  const Result<CommunityCrosshair> r = makeClient(server.baseURL(), "")->getByCode("KV-1");
  ASSERT_FALSE(r.ok());
  // The expected text comes from parseJson on the same input, so this checks that the client
  // passes the reader's message on unchanged, not how it is worded.
  EXPECT_EQ(r.error(), parseJson("{\"id\":").error());
}

TEST(Replies, TooManyValuesAreRefusedBeforeDecoding) {
  std::string many = "[0";
  // The loop adds kMaxReplyValues zeros to the one already there, so the array has one element
  // more than the limit even if the array itself isn't counted.
  for (uint64_t i = 0; i < kMaxReplyValues; ++i)
    many += ",0";
  many += "]";
  FakeHttpServer server;
  auto client = makeClient(server.baseURL(), "");
  server.setReply(200, many);
  EXPECT_EQ(client->getMyCrosshairs().error(), "reply holds more than 500000 JSON values");
  // The same array inside a failing reply: its error text "x" is not used, because the body is
  // refused before decoding, and the status number is reported instead.
  server.setReply(500, R"({"error":"x","pad":)" + many + "}");
  EXPECT_EQ(client->getMyCrosshairs().error(), "HTTP 500");
  // Commas inside strings are not values.
  server.setReply(200, R"([{"name":")" + std::string(kMaxReplyValues + 10, ',') + R"("}])");
  const auto fine = client->getMyCrosshairs();
  ASSERT_TRUE(fine.ok()) << fine.error();
  // The name consists of more commas than the limit allows values. Getting it back at full length
  // shows that they were neither counted nor cut.
  EXPECT_EQ(fine->at(0).name.size(), kMaxReplyValues + 10);
}

TEST(Replies, BrowseReturnsItemsInOrderWithSettings) {
  FakeHttpServer server;
  // The list sits in items, and the paging members beside it are not part of the result. The first
  // config mixes a good member with one of the wrong type; the second item has no config at all.
  server.setReply(200, R"({"total":2,"page":1,"limit":24,"items":[)"
                       R"({"id":1,"name":"a","config":{"dotSize":5,"size":"big"}},)"
                       R"({"id":2,"name":"b"}]})");
  const auto r = makeClient(server.baseURL(), "")->browse("", "all", "");
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ((*r)[0].id, 1);
  EXPECT_EQ((*r)[0].parsedConfig.dotSize, 5);
  EXPECT_EQ((*r)[0].parsedConfig.size, 40);  // wrong type keeps the default
  EXPECT_EQ((*r)[1].name, "b");
  EXPECT_EQ((*r)[1].parsedConfig, defaultConfig());
}

// The two list forms are not interchangeable: browse wants an array under items, the personal
// lists want a bare array. An object in the array's place fails the call and is not taken for a
// list of one.
TEST(Replies, ListsFailWholeOnAWrongShape) {
  FakeHttpServer server;
  server.setReply(200, R"({"items":{"id":1}})");
  auto client = makeClient(server.baseURL(), "");
  EXPECT_FALSE(client->browse("", "", "").ok());
  server.setReply(200, R"({"id":1})");
  EXPECT_FALSE(client->getMyCrosshairs().ok());
  // The same client then reads a proper list, so the earlier failures leave nothing behind that
  // affects later calls.
  server.setReply(200, R"([{"id":1,"config":{"hue":30}},{"id":2}])");
  const auto mine = client->getMyCloudPresets();
  ASSERT_TRUE(mine.ok()) << mine.error();
  ASSERT_EQ(mine->size(), 2u);
  EXPECT_EQ((*mine)[0].parsedConfig.hue, 30);
}

TEST(Replies, SmallRecords) {
  FakeHttpServer server;
  auto client = makeClient(server.baseURL(), "");

  // The server and client are shared by the three calls below, so each reply must be set just
  // before its call.
  server.setReply(200, R"({"liked":true,"likes_count":11})");
  const Result<LikeReply> like = client->toggleLike(4);
  ASSERT_TRUE(like.ok()) << like.error();
  EXPECT_TRUE(like->liked);
  EXPECT_EQ(like->likesCount, 11);

  server.setReply(200, R"({"id":3,"username":"ann","total_uploads":2,"total_likes":7,)"
                       R"("total_downloads":40})");
  const Result<UserProfile> me = client->me();
  ASSERT_TRUE(me.ok()) << me.error();
  EXPECT_EQ(me->username, "ann");
  EXPECT_EQ(me->totalUploads, 2);
  EXPECT_EQ(me->totalLikes, 7);
  EXPECT_EQ(me->totalDownloads, 40);

  server.setReply(200, R"({"auth_url":"https://accounts.example/x?y=1","session_id":"s1"})");
  const Result<GoogleStartResponse> start = client->googleStart();
  ASSERT_TRUE(start.ok()) << start.error();
  EXPECT_EQ(start->authUrl, "https://accounts.example/x?y=1");
  EXPECT_EQ(start->sessionId, "s1");
}

// For these three calls the status alone decides. A body that isn't JSON would fail a call that
// decodes its reply, so success shows that the body was left alone.
TEST(Replies, ReplyBodiesOfUndecodedOperationsAreIgnored) {
  FakeHttpServer server;
  server.setReply(200, "not json at all");
  auto client = makeClient(server.baseURL(), "");
  EXPECT_TRUE(client->updateCrosshair(1, "n", defaultConfig()).ok());
  EXPECT_TRUE(client->deleteCrosshair(1).ok());
  EXPECT_TRUE(client->incrementImport(1).ok());
}

// ---- Token adoption -------------------------------------------------------------------------

TEST(TokenAdoption, SignInRepliesWithATokenAndAUserReplaceIt) {
  FakeHttpServer server;
  auto client = makeClient(server.baseURL(), "old");

  // Each reply carries a different token, so the check after it can only pass if that very call
  // replaced the token, not an earlier one.
  server.setReply(200, R"({"token":"t-login","user":{"id":3,"username":"bob"}})");
  const Result<AuthResponse> login = client->login("bob", "pw");
  ASSERT_TRUE(login.ok()) << login.error();
  EXPECT_EQ(client->token(), "t-login");

  server.setReply(200, R"({"token":"t-reg","user":{"id":4,"username":"bob","email":"b@x"}})");
  const Result<AuthResponse> reg = client->registerAccount("bob", "b@x", "secret");
  ASSERT_TRUE(reg.ok()) << reg.error();
  // The user is optional in the reply and has to be tested before it is read below.
  ASSERT_TRUE(reg->user.has_value());
  EXPECT_EQ(reg->user->id, 4);
  EXPECT_EQ(reg->user->email, "b@x");
  EXPECT_EQ(client->token(), "t-reg");

  // A Google check has a status of its own, and success together with a token and a user is what
  // signs in.
  server.setReply(200, R"({"status":"success","token":"t-google","user":{"username":"g"}})");
  const Result<GoogleCheckResponse> check = client->googleCheck("s");
  ASSERT_TRUE(check.ok()) << check.error();
  EXPECT_EQ(check->status, "success");
  EXPECT_EQ(client->token(), "t-google");
}

// A token is taken only from a successful reply that decodes and holds a token that isn't empty
// and a user, and for a Google check with a status, only when that isn't pending. Each row breaks
// at least one of these conditions.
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
    // A new client per row starts from "old" again, so a token wrongly adopted in one row can't
    // disturb the next.
    FakeHttpServer server;
    server.setReply(c.status, c.body);
    auto client = makeClient(server.baseURL(), "old");
    // A reply with a status is a Google check's; the others are tried on every sign-in call.
    if (std::string_view(c.body).find("\"status\"") == std::string_view::npos) {
      (void)client->login("bob", "pw");
      (void)client->registerAccount("bob", "b@x", "secret");
    }
    (void)client->googleCheck("s");
    // One check after the last call is enough: nothing in the row sets "old" again, so a change
    // made by any of the calls would still show.
    EXPECT_EQ(client->token(), "old") << c.body;
  }
}

// ---- Settings from the service --------------------------------------------------------------

TEST(ParseConfigInto, DefaultsUnderWhateverArrives) {
  // A case without a change expects plain defaults. That includes {"size":3 without its closing
  // brace: text that doesn't parse contributes nothing, not even the member already read.
  struct Case {
    const char* raw;
    std::function<void(CrosshairConfig&)> change;
  } cases[] = {
      {"", nullptr},
      {"null", nullptr},
      {"{\"size\":3", nullptr},
      {"[1,2]", nullptr},
      {"{\"size\":3}", [](CrosshairConfig& c) { c.size = 3; }},
      {R"({"size":"3","hue":30,"opacity":0.5,"nope":1})",
       [](CrosshairConfig& c) {
         // The size arrives as a string and is skipped, while hue and opacity from the same object
         // still apply, so one bad member does not discard its neighbours.
         c.hue = 30;
         c.opacity = 0.5;
       }},
      {R"({"SIZE":7,"centerdot":true})",
       [](CrosshairConfig& c) {
         // Settings names match without regard to case, as the record's own members do: SIZE sets
         // size and centerdot sets centerDot.
         c.size = 7;
         c.centerDot = true;
       }},
  };
  for (const Case& c : cases) {
    CrosshairConfig want = defaultConfig();
    // An empty std::function throws when called, so the cases holding nullptr must be skipped
    // here.
    if (c.change) c.change(want);
    EXPECT_EQ(parseConfigInto(c.raw), want) << c.raw;
  }
}

}  // namespace
}  // namespace pinmark
