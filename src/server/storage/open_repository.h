// Chooses and opens the store named by a database address: "sqlite:PATH" (a file, created if
// missing) or a PostgreSQL connection URI ("postgresql://..." or "postgres://...").
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "server/storage/repository.h"

namespace pinmark::server {

inline constexpr std::string_view kDefaultDatabase = "sqlite:pinmark-server.db";

struct RepositoryOptions {
  int64_t now = 0;               // when the schema migrations are recorded as applied
  int postgresConnections = 16;  // the PostgreSQL pool's size (one per request worker)
};

Result<std::unique_ptr<Repository>, StoreFailure> openRepository(std::string_view address,
                                                                 const RepositoryOptions& options);

// A description of the address that is safe to log: the back end and, for PostgreSQL, no
// password or other parameter.
std::string describeDatabase(std::string_view address);

}  // namespace pinmark::server
