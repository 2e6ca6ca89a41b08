// Versioned schema migrations. Each back end has its own list in its own SQL dialect; both lists
// describe the same tables, columns and indexes, version for version. A database records the
// versions applied in schema_migrations; the server applies the missing ones at start, each in
// one transaction, and refuses a database whose version is newer than it knows.
#pragma once

#include <span>

namespace pinmark::server {

struct Migration {
  int version;
  const char* name;
  const char* sql;  // one or more statements
};

std::span<const Migration> sqliteMigrations();
std::span<const Migration> postgresMigrations();

}  // namespace pinmark::server
