// The SQLite implementation of the repository.
#include "server/storage/sqlite_repository.h"

#include <array>
#include <utility>

#include "server/storage/crosshair_sql.h"
#include "server/storage/migrations.h"
#include "server/storage/row_reader.h"

namespace pinmark::server {

namespace {

// --- Rows ------------------------------------------------------------------------------------

// Reads the single row of a query: NotFound when there is none.
template <class T, class Reader>
Result<T, StoreFailure> single(SqliteQuery& q, Reader reader) {
  // next() returns false both at the end and on an error, so the status is checked before an empty
  // result is taken to mean NotFound. The reader must copy what it needs here, while the statement
  // still stands on the row.
  if (q.next()) return reader(q);
  if (StoreStatus s = q.status(); !s.ok()) return s.error();
  return notFoundFailure();
}

// Both branches use up exactly one parameter, which keeps later binds in position. NULL makes
// COALESCE(?, name) in updateCrosshair keep the old value, while a present but empty string is
// bound as text and replaces it.
void bindOptionalText(SqliteQuery& q, const std::optional<std::string>& v) {
  if (v) {
    q.bind(std::string_view(*v));
  } else {
    q.bindNull();
  }
}

// --- Statements -------------------------------------------------------------------------------

const std::string& crosshairSelect() {
  // Built once and kept for the life of the program. The connection's statement cache is keyed by
  // the address of the text, so the c_str() passed to a query must stay valid and the same on each
  // call; a temporary string would break both.
  static const std::string sql = crosshairSelectSql(SqlDialect::Sqlite);
  return sql;
}

// The key is ?2 because the shared select already uses ?1 for the viewer's id, so callers bind the
// viewer first.
const std::string& byIdSql() {
  static const std::string sql = crosshairSelect() + " WHERE c.id = ?2";
  return sql;
}

// Same parameter order as byIdSql: viewer, then share code.
const std::string& byCodeSql() {
  static const std::string sql = crosshairSelect() + " WHERE c.share_code = ?2";
  return sql;
}

// Parameters are viewer, owner, limit and offset. This list runs from the highest id down, while
// ownAllSql runs from the lowest up.
const std::string& ownPublicSql() {
  static const std::string sql = crosshairSelect() +
                                 " WHERE c.user_id = ?2 AND c.is_public = 1 ORDER BY c.id DESC"
                                 " LIMIT ?3 OFFSET ?4";
  return sql;
}

// Must take the same four parameters as ownPublicSql, since listOwnCrosshairs binds them once for
// whichever text it picks.
const std::string& ownAllSql() {
  static const std::string sql =
      crosshairSelect() + " WHERE c.user_id = ?2 ORDER BY c.id ASC LIMIT ?3 OFFSET ?4";
  return sql;
}

// One ready text per combination of sort and filters, so each shape keeps a fixed address for the
// statement cache. Slot i holds the shape browseShapeAt(i), and browsePublicCrosshairs looks it up
// through browseShapeIndex, so those two functions must stay inverses of each other.
const std::array<std::string, kBrowseShapes>& browseItemsSql() {
  static const std::array<std::string, kBrowseShapes> sql = [] {
    std::array<std::string, kBrowseShapes> a;
    for (int i = 0; i < kBrowseShapes; ++i)
      a[static_cast<size_t>(i)] = browseItemsSql(SqlDialect::Sqlite, browseShapeAt(i));
    return a;
  }();
  return sql;
}

// Uses the same slot order as browseItemsSql, which lets one index select both the count and the
// page query.
const std::array<std::string, kBrowseShapes>& browseCountSql() {
  static const std::array<std::string, kBrowseShapes> sql = [] {
    std::array<std::string, kBrowseShapes> a;
    for (int i = 0; i < kBrowseShapes; ++i)
      a[static_cast<size_t>(i)] = browseCountSql(SqlDialect::Sqlite, browseShapeAt(i));
    return a;
  }();
  return sql;
}

// Works on the connection it is given instead of taking one from the pool, so inside write() it
// sees the row just inserted or updated, before the commit.
Result<CrosshairRecord, StoreFailure> findById(SqliteConnection& db, int64_t id, int64_t viewerId) {
  SqliteQuery q(db, byIdSql().c_str());
  q.bind(viewerId).bind(id);
  return single<CrosshairRecord>(q, readCrosshair);
}

// Brings the schema up to date in one transaction. BEGIN IMMEDIATE takes the write lock before the
// version is read, so two processes starting on the same file cannot both apply a migration. A
// database at version 1 runs entries 2 and 3; if 3 fails, the rollback leaves it at 1.
StoreStatus migrate(SqliteConnection& db, int64_t now) {
  if (StoreStatus s = db.exec("BEGIN IMMEDIATE"); !s.ok()) return s;
  // The rollback's own result is dropped so that the caller gets the error that caused it.
  auto fail = [&db](StoreStatus s) {
    (void)db.exec("ROLLBACK");
    return s;
  };
  StoreStatus s = db.exec(
      "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
      "name TEXT NOT NULL, applied_at INTEGER NOT NULL)");
  if (!s.ok()) return fail(s);
  // Stays 0 for a new database, where MAX over no rows is NULL and COALESCE turns it into 0, so
  // the whole list is applied. The inner scope resets the SELECT before the schema is changed.
  int64_t current = 0;
  {
    SqliteQuery q(db, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    if (q.next()) current = q.integer(0);
    if (StoreStatus qs = q.status(); !qs.ok()) return fail(qs);
  }
  const std::span<const Migration> all = sqliteMigrations();
  // An older server must not work on a schema it does not know: a database at version 4 with a
  // list ending at 3 is refused, and nothing is changed.
  if (current > all.back().version) {
    return fail(storeFailed("the database schema (version " + std::to_string(current) +
                            ") is newer than this server (version " +
                            std::to_string(all.back().version) + ")"));
  }
  for (const Migration& m : all) {
    if (m.version <= current) continue;
    if (StoreStatus ms = db.exec(m.sql); !ms.ok()) return fail(ms);
    // Recorded in the same transaction as the change itself, so a version is never marked as
    // applied without its schema. The query is reset at the end of each pass, before the next pass
    // reuses the same statement.
    SqliteQuery q(db, "INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)");
    q.bind(static_cast<int64_t>(m.version)).bind(std::string_view(m.name)).bind(now);
    if (StoreStatus qs = q.run(); !qs.ok()) return fail(qs);
  }
  return db.exec("COMMIT");
}

}  // namespace

// --- Connections ------------------------------------------------------------------------------

Result<std::unique_ptr<SqliteRepository>, StoreFailure> SqliteRepository::open(
    const std::string& path, int64_t now) {
  std::unique_ptr<SqliteRepository> repo(new SqliteRepository(path));
  Result<std::unique_ptr<SqliteConnection>, StoreFailure> conn = repo->take();
  if (!conn.ok()) return conn.error();
  // Migration runs before the repository is returned, so later connections, which take() opens
  // without migrating, find a current schema. If it fails, this connection is destroyed instead of
  // going to the pool.
  if (StoreStatus s = migrate(**conn, now); !s.ok()) return s.error();
  repo->giveBack(std::move(*conn));
  return repo;
}

// Gives the caller sole ownership of a connection: the most recently returned idle one, or a new
// one when none is idle. There is no upper limit, so the pool grows to the largest number in use
// at once. The lock covers only the idle list and is released before a file is opened, so a slow
// open does not hold up other threads.
Result<std::unique_ptr<SqliteConnection>, StoreFailure> SqliteRepository::take() {
  {
    std::lock_guard<std::mutex> lock(poolMutex_);
    if (!idle_.empty()) {
      std::unique_ptr<SqliteConnection> c = std::move(idle_.back());
      idle_.pop_back();
      return c;
    }
  }
  return SqliteConnection::open(path_);
}

// The connection must come back with no open transaction and no statement in mid-step, because the
// next taker uses it as it is. read() and write() keep this rule: queries are reset when the
// callback returns, and write() ends its transaction first.
void SqliteRepository::giveBack(std::unique_ptr<SqliteConnection> conn) {
  std::lock_guard<std::mutex> lock(poolMutex_);
  idle_.push_back(std::move(conn));
}

// Runs fn on a pooled connection without an explicit transaction, so several reads can go on in
// parallel, but two statements inside one fn may see different states of the database. fn must
// return values that do not depend on the connection, which is back in the pool before the result
// reaches the caller.
template <class T, class Fn>
Result<T, StoreFailure> SqliteRepository::read(Fn&& fn) {
  Result<std::unique_ptr<SqliteConnection>, StoreFailure> conn = take();
  if (!conn.ok()) return conn.error();
  Result<T, StoreFailure> result = fn(**conn);
  giveBack(std::move(*conn));
  return result;
}

// Runs fn as one transaction: a failure returned by fn rolls back whatever it did, and success
// commits. The mutex queues writers within this repository, and BEGIN IMMEDIATE deals with writers
// outside it. fn must not call another method that goes through write(), since the mutex is not
// recursive; shared steps such as findById take the connection instead.
template <class T, class Fn>
Result<T, StoreFailure> SqliteRepository::write(Fn&& fn) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  Result<std::unique_ptr<SqliteConnection>, StoreFailure> conn = take();
  if (!conn.ok()) return conn.error();
  SqliteConnection& db = **conn;
  // The inner lambda gives each early return a common exit, so the connection goes back to the
  // pool on failure as well.
  Result<T, StoreFailure> result = [&]() -> Result<T, StoreFailure> {
    if (StoreStatus s = db.exec("BEGIN IMMEDIATE"); !s.ok()) return s.error();
    Result<T, StoreFailure> r = fn(db);
    if (!r.ok()) {
      (void)db.exec("ROLLBACK");
      return r;
    }
    // A failed COMMIT can leave the transaction open, so it is rolled back before the connection
    // is reused; otherwise the next BEGIN on it would fail.
    if (StoreStatus s = db.exec("COMMIT"); !s.ok()) {
      (void)db.exec("ROLLBACK");
      return s.error();
    }
    return r;
  }();
  giveBack(std::move(*conn));
  return result;
}

// --- Accounts ---------------------------------------------------------------------------------

Result<UserRecord, StoreFailure> SqliteRepository::createUser(const NewUser& user) {
  // Uniqueness is left to the table instead of being checked first: a taken username_key,
  // email_key or google_subject comes back as Duplicate naming the column.
  return write<UserRecord>([&](SqliteConnection& db) -> Result<UserRecord, StoreFailure> {
    SqliteQuery q(db,
                  "INSERT INTO users (username, username_key, email, email_key, password_hash, "
                  "google_subject, created_at) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id");
    q.bind(std::string_view(user.username))
        .bind(std::string_view(user.usernameKey))
        .bind(std::string_view(user.email))
        .bind(std::string_view(user.emailKey));
    // No password is stored as NULL, matching the nullable column, and not as an empty hash.
    if (user.passwordHash.empty()) {
      q.bindNull();
    } else {
      q.bind(std::string_view(user.passwordHash));
    }
    // NULL matters here because google_subject is UNIQUE: SQLite lets many rows hold NULL, but a
    // second account with an empty string would be refused as a duplicate.
    if (user.googleSubject.empty()) {
      q.bindNull();
    } else {
      q.bind(std::string_view(user.googleSubject));
    }
    q.bind(user.createdAt);
    // RETURNING delivers the new id as a row, so the insert is stepped with next() and not run(),
    // which expects no row.
    if (!q.next()) {
      if (StoreStatus s = q.status(); !s.ok()) return s.error();
      return storeFailed("sqlite: insert returned no id");
    }
    UserRecord u;
    u.id = q.integer(0);
    u.username = user.username;
    u.email = user.email;
    u.passwordHash = user.passwordHash;
    u.googleSubject = user.googleSubject;
    u.createdAt = user.createdAt;
    return u;
  });
}

Result<UserRecord, StoreFailure> SqliteRepository::findUserByLoginKey(std::string_view key) {
  return read<UserRecord>([&](SqliteConnection& db) {
    // The numbered ?1 appears twice but is bound once, so the same key is compared with both the
    // username and the email column.
    static const std::string sql =
        std::string(kUserColumns) + " WHERE username_key = ?1 OR email_key = ?1 LIMIT 1";
    SqliteQuery q(db, sql.c_str());
    q.bind(key);
    return single<UserRecord>(q, readUser);
  });
}

Result<UserRecord, StoreFailure> SqliteRepository::findUserById(int64_t id) {
  return read<UserRecord>([&](SqliteConnection& db) {
    static const std::string sql = std::string(kUserColumns) + " WHERE id = ?";
    SqliteQuery q(db, sql.c_str());
    q.bind(id);
    return single<UserRecord>(q, readUser);
  });
}

Result<UserRecord, StoreFailure> SqliteRepository::findUserByGoogleSubject(
    std::string_view subject) {
  return read<UserRecord>([&](SqliteConnection& db) {
    static const std::string sql = std::string(kUserColumns) + " WHERE google_subject = ?";
    SqliteQuery q(db, sql.c_str());
    q.bind(subject);
    return single<UserRecord>(q, readUser);
  });
}

Result<UserProfile, StoreFailure> SqliteRepository::profileTotals(int64_t userId) {
  return read<UserProfile>([&](SqliteConnection& db) {
    // The is_public test belongs in the join, not in WHERE: a user without public crosshairs then
    // still gives one row, with count 0 and sums turned from NULL to 0. Two public crosshairs with
    // 3 and 4 likes and a private one with 10 give a count of 2 and 7 likes. An unknown id gives
    // no group, hence NotFound.
    SqliteQuery q(db,
                  "SELECT u.id, u.username, COUNT(c.id), COALESCE(SUM(c.likes_count), 0), "
                  "COALESCE(SUM(c.downloads_count), 0) FROM users u "
                  "LEFT JOIN crosshairs c ON c.user_id = u.id AND c.is_public = 1 "
                  "WHERE u.id = ? GROUP BY u.id, u.username");
    q.bind(userId);
    return single<UserProfile>(q, readProfileTotals);
  });
}

// --- Bearer tokens ----------------------------------------------------------------------------

StoreStatus SqliteRepository::addSessionToken(const SessionTokenRecord& token) {
  // Foreign keys are on, so a token for a user that does not exist is refused by the database.
  return write<StoreDone>([&](SqliteConnection& db) {
    SqliteQuery q(db,
                  "INSERT INTO session_tokens (token_hash, user_id, created_at, expires_at) "
                  "VALUES (?, ?, ?, ?)");
    q.bind(std::string_view(token.tokenHash))
        .bind(token.userId)
        .bind(token.createdAt)
        .bind(token.expiresAt);
    return q.run();
  });
}

Result<TokenOwner, StoreFailure> SqliteRepository::findSessionToken(std::string_view tokenHash) {
  return read<TokenOwner>([&](SqliteConnection& db) {
    // The expiry is returned, not tested, so a row past its time is still found until it is
    // purged; the caller has to compare expires_at with the clock.
    SqliteQuery q(db,
                  "SELECT u.id, u.username, u.email, u.password_hash, u.google_subject, "
                  "u.created_at, t.expires_at FROM session_tokens t "
                  "JOIN users u ON u.id = t.user_id WHERE t.token_hash = ?");
    q.bind(tokenHash);
    return single<TokenOwner>(q, readTokenOwner);
  });
}

StoreStatus SqliteRepository::deleteExpiredSessionTokens(int64_t now) {
  return write<StoreDone>([&](SqliteConnection& db) {
    // The bound is inclusive: with now at 100, a token expiring at 100 is removed and one expiring
    // at 101 stays.
    SqliteQuery q(db, "DELETE FROM session_tokens WHERE expires_at <= ?");
    q.bind(now);
    return q.run();
  });
}

StoreStatus SqliteRepository::deleteSessionToken(std::string_view tokenHash) {
  // The number of deleted rows is not looked at, so removing a token that is already gone counts
  // as success.
  return write<StoreDone>([&](SqliteConnection& db) {
    SqliteQuery q(db, "DELETE FROM session_tokens WHERE token_hash = ?");
    q.bind(tokenHash);
    return q.run();
  });
}

StoreStatus SqliteRepository::deleteUserSessionTokens(int64_t userId) {
  // Succeeds for a user with no tokens too, as it does not check how many rows went.
  return write<StoreDone>([&](SqliteConnection& db) {
    SqliteQuery q(db, "DELETE FROM session_tokens WHERE user_id = ?");
    q.bind(userId);
    return q.run();
  });
}

// --- Crosshairs -------------------------------------------------------------------------------

Result<CrosshairRecord, StoreFailure> SqliteRepository::createCrosshair(const NewCrosshair& c) {
  return write<CrosshairRecord>([&](SqliteConnection& db) -> Result<CrosshairRecord, StoreFailure> {
    // Zero or a negative maximum means no limit. The count includes private crosshairs: with a
    // maximum of 50, an owner holding 49 may add one, and an owner holding 50 gets LimitReached.
    if (c.maxPerOwner > 0) {
      // Writes take turns (BEGIN IMMEDIATE), so the count cannot change before the insert.
      SqliteQuery q(db, "SELECT count(*) FROM crosshairs WHERE user_id = ?");
      q.bind(c.userId);
      if (!q.next()) return storeFailed("sqlite: count returned no row");
      if (q.integer(0) >= c.maxPerOwner) return StoreFailure{StoreError::LimitReached, {}};
    }
    int64_t id = 0;
    {
      SqliteQuery q(db,
                    "INSERT INTO crosshairs (share_code, user_id, name, description, game_tag, "
                    "config, is_public, search_text, created_at, updated_at) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id");
      // createdAt is bound twice because a new crosshair starts with updated_at equal to
      // created_at. A share code already in use fails the insert as Duplicate, and nothing is
      // kept.
      q.bind(std::string_view(c.shareCode))
          .bind(c.userId)
          .bind(std::string_view(c.name))
          .bind(std::string_view(c.description))
          .bind(std::string_view(c.gameTag))
          .bind(std::string_view(c.configJson))
          .bind(c.isPublic)
          .bind(std::string_view(c.searchText))
          .bind(c.createdAt)
          .bind(c.createdAt);
      if (!q.next()) {
        if (StoreStatus s = q.status(); !s.ok()) return s.error();
        return storeFailed("sqlite: insert returned no id");
      }
      id = q.integer(0);
    }
    // Read back inside the transaction, so the record carries what the table filled in, such as
    // the zero counters. The owner is passed as the viewer.
    return findById(db, id, c.userId);
  });
}

Result<CrosshairRecord, StoreFailure> SqliteRepository::findCrosshairById(int64_t id,
                                                                          int64_t viewerId) {
  return read<CrosshairRecord>([&](SqliteConnection& db) { return findById(db, id, viewerId); });
}

Result<CrosshairRecord, StoreFailure> SqliteRepository::findCrosshairByShareCode(
    std::string_view code, int64_t viewerId) {
  return read<CrosshairRecord>([&](SqliteConnection& db) {
    SqliteQuery q(db, byCodeSql().c_str());
    q.bind(viewerId).bind(code);
    return single<CrosshairRecord>(q, readCrosshair);
  });
}

Result<CrosshairRecord, StoreFailure> SqliteRepository::updateCrosshair(
    int64_t id, int64_t ownerId, const CrosshairChanges& ch) {
  return write<CrosshairRecord>([&](SqliteConnection& db) -> Result<CrosshairRecord, StoreFailure> {
    {
      // Columns wrapped in COALESCE keep their value when NULL is bound, but search_text and
      // updated_at are overwritten each time. The caller must therefore pass search text that fits
      // the row as it will be after the change, even when just one field changes.
      SqliteQuery q(db,
                    "UPDATE crosshairs SET name = COALESCE(?, name), "
                    "description = COALESCE(?, description), game_tag = COALESCE(?, game_tag), "
                    "config = COALESCE(?, config), is_public = COALESCE(?, is_public), "
                    "search_text = ?, updated_at = ? WHERE id = ? AND user_id = ?");
      bindOptionalText(q, ch.name);
      bindOptionalText(q, ch.description);
      bindOptionalText(q, ch.gameTag);
      bindOptionalText(q, ch.configJson);
      if (ch.isPublic) {
        q.bind(*ch.isPublic);
      } else {
        q.bindNull();
      }
      q.bind(std::string_view(ch.searchText)).bind(ch.updatedAt).bind(id).bind(ownerId);
      if (StoreStatus s = q.run(); !s.ok()) return s.error();
    }
    // A matched row counts as changed even if its values stay the same, so 0 means that the id
    // does not exist or belongs to someone else; both are reported as NotFound.
    if (db.changes() == 0) return notFoundFailure();
    return findById(db, id, ownerId);
  });
}

StoreStatus SqliteRepository::deleteCrosshair(int64_t id, int64_t ownerId) {
  return write<StoreDone>([&](SqliteConnection& db) -> StoreStatus {
    {
      // The likes and imports of the crosshair go with it through ON DELETE CASCADE, and a trigger
      // lowers the public totals if it was public.
      SqliteQuery q(db, "DELETE FROM crosshairs WHERE id = ? AND user_id = ?");
      q.bind(id).bind(ownerId);
      if (StoreStatus s = q.run(); !s.ok()) return s;
    }
    // As in updateCrosshair, a missing id and another owner's crosshair look the same to the
    // caller.
    if (db.changes() == 0) return notFoundFailure();
    return storeOk();
  });
}

Result<CrosshairPage, StoreFailure> SqliteRepository::browsePublicCrosshairs(
    const BrowseQuery& query) {
  return read<CrosshairPage>([&](SqliteConnection& db) -> Result<CrosshairPage, StoreFailure> {
    // The shape depends on which filters are present, not on their values, so a fixed set of
    // statements serves any request.
    BrowseShape shape;
    shape.sort = query.sort;
    shape.byGame = !query.gameTag.empty();
    shape.bySearch = !query.search.empty();
    const size_t index = static_cast<size_t>(browseShapeIndex(shape));
    CrosshairPage page;
    {
      SqliteQuery q(db, browseCountSql()[index].c_str());
      // The count needs the tag in each case but one, a search without a game. With no filter at
      // all it still takes the tag as its single parameter; with both filters the tag comes before
      // the search text.
      if (shape.byGame || !shape.bySearch) q.bind(std::string_view(query.gameTag));
      if (shape.bySearch) q.bind(std::string_view(query.search));
      if (q.next()) page.total = q.integer(0);
      if (StoreStatus s = q.status(); !s.ok()) return s.error();
    }
    // An offset at or past the end needs no second query: with 20 matches and an offset of 20 the
    // page is empty but still reports a total of 20.
    if (page.total <= query.offset) return page;
    SqliteQuery q(db, browseItemsSql()[index].c_str());
    // The binds must follow the order of the generated text: viewer, then the filters present,
    // then limit and offset.
    q.bind(query.viewerId);
    if (shape.byGame) q.bind(std::string_view(query.gameTag));
    if (shape.bySearch) q.bind(std::string_view(query.search));
    q.bind(query.limit).bind(query.offset);
    while (q.next())
      page.items.push_back(readCrosshair(q));
    // The loop also stops on an error, so without this check a page cut short would pass for a
    // complete one.
    if (StoreStatus s = q.status(); !s.ok()) return s.error();
    return page;
  });
}

Result<CrosshairPage, StoreFailure> SqliteRepository::listOwnCrosshairs(const OwnQuery& query) {
  return read<CrosshairPage>([&](SqliteConnection& db) -> Result<CrosshairPage, StoreFailure> {
    CrosshairPage page;
    {
      SqliteQuery q(db, query.includePrivate ? ownAllSql().c_str() : ownPublicSql().c_str());
      // The owner is bound twice, once as the viewer and once as the owner whose rows are listed.
      q.bind(query.ownerId)
          .bind(query.ownerId)
          .bind(query.limit > 0 ? query.limit : int64_t{-1})  // -1: no limit
          .bind(query.offset);
      while (q.next())
        page.items.push_back(readCrosshair(q));
      if (StoreStatus s = q.status(); !s.ok()) return s.error();
    }
    // Without a limit the query has already fetched the rows to the end, so their number serves as
    // the total and the count query is skipped.
    if (query.limit <= 0) {
      page.total = static_cast<int64_t>(page.items.size());
      return page;
    }
    // These filters must match those of ownAllSql and ownPublicSql, or the total would disagree
    // with the pages.
    SqliteQuery q(db, query.includePrivate
                          ? "SELECT count(*) FROM crosshairs WHERE user_id = ?"
                          : "SELECT count(*) FROM crosshairs WHERE user_id = ? AND is_public = 1");
    q.bind(query.ownerId);
    if (!q.next()) {
      if (StoreStatus s = q.status(); !s.ok()) return s.error();
      return storeFailed("sqlite: count returned no row");
    }
    page.total = q.integer(0);
    return page;
  });
}

namespace {

// The ids as one JSON array parameter, so the statement text never changes.
std::string jsonIdArray(const std::vector<int64_t>& ids) {
  // The ids 3, 5 and 8 become [3,5,8]. Integers need no quoting or escaping in JSON.
  std::string out = "[";
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) out.push_back(',');
    out += std::to_string(ids[i]);
  }
  out.push_back(']');
  return out;
}

}  // namespace

Result<std::vector<int64_t>, StoreFailure> SqliteRepository::likedAmong(
    int64_t userId, const std::vector<int64_t>& ids) {
  // With no ids or no signed-in user nothing can match, so no connection is taken.
  if (ids.empty() || userId <= 0) return std::vector<int64_t>{};
  return read<std::vector<int64_t>>(
      [&](SqliteConnection& db) -> Result<std::vector<int64_t>, StoreFailure> {
        // json_each turns the array into one row per id, so a single cached statement serves lists
        // of any length. The result has no set order, and an id given twice is reported once.
        SqliteQuery q(db,
                      "SELECT crosshair_id FROM likes WHERE user_id = ? AND crosshair_id IN "
                      "(SELECT value FROM json_each(?))");
        q.bind(userId).bind(std::string_view(jsonIdArray(ids)));
        std::vector<int64_t> liked;
        while (q.next())
          liked.push_back(q.integer(0));
        if (StoreStatus s = q.status(); !s.ok()) return s.error();
        return liked;
      });
}

Result<LikeReply, StoreFailure> SqliteRepository::toggleLike(int64_t crosshairId, int64_t userId,
                                                             int64_t now) {
  return write<LikeReply>([&](SqliteConnection& db) -> Result<LikeReply, StoreFailure> {
    {
      // Checked first so that an unknown crosshair gives NotFound; the insert below would
      // otherwise break a foreign key and come back as a general failure.
      SqliteQuery q(db, "SELECT 1 FROM crosshairs WHERE id = ?");
      q.bind(crosshairId);
      if (!q.next()) {
        if (StoreStatus s = q.status(); !s.ok()) return s.error();
        return notFoundFailure();
      }
    }
    LikeReply reply;
    {
      SqliteQuery q(db, "DELETE FROM likes WHERE crosshair_id = ? AND user_id = ?");
      q.bind(crosshairId).bind(userId);
      if (StoreStatus s = q.run(); !s.ok()) return s.error();
    }
    // The delete doubles as the test of whether the user had liked it: a removed row means this
    // call takes the like back, and no removed row means it adds one. changes() refers to the
    // latest write, so it must be read before another one runs.
    if (db.changes() == 0) {
      SqliteQuery q(db, "INSERT INTO likes (crosshair_id, user_id, created_at) VALUES (?, ?, ?)");
      q.bind(crosshairId).bind(userId).bind(now);
      if (StoreStatus s = q.run(); !s.ok()) return s.error();
      reply.liked = true;
    }
    // The stored counter moves in the same transaction as the like row, so the two change
    // together. At 7 likes, a user who had already liked it brings it to 6, and toggling again
    // brings it back to 7.
    SqliteQuery q(db,
                  "UPDATE crosshairs SET likes_count = likes_count + ? WHERE id = ? "
                  "RETURNING likes_count");
    q.bind(static_cast<int64_t>(reply.liked ? 1 : -1)).bind(crosshairId);
    if (!q.next()) {
      if (StoreStatus s = q.status(); !s.ok()) return s.error();
      return notFoundFailure();
    }
    reply.likesCount = q.integer(0);
    return reply;
  });
}

Result<ImportCount, StoreFailure> SqliteRepository::recordImport(int64_t crosshairId,
                                                                 std::string_view importerKey,
                                                                 int64_t now) {
  return write<ImportCount>([&](SqliteConnection& db) -> Result<ImportCount, StoreFailure> {
    int64_t count = 0;
    {
      // Besides detecting an unknown crosshair, this keeps the current count for the answer to a
      // repeated import.
      SqliteQuery q(db, "SELECT downloads_count FROM crosshairs WHERE id = ?");
      q.bind(crosshairId);
      if (!q.next()) {
        if (StoreStatus s = q.status(); !s.ok()) return s.error();
        return notFoundFailure();
      }
      count = q.integer(0);
    }
    {
      SqliteQuery q(db,
                    "INSERT INTO imports (crosshair_id, importer, created_at) VALUES (?, ?, ?) "
                    "ON CONFLICT DO NOTHING");
      q.bind(crosshairId).bind(importerKey).bind(now);
      if (StoreStatus s = q.run(); !s.ok()) return s.error();
    }
    // The primary key on crosshair and importer makes a repeat insert do nothing, which shows up
    // as 0 changes. From a count of 12, a new importer gets 13 and true; the same importer again
    // gets 13 and false.
    if (db.changes() == 0) return ImportCount{count, false};
    SqliteQuery q(db,
                  "UPDATE crosshairs SET downloads_count = downloads_count + 1 WHERE id = ? "
                  "RETURNING downloads_count");
    q.bind(crosshairId);
    if (!q.next()) {
      if (StoreStatus s = q.status(); !s.ok()) return s.error();
      return notFoundFailure();
    }
    return ImportCount{q.integer(0), true};
  });
}

// --- Google sessions --------------------------------------------------------------------------

StoreStatus SqliteRepository::addGoogleSession(const GoogleSessionRecord& s) {
  return write<StoreDone>([&](SqliteConnection& db) {
    SqliteQuery q(
        db,
        "INSERT INTO google_sessions (id_hash, state_hash, code_verifier, status, "
        "user_id, error, created_at, expires_at, starter) VALUES (?, ?, ?, ?, NULL, '', ?, ?, ?)");
    // Other queries compare the status with the literal 'pending', so googleStatusText must give
    // exactly that text for a pending session.
    q.bind(std::string_view(s.idHash))
        .bind(std::string_view(s.stateHash))
        .bind(std::string_view(s.codeVerifier))
        .bind(std::string_view(googleStatusText(s.status)))
        .bind(s.createdAt)
        .bind(s.expiresAt)
        .bind(std::string_view(s.starter));
    return q.run();
  });
}

Result<GoogleSessionRecord, StoreFailure> SqliteRepository::findPendingGoogleSession(
    std::string_view stateHash, int64_t now) {
  return read<GoogleSessionRecord>([&](SqliteConnection& db) {
    // Matches until the session is finished or expires: finishGoogleSession clears state_hash, so
    // the same state cannot be found again. A session expiring at 100 is no longer found when now
    // is 100.
    static const std::string sql = std::string(kGoogleColumns) +
                                   " WHERE state_hash = ? AND status = 'pending' AND "
                                   "expires_at > ?";
    SqliteQuery q(db, sql.c_str());
    q.bind(stateHash).bind(now);
    return single<GoogleSessionRecord>(q, readGoogleSession);
  });
}

StoreStatus SqliteRepository::finishGoogleSession(std::string_view idHash, int64_t userId,
                                                  std::string_view error) {
  return write<StoreDone>([&](SqliteConnection& db) -> StoreStatus {
    {
      // The pending condition lets just the first outcome through; a second call changes no row,
      // gets NotFound and leaves the stored result alone. Several finished sessions can share a
      // NULL state_hash, since UNIQUE does not compare NULLs.
      SqliteQuery q(db,
                    "UPDATE google_sessions SET status = ?, user_id = ?, error = ?, "
                    "state_hash = NULL WHERE id_hash = ? AND status = 'pending'");
      q.bind(std::string_view(userId > 0 ? "succeeded" : "failed"));
      // A positive userId decides that the session succeeded. Otherwise user_id must be NULL,
      // because 0 would point to no user and break the foreign key.
      if (userId > 0) {
        q.bind(userId);
      } else {
        q.bindNull();
      }
      q.bind(error).bind(idHash);
      if (StoreStatus s = q.run(); !s.ok()) return s;
    }
    if (db.changes() == 0) return notFoundFailure();
    return storeOk();
  });
}

Result<GoogleSessionRecord, StoreFailure> SqliteRepository::takeGoogleSession(
    std::string_view idHash, int64_t now) {
  // Reading and deleting share one transaction, so a finished session is handed out once even if
  // two callers ask at the same time; the later one gets NotFound.
  return write<GoogleSessionRecord>(
      [&](SqliteConnection& db) -> Result<GoogleSessionRecord, StoreFailure> {
        static const std::string sql =
            std::string(kGoogleColumns) + " WHERE id_hash = ? AND expires_at > ?";
        // The lambda ends the SELECT before the row is deleted, while the record it read lives on
        // in found.
        Result<GoogleSessionRecord, StoreFailure> found = [&] {
          SqliteQuery q(db, sql.c_str());
          q.bind(idHash).bind(now);
          return single<GoogleSessionRecord>(q, readGoogleSession);
        }();
        // A pending session is returned but left in place, so the caller can ask again until it is
        // finished or expires.
        if (!found.ok() || found->status == GoogleSessionStatus::Pending) return found;
        SqliteQuery q(db, "DELETE FROM google_sessions WHERE id_hash = ?");
        q.bind(idHash);
        // If the delete fails, write() rolls back and the caller gets the error instead of the
        // record, so the outcome can still be collected later.
        if (StoreStatus s = q.run(); !s.ok()) return s.error();
        return found;
      });
}

StoreStatus SqliteRepository::deleteExpiredGoogleSessions(int64_t now) {
  return write<StoreDone>([&](SqliteConnection& db) {
    // Removes pending and finished sessions alike. The inclusive bound is the exact complement of
    // the expires_at > ? test in the lookups, so no session that can still be found is deleted.
    SqliteQuery q(db, "DELETE FROM google_sessions WHERE expires_at <= ?");
    q.bind(now);
    return q.run();
  });
}

}  // namespace pinmark::server
