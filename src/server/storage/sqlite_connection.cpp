// The SQLite connection layer: opening, cached statements, bound parameters, error mapping.
#include "server/storage/sqlite_connection.h"

#include <sqlite3.h>

namespace pinmark::server {

// Wraps one SQLite handle and the statements prepared on it. A query borrows a cached statement,
// takes its parameters in placeholder order, is stepped row by row, and hands the statement back
// reset when destroyed. Failures do not interrupt the chain: the first one is kept, later binds
// and steps do nothing, and status() or run() reports it. Queries must therefore end before their
// connection does.
StoreFailure sqliteFailure(int code, std::string_view message) {
  // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
  // 2067 & 0xff = 19, SQLITE_CONSTRAINT.
  const int primary = code & 0xff;
  if (primary == SQLITE_CONSTRAINT &&
      (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)) {
    // "UNIQUE constraint failed: users.username_key": the column after the last '.'.
    const size_t dot = message.rfind('.');
    std::string column(dot == std::string_view::npos ? message : message.substr(dot + 1));
    return duplicateFailure(std::move(column));
  }
  return storeFailed("sqlite: " + std::string(message));
}

Result<std::unique_ptr<SqliteConnection>, StoreFailure> SqliteConnection::open(
    const std::string& path) {
  sqlite3* db = nullptr;
  // NOMUTEX leaves out SQLite's per-connection lock, so two threads must not use one connection at
  // the same time.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually supplies a handle even when opening fails; its message is copied before the
    // close frees it.
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return storeFailed("sqlite: cannot open " + path + ": " + message);
  }
  // Without extended codes a step would return plain SQLITE_CONSTRAINT, and sqliteFailure could
  // not recognise a duplicate.
  sqlite3_extended_result_codes(db, 1);
  // Other processes may write the same file (a second server, a backup tool): wait for them.
  sqlite3_busy_timeout(db, 10000);
  std::unique_ptr<SqliteConnection> conn(new SqliteConnection(db));
  StoreStatus s = conn->exec(
      "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
  if (!s.ok()) return s.error();
  return conn;
}

SqliteConnection::~SqliteConnection() {
  // sqlite3_close refuses to close a connection that still has unfinalized statements.
  for (auto& [sql, stmt] : statements_)
    sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

StoreStatus SqliteConnection::exec(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return storeOk();
  std::string text = message != nullptr ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return sqliteFailure(sqlite3_extended_errcode(db_), text);
}

// The connection keeps ownership of the statement. Two live queries with the same sql would share
// one cursor and one set of bindings.
Result<sqlite3_stmt*, StoreFailure> SqliteConnection::prepared(const char* sql) {
  if (auto it = statements_.find(sql); it != statements_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) return sqliteFailure(rc, sqlite3_errmsg(db_));
  statements_.emplace(sql, stmt);
  return stmt;
}

int64_t SqliteConnection::changes() const {
  return sqlite3_changes64(db_);
}

std::string SqliteConnection::lastError() const {
  return sqlite3_errmsg(db_);
}

SqliteQuery::SqliteQuery(SqliteConnection& db, const char* sql) : db_(db) {
  Result<sqlite3_stmt*, StoreFailure> stmt = db.prepared(sql);
  if (stmt.ok()) {
    stmt_ = *stmt;
  } else {
    failure_ = stmt.error();
  }
}

SqliteQuery::~SqliteQuery() {
  if (stmt_ != nullptr) {
    // Reset ends a read left partway through; it keeps the bindings, so they are cleared
    // separately.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
}

void SqliteQuery::fail(int code) {
  if (!failure_) failure_ = sqliteFailure(code, db_.lastError());
}

SqliteQuery& SqliteQuery::bind(int64_t v) {
  if (stmt_ == nullptr || failure_) return *this;
  const int rc = sqlite3_bind_int64(stmt_, nextParam_++, v);
  if (rc != SQLITE_OK) fail(rc);
  return *this;
}

SqliteQuery& SqliteQuery::bind(std::string_view v) {
  if (stmt_ == nullptr || failure_) return *this;
  // An empty view may have a null pointer, which SQLite would store as NULL.
  const char* data = v.data() != nullptr ? v.data() : "";
  // SQLITE_TRANSIENT makes SQLite copy the text, so v need not outlive this call.
  const int rc =
      sqlite3_bind_text64(stmt_, nextParam_++, data, v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) fail(rc);
  return *this;
}

SqliteQuery& SqliteQuery::bindNull() {
  if (stmt_ == nullptr || failure_) return *this;
  const int rc = sqlite3_bind_null(stmt_, nextParam_++);
  if (rc != SQLITE_OK) fail(rc);
  return *this;
}

// False means either no more rows or a failure; status() tells them apart. Stepping again after
// the end would restart the statement.
bool SqliteQuery::next() {
  if (stmt_ == nullptr || failure_) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) fail(rc);
  return false;
}

StoreStatus SqliteQuery::run() {
  while (next()) {
  }
  return status();
}

StoreStatus SqliteQuery::status() const {
  if (failure_) return *failure_;
  return storeOk();
}

int64_t SqliteQuery::integer(int col) const {
  return sqlite3_column_int64(stmt_, col);
}

std::string SqliteQuery::text(int col) const {
  const auto* p = sqlite3_column_text(stmt_, col);
  // The byte count is asked for after the text, once any conversion to UTF-8 has been done.
  const int n = sqlite3_column_bytes(stmt_, col);
  if (p == nullptr || n <= 0) return {};
  return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
}

}  // namespace pinmark::server
