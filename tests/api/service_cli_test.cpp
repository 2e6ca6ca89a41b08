// pinmark-cli service run as a separate program against the loopback test server: what it
// requests, what it prints, and how it fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/config_json.h"
#include "fake_http_server.h"
#include "run_process.h"
#include "test_env.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;
using testing_support::FakeHttpServer;
using testing_support::ProcessResult;

using testing_support::setEnv;

// Removes one final newline before searching, because otherwise the search would hit that newline
// and return an empty string. "a\nb\n" gives "b", and text without a line break comes back whole.
std::string lastLine(const std::string& text) {
  std::string t = text;
  if (!t.empty() && t.back() == '\n') t.pop_back();
  const size_t nl = t.rfind('\n');
  return nl == std::string::npos ? t : t.substr(nl + 1);
}

// Each test gets its own server and starts with both variables unset, so settings from the shell
// that runs the tests do not reach the program through its environment.
class ServiceCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    setEnv("PINMARK_TOKEN", nullptr);
    setEnv("CROSSHAIR_API_URL", nullptr);
  }
  // GetUsesTheStateFileAndPrintsSettingsInFileForm sets this variable, and it would otherwise
  // outlive that test.
  void TearDown() override { setEnv("PINMARK_TOKEN", nullptr); }

  ProcessResult cli(std::vector<std::string> args) {
    return testing_support::runProcess(PINMARK_CLI_PATH, args);
  }

  FakeHttpServer server_;
};

// Fields are separated by tabs and records by newlines, so a tab or newline inside a value is
// printed as a space: "Dot\tTab" comes out as "Dot Tab". The second item has no likes_count and
// prints 0.
TEST_F(ServiceCommand, BrowsePrintsOneLinePerCrosshair) {
  server_.setReply(
      200, R"({"items":[)"
           R"({"id":1,"share_code":"KV-A1","name":"Dot\tTab","author":"ann","likes_count":3},)"
           R"({"id":22,"share_code":"KV-B2","name":"Cross","author":"bo\nb"}]})");
  const ProcessResult r = cli({"service", "--server", server_.baseURL() + "/", "browse", "--query",
                               " a b ", "--game", "cs2", "--sort", "new"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\tKV-A1\tDot Tab\tann\t3\n22\tKV-B2\tCross\tbo b\t0\n");
  const auto req = server_.onlyRequest();
  EXPECT_EQ(req.target, "/api/crosshairs?game=cs2&limit=24&q=a+b&sort=new");
  EXPECT_EQ(req.header("Authorization"), std::nullopt);
}

// The state file supplies both address and token. In the reply, the unusable hue and the members
// left out fall back to defaults while size 3 is kept, so the printed object is complete and
// passes the strict decoder.
TEST_F(ServiceCommand, GetUsesTheStateFileAndPrintsSettingsInFileForm) {
  const fs::path state = fs::temp_directory_path() / "pinmark-service-cli-state.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program reads it.
  std::ofstream(state, std::ios::binary)
      << R"({"serverUrl":")" << server_.baseURL() << R"(","authToken":"state-tok"})";
  server_.setReply(200, R"({"id":5,"share_code":"KV-X","config":{"size":3,"hue":"bad"}})");

  const ProcessResult r = cli({"service", "--state", state.string(), "get", "kv-x"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("{\n  \"size\": 3,\n  \"customLines\": true,")) << r.out;
  Result<JsonValue> doc = parseJson(r.out);
  ASSERT_TRUE(doc.ok()) << doc.error();
  CrosshairConfig printed{};
  ASSERT_TRUE(decodeCrosshairConfig(*doc, printed, ConfigDecodeMode::Strict).ok());
  CrosshairConfig want = defaultConfig();
  want.size = 3;
  EXPECT_EQ(printed, want);
  EXPECT_EQ(server_.onlyRequest().target, "/api/crosshairs/kv-x");
  EXPECT_EQ(server_.onlyRequest().header("Authorization"), "Bearer state-tok");

  // The state file still holds its own token, so the next call shows that the environment variable
  // wins over it.
  setEnv("PINMARK_TOKEN", "env-tok");
  EXPECT_EQ(cli({"service", "--state", state.string(), "me"}).status, 0);
  // Two requests are on record by now, so the check takes the last one.
  EXPECT_EQ(server_.requests().back().header("Authorization"), "Bearer env-tok");
  fs::remove(state);
}

TEST_F(ServiceCommand, MeAndMine) {
  server_.setReply(200,
                   R"({"username":"ann","total_uploads":2,"total_likes":7,"total_downloads":40})");
  ProcessResult r = cli({"service", "--server", server_.baseURL(), "me"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "ann\t2\t7\t40\n");

  server_.setReply(
      200, R"([{"id":9,"share_code":"KV-M","name":"Mine","author":"ann","likes_count":1}])");
  r = cli({"service", "--server", server_.baseURL(), "mine"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "9\tKV-M\tMine\tann\t1\n");
  EXPECT_EQ(server_.requests().back().target, "/api/me/crosshairs");
}

// Status 1 stands for an operation that failed, status 2 for arguments that cannot be used. The
// message is the last line on the error stream, and a failed get prints nothing to standard
// output.
TEST_F(ServiceCommand, FailuresEndWithTheClientText) {
  server_.setReply(404, R"({"error":"not found"})");
  ProcessResult r = cli({"service", "--server", server_.baseURL(), "get", "KV-NONE"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(lastLine(r.err), "not found");

  // An address where nothing is expected to listen, so the connection itself fails and the message
  // names the address.
  const std::string dead = "http://127.0.0.1:" + std::to_string(FakeHttpServer::unusedPort());
  r = cli({"service", "--server", dead, "browse"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lastLine(r.err), "server unreachable (" + dead + ")");

  r = cli(
      {"service", "--state", (fs::temp_directory_path() / "pinmark-no-such.json").string(), "me"});
  EXPECT_EQ(r.status, 1);
  // The one request is the 404 lookup above; the browse went to the dead address, and the missing
  // state file stopped the last call before it sent anything.
  EXPECT_EQ(server_.requests().size(), 1u) << "no request without the state it names";

  // No operation, an unknown one, an option without its value and a blank code. With the dead
  // address, an attempted request would end in status 1, so 2 shows that the arguments are checked
  // first.
  EXPECT_EQ(cli({"service", "--server", dead}).status, 2);
  EXPECT_EQ(cli({"service", "--server", dead, "fetch"}).status, 2);
  EXPECT_EQ(cli({"service", "--server", dead, "browse", "--query"}).status, 2);
  EXPECT_EQ(cli({"service", "--server", dead, "get", " "}).status, 2);
}

}  // namespace
}  // namespace pinmark
