// A thin layer over one libpq connection: statements prepared once per connection and run with
// bound text parameters, results read by row and column, and failures mapped to store
// failures (a unique violation names its column).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/storage/row_reader.h"
#include "server/storage/store_result.h"

struct pg_conn;
struct pg_result;

namespace pinmark::server {

// Parameters of one statement, in order, as text (libpq's text format).
class PgParams {
 public:
  PgParams& add(int64_t v);
  PgParams& add(std::string_view v);
  PgParams& add(bool v);
  PgParams& addNull();
  PgParams& addOptional(const std::optional<std::string>& v) {
    return v ? add(std::string_view(*v)) : addNull();
  }
  const std::vector<std::optional<std::string>>& values() const { return values_; }

 private:
  std::vector<std::optional<std::string>> values_;
};

class PgResult {
 public:
  explicit PgResult(pg_result* r) : r_(r) {}
  PgResult(PgResult&& other) noexcept : r_(other.r_) { other.r_ = nullptr; }
  PgResult& operator=(PgResult&& other) noexcept;
  ~PgResult();
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;

  int rows() const;
  int64_t integer(int row, int col) const;
  std::string text(int row, int col) const;
  bool boolean(int row, int col) const;
  // Rows inserted, changed or deleted by the statement.
  int64_t affected() const;

 private:
  pg_result* r_;
};

// One row of a result, as the row readers see it.
class PgRow final : public RowColumns {
 public:
  PgRow(const PgResult& r, int row) : r_(r), row_(row) {}
  int64_t integer(int col) const override { return r_.integer(row_, col); }
  std::string text(int col) const override { return r_.text(row_, col); }
  bool boolean(int col) const override { return r_.boolean(row_, col); }

 private:
  const PgResult& r_;
  int row_;
};

class PgConnection {
 public:
  static Result<std::unique_ptr<PgConnection>, StoreFailure> connect(const std::string& conninfo);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Runs statements without parameters (schema changes, transaction control).
  StoreStatus exec(const char* sql);
  // Runs sql (prepared on first use on this connection; sql must be a long-lived text).
  Result<PgResult, StoreFailure> query(const char* sql, const PgParams& params);
  // True when the connection to the server is lost; Reset then reconnects.
  bool broken() const;
  bool reset();

 private:
  explicit PgConnection(pg_conn* c) : conn_(c) {}
  StoreFailure failure(pg_result* r) const;
  pg_conn* conn_;
  std::map<const char*, std::string> prepared_;  // statement text -> statement name
};

}  // namespace pinmark::server
