// Opening the store named by a database address.
#include "server/storage/open_repository.h"

#include "server/storage/postgres_repository.h"
#include "server/storage/sqlite_repository.h"

namespace pinmark::server {

namespace {

// Turns a database address into an open store by its prefix. After "sqlite:" the rest is a file
// path for SqliteRepository, while either PostgreSQL scheme passes the whole URI to
// PostgresRepository, and other text fails with a message listing the accepted forms.
// describeDatabase makes the same prefix tests, so a new scheme needs a branch in both functions.
bool isPostgres(std::string_view address) {
  return address.starts_with("postgresql://") || address.starts_with("postgres://");
}

}  // namespace

Result<std::unique_ptr<Repository>, StoreFailure> openRepository(std::string_view address,
                                                                 const RepositoryOptions& options) {
  if (address.starts_with("sqlite:")) {
    // "sqlite:" is 7 characters long, so "sqlite:a.db" opens a.db.
    std::string path(address.substr(7));
    if (path.empty()) return storeFailed("sqlite: the database address names no file");
    auto repo = SqliteRepository::open(path, options.now);
    if (!repo.ok()) return repo.error();
    return std::unique_ptr<Repository>(std::move(*repo));
  }
  if (isPostgres(address)) {
    auto repo =
        PostgresRepository::open(std::string(address), options.postgresConnections, options.now);
    if (!repo.ok()) return repo.error();
    return std::unique_ptr<Repository>(std::move(*repo));
  }
  return storeFailed("unknown database address (use sqlite:PATH or postgresql://...)");
}

std::string describeDatabase(std::string_view address) {
  if (address.starts_with("sqlite:")) return "SQLite file " + std::string(address.substr(7));
  if (isPostgres(address)) return "PostgreSQL";
  return "unknown database";
}

}  // namespace pinmark::server
