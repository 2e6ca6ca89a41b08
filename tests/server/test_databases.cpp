// Fresh stores for the server tests: SQLite files in a temporary directory, PostgreSQL tables
// emptied through a direct connection.
#include "test_databases.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "server/storage/open_repository.h"

namespace pinmark::server::testing {

namespace {

// Prepares the store for one test: it settles the database address, opens a repository there and,
// for PostgreSQL, deletes the rows left by the test before. An address in the environment wins
// over one in a file, and a missing one is reported through problem, which openFreshStore turns
// into a test failure. The PostgreSQL database is shared, so tests running at once against the
// same one would delete each other's rows; SQLite tests are kept apart by their directories.
std::string postgresAddress(std::string& problem) {
  if (const char* url = std::getenv("PINMARK_TEST_POSTGRES_URL"); url != nullptr && *url) {
    return url;
  }
  if (const char* file = std::getenv("PINMARK_TEST_POSTGRES_URL_FILE"); file != nullptr && *file) {
    std::ifstream in(file);
    std::string url;
    std::getline(in, url);
    if (url.empty()) problem = std::string("no cluster address in ") + file;
    return url;
  }
  problem =
      "no PostgreSQL cluster named: set PINMARK_TEST_POSTGRES_URL (or run through CTest, which "
      "starts one), or PINMARK_TEST_POSTGRES=skip when none is available";
  return {};
}

// Empties every table of the test database, over one connection kept for the whole run
// (connecting costs more than emptying).
std::string emptyPostgres(const std::string& address) {
  // The mutex guards the shared connection, since a libpq connection must not be used by two
  // threads at once.
  static std::mutex mutex;
  static PGconn* conn = nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  // A connection that broke since the last test is dropped, so the block below opens a new one.
  if (conn != nullptr && PQstatus(conn) != CONNECTION_OK) {
    PQfinish(conn);
    conn = nullptr;
  }
  if (conn == nullptr) {
    conn = PQconnectdb(address.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
      // The message belongs to the connection and is freed by PQfinish, so it is copied first.
      std::string error = PQerrorMessage(conn);
      PQfinish(conn);
      conn = nullptr;
      return error;
    }
  }
  // DELETE is much quicker than TRUNCATE on tables this small.
  PGresult* r = PQexec(conn,
                       "DELETE FROM google_sessions; DELETE FROM imports; DELETE FROM likes; "
                       "DELETE FROM session_tokens; DELETE FROM crosshairs; DELETE FROM users");
  // PQexec runs the whole string as one transaction and stops at the first error, so checking its
  // single result covers all six deletions.
  std::string error;
  if (PQresultStatus(r) != PGRES_COMMAND_OK) error = PQerrorMessage(conn);
  PQclear(r);
  return error;
}

}  // namespace

std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

const std::vector<Backend>& allBackends() {
  static const std::vector<Backend> all = {Backend::Sqlite, Backend::Postgres};
  return all;
}

std::filesystem::path makeTestDir() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once and the counter separates tests within
  // one, as in pinmark-server-test-4711-0.
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("pinmark-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids are reused, so a directory left by an earlier run may carry this name; its old
  // store.db must not be opened.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

FreshStore openFreshStore(Backend backend, const std::filesystem::path& dir) {
  FreshStore store;
  // This equals the fixture's kStartMillis, so the store is opened at the moment the hand-moved
  // clock starts from.
  const int64_t now = 1'700'000'000'000;
  if (backend == Backend::Sqlite) {
    store.address = "sqlite:" + (dir / "store.db").string();
  } else {
    // The skip is looked at before any address, so it wins even when a cluster is named.
    if (const char* skip = std::getenv("PINMARK_TEST_POSTGRES");
        skip && std::string(skip) == "skip") {
      store.skipReason = "PostgreSQL tests skipped: PINMARK_TEST_POSTGRES=skip";
      return store;
    }
    std::string problem;
    store.address = postgresAddress(problem);
    if (!problem.empty()) {
      ADD_FAILURE() << problem;
      return store;
    }
  }
  RepositoryOptions options;
  options.now = now;
  options.postgresConnections = 8;
  auto repo = openRepository(store.address, options);
  if (!repo.ok()) {
    ADD_FAILURE() << "cannot open the test store: " << repo.error().detail;
    return store;
  }
  // Emptying comes after opening, because opening brings the tables into being on a new database.
  if (backend == Backend::Postgres) {
    if (std::string error = emptyPostgres(store.address); !error.empty()) {
      ADD_FAILURE() << "cannot empty the PostgreSQL test database: " << error;
      return store;
    }
  }
  // repo is set only here. Each early return leaves it null, which PINMARK_OPEN_STORE turns into a
  // skip or a failed assertion.
  store.repo = std::move(*repo);
  return store;
}

}  // namespace pinmark::server::testing
