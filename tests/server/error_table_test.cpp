// Bad requests get a 4xx with a readable text and change nothing: malformed and oversized
// bodies, members of the wrong type, names, descriptions and settings over their limits,
// unknown game tags, sorts and pages, ids out of range, unknown addresses and methods.
#include <gtest/gtest.h>

#include <httplib.h>

#include <string>
#include <vector>

#include "base/json_text.h"
#include "service_fixture.h"

namespace pinmark::server::testing {
namespace {

// One row of the table: a request and the exact answer it must get. The rows are built once per
// test run and sent in order against the same server.
struct BadRequest {
  std::string method;
  std::string path;
  // Without a value, raw() gets a null pointer in place of a body. An empty string is a different
  // case and is passed on as a body of no bytes.
  std::optional<std::string> body;
  int status;
  // Compared for equality with the text in the reply, so a reworded message on the server fails
  // here until the row is changed with it.
  std::string error;
};

// Escapes through appendJsonString, so generated texts and member names can be spliced into a
// hand-written body as complete JSON strings.
std::string quoted(const std::string& s) {
  std::string out;
  appendJsonString(out, s);
  return out;
}

// Only adds the braces: the caller supplies the commas and may pass broken members on purpose. The
// PUT rows use it too.
std::string create(const std::string& members) {
  return "{" + members + "}";
}

// The id must belong to a crosshair of the account that sends the rows, so that the body is the
// only thing wrong with the PUT rows that use it.
std::vector<BadRequest> badRequests(int64_t id) {
  const std::string item = "/api/crosshairs/" + std::to_string(id);
  // Builds "m0":1 to "m64":1. The names all differ, so the 65 members cannot merge into fewer, and
  // each value is tiny, which leaves their number as the reason for the refusal.
  std::string manyMembers;
  for (int i = 0; i < 65; ++i)
    manyMembers += (i ? "," : "") + quoted("m" + std::to_string(i)) + ":1";
  // A flat array of 300 numbers under a single member. It must be refused with the text about the
  // settings, not the one about the whole body, so it has to stay below the body's own limit on
  // values.
  std::string deepValues = "[";
  for (int i = 0; i < 300; ++i)
    deepValues += i ? ",1" : "1";
  deepValues += "]";
  // 2500 numbers take 1 + 1 + 2499 * 2 + 1 = 5001 characters. That is far below 64 KiB, so this
  // body is refused for its count of values and not for its size.
  std::string manyBodyValues = "[";
  for (int i = 0; i < 2500; ++i)
    manyBodyValues += i ? ",1" : "1";
  manyBodyValues += "]";
  // Settings for the rows whose fault lies elsewhere; without them the text about missing settings
  // could be the answer instead.
  const std::string cfg = R"("config":{})";
  // Many rows sit just past an edge: 101 characters for a limit of 100, 501 for 500. The largest
  // signed 64-bit number is still a valid id and gets 404, while one more gets 400. Page 11 with
  // 100 per page would start after 10 * 100 = 1000 crosshairs, so it is refused although both
  // numbers are within their own ranges.
  return {
      // Bodies.
      {"POST", "/api/crosshairs", "{", 400, "The request body is not valid JSON."},
      {"POST", "/api/crosshairs", "[]", 400, "The request body must be a JSON object."},
      {"POST", "/api/crosshairs", "", 400, "The request needs a JSON body."},
      {"POST", "/api/crosshairs", R"({"name":"x","config":)" + manyBodyValues + "}", 400,
       "The request body holds too many values."},
      {"POST", "/api/crosshairs", std::string(70 * 1024, ' '), 413,
       "The request body is too large (at most 64 KiB)."},
      // Members of the wrong type.
      {"POST", "/api/crosshairs", create(R"("name":5,)" + cfg), 400, "\"name\" must be a text."},
      {"POST", "/api/crosshairs", create(R"("name":"x","is_public":"yes",)" + cfg), 400,
       "\"is_public\" must be true or false."},
      {"POST", "/api/crosshairs", create(R"("name":"x","description":[],)" + cfg), 400,
       "\"description\" must be a text."},
      // Names, descriptions, tags.
      {"POST", "/api/crosshairs", create(R"("name":"  ",)" + cfg), 400,
       "Crosshair name is required."},
      {"POST", "/api/crosshairs", create("\"name\":" + quoted(std::string(101, 'n')) + "," + cfg),
       400, "Crosshair names may be at most 100 characters long."},
      {"POST", "/api/crosshairs", create(R"("name":"a\u0001b",)" + cfg), 400,
       "Crosshair names may not contain control characters."},
      {"POST", "/api/crosshairs",
       create(R"("name":"x","description":)" + quoted(std::string(501, 'd')) + "," + cfg), 400,
       "Descriptions may be at most 500 characters long."},
      {"POST", "/api/crosshairs", create(R"("name":"x","game_tag":"quake",)" + cfg), 400,
       "Unknown game tag. Use general, valorant, cs2 or apex."},
      // Settings.
      {"POST", "/api/crosshairs", create(R"("name":"x")"), 400,
       "The crosshair settings are missing."},
      {"POST", "/api/crosshairs", create(R"("name":"x","config":[])"), 400,
       "The crosshair settings must be a JSON object."},
      {"POST", "/api/crosshairs", create(R"("name":"x","config":"{}")"), 400,
       "The crosshair settings must be a JSON object."},
      {"POST", "/api/crosshairs", create(R"("name":"x","config":{"size":"big"})"), 400,
       "The crosshair setting \"size\" must be a whole number."},
      {"POST", "/api/crosshairs", create(R"("name":"x","config":{"Size":1.5})"), 400,
       "The crosshair setting \"Size\" must be a whole number."},
      {"POST", "/api/crosshairs", create(R"("name":"x","config":{"size":1e400})"), 400,
       "The crosshair setting \"size\" must be a whole number."},
      {"POST", "/api/crosshairs", create(R"("name":"x","config":{"opacity":true})"), 400,
       "The crosshair setting \"opacity\" must be a number."},
      {"POST", "/api/crosshairs", create(R"("name":"x","config":{"outline":1})"), 400,
       "The crosshair setting \"outline\" must be true or false."},
      {"POST", "/api/crosshairs", create(R"("name":"x","config":{"color":5})"), 400,
       "The crosshair setting \"color\" must be a text."},
      {"POST", "/api/crosshairs", create(R"("name":"x","config":{)" + manyMembers + "}"), 400,
       "The crosshair settings are too large."},
      {"POST", "/api/crosshairs", create(R"("name":"x","config":{"extra":)" + deepValues + "}"),
       400, "The crosshair settings are too large."},
      {"POST", "/api/crosshairs",
       create(R"("name":"x","config":{"color":)" + quoted(std::string(300, 'f')) + "}"), 400,
       "The crosshair settings are too large."},
      // The same rules for changes.
      {"PUT", item, create(R"("config":{"hue":"red"})"), 400,
       "The crosshair setting \"hue\" must be a whole number."},
      {"PUT", item, create(R"("name":"")"), 400, "Crosshair name is required."},
      {"PUT", item, "{", 400, "The request body is not valid JSON."},
      // Ids.
      {"PUT", "/api/crosshairs/abc", "{}", 400, "That crosshair id is not valid."},
      {"PUT", "/api/crosshairs/0", "{}", 400, "That crosshair id is not valid."},
      {"DELETE", "/api/crosshairs/-1", std::nullopt, 400, "That crosshair id is not valid."},
      {"POST", "/api/crosshairs/+1/like", std::nullopt, 400, "That crosshair id is not valid."},
      {"POST", "/api/crosshairs/9223372036854775808/import", std::nullopt, 400,
       "That crosshair id is not valid."},
      {"POST", "/api/crosshairs/99999999999999999999999/like", std::nullopt, 400,
       "That crosshair id is not valid."},
      {"DELETE", "/api/crosshairs/9223372036854775807", std::nullopt, 404,
       "That crosshair does not exist."},
      // Browse parameters.
      {"GET", "/api/crosshairs?game=quake", std::nullopt, 400,
       "Unknown game filter. Use all, general, valorant, cs2 or apex."},
      {"GET", "/api/crosshairs?sort=random", std::nullopt, 400,
       "Unknown sort order. Use popular, newest or downloads."},
      {"GET", "/api/crosshairs?limit=0", std::nullopt, 400,
       "The limit must be a whole number from 1 to 100."},
      {"GET", "/api/crosshairs?limit=101", std::nullopt, 400,
       "The limit must be a whole number from 1 to 100."},
      {"GET", "/api/crosshairs?limit=-5", std::nullopt, 400,
       "The limit must be a whole number from 1 to 100."},
      {"GET", "/api/crosshairs?page=0", std::nullopt, 400,
       "The page must be a whole number from 1 to 10000."},
      {"GET", "/api/crosshairs?page=99999999999999999999", std::nullopt, 400,
       "The page must be a whole number from 1 to 10000."},
      {"GET", "/api/crosshairs?q=" + std::string(101, 'q'), std::nullopt, 400,
       "Search texts may be at most 100 characters long."},
      {"GET", "/api/crosshairs?page=11&limit=100", std::nullopt, 400,
       "Only the first 1000 crosshairs of a list can be shown. Please narrow your search."},
      {"GET", "/api/crosshairs?page=43", std::nullopt, 400,
       "Only the first 1000 crosshairs of a list can be shown. Please narrow your search."},
      {"GET", "/api/me/crosshairs?include_private=maybe", std::nullopt, 400,
       "include_private must be 1 or 0."},
      {"GET", "/api/me/crosshairs?page=0", std::nullopt, 400,
       "The page must be a whole number from 1 to 10000."},
      {"GET", "/api/me/crosshairs?limit=500", std::nullopt, 400,
       "The limit must be a whole number from 1 to 100."},
      // Sign-in fields.
      {"POST", "/api/auth/login", R"({"identifier":"ann"})", 400,
       "Please enter your user name or e-mail and your password."},
      {"POST", "/api/auth/login", R"({"identifier":1,"password":"x"})", 400,
       "\"identifier\" must be a text."},
      {"POST", "/api/auth/register", R"({"username":"zed","email":"z@example.org"})", 400,
       "Please choose a password."},
      // Addresses and methods.
      {"GET", "/api/nothing", std::nullopt, 404, "There is nothing at this address."},
      // NUL and invalid UTF-8 in a path or query: refused alike by both stores.
      {"GET", "/api/crosshairs/KV-ABCDEF%00x", std::nullopt, 400,
       "The request address is not valid."},
      {"GET", "/api/crosshairs?search=%FF%FE", std::nullopt, 400,
       "The request address is not valid."},
      {"GET", "/api/crosshairs?search=a%00b", std::nullopt, 400,
       "The request address is not valid."},
      {"DELETE", "/api/crosshairs", std::nullopt, 405,
       "This address does not take DELETE requests."},
      {"GET", "/api/crosshairs/%zz", std::nullopt, 400, "The request address is not valid."},
  };
}

using ErrorTableTest = ServiceTest;

// Sends every row as the owner of one crosshair and looks at that crosshair only after the last
// row, so a change made by any of them shows. The checks inside the loop are EXPECTs, so one wrong
// answer does not hide the rows after it.
TEST_P(ErrorTableTest, EveryBadRequestGetsItsTextAndChangesNothing) {
  auto ann = signUp("ann");
  Result<CommunityCrosshair> c = ann->share("Original", "desc", "cs2", true, configWithSize(9));
  ASSERT_TRUE(c.ok());
  // Sent with every row, including those for public addresses, so that a missing sign-in is never
  // the reason for a refusal.
  const std::vector<std::pair<std::string, std::string>> auth = {
      {"Authorization", "Bearer " + ann->token()}};
  for (const BadRequest& bad : badRequests(c->id)) {
    // The pointer leads into the row itself. The loop keeps the returned table alive until it
    // ends, so the body outlives the call.
    RawReply r = raw(bad.method, bad.path, bad.body ? &*bad.body : nullptr, auth);
    // The error text is taken from the first member of the reply object. A reply that is no such
    // object is compared as a whole, so the failure message shows what really came back.
    Result<JsonValue> parsed = parseJson(r.body);
    std::string text = parsed.ok() && parsed->isObject() && !parsed->members.empty()
                           ? parsed->members[0].second.text
                           : r.body;
    // The path is cut to 80 characters because the row with the long search text would flood the
    // message.
    EXPECT_EQ(r.status, bad.status) << bad.method << " " << bad.path.substr(0, 80);
    EXPECT_EQ(text, bad.error) << bad.method << " " << bad.path.substr(0, 80);
  }
  // A size of one shows that no POST row stored anything, the unchanged texts and settings that no
  // PUT row took effect, and the zero counts that no like or import landed here.
  auto mine = ann->getMyCloudPresets();
  ASSERT_TRUE(mine.ok());
  ASSERT_EQ(mine->size(), 1u);
  EXPECT_EQ((*mine)[0].name, "Original");
  EXPECT_EQ((*mine)[0].description, "desc");
  EXPECT_EQ((*mine)[0].parsedConfig, configWithSize(9));
  EXPECT_EQ((*mine)[0].likesCount, 0);
  EXPECT_EQ((*mine)[0].downloadsCount, 0);
}

// Covers two bodies whose real size the server cannot read from a length header: one streamed in
// chunks with no length given, and one declared as gzip.
TEST_P(ErrorTableTest, BodiesSentInChunksOrCompressedAreBoundedToo) {
  auto ann = signUp("ann");
  // Inside this test the name hides the fixture's raw() helper, which cannot stream a body piece
  // by piece.
  httplib::Client raw("127.0.0.1", http_->port());
  const httplib::Headers auth = {{"Authorization", "Bearer " + ann->token()}};
  size_t sent = 0;
  auto big = raw.Post(
      "/api/crosshairs", auth,
      [&sent](size_t, httplib::DataSink& sink) {
        // With chunks of 8192 bytes the end comes after 25 of them, 204,800 bytes in all, more
        // than three times the limit.
        if (sent >= 200 * 1024) {
          sink.done();
          return true;
        }
        const std::string chunk(8192, ' ');
        sent += chunk.size();
        // A false result, as when the connection is gone, makes httplib stop asking for more, so
        // the upload cannot run on after a refusal.
        return sink.write(chunk.data(), chunk.size());
      },
      "application/json");
  // Refused with 413; or, when the server stops reading before the client stops sending, by
  // the connection ending under the client. Either way nothing is stored (checked below) and
  // the server goes on serving.
  if (big) {
    EXPECT_EQ(big->status, 413);
  }

  // A new client, because the first connection may have been broken off in the middle of its body.
  httplib::Client raw2("127.0.0.1", http_->port());
  httplib::Headers gz = auth;
  gz.emplace("Content-Encoding", "gzip");
  // The body is plain text and not gzip data: the header alone must bring the refusal. With only
  // two bytes to send, a reply is required here, unlike above.
  auto compressed = raw2.Post("/api/crosshairs", gz, "{}", "application/json");
  ASSERT_TRUE(compressed);
  EXPECT_EQ(compressed->status, 415);
  EXPECT_EQ(compressed->body, R"({"error":"Compressed request bodies are not accepted."})");

  // This account has shared nothing itself, so a single entry would mean that one of the two
  // bodies was stored.
  auto mine = ann->getMyCloudPresets();
  ASSERT_TRUE(mine.ok());
  EXPECT_TRUE(mine->empty());
}

// Posts raw JSON, because the client's own share() takes a finished config and so could not send
// an unknown setting or an oddly cased name.
TEST_P(ErrorTableTest, ACreatedCrosshairKeepsEverySettingAndDropsUnknownOnes) {
  auto ann = signUp("ann");
  // "COLOR" must be taken as the color setting whatever its case, "future" must be dropped
  // together with its nested values, and the spaces around the name must go. No game tag is given,
  // so the default applies.
  const std::string body =
      R"({"name":"  Spaced  ","config":{"size":3,"future":{"a":[1,2]},"COLOR":"#123456"},)"
      R"("is_public":true})";
  RawReply r = raw("POST", "/api/crosshairs", &body, {{"Authorization", "Bearer " + ann->token()}});
  ASSERT_EQ(r.status, 201);
  auto mine = ann->getMyCrosshairs();
  ASSERT_TRUE(mine.ok());
  ASSERT_EQ(mine->size(), 1u);
  const CommunityCrosshair& c = (*mine)[0];
  EXPECT_EQ(c.name, "Spaced");
  EXPECT_EQ(c.gameTag, "general");
  // The expected settings are those of configWithSize(3) with only the color replaced, so the
  // settings left out of the body must come back with the values that helper gives them.
  CrosshairConfig want = configWithSize(3);
  want.color = "#123456";
  EXPECT_EQ(c.parsedConfig, want);
  ASSERT_TRUE(c.configRaw.has_value());
  EXPECT_EQ(c.configRaw->members.size(), 30u);  // the stored form: every setting, nothing else
}

// Runs each test above once per backend, so the texts and status codes have to be the same on
// every store.
INSTANTIATE_TEST_SUITE_P(Backends, ErrorTableTest, ::testing::ValuesIn(allBackends()), backendName);

}  // namespace
}  // namespace pinmark::server::testing
