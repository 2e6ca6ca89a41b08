// pinmark-server over loopback HTTP, each operation beside /healthz in the same run: browsing
// 10,000 public crosshairs (first page, and a search), like toggles and creations, on the
// embedded SQLite store and, when PINMARK_BENCH_POSTGRES_URL names a database, on PostgreSQL
// (a fresh one, e.g. from scripts/pg-test-cluster.sh, so that it holds exactly these rows).
// Four client threads with keep-alive connections; counters report requests per second, the
// 99th-percentile latency and the process's peak memory (server and clients together). A fill
// of a browse reply's size is the memory floor of the same run. The browse cache is on as in
// production; PINMARK_BENCH_BROWSE_CACHE_MS=0 turns it off.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/json_reader.h"
#include "config/config_json.h"
#include "server/app/service.h"
#include "server/app/wall_clock.h"
#include "server/http/http_server.h"
#include "server/rules/search_text.h"
#include "server/storage/open_repository.h"

namespace {

using namespace pinmark;
using namespace pinmark::server;

constexpr int kCrosshairs = 10'000;
constexpr int kUsers = 64;
constexpr int kClientThreads = 4;

const SystemWallClock& wallClock() {
  static const SystemWallClock c;
  return c;
}

// One running server over a seeded store.
struct Stand {
  std::unique_ptr<Service> service;
  std::unique_ptr<HttpServer> http;
  std::vector<std::string> tokens;    // one per user
  std::vector<int64_t> crosshairIds;  // the first ones, for likes
  size_t browseReplyBytes = 0;
};

std::string seededConfig() {
  std::string cfg;
  (void)appendCrosshairConfigJson(cfg, defaultConfig(), -1);
  return cfg;
}

std::unique_ptr<Stand> openStand(const std::string& address) {
  RepositoryOptions ro;
  ro.now = wallClock().nowMillis();
  ro.postgresConnections = 16;
  auto repo = openRepository(address, ro);
  if (!repo.ok()) {
    std::fprintf(stderr, "server bench: cannot open %s: %s\n", describeDatabase(address).c_str(),
                 repo.error().detail.c_str());
    return nullptr;
  }
  Repository& store = **repo;
  auto stand = std::make_unique<Stand>();
  const int64_t now = wallClock().nowMillis();
  std::vector<UserRecord> users;
  for (int i = 0; i < kUsers; ++i) {
    NewUser u;
    // Names unique per run, so a database used before does not refuse them.
    u.username = "b" + std::to_string(::getpid()) + "_" + std::to_string(i);
    u.usernameKey = u.username;
    u.email = u.username + "@example.org";
    u.emailKey = u.email;
    u.passwordHash = "unused";
    u.createdAt = now;
    auto made = store.createUser(u);
    if (!made.ok()) return nullptr;
    users.push_back(*made);
  }
  const char* words[] = {"dot", "cross", "circle", "tactical", "classic", "sniper", "neon", "pro"};
  const char* games[] = {"general", "valorant", "cs2", "apex"};
  const std::string cfg = seededConfig();
  for (int i = 0; i < kCrosshairs; ++i) {
    NewCrosshair c;
    c.userId = users[static_cast<size_t>(i % kUsers)].id;
    c.shareCode = "KV-B" + std::to_string(::getpid()) + "-" + std::to_string(i);
    c.name = std::string(words[i % 8]) + " " + std::to_string(i);
    c.description = "A " + std::string(words[(i / 8) % 8]) + " crosshair for " + games[i % 4];
    c.gameTag = games[i % 4];
    c.configJson = cfg;
    c.isPublic = true;
    c.searchText =
        crosshairSearchText(c.name, c.description, users[static_cast<size_t>(i % kUsers)].username);
    c.createdAt = now + i;
    auto made = store.createCrosshair(c);
    if (!made.ok()) return nullptr;
    if (i < 200) stand->crosshairIds.push_back(made->id);
  }

  ServiceOptions so;
  so.passwordCost = minimalPasswordHashCost();
  // Every client comes from one address and creates thousands of crosshairs: the attempt
  // limits and the per-account cap would turn the runs into measurements of refusals. The cap
  // is raised rather than switched off, so that its check is part of every creation.
  so.registrationLimit = {1'000'000, 1};
  so.creationLimit = {1'000'000, 1};
  so.maxCrosshairsPerAccount = 1'000'000;
  // The browse cache is on by default, as in production; PINMARK_BENCH_BROWSE_CACHE_MS=0
  // measures every browse against the database.
  if (const char* ms = std::getenv("PINMARK_BENCH_BROWSE_CACHE_MS"); ms != nullptr && *ms) {
    so.browseCacheMillis = std::atoll(ms);
  }
  stand->service = std::make_unique<Service>(so, std::move(*repo), wallClock());
  HttpServerOptions ho;
  ho.host = "127.0.0.1";
  ho.port = 0;
  ho.threads = 8;
  ho.accessLog = false;
  Service* svc = stand->service.get();
  stand->http =
      std::make_unique<HttpServer>(ho, [svc](const Request& r) { return svc->handle(r); });
  if (!stand->http->bind().ok()) return nullptr;
  stand->http->start();
  return stand;
}

// Accounts with passwords for the like benchmark, registered over HTTP.
void registerUsers(Stand& stand) {
  httplib::Client c("127.0.0.1", stand.http->port());
  for (int i = 0; i < kClientThreads * 4; ++i) {
    const std::string name = "l" + std::to_string(::getpid()) + "_" + std::to_string(i);
    auto r = c.Post("/api/auth/register",
                    R"({"username":")" + name + R"(","email":")" + name +
                        R"(@example.org","password":"long enough"})",
                    "application/json");
    if (!r || r->status != 201) continue;
    Result<JsonValue> doc = parseJson(r->body);
    if (doc.ok() && !doc->members.empty()) stand.tokens.push_back(doc->members[0].second.text);
  }
}

Stand* sqliteStand() {
  static std::unique_ptr<Stand> stand = [] {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("pinmark-server-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto s = openStand("sqlite:" + (dir / "bench.db").string());
    if (s) registerUsers(*s);
    return s;
  }();
  return stand.get();
}

Stand* postgresStand() {
  static std::unique_ptr<Stand> stand = [] {
    const char* url = std::getenv("PINMARK_BENCH_POSTGRES_URL");
    if (url == nullptr || *url == '\0') return std::unique_ptr<Stand>();
    auto s = openStand(url);
    if (s) registerUsers(*s);
    return s;
  }();
  return stand.get();
}

double peakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

enum class Op { Healthz, Browse, Search, Like, Create };

void runRequests(benchmark::State& state, Stand* stand, Op op) {
  if (stand == nullptr) {
    state.SkipWithError("store not available (PostgreSQL: set PINMARK_BENCH_POSTGRES_URL)");
    return;
  }
  httplib::Client client("127.0.0.1", stand->http->port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);  // as the program's own client does
  const size_t me = static_cast<size_t>(state.thread_index());
  const std::string token = stand->tokens.empty() ? "" : stand->tokens[me % stand->tokens.size()];
  const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
  const std::string createBody =
      R"({"name":"bench preset","description":"","game_tag":"general","is_public":false,"config":)" +
      seededConfig() + "}";
  std::vector<double> latencies;
  latencies.reserve(1 << 16);
  size_t n = 0, failures = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    httplib::Result r = [&]() {
      switch (op) {
        case Op::Healthz:
          return client.Get("/healthz");
        case Op::Browse:
          return client.Get("/api/crosshairs?limit=24&sort=popular");
        case Op::Search:
          return client.Get("/api/crosshairs?limit=24&q=sniper&sort=popular");
        case Op::Like: {
          const int64_t id = stand->crosshairIds[(n * 7 + me * 13) % stand->crosshairIds.size()];
          return client.Post("/api/crosshairs/" + std::to_string(id) + "/like", auth, "", "");
        }
        case Op::Create:
          break;
      }
      return client.Post("/api/crosshairs", auth, createBody, "application/json");
    }();
    latencies.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    if (!r || r->status >= 400) ++failures;
    if (r && op == Op::Browse && me == 0) stand->browseReplyBytes = r->body.size();
    ++n;
  }
  std::sort(latencies.begin(), latencies.end());
  const double p99 = latencies.empty() ? 0 : latencies[latencies.size() * 99 / 100];
  state.counters["rps"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
  state.counters["p99_us"] = benchmark::Counter(p99, benchmark::Counter::kAvgThreads);
  state.counters["failed"] = benchmark::Counter(static_cast<double>(failures));
  state.counters["peak_MiB"] = benchmark::Counter(peakMiB(), benchmark::Counter::kAvgThreads);
}

#define PINMARK_SERVER_BENCH(name, standFn, op) \
  void name(benchmark::State& state) {          \
    runRequests(state, standFn(), op);          \
  }                                             \
  BENCHMARK(name)->Threads(kClientThreads)->UseRealTime()->MinTime(2.0)

PINMARK_SERVER_BENCH(BM_Sqlite_Healthz, sqliteStand, Op::Healthz);
PINMARK_SERVER_BENCH(BM_Sqlite_Browse, sqliteStand, Op::Browse);
PINMARK_SERVER_BENCH(BM_Sqlite_Search, sqliteStand, Op::Search);
PINMARK_SERVER_BENCH(BM_Sqlite_LikeToggle, sqliteStand, Op::Like);
PINMARK_SERVER_BENCH(BM_Sqlite_Create, sqliteStand, Op::Create);
PINMARK_SERVER_BENCH(BM_Postgres_Healthz, postgresStand, Op::Healthz);
PINMARK_SERVER_BENCH(BM_Postgres_Browse, postgresStand, Op::Browse);
PINMARK_SERVER_BENCH(BM_Postgres_Search, postgresStand, Op::Search);
PINMARK_SERVER_BENCH(BM_Postgres_LikeToggle, postgresStand, Op::Like);
PINMARK_SERVER_BENCH(BM_Postgres_Create, postgresStand, Op::Create);

// The memory floor: filling a buffer of one browse reply's size.
void BM_FillBrowseReplySize(benchmark::State& state) {
  Stand* stand = sqliteStand();
  const size_t bytes =
      stand != nullptr && stand->browseReplyBytes > 0 ? stand->browseReplyBytes : 24 * 900;
  std::vector<char> buf(bytes);
  for (auto _ : state) {
    std::memset(buf.data(), static_cast<int>(state.iterations() & 0x7f), buf.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FillBrowseReplySize);

}  // namespace

BENCHMARK_MAIN();
