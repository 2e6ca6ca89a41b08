// The PostgreSQL implementation of the repository.
#include "server/storage/postgres_repository.h"

#include <algorithm>
#include <array>
#include <limits>

#include "server/storage/crosshair_sql.h"
#include "server/storage/migrations.h"
#include "server/storage/row_reader.h"

namespace pinmark::server {

namespace {

// --- Rows ------------------------------------------------------------------------------------

// The single row of a result, NotFound when there is none.
template <class T, class Reader>
Result<T, StoreFailure> single(Result<PgResult, StoreFailure> r, Reader reader) {
  // A failed query and an empty result stay distinct failures. Rows after the first are ignored,
  // so the statement must select by a unique key or limit itself to one.
  if (!r.ok()) return r.error();
  if (r->Rows() == 0) return NotFoundFailure();
  return reader(PgRow(*r, 0));
}

// Success here means only that the statement ran; zero rows touched is success too. Methods that
// must report a missing row check Affected themselves.
StoreStatus done(const Result<PgResult, StoreFailure>& r) {
  if (!r.ok()) return r.error();
  return StoreOk();
}

// --- Statements -------------------------------------------------------------------------------

const std::string& crosshairSelect() {
  // The text is built once and kept for the life of the process. PgConnection finds prepared
  // statements by address, so the c_str() passed to it has to stay the same on every call; a
  // string built per call would break that.
  static const std::string sql = CrosshairSelectSql(SqlDialect::Postgres);
  return sql;
}

const std::string& byIdSql() {
  // $1 is already taken by the viewer id inside the select list, so conditions start at $2.
  static const std::string sql = crosshairSelect() + " WHERE c.id = $2";
  return sql;
}

const std::string& byCodeSql() {
  static const std::string sql = crosshairSelect() + " WHERE c.share_code = $2";
  return sql;
}

const std::string& ownPublicSql() {
  // The public list runs newest first, the owner's full list below oldest first. Ordering by the
  // unique id leaves no ties, so rows cannot swap places between pages.
  static const std::string sql =
      crosshairSelect() +
      " WHERE c.user_id = $2 AND c.is_public ORDER BY c.id DESC LIMIT $3 OFFSET $4";
  return sql;
}

const std::string& ownAllSql() {
  static const std::string sql =
      crosshairSelect() + " WHERE c.user_id = $2 ORDER BY c.id ASC LIMIT $3 OFFSET $4";
  return sql;
}

template <std::string (*Make)(SqlDialect, const BrowseShape&)>
const std::array<std::string, kBrowseShapes>& browseSql() {
  // One table exists per Make function, filled on first use. Position i holds the shape
  // BrowseShapeAt(i), the inverse of BrowseShapeIndex: a sort with value 1, a game filter and no
  // search is at 1 * 4 + 2 = 6.
  static const std::array<std::string, kBrowseShapes> sql = [] {
    std::array<std::string, kBrowseShapes> a;
    for (int i = 0; i < kBrowseShapes; ++i)
      a[static_cast<size_t>(i)] = Make(SqlDialect::Postgres, BrowseShapeAt(i));
    return a;
  }();
  return sql;
}

// Takes the caller's connection so that the read happens inside its transaction and sees its
// uncommitted rows. Calling FindCrosshairById from there would take a second connection from the
// pool.
Result<CrosshairRecord, StoreFailure> findById(PgConnection& db, int64_t id, int64_t viewerId) {
  return single<CrosshairRecord>(db.Query(byIdSql().c_str(), PgParams().Add(viewerId).Add(id)),
                                 ReadCrosshair);
}

// Any constant: the advisory lock that serialises migrations of every instance.
constexpr const char* kMigrationLock = "SELECT pg_advisory_lock(7244381529)";
// The number must equal the one in kMigrationLock. The lock belongs to the session, not to a
// transaction, so neither COMMIT nor ROLLBACK releases it.
constexpr const char* kMigrationUnlock = "SELECT pg_advisory_unlock(7244381529)";

StoreStatus migrate(PgConnection& db, int64_t now) {
  // The lock comes before the version is read: a second server starting at the same moment waits
  // here and then sees the versions the first one recorded.
  if (StoreStatus s = db.Exec(kMigrationLock); !s.ok()) return s;
  // Every return after the lock goes through finish. The connection goes on to the pool, and a
  // lock left on it would block the start of other instances for as long as the session lives.
  auto finish = [&db](StoreStatus s) {
    (void)db.Exec(kMigrationUnlock);
    return s;
  };
  StoreStatus s = db.Exec(
      "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
      "name TEXT NOT NULL, applied_at BIGINT NOT NULL)");
  if (!s.ok()) return finish(s);
  // A new database has no rows, so the version is 0 and every migration runs.
  Result<PgResult, StoreFailure> current =
      db.Query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations", PgParams());
  if (!current.ok()) return finish(current.error());
  const int64_t version = current->Int(0, 0);
  const std::span<const Migration> all = PostgresMigrations();
  if (version > all.back().version) {
    return finish(StoreFailed("the database schema (version " + std::to_string(version) +
                              ") is newer than this server (version " +
                              std::to_string(all.back().version) + ")"));
  }
  for (const Migration& m : all) {
    // A database at version 1 skips the first entry and applies 2 and 3, in that order.
    if (m.version <= version) continue;
    if (StoreStatus b = db.Exec("BEGIN"); !b.ok()) return finish(b);
    // PostgreSQL rolls back schema changes like any others, so a script that fails halfway leaves
    // nothing behind.
    StoreStatus applied = db.Exec(m.sql);
    if (applied.ok()) {
      // The version row is written in the same transaction as the change it records; neither can
      // be committed without the other.
      applied = done(db.Query(
          "INSERT INTO schema_migrations (version, name, applied_at) VALUES ($1, $2, $3)",
          PgParams().Add(static_cast<int64_t>(m.version)).Add(std::string_view(m.name)).Add(now)));
    }
    if (applied.ok()) applied = db.Exec("COMMIT");
    if (!applied.ok()) {
      (void)db.Exec("ROLLBACK");
      // Migrations committed before this one stay, and the next start continues from the one that
      // failed.
      return finish(applied);
    }
  }
  return finish(StoreOk());
}

}  // namespace

// --- Connections ------------------------------------------------------------------------------

Result<std::unique_ptr<PostgresRepository>, StoreFailure> PostgresRepository::Open(
    const std::string& conninfo, int maxConnections, int64_t now) {
  // At least one connection must be allowed, or take would wait for ever.
  std::unique_ptr<PostgresRepository> repo(
      new PostgresRepository(conninfo, std::max(1, maxConnections)));
  // Connecting here makes a wrong address or an unreachable server fail at opening and not at the
  // first request.
  Result<std::unique_ptr<PgConnection>, StoreFailure> conn = repo->take();
  if (!conn.ok()) return conn.error();
  StoreStatus s = migrate(**conn, now);
  repo->giveBack(std::move(*conn));
  if (!s.ok()) return s.error();
  return repo;
}

// Lends out a connection, waiting while all are in use. open_ counts idle and lent connections
// together and stays within max_; each successful take must be matched by one giveBack.
Result<std::unique_ptr<PgConnection>, StoreFailure> PostgresRepository::take() {
  std::unique_ptr<PgConnection> conn;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [this] { return !idle_.empty() || open_ < max_; });
    if (!idle_.empty()) {
      conn = std::move(idle_.back());
      idle_.pop_back();
    } else {
      // The slot is reserved under the lock and the connection made after it is released. Slow
      // connects then hold up nobody, and two threads cannot both claim the last slot.
      ++open_;
    }
  }
  if (conn && !conn->Broken()) return conn;
  // A broken connection keeps its slot: it is reset if possible, otherwise closed and replaced by
  // a new one without touching open_.
  if (conn && conn->Reset()) return conn;
  conn.reset();
  Result<std::unique_ptr<PgConnection>, StoreFailure> fresh = PgConnection::Connect(conninfo_);
  if (!fresh.ok()) {
    {
      // The reserved slot is returned and one waiter woken; otherwise each failed connect would
      // shrink the pool for good.
      std::lock_guard<std::mutex> lock(mutex_);
      --open_;
    }
    freed_.notify_one();
  }
  return fresh;
}

void PostgresRepository::giveBack(std::unique_ptr<PgConnection> conn) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A broken connection is not pooled. Its slot is freed, and the object closes itself when the
    // pointer is destroyed.
    if (conn->Broken()) {
      --open_;  // the next take connects afresh
    } else {
      idle_.push_back(std::move(conn));
    }
  }
  // Either branch gives exactly one waiter something to use: an idle connection or a free slot.
  freed_.notify_one();
}

template <class T, class Fn>
Result<T, StoreFailure> PostgresRepository::run(Fn&& fn) {
  // fn must use the connection it is given and not call another public method of this class: that
  // would take a second one while holding the first, and with a pool of one it would wait for
  // ever.
  Result<std::unique_ptr<PgConnection>, StoreFailure> conn = take();
  if (!conn.ok()) return conn.error();
  Result<T, StoreFailure> result = fn(**conn);
  // The connection is back in the pool before the caller sees the result, so T has to own its
  // data.
  giveBack(std::move(*conn));
  return result;
}

template <class T, class Fn>
Result<T, StoreFailure> PostgresRepository::transaction(Fn&& fn) {
  return run<T>([&](PgConnection& db) -> Result<T, StoreFailure> {
    if (StoreStatus s = db.Exec("BEGIN"); !s.ok()) return s.error();
    Result<T, StoreFailure> r = fn(db);
    // Any failure from fn undoes its work, including NotFound and LimitReached, so fn can simply
    // return one at any point.
    if (!r.ok()) {
      (void)db.Exec("ROLLBACK");
      return r;
    }
    // The result is handed out only after COMMIT succeeded; a failed commit replaces it with the
    // failure.
    if (StoreStatus s = db.Exec("COMMIT"); !s.ok()) {
      (void)db.Exec("ROLLBACK");
      return s.error();
    }
    return r;
  });
}

// --- Accounts ---------------------------------------------------------------------------------

Result<UserRecord, StoreFailure> PostgresRepository::CreateUser(const NewUser& user) {
  return run<UserRecord>([&](PgConnection& db) -> Result<UserRecord, StoreFailure> {
    PgParams p;
    p.Add(std::string_view(user.username))
        .Add(std::string_view(user.usernameKey))
        .Add(std::string_view(user.email))
        .Add(std::string_view(user.emailKey));
    if (user.passwordHash.empty()) {
      p.AddNull();
    } else {
      p.Add(std::string_view(user.passwordHash));
    }
    // The column is unique, and PostgreSQL lets any number of NULLs stand in a unique column.
    // Storing '' would make the second account without a Google subject a duplicate of the first.
    if (user.googleSubject.empty()) {
      p.AddNull();
    } else {
      p.Add(std::string_view(user.googleSubject));
    }
    p.Add(user.createdAt);
    // There is no lookup for a taken name beforehand. The unique constraints decide, so of two
    // simultaneous sign-ups with one username_key the later gets a duplicate failure naming that
    // column.
    Result<PgResult, StoreFailure> r = db.Query(
        "INSERT INTO users (username, username_key, email, email_key, password_hash, "
        "google_subject, created_at) VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING id",
        p);
    if (!r.ok()) return r.error();
    // Only the id is new to the caller; the rest is copied from the input, which saves reading the
    // row again.
    UserRecord u;
    u.id = r->Int(0, 0);
    u.username = user.username;
    u.email = user.email;
    u.passwordHash = user.passwordHash;
    u.googleSubject = user.googleSubject;
    u.createdAt = user.createdAt;
    return u;
  });
}

Result<UserRecord, StoreFailure> PostgresRepository::FindUserByLoginKey(std::string_view key) {
  return run<UserRecord>([&](PgConnection& db) {
    // The one parameter is compared with both key columns, so a user can log in by name or by
    // email. It must already be in the form those keys are stored in.
    static const std::string sql =
        std::string(kUserColumns) + " WHERE username_key = $1 OR email_key = $1 LIMIT 1";
    return single<UserRecord>(db.Query(sql.c_str(), PgParams().Add(key)), ReadUser);
  });
}

Result<UserRecord, StoreFailure> PostgresRepository::FindUserById(int64_t id) {
  return run<UserRecord>([&](PgConnection& db) {
    static const std::string sql = std::string(kUserColumns) + " WHERE id = $1";
    return single<UserRecord>(db.Query(sql.c_str(), PgParams().Add(id)), ReadUser);
  });
}

Result<UserRecord, StoreFailure> PostgresRepository::FindUserByGoogleSubject(
    std::string_view subject) {
  return run<UserRecord>([&](PgConnection& db) {
    static const std::string sql = std::string(kUserColumns) + " WHERE google_subject = $1";
    return single<UserRecord>(db.Query(sql.c_str(), PgParams().Add(subject)), ReadUser);
  });
}

Result<UserProfile, StoreFailure> PostgresRepository::ProfileTotals(int64_t userId) {
  return run<UserProfile>([&](PgConnection& db) {
    // is_public belongs in the join condition: in WHERE it would drop a user with no public
    // crosshairs, who would then be NotFound instead of having totals of 0. Two public crosshairs
    // with 3 and 4 likes give a count of 2 and 7 likes.
    return single<UserProfile>(
        db.Query("SELECT u.id, u.username, COUNT(c.id), COALESCE(SUM(c.likes_count), 0), "
                 "COALESCE(SUM(c.downloads_count), 0) FROM users u "
                 "LEFT JOIN crosshairs c ON c.user_id = u.id AND c.is_public "
                 "WHERE u.id = $1 GROUP BY u.id, u.username",
                 PgParams().Add(userId)),
        ReadProfileTotals);
  });
}

// --- Bearer tokens ----------------------------------------------------------------------------

StoreStatus PostgresRepository::AddSessionToken(const SessionTokenRecord& token) {
  return run<StoreDone>([&](PgConnection& db) {
    return done(
        db.Query("INSERT INTO session_tokens (token_hash, user_id, created_at, expires_at) "
                 "VALUES ($1, $2, $3, $4)",
                 PgParams()
                     .Add(std::string_view(token.tokenHash))
                     .Add(token.userId)
                     .Add(token.createdAt)
                     .Add(token.expiresAt)));
  });
}

Result<TokenOwner, StoreFailure> PostgresRepository::FindSessionToken(std::string_view tokenHash) {
  return run<TokenOwner>([&](PgConnection& db) {
    // Expiry is not part of the condition; expires_at comes back with the owner for the caller to
    // compare.
    return single<TokenOwner>(
        db.Query("SELECT u.id, u.username, u.email, COALESCE(u.password_hash, ''), "
                 "COALESCE(u.google_subject, ''), u.created_at, t.expires_at "
                 "FROM session_tokens t JOIN users u ON u.id = t.user_id "
                 "WHERE t.token_hash = $1",
                 PgParams().Add(tokenHash)),
        ReadTokenOwner);
  });
}

StoreStatus PostgresRepository::DeleteExpiredSessionTokens(int64_t now) {
  return run<StoreDone>([&](PgConnection& db) {
    // A token whose expiry equals now is deleted.
    return done(db.Query("DELETE FROM session_tokens WHERE expires_at <= $1", PgParams().Add(now)));
  });
}

StoreStatus PostgresRepository::DeleteSessionToken(std::string_view tokenHash) {
  return run<StoreDone>([&](PgConnection& db) {
    // Deleting a token that is already gone counts as success, so the call can be repeated.
    return done(
        db.Query("DELETE FROM session_tokens WHERE token_hash = $1", PgParams().Add(tokenHash)));
  });
}

StoreStatus PostgresRepository::DeleteUserSessionTokens(int64_t userId) {
  return run<StoreDone>([&](PgConnection& db) {
    return done(db.Query("DELETE FROM session_tokens WHERE user_id = $1", PgParams().Add(userId)));
  });
}

// --- Crosshairs -------------------------------------------------------------------------------

Result<CrosshairRecord, StoreFailure> PostgresRepository::CreateCrosshair(const NewCrosshair& c) {
  return transaction<CrosshairRecord>(
      [&](PgConnection& db) -> Result<CrosshairRecord, StoreFailure> {
        // A limit of zero or less means no limit, and then neither the lock nor the count is
        // needed.
        if (c.maxPerOwner > 0) {
          // The owner's row lock makes creations of one account take turns, so the count stays
          // true until the insert commits (NO KEY: likes and tokens referring to it still go on).
          Result<PgResult, StoreFailure> locked = db.Query(
              "SELECT 1 FROM users WHERE id = $1 FOR NO KEY UPDATE", PgParams().Add(c.userId));
          if (!locked.ok()) return locked.error();
          // The count must be a statement of its own after the lock: at PostgreSQL's default
          // isolation level it then sees what the previous lock holder committed.
          Result<PgResult, StoreFailure> n = db.Query(
              "SELECT count(*) FROM crosshairs WHERE user_id = $1", PgParams().Add(c.userId));
          if (!n.ok()) return n.error();
          // With a limit of 50, an owner of 49 may add one and an owner of 50 may not. Private
          // crosshairs count too. The failure rolls back, which also releases the lock.
          if (n->Int(0, 0) >= c.maxPerOwner) return StoreFailure{StoreError::LimitReached, {}};
        }
        // $9 is used twice, so a new crosshair starts with equal creation and update times.
        Result<PgResult, StoreFailure> r = db.Query(
            "INSERT INTO crosshairs (share_code, user_id, name, description, game_tag, "
            "config, is_public, search_text, created_at, updated_at) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $9) RETURNING id",
            PgParams()
                .Add(std::string_view(c.shareCode))
                .Add(c.userId)
                .Add(std::string_view(c.name))
                .Add(std::string_view(c.description))
                .Add(std::string_view(c.gameTag))
                .Add(std::string_view(c.configJson))
                .Add(c.isPublic)
                .Add(std::string_view(c.searchText))
                .Add(c.createdAt));
        if (!r.ok()) return r.error();
        // Reading the row back fills in what the insert does not return, such as the author's name
        // and the default counts.
        return findById(db, r->Int(0, 0), c.userId);
      });
}

Result<CrosshairRecord, StoreFailure> PostgresRepository::FindCrosshairById(int64_t id,
                                                                            int64_t viewerId) {
  // viewerId only decides the liked-by-viewer column; it does not filter, so a private crosshair
  // is returned as well.
  return run<CrosshairRecord>([&](PgConnection& db) { return findById(db, id, viewerId); });
}

Result<CrosshairRecord, StoreFailure> PostgresRepository::FindCrosshairByShareCode(
    std::string_view code, int64_t viewerId) {
  return run<CrosshairRecord>([&](PgConnection& db) {
    // The comparison is exact, so the code has to arrive as NormalizeShareCode leaves it.
    return single<CrosshairRecord>(
        db.Query(byCodeSql().c_str(), PgParams().Add(viewerId).Add(code)), ReadCrosshair);
  });
}

Result<CrosshairRecord, StoreFailure> PostgresRepository::UpdateCrosshair(
    int64_t id, int64_t ownerId, const CrosshairChanges& ch) {
  return run<CrosshairRecord>([&](PgConnection& db) -> Result<CrosshairRecord, StoreFailure> {
    PgParams p;
    // NULL stands for "leave as it is", through COALESCE in the statement. An empty description is
    // not NULL and does overwrite the old one.
    p.AddOptional(ch.name)
        .AddOptional(ch.description)
        .AddOptional(ch.gameTag)
        .AddOptional(ch.configJson);
    // This tests whether a value was given, not what it is: an explicit false is sent as false and
    // makes the crosshair private.
    if (ch.isPublic) {
      p.Add(*ch.isPublic);
    } else {
      p.AddNull();
    }
    // Unlike the fields above, the search text is always overwritten, so the caller must supply it
    // complete even when only the config changes.
    p.Add(std::string_view(ch.searchText)).Add(ch.updatedAt).Add(id).Add(ownerId);
    Result<PgResult, StoreFailure> r = db.Query(
        "UPDATE crosshairs SET name = COALESCE($1, name), "
        "description = COALESCE($2, description), game_tag = COALESCE($3, game_tag), "
        "config = COALESCE($4, config), is_public = COALESCE($5, is_public), "
        "search_text = $6, updated_at = $7 WHERE id = $8 AND user_id = $9",
        p);
    if (!r.ok()) return r.error();
    // PostgreSQL counts matched rows even if no value differs, so zero means there is no such id
    // or it belongs to someone else; the caller cannot tell which.
    if (r->Affected() == 0) return NotFoundFailure();
    return findById(db, id, ownerId);
  });
}

StoreStatus PostgresRepository::DeleteCrosshair(int64_t id, int64_t ownerId) {
  return run<StoreDone>([&](PgConnection& db) -> StoreStatus {
    // Likes and imports of the crosshair go with it through ON DELETE CASCADE, and the trigger
    // lowers the public counts.
    Result<PgResult, StoreFailure> r = db.Query(
        "DELETE FROM crosshairs WHERE id = $1 AND user_id = $2", PgParams().Add(id).Add(ownerId));
    if (!r.ok()) return r.error();
    if (r->Affected() == 0) return NotFoundFailure();
    return StoreOk();
  });
}

Result<CrosshairPage, StoreFailure> PostgresRepository::BrowsePublicCrosshairs(
    const BrowseQuery& query) {
  return run<CrosshairPage>([&](PgConnection& db) -> Result<CrosshairPage, StoreFailure> {
    BrowseShape shape;
    shape.sort = query.sort;
    shape.byGame = !query.gameTag.empty();
    shape.bySearch = !query.search.empty();
    const size_t index = static_cast<size_t>(BrowseShapeIndex(shape));
    PgParams filters;
    // The count statement without a search takes exactly one parameter, the tag or '' for all
    // games. With a search, the tag is passed only if there is one; an extra '' would not match
    // the statement's placeholders.
    if (shape.byGame || !shape.bySearch) filters.Add(std::string_view(query.gameTag));
    if (shape.bySearch) filters.Add(std::string_view(query.search));
    CrosshairPage page;
    Result<PgResult, StoreFailure> count =
        db.Query(browseSql<BrowseCountSql>()[index].c_str(), filters);
    if (!count.ok()) return count.error();
    page.total = count->Int(0, 0);
    // An offset at or past the end needs no second query: total 40 with offset 40 returns no items
    // but still reports 40.
    if (page.total <= query.offset) return page;
    // The items statement numbers its parameters differently, so the filters cannot be reused.
    // With a game filter only they are viewer $1, tag $2, limit $3 and offset $4.
    PgParams p;
    p.Add(query.viewerId);
    if (shape.byGame) p.Add(std::string_view(query.gameTag));
    if (shape.bySearch) p.Add(std::string_view(query.search));
    p.Add(query.limit).Add(query.offset);
    Result<PgResult, StoreFailure> rows = db.Query(browseSql<BrowseItemsSql>()[index].c_str(), p);
    if (!rows.ok()) return rows.error();
    for (int i = 0; i < rows->Rows(); ++i)
      page.items.push_back(ReadCrosshair(PgRow(*rows, i)));
    return page;
  });
}

Result<CrosshairPage, StoreFailure> PostgresRepository::ListOwnCrosshairs(const OwnQuery& query) {
  return run<CrosshairPage>([&](PgConnection& db) -> Result<CrosshairPage, StoreFailure> {
    // The owner id goes in twice: as the viewer for the liked column and as the owner to filter
    // by. A limit of zero or less becomes the largest integer, so one statement serves both cases.
    Result<PgResult, StoreFailure> rows =
        db.Query(query.includePrivate ? ownAllSql().c_str() : ownPublicSql().c_str(),
                 PgParams()
                     .Add(query.ownerId)
                     .Add(query.ownerId)
                     .Add(query.limit > 0 ? query.limit : std::numeric_limits<int64_t>::max())
                     .Add(query.offset));
    if (!rows.ok()) return rows.error();
    CrosshairPage page;
    for (int i = 0; i < rows->Rows(); ++i)
      page.items.push_back(ReadCrosshair(PgRow(*rows, i)));
    // With no limit and offset zero the rows just read are the whole list, so their number is the
    // total without another query.
    if (query.limit <= 0) {
      page.total = static_cast<int64_t>(page.items.size());
      return page;
    }
    // These conditions must stay the same as in ownAllSql and ownPublicSql, or the total would not
    // fit the pages.
    Result<PgResult, StoreFailure> n = db.Query(
        query.includePrivate ? "SELECT count(*) FROM crosshairs WHERE user_id = $1"
                             : "SELECT count(*) FROM crosshairs WHERE user_id = $1 AND is_public",
        PgParams().Add(query.ownerId));
    if (!n.ok()) return n.error();
    page.total = n->Int(0, 0);
    return page;
  });
}

Result<std::vector<int64_t>, StoreFailure> PostgresRepository::LikedAmong(
    int64_t userId, const std::vector<int64_t>& ids) {
  // Without a viewer or ids the answer is known to be empty, and no connection is taken.
  if (ids.empty() || userId <= 0) return std::vector<int64_t>{};
  // The ids go in as one array parameter ("{1,2,3}"), so the statement text never changes.
  std::string array = "{";
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) array.push_back(',');
    array += std::to_string(ids[i]);
  }
  array.push_back('}');
  return run<std::vector<int64_t>>([&](PgConnection& db)
                                       -> Result<std::vector<int64_t>, StoreFailure> {
    // The liked ids come back in no particular order, so callers have to search the list rather
    // than match it by position.
    Result<PgResult, StoreFailure> rows = db.Query(
        "SELECT crosshair_id FROM likes WHERE user_id = $1 AND crosshair_id = ANY($2::bigint[])",
        PgParams().Add(userId).Add(std::string_view(array)));
    if (!rows.ok()) return rows.error();
    std::vector<int64_t> liked;
    for (int i = 0; i < rows->Rows(); ++i)
      liked.push_back(rows->Int(i, 0));
    return liked;
  });
}

Result<LikeReply, StoreFailure> PostgresRepository::ToggleLike(int64_t crosshairId, int64_t userId,
                                                               int64_t now) {
  return transaction<LikeReply>([&](PgConnection& db) -> Result<LikeReply, StoreFailure> {
    // The row lock makes toggles of one crosshair take turns, so the like row and the count
    // change together even when one account toggles from several places at once.
    Result<PgResult, StoreFailure> locked =
        db.Query("SELECT 1 FROM crosshairs WHERE id = $1 FOR UPDATE", PgParams().Add(crosshairId));
    if (!locked.ok()) return locked.error();
    // No row to lock means no such crosshair.
    if (locked->Rows() == 0) return NotFoundFailure();
    // Deleting first also answers whether the like existed: one row removed means this was an
    // unlike, none means the like has to be added.
    Result<PgResult, StoreFailure> removed =
        db.Query("DELETE FROM likes WHERE crosshair_id = $1 AND user_id = $2",
                 PgParams().Add(crosshairId).Add(userId));
    if (!removed.ok()) return removed.error();
    LikeReply reply;
    if (removed->Affected() == 0) {
      Result<PgResult, StoreFailure> added =
          db.Query("INSERT INTO likes (crosshair_id, user_id, created_at) VALUES ($1, $2, $3)",
                   PgParams().Add(crosshairId).Add(userId).Add(now));
      if (!added.ok()) return added.error();
      reply.Liked = true;
    }
    // The count moves by one in the same transaction as the like row, so 5 becomes 6 or 4, and
    // RETURNING hands back the new value.
    Result<PgResult, StoreFailure> count = db.Query(
        "UPDATE crosshairs SET likes_count = likes_count + $1 WHERE id = $2 RETURNING likes_count",
        PgParams().Add(static_cast<int64_t>(reply.Liked ? 1 : -1)).Add(crosshairId));
    if (!count.ok()) return count.error();
    if (count->Rows() == 0) return NotFoundFailure();
    reply.LikesCount = count->Int(0, 0);
    return reply;
  });
}

Result<ImportCount, StoreFailure> PostgresRepository::RecordImport(int64_t crosshairId,
                                                                   std::string_view importerKey,
                                                                   int64_t now) {
  return transaction<ImportCount>([&](PgConnection& db) -> Result<ImportCount, StoreFailure> {
    // This read proves the crosshair exists and supplies the count to report if the import turns
    // out to be a repeat.
    Result<PgResult, StoreFailure> current = db.Query(
        "SELECT downloads_count FROM crosshairs WHERE id = $1", PgParams().Add(crosshairId));
    if (!current.ok()) return current.error();
    if (current->Rows() == 0) return NotFoundFailure();
    // The unique key lets one importer count once, even when the same request races itself.
    Result<PgResult, StoreFailure> added = db.Query(
        "INSERT INTO imports (crosshair_id, importer, created_at) VALUES ($1, $2, $3) "
        "ON CONFLICT DO NOTHING",
        PgParams().Add(crosshairId).Add(importerKey).Add(now));
    if (!added.ok()) return added.error();
    // The importer was counted before: the count stays, and false tells CachingRepository to keep
    // its pages.
    if (added->Affected() == 0) return ImportCount{current->Int(0, 0), false};
    // The addition is done on the stored value, not on the one read above. If two importers both
    // read 7, the second update waits for the first and the count ends at 9.
    Result<PgResult, StoreFailure> count = db.Query(
        "UPDATE crosshairs SET downloads_count = downloads_count + 1 WHERE id = $1 "
        "RETURNING downloads_count",
        PgParams().Add(crosshairId));
    if (!count.ok()) return count.error();
    if (count->Rows() == 0) return NotFoundFailure();
    return ImportCount{count->Int(0, 0), true};
  });
}

// --- Google sessions --------------------------------------------------------------------------

StoreStatus PostgresRepository::AddGoogleSession(const GoogleSessionRecord& s) {
  return run<StoreDone>([&](PgConnection& db) {
    // A session starts as pending with no user and no error, whatever status the record carries.
    return done(db.Query(
        "INSERT INTO google_sessions (id_hash, state_hash, code_verifier, status, user_id, "
        "error, created_at, expires_at, starter) VALUES ($1, $2, $3, 'pending', NULL, '', $4, $5, "
        "$6)",
        PgParams()
            .Add(std::string_view(s.idHash))
            .Add(std::string_view(s.stateHash))
            .Add(std::string_view(s.codeVerifier))
            .Add(s.createdAt)
            .Add(s.expiresAt)
            .Add(std::string_view(s.starter))));
  });
}

Result<GoogleSessionRecord, StoreFailure> PostgresRepository::FindPendingGoogleSession(
    std::string_view stateHash, int64_t now) {
  return run<GoogleSessionRecord>([&](PgConnection& db) {
    // FinishGoogleSession clears state_hash, so a state finds its session only until the sign-in
    // is finished.
    static const std::string sql = std::string(kGoogleColumns) +
                                   " WHERE state_hash = $1 AND status = 'pending' AND "
                                   "expires_at > $2";
    return single<GoogleSessionRecord>(db.Query(sql.c_str(), PgParams().Add(stateHash).Add(now)),
                                       ReadGoogleSession);
  });
}

StoreStatus PostgresRepository::FinishGoogleSession(std::string_view idHash, int64_t userId,
                                                    std::string_view error) {
  return run<StoreDone>([&](PgConnection& db) -> StoreStatus {
    PgParams p;
    // A positive user id means success; zero or less records a failure.
    p.Add(std::string_view(userId > 0 ? "succeeded" : "failed"));
    if (userId > 0) {
      p.Add(userId);
    } else {
      // The column refers to users, so a failed sign-in needs NULL; 0 would violate the foreign
      // key.
      p.AddNull();
    }
    p.Add(error).Add(idHash);
    // The pending condition makes the first finish final. A second call, or one for an unknown id,
    // changes no row and gets NotFound.
    Result<PgResult, StoreFailure> r = db.Query(
        "UPDATE google_sessions SET status = $1, user_id = $2, error = $3, state_hash = NULL "
        "WHERE id_hash = $4 AND status = 'pending'",
        p);
    if (!r.ok()) return r.error();
    if (r->Affected() == 0) return NotFoundFailure();
    return StoreOk();
  });
}

Result<GoogleSessionRecord, StoreFailure> PostgresRepository::TakeGoogleSession(
    std::string_view idHash, int64_t now) {
  return transaction<GoogleSessionRecord>(
      [&](PgConnection& db) -> Result<GoogleSessionRecord, StoreFailure> {
        // The row lock makes two simultaneous takes run in turn: once the first has deleted the
        // session and committed, the second finds no row and gets NotFound.
        static const std::string sql =
            std::string(kGoogleColumns) + " WHERE id_hash = $1 AND expires_at > $2 FOR UPDATE";
        Result<GoogleSessionRecord, StoreFailure> found = single<GoogleSessionRecord>(
            db.Query(sql.c_str(), PgParams().Add(idHash).Add(now)), ReadGoogleSession);
        // A pending session is returned but left in place, so the caller can ask again later.
        if (!found.ok() || found->status == GoogleSessionStatus::Pending) return found;
        Result<PgResult, StoreFailure> removed =
            db.Query("DELETE FROM google_sessions WHERE id_hash = $1", PgParams().Add(idHash));
        // If the deletion fails, the session is not handed out, which keeps a finished one to a
        // single successful take.
        if (!removed.ok()) return removed.error();
        return found;
      });
}

StoreStatus PostgresRepository::DeleteExpiredGoogleSessions(int64_t now) {
  return run<StoreDone>([&](PgConnection& db) {
    // The bound is the exact opposite of the "expires_at > now" used by the reads, so only
    // sessions they already ignore are removed.
    return done(
        db.Query("DELETE FROM google_sessions WHERE expires_at <= $1", PgParams().Add(now)));
  });
}

}  // namespace pinmark::server
