// A thin layer over one SQLite connection: opening with the service's settings, statements
// prepared once per connection and reused, parameters always bound, and error codes mapped to
// store failures.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/storage/row_reader.h"
#include "server/storage/store_result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pinmark::server {

class SqliteConnection {
 public:
  // Opens (creating if needed) the database file with foreign keys on, a busy timeout for
  // writers of other processes, and WAL journaling.
  static Result<std::unique_ptr<SqliteConnection>, StoreFailure> open(const std::string& path);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs statements without parameters (schema changes, transaction control).
  StoreStatus exec(const char* sql);
  // The statement for sql, prepared on first use; sql must outlive the connection (a literal).
  Result<sqlite3_stmt*, StoreFailure> prepared(const char* sql);
  int64_t changes() const;
  std::string lastError() const;

 private:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  std::map<const char*, sqlite3_stmt*> statements_;
};

// One use of a prepared statement: parameters bound in order, rows stepped, and the statement
// reset when the query goes out of scope. Its columns are those of the current row.
class SqliteQuery final : public RowColumns {
 public:
  SqliteQuery(SqliteConnection& db, const char* sql);
  ~SqliteQuery() override;
  SqliteQuery(const SqliteQuery&) = delete;
  SqliteQuery& operator=(const SqliteQuery&) = delete;

  SqliteQuery& bind(int64_t v);
  SqliteQuery& bind(std::string_view v);
  SqliteQuery& bind(bool v) { return bind(static_cast<int64_t>(v ? 1 : 0)); }
  SqliteQuery& bindNull();

  // Steps once: true when a row is ready. False at the end or on an error (see Status).
  bool next();
  // Steps to the end, expecting no row.
  StoreStatus run();
  // The first failure so far (preparing, binding or stepping), or success.
  StoreStatus status() const;

  int64_t integer(int col) const override;
  std::string text(int col) const override;
  bool boolean(int col) const override { return integer(col) != 0; }

 private:
  void fail(int code);
  SqliteConnection& db_;
  sqlite3_stmt* stmt_ = nullptr;
  int nextParam_ = 1;
  std::optional<StoreFailure> failure_;
};

// Maps a failed SQLite call to a store failure: unique violations become Duplicate naming the
// column ("users.username_key" -> "username_key"), everything else Failed.
StoreFailure sqliteFailure(int code, std::string_view message);

}  // namespace pinmark::server
