// Request bodies and queries as pinmark-server reads them: the first byte picks an operation,
// the rest is its body (or its query string). Whatever arrives, the service must answer with a
// status from 200 to 599 and a well-formed JSON body, an error text for every failure, and
// never crash, hang or leak. Runs the real handlers over a SQLite store in a temporary file.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/json_reader.h"
#include "server/app/service.h"
#include "server/app/wall_clock.h"
#include "server/storage/open_repository.h"

namespace {

using namespace pinmark;
using namespace pinmark::server;

struct Target {
  const char* method;
  const char* path;  // "{id}" and "{private}" become the seeded crosshairs' ids
  bool query;        // the input is the query string rather than the body
  bool signedIn;
};

constexpr std::array<Target, 12> kTargets = {{
    {"POST", "/api/crosshairs", false, true},
    {"PUT", "/api/crosshairs/{id}", false, true},
    {"PUT", "/api/crosshairs/{private}", false, false},
    {"POST", "/api/auth/register", false, false},
    {"POST", "/api/auth/login", false, false},
    {"GET", "/api/crosshairs", true, false},
    {"GET", "/api/crosshairs", true, true},
    {"GET", "/api/me/crosshairs", true, true},
    {"GET", "/api/auth/google/check", true, false},
    {"GET", "/api/auth/google/callback", true, false},
    {"POST", "/api/crosshairs/{id}/like", false, true},
    {"POST", "/api/crosshairs/{id}/import", false, false},
}};

struct World {
  std::unique_ptr<Service> service;
  std::string token;
  int64_t publicId = 0;
  int64_t privateId = 0;
};

const ManualWallClock& clock() {
  static const ManualWallClock c(1'700'000'000'000);
  return c;
}

World& world() {
  static World w = [] {
    World made;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("pinmark-server-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    RepositoryOptions ro;
    ro.now = clock().nowMillis();
    auto repo = openRepository("sqlite:" + (dir / "fuzz.db").string(), ro);
    if (!repo.ok()) std::abort();
    ServiceOptions so;
    so.passwordCost = minimalPasswordHashCost();
    so.signInLimit = {1'000'000, 1};
    so.registrationLimit = {1'000'000, 1};
    so.google.clientId = "fuzz";
    so.google.clientSecret = "fuzz";
    // Nothing listens there: a code exchange fails at once.
    so.google.tokenEndpoint = "http://127.0.0.1:1/token";
    made.service = std::make_unique<Service>(so, std::move(*repo), clock());

    auto call = [&made](const char* method, const std::string& path, std::string body, bool auth) {
      Request r;
      r.method = method;
      (void)parseTarget(path, r.segments, r.query);
      r.body = std::move(body);
      r.clientAddress = "127.0.0.1";
      if (auth) r.authorization = "Bearer " + made.token;
      return made.service->handle(r);
    };
    Reply reg = call(
        "POST", "/api/auth/register",
        R"({"username":"fuzzer","email":"fuzzer@example.org","password":"long enough"})", false);
    Result<JsonValue> doc = parseJson(reg.body);
    if (!doc.ok() || doc->members.empty()) std::abort();
    made.token = doc->members[0].second.text;
    auto create = [&](bool isPublic) {
      Reply c = call("POST", "/api/crosshairs",
                     std::string(R"({"name":"seed","config":{"size":3},"is_public":)") +
                         (isPublic ? "true" : "false") + "}",
                     true);
      Result<JsonValue> d = parseJson(c.body);
      if (!d.ok() || d->members.empty()) std::abort();
      return *jsonInteger(d->members[0].second);
    };
    made.publicId = create(true);
    made.privateId = create(false);
    return made;
  }();
  return w;
}

std::string expand(std::string path, const World& w) {
  auto replace = [&path](const std::string& key, int64_t id) {
    if (const size_t at = path.find(key); at != std::string::npos) {
      path.replace(at, key.size(), std::to_string(id));
    }
  };
  replace("{id}", w.publicId);
  replace("{private}", w.privateId);
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  World& w = world();
  const Target& t = kTargets[data[0] % kTargets.size()];
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);

  Request r;
  r.method = t.method;
  std::string target = expand(t.path, w);
  if (t.query) target += "?" + input;
  if (!parseTarget(target, r.segments, r.query)) return 0;  // the HTTP layer refuses these
  if (!t.query) r.body = input;
  r.clientAddress = "127.0.0.1";
  if (t.signedIn) r.authorization = "Bearer " + w.token;

  const Reply reply = w.service->handle(r);
  if (reply.status < 200 || reply.status > 599) std::abort();
  if (reply.contentType.starts_with("application/json") && !reply.body.empty()) {
    Result<JsonValue> doc = parseJson(reply.body);
    if (!doc.ok()) std::abort();
    if (reply.status >= 400) {
      // Every failure carries a text for the user.
      if (!doc->isObject() || doc->members.size() != 1 || doc->members[0].first != "error" ||
          doc->members[0].second.text.empty()) {
        std::abort();
      }
    }
  }
  return 0;
}
