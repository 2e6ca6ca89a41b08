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
  // Only the first row is read; the queries passed here match at most one, through a unique key, a
  // grouping by user id or LIMIT 1.
  if (q.Next()) return reader(q);
  // Next returns false both at the end and on an error, so the status is checked before a missing
  // row is reported as NotFound.
  if (StoreStatus s = q.Status(); !s.ok()) return s.error();
  return NotFoundFailure();
}

// In UpdateCrosshair a NULL makes COALESCE(?, column) keep the stored value, while a text that is
// present replaces it, even when it is empty.
void bindOptionalText(SqliteQuery& q, const std::optional<std::string>& v) {
  if (v) {
    q.Bind(std::string_view(*v));
  } else {
    q.BindNull();
  }
}

// --- Statements -------------------------------------------------------------------------------

const std::string& crosshairSelect() {
  // Built once, on first use. Being static matters: Prepared keeps the c_str() pointer as its key,
  // so the text must stay at one address for as long as connections live.
  static const std::string sql = CrosshairSelectSql(SqlDialect::Sqlite);
  return sql;
}

const std::string& byIdSql() {
  // The viewer's id is bound first, as ?1, so the conditions added here start at ?2.
  static const std::string sql = crosshairSelect() + " WHERE c.id = ?2";
  return sql;
}

const std::string& byCodeSql() {
  static const std::string sql = crosshairSelect() + " WHERE c.share_code = ?2";
  return sql;
}

const std::string& ownPublicSql() {
  // Takes the same four parameters as ownAllSql, so ListOwnCrosshairs can choose either text and
  // bind once. The order differs: highest id first here, lowest first there.
  static const std::string sql = crosshairSelect() +
                                 " WHERE c.user_id = ?2 AND c.is_public = 1 ORDER BY c.id DESC"
                                 " LIMIT ?3 OFFSET ?4";
  return sql;
}

const std::string& ownAllSql() {
  static const std::string sql =
      crosshairSelect() + " WHERE c.user_id = ?2 ORDER BY c.id ASC LIMIT ?3 OFFSET ?4";
  return sql;
}

const std::array<std::string, kBrowseShapes>& browseItemsSql() {
  // One text per browse shape, with entry i built from BrowseShapeAt(i). BrowsePublicCrosshairs
  // looks entries up by BrowseShapeIndex, so the two functions have to be inverses of each other.
  static const std::array<std::string, kBrowseShapes> sql = [] {
    std::array<std::string, kBrowseShapes> a;
    for (int i = 0; i < kBrowseShapes; ++i)
      a[static_cast<size_t>(i)] = BrowseItemsSql(SqlDialect::Sqlite, BrowseShapeAt(i));
    return a;
  }();
  return sql;
}

const std::array<std::string, kBrowseShapes>& browseCountSql() {
  // Indexed like browseItemsSql, so one index picks both the count and the items of a shape.
  static const std::array<std::string, kBrowseShapes> sql = [] {
    std::array<std::string, kBrowseShapes> a;
    for (int i = 0; i < kBrowseShapes; ++i)
      a[static_cast<size_t>(i)] = BrowseCountSql(SqlDialect::Sqlite, BrowseShapeAt(i));
    return a;
  }();
  return sql;
}

// Takes the caller's connection so that a write can read back its own row before COMMIT; another
// connection from the pool would not see it yet.
Result<CrosshairRecord, StoreFailure> findById(SqliteConnection& db, int64_t id, int64_t viewerId) {
  SqliteQuery q(db, byIdSql().c_str());
  q.Bind(viewerId).Bind(id);
  return single<CrosshairRecord>(q, ReadCrosshair);
}

// Brings the schema up to date in one transaction, so a script that fails leaves the database as
// it was. With version 1 recorded, scripts 2 and 3 run and each adds a row; with 3 recorded, none
// runs.
StoreStatus migrate(SqliteConnection& db, int64_t now) {
  // The write lock is taken before the version is read. A second process starting at the same time
  // waits here and then finds the migrations already recorded, instead of applying them twice.
  if (StoreStatus s = db.Exec("BEGIN IMMEDIATE"); !s.ok()) return s;
  // The rollback's own result is dropped so that the first error is the one reported.
  auto fail = [&db](StoreStatus s) {
    (void)db.Exec("ROLLBACK");
    return s;
  };
  StoreStatus s = db.Exec(
      "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
      "name TEXT NOT NULL, applied_at INTEGER NOT NULL)");
  if (!s.ok()) return fail(s);
  int64_t current = 0;
  {
    // A new table has no rows and MAX gives NULL, so COALESCE yields 0 and all scripts run. The
    // block ends this read before the schema changes.
    SqliteQuery q(db, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    if (q.Next()) current = q.Int(0);
    if (StoreStatus qs = q.Status(); !qs.ok()) return fail(qs);
  }
  const std::span<const Migration> all = SqliteMigrations();
  // A database at version 4 is refused by a server whose list ends at 3, since this code does not
  // know what the later script changed.
  if (current > all.back().version) {
    return fail(StoreFailed("the database schema (version " + std::to_string(current) +
                            ") is newer than this server (version " +
                            std::to_string(all.back().version) + ")"));
  }
  for (const Migration& m : all) {
    if (m.version <= current) continue;
    if (StoreStatus ms = db.Exec(m.sql); !ms.ok()) return fail(ms);
    // The destructor resets the statement at the end of each pass, so the next pass can bind it
    // again and no insert is still active at COMMIT.
    SqliteQuery q(db, "INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)");
    q.Bind(static_cast<int64_t>(m.version)).Bind(std::string_view(m.name)).Bind(now);
    if (StoreStatus qs = q.Run(); !qs.ok()) return fail(qs);
  }
  return db.Exec("COMMIT");
}

}  // namespace

// --- Connections ------------------------------------------------------------------------------

Result<std::unique_ptr<SqliteRepository>, StoreFailure> SqliteRepository::Open(
    const std::string& path, int64_t now) {
  std::unique_ptr<SqliteRepository> repo(new SqliteRepository(path));
  // The pool is still empty, so this opens the file and a bad path shows up at startup.
  Result<std::unique_ptr<SqliteConnection>, StoreFailure> conn = repo->take();
  if (!conn.ok()) return conn.error();
  // On failure conn is destroyed instead of going back to the pool; closing it also ends a
  // transaction whose COMMIT failed.
  if (StoreStatus s = migrate(**conn, now); !s.ok()) return s.error();
  repo->giveBack(std::move(*conn));
  return repo;
}

// Gives the caller sole use of a connection until giveBack. A new one is opened only when none is
// idle, so the number of connections follows the peak of simultaneous calls.
Result<std::unique_ptr<SqliteConnection>, StoreFailure> SqliteRepository::take() {
  {
    std::lock_guard<std::mutex> lock(poolMutex_);
    if (!idle_.empty()) {
      std::unique_ptr<SqliteConnection> c = std::move(idle_.back());
      idle_.pop_back();
      return c;
    }
  }
  // Opening happens outside the lock, so other threads can take and return connections meanwhile.
  return SqliteConnection::Open(path_);
}

// The connection must come back without an open transaction or a live SqliteQuery, because the
// next caller uses it as it is.
void SqliteRepository::giveBack(std::unique_ptr<SqliteConnection> conn) {
  std::lock_guard<std::mutex> lock(poolMutex_);
  idle_.push_back(std::move(conn));
}

template <class T, class Fn>
Result<T, StoreFailure> SqliteRepository::read(Fn&& fn) {
  // No transaction is opened here, so when fn runs several statements each one reads the database
  // as it stands at that moment.
  Result<std::unique_ptr<SqliteConnection>, StoreFailure> conn = take();
  if (!conn.ok()) return conn.error();
  Result<T, StoreFailure> result = fn(**conn);
  giveBack(std::move(*conn));
  return result;
}

template <class T, class Fn>
Result<T, StoreFailure> SqliteRepository::write(Fn&& fn) {
  // Writers of this process queue here rather than inside SQLite's busy wait. The mutex is not
  // recursive, so fn must work on the connection it is given and not call another writing method
  // of the repository, which would block forever.
  std::lock_guard<std::mutex> lock(writeMutex_);
  Result<std::unique_ptr<SqliteConnection>, StoreFailure> conn = take();
  if (!conn.ok()) return conn.error();
  SqliteConnection& db = **conn;
  // The inner lambda gives the transaction several exits while the connection is still handed back
  // in one place below.
  Result<T, StoreFailure> result = [&]() -> Result<T, StoreFailure> {
    // IMMEDIATE takes the write lock at the start, so what fn reads cannot be changed by another
    // process before fn writes.
    if (StoreStatus s = db.Exec("BEGIN IMMEDIATE"); !s.ok()) return s.error();
    // Queries created inside fn are destroyed when it returns. COMMIT needs that: SQLite refuses
    // it while a writing statement, such as an INSERT with RETURNING stepped once, is unfinished.
    Result<T, StoreFailure> r = fn(db);
    // Any failure undoes the whole call, including NotFound and LimitReached, so fn may return one
    // after it has already changed rows.
    if (!r.ok()) {
      (void)db.Exec("ROLLBACK");
      return r;
    }
    // A failed COMMIT can leave the transaction open, and the next BEGIN on this connection would
    // then fail; hence the rollback.
    if (StoreStatus s = db.Exec("COMMIT"); !s.ok()) {
      (void)db.Exec("ROLLBACK");
      return s.error();
    }
    return r;
  }();
  giveBack(std::move(*conn));
  return result;
}

// --- Accounts ---------------------------------------------------------------------------------

Result<UserRecord, StoreFailure> SqliteRepository::CreateUser(const NewUser& user) {
  return write<UserRecord>([&](SqliteConnection& db) -> Result<UserRecord, StoreFailure> {
    // A name, email or Google subject already in use comes back as a Duplicate failure naming
    // username_key, email_key or google_subject.
    SqliteQuery q(db,
                  "INSERT INTO users (username, username_key, email, email_key, password_hash, "
                  "google_subject, created_at) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id");
    q.Bind(std::string_view(user.username))
        .Bind(std::string_view(user.usernameKey))
        .Bind(std::string_view(user.email))
        .Bind(std::string_view(user.emailKey));
    // No password is stored as NULL, and kUserColumns turns it back into an empty text.
    if (user.passwordHash.empty()) {
      q.BindNull();
    } else {
      q.Bind(std::string_view(user.passwordHash));
    }
    // NULL is needed here because the column is UNIQUE: SQLite accepts many NULLs in it but only
    // one row with an empty text.
    if (user.googleSubject.empty()) {
      q.BindNull();
    } else {
      q.Bind(std::string_view(user.googleSubject));
    }
    q.Bind(user.createdAt);
    // RETURNING makes the insert produce a row, so it is stepped with Next and not with Run.
    if (!q.Next()) {
      if (StoreStatus s = q.Status(); !s.ok()) return s.error();
      return StoreFailed("sqlite: insert returned no id");
    }
    // The id is the only value the database assigns; the rest is copied from the input, which
    // saves a second query.
    UserRecord u;
    u.id = q.Int(0);
    u.username = user.username;
    u.email = user.email;
    u.passwordHash = user.passwordHash;
    u.googleSubject = user.googleSubject;
    u.createdAt = user.createdAt;
    return u;
  });
}

Result<UserRecord, StoreFailure> SqliteRepository::FindUserByLoginKey(std::string_view key) {
  return read<UserRecord>([&](SqliteConnection& db) {
    static const std::string sql =
        std::string(kUserColumns) + " WHERE username_key = ?1 OR email_key = ?1 LIMIT 1";
    // The text uses ?1 twice, so one Bind serves both comparisons. The key is compared as given
    // and must already be in the form kept in the key columns.
    SqliteQuery q(db, sql.c_str());
    q.Bind(key);
    return single<UserRecord>(q, ReadUser);
  });
}

Result<UserRecord, StoreFailure> SqliteRepository::FindUserById(int64_t id) {
  return read<UserRecord>([&](SqliteConnection& db) {
    static const std::string sql = std::string(kUserColumns) + " WHERE id = ?";
    SqliteQuery q(db, sql.c_str());
    q.Bind(id);
    return single<UserRecord>(q, ReadUser);
  });
}

Result<UserRecord, StoreFailure> SqliteRepository::FindUserByGoogleSubject(
    std::string_view subject) {
  return read<UserRecord>([&](SqliteConnection& db) {
    static const std::string sql = std::string(kUserColumns) + " WHERE google_subject = ?";
    SqliteQuery q(db, sql.c_str());
    // An account created without a Google subject holds NULL, which '=' does not match, so this
    // lookup cannot return it.
    q.Bind(subject);
    return single<UserRecord>(q, ReadUser);
  });
}

Result<UserProfile, StoreFailure> SqliteRepository::ProfileTotals(int64_t userId) {
  return read<UserProfile>([&](SqliteConnection& db) {
    // The is_public test belongs to the join, not to WHERE: a user without public crosshairs still
    // gets a row, with COUNT(c.id) 0 and the NULL sums turned into 0. In WHERE the user would
    // vanish and read as NotFound. Public crosshairs with 3 and 5 likes and a private one with 9
    // give 2 uploads and 8 likes.
    SqliteQuery q(db,
                  "SELECT u.id, u.username, COUNT(c.id), COALESCE(SUM(c.likes_count), 0), "
                  "COALESCE(SUM(c.downloads_count), 0) FROM users u "
                  "LEFT JOIN crosshairs c ON c.user_id = u.id AND c.is_public = 1 "
                  "WHERE u.id = ? GROUP BY u.id, u.username");
    q.Bind(userId);
    return single<UserProfile>(q, ReadProfileTotals);
  });
}

// --- Bearer tokens ----------------------------------------------------------------------------

StoreStatus SqliteRepository::AddSessionToken(const SessionTokenRecord& token) {
  return write<StoreDone>([&](SqliteConnection& db) {
    // A hash that is already stored gives a Duplicate failure on token_hash; an unknown user
    // breaks the foreign key and gives Failed.
    SqliteQuery q(db,
                  "INSERT INTO session_tokens (token_hash, user_id, created_at, expires_at) "
                  "VALUES (?, ?, ?, ?)");
    q.Bind(std::string_view(token.tokenHash))
        .Bind(token.userId)
        .Bind(token.createdAt)
        .Bind(token.expiresAt);
    return q.Run();
  });
}

Result<TokenOwner, StoreFailure> SqliteRepository::FindSessionToken(std::string_view tokenHash) {
  return read<TokenOwner>([&](SqliteConnection& db) {
    // Expired tokens are returned too, with their expiry in expiresAt, so the caller has to
    // compare it with the clock. The password hash and the subject may be NULL here, which Text
    // reads as empty.
    SqliteQuery q(db,
                  "SELECT u.id, u.username, u.email, u.password_hash, u.google_subject, "
                  "u.created_at, t.expires_at FROM session_tokens t "
                  "JOIN users u ON u.id = t.user_id WHERE t.token_hash = ?");
    q.Bind(tokenHash);
    return single<TokenOwner>(q, ReadTokenOwner);
  });
}

StoreStatus SqliteRepository::DeleteExpiredSessionTokens(int64_t now) {
  return write<StoreDone>([&](SqliteConnection& db) {
    // A token counts as expired at its exact expiry time: with now = 100, one expiring at 100 is
    // deleted and one at 101 stays.
    SqliteQuery q(db, "DELETE FROM session_tokens WHERE expires_at <= ?");
    q.Bind(now);
    return q.Run();
  });
}

StoreStatus SqliteRepository::DeleteSessionToken(std::string_view tokenHash) {
  return write<StoreDone>([&](SqliteConnection& db) {
    // Deleting a hash that is not stored still succeeds, so a repeated call does no harm.
    SqliteQuery q(db, "DELETE FROM session_tokens WHERE token_hash = ?");
    q.Bind(tokenHash);
    return q.Run();
  });
}

StoreStatus SqliteRepository::DeleteUserSessionTokens(int64_t userId) {
  return write<StoreDone>([&](SqliteConnection& db) {
    SqliteQuery q(db, "DELETE FROM session_tokens WHERE user_id = ?");
    q.Bind(userId);
    return q.Run();
  });
}

// --- Crosshairs -------------------------------------------------------------------------------

Result<CrosshairRecord, StoreFailure> SqliteRepository::CreateCrosshair(const NewCrosshair& c) {
  return write<CrosshairRecord>([&](SqliteConnection& db) -> Result<CrosshairRecord, StoreFailure> {
    // A maximum of 0 or less means no limit.
    if (c.maxPerOwner > 0) {
      // Writes take turns (BEGIN IMMEDIATE), so the count cannot change before the insert.
      SqliteQuery q(db, "SELECT count(*) FROM crosshairs WHERE user_id = ?");
      q.Bind(c.userId);
      if (!q.Next()) return StoreFailed("sqlite: count returned no row");
      // With a maximum of 50, an owner of 49 may add one more and an owner of 50 is refused.
      if (q.Int(0) >= c.maxPerOwner) return StoreFailure{StoreError::LimitReached, {}};
    }
    int64_t id = 0;
    {
      SqliteQuery q(db,
                    "INSERT INTO crosshairs (share_code, user_id, name, description, game_tag, "
                    "config, is_public, search_text, created_at, updated_at) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id");
      // createdAt is bound twice because a new crosshair's updated_at starts equal to its
      // created_at.
      q.Bind(std::string_view(c.shareCode))
          .Bind(c.userId)
          .Bind(std::string_view(c.name))
          .Bind(std::string_view(c.description))
          .Bind(std::string_view(c.gameTag))
          .Bind(std::string_view(c.configJson))
          .Bind(c.isPublic)
          .Bind(std::string_view(c.searchText))
          .Bind(c.createdAt)
          .Bind(c.createdAt);
      // A share code already in use arrives here as a Duplicate failure on share_code, which the
      // caller can tell from other errors.
      if (!q.Next()) {
        if (StoreStatus s = q.Status(); !s.ok()) return s.error();
        return StoreFailed("sqlite: insert returned no id");
      }
      id = q.Int(0);
    }
    // The row is read back through the shared select because the author and the counters' defaults
    // are not in the input. The owner is passed as the viewer.
    return findById(db, id, c.userId);
  });
}

Result<CrosshairRecord, StoreFailure> SqliteRepository::FindCrosshairById(int64_t id,
                                                                          int64_t viewerId) {
  // No test of is_public is added, so a private crosshair is found as well; the record's isPublic
  // and userId let the caller decide who may see it.
  return read<CrosshairRecord>([&](SqliteConnection& db) { return findById(db, id, viewerId); });
}

Result<CrosshairRecord, StoreFailure> SqliteRepository::FindCrosshairByShareCode(
    std::string_view code, int64_t viewerId) {
  return read<CrosshairRecord>([&](SqliteConnection& db) {
    // As with the lookup by id, private crosshairs are returned to the caller.
    SqliteQuery q(db, byCodeSql().c_str());
    q.Bind(viewerId).Bind(code);
    return single<CrosshairRecord>(q, ReadCrosshair);
  });
}

Result<CrosshairRecord, StoreFailure> SqliteRepository::UpdateCrosshair(
    int64_t id, int64_t ownerId, const CrosshairChanges& ch) {
  return write<CrosshairRecord>([&](SqliteConnection& db) -> Result<CrosshairRecord, StoreFailure> {
    {
      // Absent fields are bound as NULL and keep their stored value, so a change of the name alone
      // leaves description, game tag, config and visibility as they are. search_text and
      // updated_at have no such fallback: ch.searchText must be the full text for the crosshair as
      // it will be after the change.
      SqliteQuery q(db,
                    "UPDATE crosshairs SET name = COALESCE(?, name), "
                    "description = COALESCE(?, description), game_tag = COALESCE(?, game_tag), "
                    "config = COALESCE(?, config), is_public = COALESCE(?, is_public), "
                    "search_text = ?, updated_at = ? WHERE id = ? AND user_id = ?");
      bindOptionalText(q, ch.name);
      bindOptionalText(q, ch.description);
      bindOptionalText(q, ch.gameTag);
      bindOptionalText(q, ch.configJson);
      // This tests whether a value was given, not the value itself; a given false is bound as 0
      // and makes the crosshair private.
      if (ch.isPublic) {
        q.Bind(*ch.isPublic);
      } else {
        q.BindNull();
      }
      q.Bind(std::string_view(ch.searchText)).Bind(ch.updatedAt).Bind(id).Bind(ownerId);
      if (StoreStatus s = q.Run(); !s.ok()) return s.error();
    }
    // Changes counts the rows of the latest completed write on this connection, so it has to be
    // read before another write runs. Zero means that the id does not exist or belongs to someone
    // else, and the caller gets the same answer for both.
    if (db.Changes() == 0) return NotFoundFailure();
    return findById(db, id, ownerId);
  });
}

StoreStatus SqliteRepository::DeleteCrosshair(int64_t id, int64_t ownerId) {
  return write<StoreDone>([&](SqliteConnection& db) -> StoreStatus {
    {
      // The crosshair's likes and imports go with it through ON DELETE CASCADE.
      SqliteQuery q(db, "DELETE FROM crosshairs WHERE id = ? AND user_id = ?");
      q.Bind(id).Bind(ownerId);
      if (StoreStatus s = q.Run(); !s.ok()) return s;
    }
    // Rows removed by the cascade or changed by triggers are not part of this number, so it is 1
    // or 0 for the crosshair itself.
    if (db.Changes() == 0) return NotFoundFailure();
    return StoreOk();
  });
}

Result<CrosshairPage, StoreFailure> SqliteRepository::BrowsePublicCrosshairs(
    const BrowseQuery& query) {
  return read<CrosshairPage>([&](SqliteConnection& db) -> Result<CrosshairPage, StoreFailure> {
    BrowseShape shape;
    shape.sort = query.sort;
    shape.byGame = !query.gameTag.empty();
    shape.bySearch = !query.search.empty();
    // The shape depends only on the sort and on which filters are present, so the texts are fixed
    // and the filter values travel as parameters.
    const size_t index = static_cast<size_t>(BrowseShapeIndex(shape));
    CrosshairPage page;
    {
      SqliteQuery q(db, browseCountSql()[index].c_str());
      // The count takes a game tag unless there is a search without a game. With neither filter
      // the empty tag is still bound, unlike in the items query below. These conditions must match
      // the placeholders that BrowseCountSql writes.
      if (shape.byGame || !shape.bySearch) q.Bind(std::string_view(query.gameTag));
      if (shape.bySearch) q.Bind(std::string_view(query.search));
      if (q.Next()) page.total = q.Int(0);
      if (StoreStatus s = q.Status(); !s.ok()) return s.error();
    }
    // A page beyond the end returns the total and no items without a second query: with 40
    // matches, offset 40 stops here and offset 39 goes on to read one row.
    if (page.total <= query.offset) return page;
    SqliteQuery q(db, browseItemsSql()[index].c_str());
    // Parameters are bound by position: the viewer, the filters present, then limit and offset,
    // the order BrowseItemsSql must use.
    q.Bind(query.viewerId);
    if (shape.byGame) q.Bind(std::string_view(query.gameTag));
    if (shape.bySearch) q.Bind(std::string_view(query.search));
    q.Bind(query.limit).Bind(query.offset);
    while (q.Next())
      page.items.push_back(ReadCrosshair(q));
    // The loop also ends on an error, and without this check a cut-off list would be returned as a
    // full page.
    if (StoreStatus s = q.Status(); !s.ok()) return s.error();
    return page;
  });
}

Result<CrosshairPage, StoreFailure> SqliteRepository::ListOwnCrosshairs(const OwnQuery& query) {
  return read<CrosshairPage>([&](SqliteConnection& db) -> Result<CrosshairPage, StoreFailure> {
    CrosshairPage page;
    {
      SqliteQuery q(db, query.includePrivate ? ownAllSql().c_str() : ownPublicSql().c_str());
      // The owner's id is bound twice, first as the viewer (?1) and then as the owner to filter by
      // (?2).
      q.Bind(query.ownerId)
          .Bind(query.ownerId)
          .Bind(query.limit > 0 ? query.limit : int64_t{-1})  // -1: no limit
          .Bind(query.offset);
      while (q.Next())
        page.items.push_back(ReadCrosshair(q));
      if (StoreStatus s = q.Status(); !s.ok()) return s.error();
    }
    // Without a limit the total is taken from the rows just read, and the count query is skipped.
    if (query.limit <= 0) {
      page.total = static_cast<int64_t>(page.items.size());
      return page;
    }
    // The conditions have to stay the same as those of ownAllSql and ownPublicSql, or the total
    // would not fit the list.
    SqliteQuery q(db, query.includePrivate
                          ? "SELECT count(*) FROM crosshairs WHERE user_id = ?"
                          : "SELECT count(*) FROM crosshairs WHERE user_id = ? AND is_public = 1");
    q.Bind(query.ownerId);
    if (!q.Next()) {
      if (StoreStatus s = q.Status(); !s.ok()) return s.error();
      return StoreFailed("sqlite: count returned no row");
    }
    page.total = q.Int(0);
    return page;
  });
}

namespace {

// The ids as one JSON array parameter, so the statement text never changes.
std::string jsonIdArray(const std::vector<int64_t>& ids) {
  // The ids 3 and 7 give "[3,7]" and an empty list gives "[]"; integers need no escaping.
  std::string out = "[";
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) out.push_back(',');
    out += std::to_string(ids[i]);
  }
  out.push_back(']');
  return out;
}

}  // namespace

Result<std::vector<int64_t>, StoreFailure> SqliteRepository::LikedAmong(
    int64_t userId, const std::vector<int64_t>& ids) {
  // No ids, or a user id of 0 or less, is answered without taking a connection.
  if (ids.empty() || userId <= 0) return std::vector<int64_t>{};
  return read<std::vector<int64_t>>(
      [&](SqliteConnection& db) -> Result<std::vector<int64_t>, StoreFailure> {
        // json_each turns the array into one row per id. The result rows come from likes, where a
        // crosshair and a user form the primary key, so an id repeated in the input is returned
        // once. No order is promised.
        SqliteQuery q(db,
                      "SELECT crosshair_id FROM likes WHERE user_id = ? AND crosshair_id IN "
                      "(SELECT value FROM json_each(?))");
        // The JSON text is a temporary that ends with this statement; Bind has copied it by then.
        q.Bind(userId).Bind(std::string_view(jsonIdArray(ids)));
        std::vector<int64_t> liked;
        while (q.Next())
          liked.push_back(q.Int(0));
        if (StoreStatus s = q.Status(); !s.ok()) return s.error();
        return liked;
      });
}

Result<LikeReply, StoreFailure> SqliteRepository::ToggleLike(int64_t crosshairId, int64_t userId,
                                                             int64_t now) {
  return write<LikeReply>([&](SqliteConnection& db) -> Result<LikeReply, StoreFailure> {
    {
      // Checking first gives NotFound for a missing crosshair; otherwise the insert below would
      // fail on the foreign key and read as a general error.
      SqliteQuery q(db, "SELECT 1 FROM crosshairs WHERE id = ?");
      q.Bind(crosshairId);
      if (!q.Next()) {
        if (StoreStatus s = q.Status(); !s.ok()) return s.error();
        return NotFoundFailure();
      }
    }
    LikeReply reply;
    {
      // The delete doubles as the test for an existing like: one row removed means the user had
      // liked the crosshair, none means a like has to be added.
      SqliteQuery q(db, "DELETE FROM likes WHERE crosshair_id = ? AND user_id = ?");
      q.Bind(crosshairId).Bind(userId);
      if (StoreStatus s = q.Run(); !s.ok()) return s.error();
    }
    if (db.Changes() == 0) {
      SqliteQuery q(db, "INSERT INTO likes (crosshair_id, user_id, created_at) VALUES (?, ?, ?)");
      q.Bind(crosshairId).Bind(userId).Bind(now);
      if (StoreStatus s = q.Run(); !s.ok()) return s.error();
      reply.Liked = true;
    }
    // likes_count is a stored copy of the number of rows in likes, so it moves in the same
    // transaction as the row. From a count of 4, a new like gives 5, and the user's next call
    // deletes the row and brings it back to 4.
    SqliteQuery q(db,
                  "UPDATE crosshairs SET likes_count = likes_count + ? WHERE id = ? "
                  "RETURNING likes_count");
    q.Bind(static_cast<int64_t>(reply.Liked ? 1 : -1)).Bind(crosshairId);
    if (!q.Next()) {
      if (StoreStatus s = q.Status(); !s.ok()) return s.error();
      return NotFoundFailure();
    }
    reply.LikesCount = q.Int(0);
    return reply;
  });
}

Result<ImportCount, StoreFailure> SqliteRepository::RecordImport(int64_t crosshairId,
                                                                 std::string_view importerKey,
                                                                 int64_t now) {
  return write<ImportCount>([&](SqliteConnection& db) -> Result<ImportCount, StoreFailure> {
    int64_t count = 0;
    {
      // This read serves twice: it detects a missing crosshair, and it keeps the count to return
      // when the importer is already known.
      SqliteQuery q(db, "SELECT downloads_count FROM crosshairs WHERE id = ?");
      q.Bind(crosshairId);
      if (!q.Next()) {
        if (StoreStatus s = q.Status(); !s.ok()) return s.error();
        return NotFoundFailure();
      }
      count = q.Int(0);
    }
    {
      // The primary key is the crosshair and the importer together, so a repeated import
      // conflicts, inserts nothing and leaves Changes at 0.
      SqliteQuery q(db,
                    "INSERT INTO imports (crosshair_id, importer, created_at) VALUES (?, ?, ?) "
                    "ON CONFLICT DO NOTHING");
      q.Bind(crosshairId).Bind(importerKey).Bind(now);
      if (StoreStatus s = q.Run(); !s.ok()) return s.error();
    }
    // An importer is counted once per crosshair: with 7 downloads, the first import returns 8 and
    // true, and a repeat by the same importer returns 8 and false.
    if (db.Changes() == 0) return ImportCount{count, false};
    SqliteQuery q(db,
                  "UPDATE crosshairs SET downloads_count = downloads_count + 1 WHERE id = ? "
                  "RETURNING downloads_count");
    q.Bind(crosshairId);
    if (!q.Next()) {
      if (StoreStatus s = q.Status(); !s.ok()) return s.error();
      return NotFoundFailure();
    }
    return ImportCount{q.Int(0), true};
  });
}

// --- Google sessions --------------------------------------------------------------------------

StoreStatus SqliteRepository::AddGoogleSession(const GoogleSessionRecord& s) {
  return write<StoreDone>([&](SqliteConnection& db) {
    // A new session has no user and no error yet, so s.userId and s.error are ignored.
    SqliteQuery q(
        db,
        "INSERT INTO google_sessions (id_hash, state_hash, code_verifier, status, "
        "user_id, error, created_at, expires_at, starter) VALUES (?, ?, ?, ?, NULL, '', ?, ?, ?)");
    q.Bind(std::string_view(s.idHash))
        .Bind(std::string_view(s.stateHash))
        .Bind(std::string_view(s.codeVerifier))
        .Bind(std::string_view(GoogleStatusText(s.status)))
        .Bind(s.createdAt)
        .Bind(s.expiresAt)
        .Bind(std::string_view(s.starter));
    return q.Run();
  });
}

Result<GoogleSessionRecord, StoreFailure> SqliteRepository::FindPendingGoogleSession(
    std::string_view stateHash, int64_t now) {
  return read<GoogleSessionRecord>([&](SqliteConnection& db) {
    // The status literal must equal what GoogleStatusText gives for Pending. FinishGoogleSession
    // sets state_hash to NULL, so a state is no longer found once its session is finished.
    static const std::string sql = std::string(kGoogleColumns) +
                                   " WHERE state_hash = ? AND status = 'pending' AND "
                                   "expires_at > ?";
    SqliteQuery q(db, sql.c_str());
    q.Bind(stateHash).Bind(now);
    return single<GoogleSessionRecord>(q, ReadGoogleSession);
  });
}

StoreStatus SqliteRepository::FinishGoogleSession(std::string_view idHash, int64_t userId,
                                                  std::string_view error) {
  return write<StoreDone>([&](SqliteConnection& db) -> StoreStatus {
    {
      // The test for 'pending' lets a session be finished once: a second call matches no row and
      // returns NotFound, and the first outcome stays.
      SqliteQuery q(db,
                    "UPDATE google_sessions SET status = ?, user_id = ?, error = ?, "
                    "state_hash = NULL WHERE id_hash = ? AND status = 'pending'");
      // A positive user id alone decides success. Both texts must be ones that
      // GoogleStatusFromText understands.
      q.Bind(std::string_view(userId > 0 ? "succeeded" : "failed"));
      if (userId > 0) {
        q.Bind(userId);
      } else {
        // user_id refers to users, so a failed sign-in stores NULL rather than 0, which would need
        // a matching user. kGoogleColumns reads it back as 0.
        q.BindNull();
      }
      q.Bind(error).Bind(idHash);
      if (StoreStatus s = q.Run(); !s.ok()) return s;
    }
    if (db.Changes() == 0) return NotFoundFailure();
    return StoreOk();
  });
}

Result<GoogleSessionRecord, StoreFailure> SqliteRepository::TakeGoogleSession(
    std::string_view idHash, int64_t now) {
  // A finished session is handed out once. Reading and deleting share one write transaction, so of
  // two simultaneous calls only the first gets the record and the other finds nothing.
  return write<GoogleSessionRecord>(
      [&](SqliteConnection& db) -> Result<GoogleSessionRecord, StoreFailure> {
        static const std::string sql =
            std::string(kGoogleColumns) + " WHERE id_hash = ? AND expires_at > ?";
        // The lambda limits the query's life, so the select is reset before the delete runs.
        Result<GoogleSessionRecord, StoreFailure> found = [&] {
          SqliteQuery q(db, sql.c_str());
          q.Bind(idHash).Bind(now);
          return single<GoogleSessionRecord>(q, ReadGoogleSession);
        }();
        // A pending session is returned but kept, so the caller can ask again until the sign-in is
        // finished.
        if (!found.ok() || found->status == GoogleSessionStatus::Pending) return found;
        SqliteQuery q(db, "DELETE FROM google_sessions WHERE id_hash = ?");
        q.Bind(idHash);
        if (StoreStatus s = q.Run(); !s.ok()) return s.error();
        return found;
      });
}

StoreStatus SqliteRepository::DeleteExpiredGoogleSessions(int64_t now) {
  return write<StoreDone>([&](SqliteConnection& db) {
    // The boundary complements the lookups above, which require expires_at > now, so no session
    // they could still return is deleted.
    SqliteQuery q(db, "DELETE FROM google_sessions WHERE expires_at <= ?");
    q.Bind(now);
    return q.Run();
  });
}

}  // namespace pinmark::server
