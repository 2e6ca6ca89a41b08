// The libpq connection layer.
#include "server/storage/postgres_connection.h"

#include <libpq-fe.h>

#include <charconv>

namespace pinmark::server {

// Wraps libpq so that values travel as text in both directions: PgParams collects them as optional
// strings, PgConnection sends them with a prepared statement, and PgResult parses the returned
// cells. A failed statement goes through failure, which turns SQLSTATE 23505 into a duplicate
// naming the column and other errors into a message. The map of prepared statements describes one
// server session, so reset empties it when it starts another.
PgParams& PgParams::add(int64_t v) {
  values_.emplace_back(std::to_string(v));
  return *this;
}
PgParams& PgParams::add(std::string_view v) {
  values_.emplace_back(std::string(v));
  return *this;
}
PgParams& PgParams::add(bool v) {
  values_.emplace_back(v ? "t" : "f");
  return *this;
}
PgParams& PgParams::addNull() {
  values_.emplace_back(std::nullopt);
  return *this;
}

// Frees the held result first and leaves the source null, so one result is not cleared twice;
// PQclear accepts null.
PgResult& PgResult::operator=(PgResult&& other) noexcept {
  if (this != &other) {
    PQclear(r_);
    r_ = other.r_;
    other.r_ = nullptr;
  }
  return *this;
}

PgResult::~PgResult() {
  PQclear(r_);
}

int PgResult::rows() const {
  return PQntuples(r_);
}

// A NULL cell has length 0, so nothing is parsed and the result is 0.
int64_t PgResult::integer(int row, int col) const {
  const char* v = PQgetvalue(r_, row, col);
  const int n = PQgetlength(r_, row, col);
  int64_t out = 0;
  std::from_chars(v, v + n, out);
  return out;
}

std::string PgResult::text(int row, int col) const {
  return std::string(PQgetvalue(r_, row, col), static_cast<size_t>(PQgetlength(r_, row, col)));
}

bool PgResult::boolean(int row, int col) const {
  const char* v = PQgetvalue(r_, row, col);
  return v[0] == 't';
}

// PQcmdTuples gives the count as text, empty for commands that have none, which yields 0.
int64_t PgResult::affected() const {
  const char* v = PQcmdTuples(r_);
  int64_t out = 0;
  std::from_chars(v, v + std::char_traits<char>::length(v), out);
  return out;
}

Result<std::unique_ptr<PgConnection>, StoreFailure> PgConnection::connect(
    const std::string& conninfo) {
  pg_conn* c = PQconnectdb(conninfo.c_str());
  if (c == nullptr) return storeFailed("postgresql: out of memory");
  if (PQstatus(c) != CONNECTION_OK) {
    // Copied before PQfinish, which frees the message; a failed connection still needs that call.
    std::string message = PQerrorMessage(c);
    PQfinish(c);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
      message.pop_back();
    return storeFailed("postgresql: cannot connect: " + message);
  }
  std::unique_ptr<PgConnection> conn(new PgConnection(c));
  // Notices (such as "relation already exists, skipping") are not errors; keep them quiet.
  if (StoreStatus s = conn->exec("SET client_min_messages = warning"); !s.ok()) return s.error();
  return conn;
}

PgConnection::~PgConnection() {
  PQfinish(conn_);
}

StoreFailure PgConnection::failure(pg_result* r) const {
  const char* state = r != nullptr ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  if (state != nullptr && std::string_view(state) == "23505") {
    // Constraints are named <table>_<column>_key; the column is what callers need.
    std::string name = PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME) != nullptr
                           ? PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME)
                           : "";
    // crosshairs_share_code_key becomes crosshairs_share_code here and share_code on the next
    // line; users_username_key_key ends as username_key.
    if (name.ends_with("_key")) name.resize(name.size() - 4);
    if (const size_t us = name.find('_'); us != std::string::npos) name = name.substr(us + 1);
    return duplicateFailure(name);
  }
  std::string message = r != nullptr ? PQresultErrorMessage(r) : PQerrorMessage(conn_);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
    message.pop_back();
  return storeFailed("postgresql: " + message);
}

StoreStatus PgConnection::exec(const char* sql) {
  // PQexec takes several statements in one string, as migrations need. A null result reads as a
  // fatal error status.
  pg_result* r = PQexec(conn_, sql);
  const ExecStatusType st = PQresultStatus(r);
  StoreStatus out =
      (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) ? storeOk() : StoreStatus(failure(r));
  PQclear(r);
  return out;
}

Result<PgResult, StoreFailure> PgConnection::query(const char* sql, const PgParams& params) {
  // The map compares addresses, not text: sql must outlive the connection, or another statement at
  // a reused address would run the old one.
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) {
    const std::string name = "p" + std::to_string(prepared_.size());
    pg_result* r = PQprepare(conn_, name.c_str(), sql, 0, nullptr);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    StoreFailure f = ok ? StoreFailure{} : failure(r);
    PQclear(r);
    if (!ok) return f;
    it = prepared_.emplace(sql, name).first;
  }
  // A null pointer sends NULL. The others point into params, which outlives the call.
  std::vector<const char*> values;
  values.reserve(params.values().size());
  for (const auto& v : params.values())
    values.push_back(v ? v->c_str() : nullptr);
  pg_result* r = PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(values.size()),
                                values.data(), nullptr, nullptr, 0);
  const ExecStatusType st = PQresultStatus(r);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
    StoreFailure f = failure(r);
    PQclear(r);
    return f;
  }
  return PgResult(r);
}

bool PgConnection::broken() const {
  return PQstatus(conn_) != CONNECTION_OK;
}

bool PgConnection::reset() {
  // The new session has none of the old prepared statements and settings, so names are forgotten
  // and client_min_messages is set again.
  PQreset(conn_);
  prepared_.clear();
  return PQstatus(conn_) == CONNECTION_OK && exec("SET client_min_messages = warning").ok();
}

}  // namespace pinmark::server
