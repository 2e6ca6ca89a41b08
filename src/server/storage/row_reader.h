// Records read from one row of a query result, the same code for both SQL stores: each store
// shows its rows through RowColumns, and the readers here turn a row into a record. The column
// lists the readers expect stand beside them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "api/records.h"
#include "server/storage/records.h"

namespace pinmark::server {

// The columns of one row, by position from 0. NULL reads as 0, false or an empty text.
class RowColumns {
 public:
  virtual ~RowColumns() = default;
  virtual int64_t integer(int col) const = 0;
  virtual std::string text(int col) const = 0;
  virtual bool boolean(int col) const = 0;
};

// "SELECT <the columns readUser expects> FROM users"
inline constexpr const char* kUserColumns =
    "SELECT id, username, email, COALESCE(password_hash, ''), COALESCE(google_subject, ''), "
    "created_at FROM users";
// "SELECT <the columns readGoogleSession expects> FROM google_sessions"
inline constexpr const char* kGoogleColumns =
    "SELECT id_hash, COALESCE(state_hash, ''), code_verifier, status, COALESCE(user_id, 0), "
    "error, created_at, expires_at, starter FROM google_sessions";

UserRecord readUser(const RowColumns& row);
// The user's columns as readUser reads them, then the token's expiry.
TokenOwner readTokenOwner(const RowColumns& row);
// The columns of crosshairSelectSql.
CrosshairRecord readCrosshair(const RowColumns& row);
GoogleSessionRecord readGoogleSession(const RowColumns& row);
// id, username, then the public crosshairs' count, likes and downloads.
UserProfile readProfileTotals(const RowColumns& row);

// The stored text of a Google sign-in's status, and back (an unknown text reads as Failed).
const char* googleStatusText(GoogleSessionStatus s);
GoogleSessionStatus googleStatusFromText(std::string_view s);

}  // namespace pinmark::server
