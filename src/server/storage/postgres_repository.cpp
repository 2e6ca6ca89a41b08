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
  // A failed query passes through unchanged, so NotFound means that the statement ran and matched
  // no row. PgRow only refers to r, so the reader must copy what it needs before this function
  // returns and frees the result.
  if (!r.ok()) return r.error();
  if (r->rows() == 0) return notFoundFailure();
  return reader(PgRow(*r, 0));
}

// Drops a result whose row count does not matter, so a DELETE that matches nothing still counts as
// success here.
StoreStatus done(const Result<PgResult, StoreFailure>& r) {
  if (!r.ok()) return r.error();
  return storeOk();
}

// --- Statements -------------------------------------------------------------------------------

const std::string& crosshairSelect() {
  // Built once, on first use, because PgConnection::query finds its prepared statements by
  // address; a string rebuilt on each call would defeat that. The builders below keep their text
  // static for the same reason.
  static const std::string sql = crosshairSelectSql(SqlDialect::Postgres);
  return sql;
}

const std::string& byIdSql() {
  // The select text already uses $1 for the viewer id, so conditions added to it start at $2.
  static const std::string sql = crosshairSelect() + " WHERE c.id = $2";
  return sql;
}

const std::string& byCodeSql() {
  static const std::string sql = crosshairSelect() + " WHERE c.share_code = $2";
  return sql;
}

const std::string& ownPublicSql() {
  static const std::string sql =
      crosshairSelect() +
      " WHERE c.user_id = $2 AND c.is_public ORDER BY c.id DESC LIMIT $3 OFFSET $4";
  return sql;
}

const std::string& ownAllSql() {
  // Ascending ids, the reverse of the public list. The id is unique, so the order has no ties and
  // LIMIT with OFFSET cuts clean pages.
  static const std::string sql =
      crosshairSelect() + " WHERE c.user_id = $2 ORDER BY c.id ASC LIMIT $3 OFFSET $4";
  return sql;
}

template <std::string (*Make)(SqlDialect, const BrowseShape&)>
const std::array<std::string, kBrowseShapes>& browseSql() {
  // Make is a template argument, so the count statements and the item statements each get their
  // own static array. Entry i holds the text for browseShapeAt(i), and browsePublicCrosshairs
  // finds it through browseShapeIndex, so those two functions must stay inverses of each other.
  static const std::array<std::string, kBrowseShapes> sql = [] {
    std::array<std::string, kBrowseShapes> a;
    for (int i = 0; i < kBrowseShapes; ++i)
      a[static_cast<size_t>(i)] = Make(SqlDialect::Postgres, browseShapeAt(i));
    return a;
  }();
  return sql;
}

// Works on the caller's connection instead of calling run. createCrosshair reads its row inside a
// transaction that is still open, which another connection could not see, and a second take while
// holding a connection would wait for ever in a pool of one.
Result<CrosshairRecord, StoreFailure> findById(PgConnection& db, int64_t id, int64_t viewerId) {
  return single<CrosshairRecord>(db.query(byIdSql().c_str(), PgParams().add(viewerId).add(id)),
                                 readCrosshair);
}

// Any constant: the advisory lock that serialises migrations of every instance.
constexpr const char* kMigrationLock = "SELECT pg_advisory_lock(7244381529)";
constexpr const char* kMigrationUnlock = "SELECT pg_advisory_unlock(7244381529)";

// Brings the schema up to the last listed version, one transaction per version. With version 1
// recorded, 2 and 3 run; if 3 fails, 2 stays committed and the next start resumes at 3. A new
// database reads as version 0 and gets the whole list.
StoreStatus migrate(PgConnection& db, int64_t now) {
  // Taken before the version is read: of two servers starting together, the second waits here and
  // then sees what the first recorded. The lock belongs to the session, not to a transaction, so
  // it spans the BEGIN and COMMIT pairs below and ends with the connection if that is lost.
  if (StoreStatus s = db.exec(kMigrationLock); !s.ok()) return s;
  // Returns after this point go through finish, because the connection goes back to the pool and
  // would otherwise keep the lock and stall other starting servers. The result of the unlock is
  // dropped so that it cannot hide s.
  auto finish = [&db](StoreStatus s) {
    (void)db.exec(kMigrationUnlock);
    return s;
  };
  StoreStatus s = db.exec(
      "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
      "name TEXT NOT NULL, applied_at BIGINT NOT NULL)");
  if (!s.ok()) return finish(s);
  Result<PgResult, StoreFailure> current =
      db.query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations", PgParams());
  if (!current.ok()) return finish(current.error());
  const int64_t version = current->integer(0, 0);
  const std::span<const Migration> all = postgresMigrations();
  // Tested before any migration runs, so a newer schema is left as it is. back() is the newest
  // known version only while the list is in ascending order.
  if (version > all.back().version) {
    return finish(storeFailed("the database schema (version " + std::to_string(version) +
                              ") is newer than this server (version " +
                              std::to_string(all.back().version) + ")"));
  }
  for (const Migration& m : all) {
    // Only the highest recorded version is consulted, so a gap below it would not be filled in.
    if (m.version <= version) continue;
    if (StoreStatus b = db.exec("BEGIN"); !b.ok()) return finish(b);
    // exec rather than query, since a script of several statements cannot be prepared as one. The
    // row in schema_migrations joins the same transaction, so the schema and its recorded version
    // change together or not at all.
    StoreStatus applied = db.exec(m.sql);
    if (applied.ok()) {
      // The casts choose the overload of add: a plain int would be ambiguous between int64_t and
      // bool, and a const char* would convert to bool and be stored as "t".
      applied = done(db.query(
          "INSERT INTO schema_migrations (version, name, applied_at) VALUES ($1, $2, $3)",
          PgParams().add(static_cast<int64_t>(m.version)).add(std::string_view(m.name)).add(now)));
    }
    if (applied.ok()) applied = db.exec("COMMIT");
    // Covers a failed script, insert or COMMIT alike. PostgreSQL refuses further commands in an
    // aborted transaction, so without the ROLLBACK the unlock in finish would fail as well.
    if (!applied.ok()) {
      (void)db.exec("ROLLBACK");
      return finish(applied);
    }
  }
  return finish(storeOk());
}

}  // namespace

// --- Connections ------------------------------------------------------------------------------

Result<std::unique_ptr<PostgresRepository>, StoreFailure> PostgresRepository::open(
    const std::string& conninfo, int maxConnections, int64_t now) {
  // At least one connection, since with a limit of 0 take would wait for ever.
  std::unique_ptr<PostgresRepository> repo(
      new PostgresRepository(conninfo, std::max(1, maxConnections)));
  Result<std::unique_ptr<PgConnection>, StoreFailure> conn = repo->take();
  if (!conn.ok()) return conn.error();
  StoreStatus s = migrate(**conn, now);
  // Given back before s is checked, so the pool's count is right on both paths.
  repo->giveBack(std::move(*conn));
  if (!s.ok()) return s.error();
  return repo;
}

// Lends an idle connection or opens a new one, and blocks while max_ are in use. open_ counts
// connections that are idle, lent out or being opened: with max_ at 16 and 16 lent, the next
// caller waits until giveBack signals. On success the caller owes a giveBack; on failure the slot
// has already been returned.
Result<std::unique_ptr<PgConnection>, StoreFailure> PostgresRepository::take() {
  std::unique_ptr<PgConnection> conn;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [this] { return !idle_.empty() || open_ < max_; });
    if (!idle_.empty()) {
      conn = std::move(idle_.back());
      idle_.pop_back();
    } else {
      // The slot is claimed under the lock, so the slow work of connecting can happen outside it
      // without other threads pushing the pool past max_.
      ++open_;
    }
  }
  // broken reads the state libpq last saw and sends nothing to the server, so this check costs no
  // round trip.
  if (conn && !conn->broken()) return conn;
  if (conn && conn->reset()) return conn;
  // This destroys the object, unlike conn->reset() above, which reconnects it. Its slot in open_
  // is kept for the replacement opened next, so the count does not change.
  conn.reset();
  Result<std::unique_ptr<PgConnection>, StoreFailure> fresh = PgConnection::connect(conninfo_);
  if (!fresh.ok()) {
    {
      // The slot produced no connection, so it is handed back and one waiter is woken to try it.
      // Otherwise each failed connect would shrink the pool until take blocked for good.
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
    // A lost connection does not return to idle_. Its slot is freed, and the object itself is
    // destroyed with the parameter, after the lock is released.
    if (conn->broken()) {
      --open_;  // the next take connects afresh
    } else {
      idle_.push_back(std::move(conn));
    }
  }
  freed_.notify_one();
}

template <class T, class Fn>
Result<T, StoreFailure> PostgresRepository::run(Fn&& fn) {
  // The methods below reach the database through here, directly or by way of transaction. fn has
  // the connection to itself only until giveBack, so neither the reference nor anything tied to it
  // may outlive the call. If no connection can be had, fn does not run.
  Result<std::unique_ptr<PgConnection>, StoreFailure> conn = take();
  if (!conn.ok()) return conn.error();
  Result<T, StoreFailure> result = fn(**conn);
  giveBack(std::move(*conn));
  return result;
}

template <class T, class Fn>
Result<T, StoreFailure> PostgresRepository::transaction(Fn&& fn) {
  // Any failure that fn returns, NotFound and LimitReached included, undoes all its statements. fn
  // must therefore report each failed statement and must use the db it is given, since other
  // connections are outside the transaction.
  return run<T>([&](PgConnection& db) -> Result<T, StoreFailure> {
    if (StoreStatus s = db.exec("BEGIN"); !s.ok()) return s.error();
    Result<T, StoreFailure> r = fn(db);
    // The first failure is the one worth reporting, so the result of ROLLBACK is dropped. It still
    // has to run: the connection goes back to the pool, and the next borrower must not inherit an
    // open transaction.
    if (!r.ok()) {
      (void)db.exec("ROLLBACK");
      return r;
    }
    // The success in r is handed out only once COMMIT has gone through; until then nothing is
    // durable.
    if (StoreStatus s = db.exec("COMMIT"); !s.ok()) {
      (void)db.exec("ROLLBACK");
      return s.error();
    }
    return r;
  });
}

// --- Accounts ---------------------------------------------------------------------------------

Result<UserRecord, StoreFailure> PostgresRepository::createUser(const NewUser& user) {
  return run<UserRecord>([&](PgConnection& db) -> Result<UserRecord, StoreFailure> {
    PgParams p;
    p.add(std::string_view(user.username))
        .add(std::string_view(user.usernameKey))
        .add(std::string_view(user.email))
        .add(std::string_view(user.emailKey));
    // An account without a password stores NULL, which findSessionToken turns back into '' with
    // COALESCE.
    if (user.passwordHash.empty()) {
      p.addNull();
    } else {
      p.add(std::string_view(user.passwordHash));
    }
    // NULL rather than '' matters here because google_subject is UNIQUE: PostgreSQL lets many rows
    // hold NULL, while a second '' would be refused as a duplicate.
    if (user.googleSubject.empty()) {
      p.addNull();
    } else {
      p.add(std::string_view(user.googleSubject));
    }
    p.add(user.createdAt);
    // RETURNING hands back the generated id without a second query, and the rest of the record is
    // filled from the input. A username_key or email_key already taken fails as a duplicate naming
    // that column.
    Result<PgResult, StoreFailure> r = db.query(
        "INSERT INTO users (username, username_key, email, email_key, password_hash, "
        "google_subject, created_at) VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING id",
        p);
    if (!r.ok()) return r.error();
    UserRecord u;
    u.id = r->integer(0, 0);
    u.username = user.username;
    u.email = user.email;
    u.passwordHash = user.passwordHash;
    u.googleSubject = user.googleSubject;
    u.createdAt = user.createdAt;
    return u;
  });
}

Result<UserRecord, StoreFailure> PostgresRepository::findUserByLoginKey(std::string_view key) {
  return run<UserRecord>([&](PgConnection& db) {
    // One parameter is compared with both columns, so the caller need not know whether the key is
    // a username or an email. The comparison is exact, so the key must be in the form in which
    // those columns are stored.
    static const std::string sql =
        std::string(kUserColumns) + " WHERE username_key = $1 OR email_key = $1 LIMIT 1";
    return single<UserRecord>(db.query(sql.c_str(), PgParams().add(key)), readUser);
  });
}

Result<UserRecord, StoreFailure> PostgresRepository::findUserById(int64_t id) {
  return run<UserRecord>([&](PgConnection& db) {
    static const std::string sql = std::string(kUserColumns) + " WHERE id = $1";
    return single<UserRecord>(db.query(sql.c_str(), PgParams().add(id)), readUser);
  });
}

Result<UserRecord, StoreFailure> PostgresRepository::findUserByGoogleSubject(
    std::string_view subject) {
  return run<UserRecord>([&](PgConnection& db) {
    static const std::string sql = std::string(kUserColumns) + " WHERE google_subject = $1";
    return single<UserRecord>(db.query(sql.c_str(), PgParams().add(subject)), readUser);
  });
}

Result<UserProfile, StoreFailure> PostgresRepository::profileTotals(int64_t userId) {
  return run<UserProfile>([&](PgConnection& db) {
    // is_public is tested in the join condition, not in WHERE, so a user without public crosshairs
    // keeps a row with zero totals instead of becoming NotFound. COUNT(c.id) skips the NULL of
    // that row, and COALESCE turns its NULL sums into 0.
    return single<UserProfile>(
        db.query("SELECT u.id, u.username, COUNT(c.id), COALESCE(SUM(c.likes_count), 0), "
                 "COALESCE(SUM(c.downloads_count), 0) FROM users u "
                 "LEFT JOIN crosshairs c ON c.user_id = u.id AND c.is_public "
                 "WHERE u.id = $1 GROUP BY u.id, u.username",
                 PgParams().add(userId)),
        readProfileTotals);
  });
}

// --- Bearer tokens ----------------------------------------------------------------------------

StoreStatus PostgresRepository::addSessionToken(const SessionTokenRecord& token) {
  return run<StoreDone>([&](PgConnection& db) {
    return done(
        db.query("INSERT INTO session_tokens (token_hash, user_id, created_at, expires_at) "
                 "VALUES ($1, $2, $3, $4)",
                 PgParams()
                     .add(std::string_view(token.tokenHash))
                     .add(token.userId)
                     .add(token.createdAt)
                     .add(token.expiresAt)));
  });
}

Result<TokenOwner, StoreFailure> PostgresRepository::findSessionToken(std::string_view tokenHash) {
  return run<TokenOwner>([&](PgConnection& db) {
    // expires_at is returned, not tested: a token past its time still matches until
    // deleteExpiredSessionTokens removes it, so the caller has to compare the time.
    return single<TokenOwner>(
        db.query("SELECT u.id, u.username, u.email, COALESCE(u.password_hash, ''), "
                 "COALESCE(u.google_subject, ''), u.created_at, t.expires_at "
                 "FROM session_tokens t JOIN users u ON u.id = t.user_id "
                 "WHERE t.token_hash = $1",
                 PgParams().add(tokenHash)),
        readTokenOwner);
  });
}

StoreStatus PostgresRepository::deleteExpiredSessionTokens(int64_t now) {
  return run<StoreDone>([&](PgConnection& db) {
    // The limit is inclusive: with now at 1000, a token expiring at 1000 goes and one expiring at
    // 1001 stays.
    return done(db.query("DELETE FROM session_tokens WHERE expires_at <= $1", PgParams().add(now)));
  });
}

StoreStatus PostgresRepository::deleteSessionToken(std::string_view tokenHash) {
  return run<StoreDone>([&](PgConnection& db) {
    // An unknown hash is a success too, so deleting the same token twice is harmless.
    return done(
        db.query("DELETE FROM session_tokens WHERE token_hash = $1", PgParams().add(tokenHash)));
  });
}

StoreStatus PostgresRepository::deleteUserSessionTokens(int64_t userId) {
  return run<StoreDone>([&](PgConnection& db) {
    return done(db.query("DELETE FROM session_tokens WHERE user_id = $1", PgParams().add(userId)));
  });
}

// --- Crosshairs -------------------------------------------------------------------------------

Result<CrosshairRecord, StoreFailure> PostgresRepository::createCrosshair(const NewCrosshair& c) {
  return transaction<CrosshairRecord>(
      [&](PgConnection& db) -> Result<CrosshairRecord, StoreFailure> {
        // A limit of 0 or less means no limit, and then neither the lock nor the count is needed.
        if (c.maxPerOwner > 0) {
          // The owner's row lock makes creations of one account take turns, so the count stays
          // true until the insert commits (NO KEY: likes and tokens referring to it still go on).
          Result<PgResult, StoreFailure> locked = db.query(
              "SELECT 1 FROM users WHERE id = $1 FOR NO KEY UPDATE", PgParams().add(c.userId));
          if (!locked.ok()) return locked.error();
          Result<PgResult, StoreFailure> n = db.query(
              "SELECT count(*) FROM crosshairs WHERE user_id = $1", PgParams().add(c.userId));
          if (!n.ok()) return n.error();
          // The new row is not in the count yet, hence >=: with a limit of 50, a count of 49 lets
          // the 50th in and a count of 50 stops. Returning an error makes transaction roll back,
          // which also releases the row lock.
          if (n->integer(0, 0) >= c.maxPerOwner) return StoreFailure{StoreError::LimitReached, {}};
        }
        // $9 fills both created_at and updated_at, and the like and download counts start at their
        // default of 0. A share code already in use fails as a duplicate naming share_code.
        Result<PgResult, StoreFailure> r = db.query(
            "INSERT INTO crosshairs (share_code, user_id, name, description, game_tag, "
            "config, is_public, search_text, created_at, updated_at) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $9) RETURNING id",
            PgParams()
                .add(std::string_view(c.shareCode))
                .add(c.userId)
                .add(std::string_view(c.name))
                .add(std::string_view(c.description))
                .add(std::string_view(c.gameTag))
                .add(std::string_view(c.configJson))
                .add(c.isPublic)
                .add(std::string_view(c.searchText))
                .add(c.createdAt));
        if (!r.ok()) return r.error();
        // Read through db because the row is not committed yet. The owner is passed as the viewer.
        return findById(db, r->integer(0, 0), c.userId);
      });
}

Result<CrosshairRecord, StoreFailure> PostgresRepository::findCrosshairById(int64_t id,
                                                                            int64_t viewerId) {
  // The statement filters on the id alone, so private crosshairs are found as well; the record
  // carries is_public for callers that must tell them apart.
  return run<CrosshairRecord>([&](PgConnection& db) { return findById(db, id, viewerId); });
}

Result<CrosshairRecord, StoreFailure> PostgresRepository::findCrosshairByShareCode(
    std::string_view code, int64_t viewerId) {
  return run<CrosshairRecord>([&](PgConnection& db) {
    return single<CrosshairRecord>(
        db.query(byCodeSql().c_str(), PgParams().add(viewerId).add(code)), readCrosshair);
  });
}

Result<CrosshairRecord, StoreFailure> PostgresRepository::updateCrosshair(
    int64_t id, int64_t ownerId, const CrosshairChanges& ch) {
  return run<CrosshairRecord>([&](PgConnection& db) -> Result<CrosshairRecord, StoreFailure> {
    PgParams p;
    // An unset field goes in as NULL, and COALESCE keeps the stored value; a field set to "" is
    // not NULL and replaces it. With only name set, $2 to $5 are NULL and those columns stay as
    // they were.
    p.addOptional(ch.name)
        .addOptional(ch.description)
        .addOptional(ch.gameTag)
        .addOptional(ch.configJson);
    if (ch.isPublic) {
      p.add(*ch.isPublic);
    } else {
      p.addNull();
    }
    // search_text has no COALESCE and is written on every update, so the caller must supply the
    // full text even when only isPublic changes.
    p.add(std::string_view(ch.searchText)).add(ch.updatedAt).add(id).add(ownerId);
    Result<PgResult, StoreFailure> r = db.query(
        "UPDATE crosshairs SET name = COALESCE($1, name), "
        "description = COALESCE($2, description), game_tag = COALESCE($3, game_tag), "
        "config = COALESCE($4, config), is_public = COALESCE($5, is_public), "
        "search_text = $6, updated_at = $7 WHERE id = $8 AND user_id = $9",
        p);
    if (!r.ok()) return r.error();
    // A missing crosshair and one of another owner both match no row, so the caller gets the same
    // NotFound for either.
    if (r->affected() == 0) return notFoundFailure();
    return findById(db, id, ownerId);
  });
}

StoreStatus PostgresRepository::deleteCrosshair(int64_t id, int64_t ownerId) {
  return run<StoreDone>([&](PgConnection& db) -> StoreStatus {
    // The foreign keys delete the crosshair's likes and imports with it, and the trigger lowers
    // public_counts if it was public.
    Result<PgResult, StoreFailure> r = db.query(
        "DELETE FROM crosshairs WHERE id = $1 AND user_id = $2", PgParams().add(id).add(ownerId));
    if (!r.ok()) return r.error();
    if (r->affected() == 0) return notFoundFailure();
    return storeOk();
  });
}

Result<CrosshairPage, StoreFailure> PostgresRepository::browsePublicCrosshairs(
    const BrowseQuery& query) {
  return run<CrosshairPage>([&](PgConnection& db) -> Result<CrosshairPage, StoreFailure> {
    BrowseShape shape;
    shape.sort = query.sort;
    shape.byGame = !query.gameTag.empty();
    shape.bySearch = !query.search.empty();
    const size_t index = static_cast<size_t>(browseShapeIndex(shape));
    PgParams filters;
    // Without a search the count statement takes one parameter, the tag or '' for every game. With
    // a search the tag is sent only if it filters, so a search over every game has its text as $1.
    if (shape.byGame || !shape.bySearch) filters.add(std::string_view(query.gameTag));
    if (shape.bySearch) filters.add(std::string_view(query.search));
    CrosshairPage page;
    Result<PgResult, StoreFailure> count =
        db.query(browseSql<browseCountSql>()[index].c_str(), filters);
    if (!count.ok()) return count.error();
    page.total = count->integer(0, 0);
    // An offset at or past the end needs no second query: with a total of 40, offset 40 returns
    // the total and no items, while offset 20 goes on.
    if (page.total <= query.offset) return page;
    PgParams p;
    // Not the same list as filters: the viewer id comes first, and the tag is sent only when it
    // filters. The number of values must match the statement chosen by index, or PostgreSQL
    // rejects the call.
    p.add(query.viewerId);
    if (shape.byGame) p.add(std::string_view(query.gameTag));
    if (shape.bySearch) p.add(std::string_view(query.search));
    p.add(query.limit).add(query.offset);
    Result<PgResult, StoreFailure> rows = db.query(browseSql<browseItemsSql>()[index].c_str(), p);
    if (!rows.ok()) return rows.error();
    for (int i = 0; i < rows->rows(); ++i)
      page.items.push_back(readCrosshair(PgRow(*rows, i)));
    return page;
  });
}

Result<CrosshairPage, StoreFailure> PostgresRepository::listOwnCrosshairs(const OwnQuery& query) {
  return run<CrosshairPage>([&](PgConnection& db) -> Result<CrosshairPage, StoreFailure> {
    // The owner id goes in twice, as $1 for the viewer and as $2 for the filter. A limit of 0 or
    // less becomes the largest int64_t, so the same statement serves a list without a limit.
    Result<PgResult, StoreFailure> rows =
        db.query(query.includePrivate ? ownAllSql().c_str() : ownPublicSql().c_str(),
                 PgParams()
                     .add(query.ownerId)
                     .add(query.ownerId)
                     .add(query.limit > 0 ? query.limit : std::numeric_limits<int64_t>::max())
                     .add(query.offset));
    if (!rows.ok()) return rows.error();
    CrosshairPage page;
    for (int i = 0; i < rows->rows(); ++i)
      page.items.push_back(readCrosshair(PgRow(*rows, i)));
    // Without a limit the number of rows returned serves as the total, which saves the count
    // query.
    if (query.limit <= 0) {
      page.total = static_cast<int64_t>(page.items.size());
      return page;
    }
    Result<PgResult, StoreFailure> n = db.query(
        query.includePrivate ? "SELECT count(*) FROM crosshairs WHERE user_id = $1"
                             : "SELECT count(*) FROM crosshairs WHERE user_id = $1 AND is_public",
        PgParams().add(query.ownerId));
    if (!n.ok()) return n.error();
    page.total = n->integer(0, 0);
    return page;
  });
}

Result<std::vector<int64_t>, StoreFailure> PostgresRepository::likedAmong(
    int64_t userId, const std::vector<int64_t>& ids) {
  // Answered without taking a connection. Generated user ids start at 1, so an id of 0 or less has
  // no likes.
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
    // Only the liked ids come back, and in no promised order, so callers must match them by value
    // and not by position in ids.
    Result<PgResult, StoreFailure> rows = db.query(
        "SELECT crosshair_id FROM likes WHERE user_id = $1 AND crosshair_id = ANY($2::bigint[])",
        PgParams().add(userId).add(std::string_view(array)));
    if (!rows.ok()) return rows.error();
    std::vector<int64_t> liked;
    for (int i = 0; i < rows->rows(); ++i)
      liked.push_back(rows->integer(i, 0));
    return liked;
  });
}

Result<LikeReply, StoreFailure> PostgresRepository::toggleLike(int64_t crosshairId, int64_t userId,
                                                               int64_t now) {
  return transaction<LikeReply>([&](PgConnection& db) -> Result<LikeReply, StoreFailure> {
    // The row lock makes toggles of one crosshair take turns, so the like row and the count
    // change together even when one account toggles from several places at once.
    Result<PgResult, StoreFailure> locked =
        db.query("SELECT 1 FROM crosshairs WHERE id = $1 FOR UPDATE", PgParams().add(crosshairId));
    if (!locked.ok()) return locked.error();
    // Caught here so that a missing crosshair gives NotFound; the insert below would fail on its
    // foreign key instead.
    if (locked->rows() == 0) return notFoundFailure();
    // The delete doubles as the test: one affected row means that the like existed and is now
    // gone, none means that it has to be added.
    Result<PgResult, StoreFailure> removed =
        db.query("DELETE FROM likes WHERE crosshair_id = $1 AND user_id = $2",
                 PgParams().add(crosshairId).add(userId));
    if (!removed.ok()) return removed.error();
    LikeReply reply;
    if (removed->affected() == 0) {
      Result<PgResult, StoreFailure> added =
          db.query("INSERT INTO likes (crosshair_id, user_id, created_at) VALUES ($1, $2, $3)",
                   PgParams().add(crosshairId).add(userId).add(now));
      if (!added.ok()) return added.error();
      reply.liked = true;
    }
    // Moves the count by the same step as the like row: from 7 a like returns 8, and a second
    // toggle returns 7. The cast is needed because a plain int would not choose between the
    // int64_t and bool overloads.
    Result<PgResult, StoreFailure> count = db.query(
        "UPDATE crosshairs SET likes_count = likes_count + $1 WHERE id = $2 RETURNING likes_count",
        PgParams().add(static_cast<int64_t>(reply.liked ? 1 : -1)).add(crosshairId));
    if (!count.ok()) return count.error();
    if (count->rows() == 0) return notFoundFailure();
    reply.likesCount = count->integer(0, 0);
    return reply;
  });
}

Result<ImportCount, StoreFailure> PostgresRepository::recordImport(int64_t crosshairId,
                                                                   std::string_view importerKey,
                                                                   int64_t now) {
  return transaction<ImportCount>([&](PgConnection& db) -> Result<ImportCount, StoreFailure> {
    // Makes a missing crosshair NotFound before the insert can fail on its foreign key. The count
    // is kept for the case of a repeated import.
    Result<PgResult, StoreFailure> current = db.query(
        "SELECT downloads_count FROM crosshairs WHERE id = $1", PgParams().add(crosshairId));
    if (!current.ok()) return current.error();
    if (current->rows() == 0) return notFoundFailure();
    // The unique key lets one importer count once, even when the same request races itself.
    Result<PgResult, StoreFailure> added = db.query(
        "INSERT INTO imports (crosshair_id, importer, created_at) VALUES ($1, $2, $3) "
        "ON CONFLICT DO NOTHING",
        PgParams().add(crosshairId).add(importerKey).add(now));
    if (!added.ok()) return added.error();
    // A repeat affects no row, and unlike a unique violation it does not abort the transaction. At
    // a count of 12, a new importer gets 13 and true, and the same importer again gets 13 and
    // false.
    if (added->affected() == 0) return ImportCount{current->integer(0, 0), false};
    // The addition happens in the database, not on the value read above, so imports by different
    // importers at the same moment are both counted.
    Result<PgResult, StoreFailure> count = db.query(
        "UPDATE crosshairs SET downloads_count = downloads_count + 1 WHERE id = $1 "
        "RETURNING downloads_count",
        PgParams().add(crosshairId));
    if (!count.ok()) return count.error();
    if (count->rows() == 0) return notFoundFailure();
    return ImportCount{count->integer(0, 0), true};
  });
}

// --- Google sessions --------------------------------------------------------------------------

StoreStatus PostgresRepository::addGoogleSession(const GoogleSessionRecord& s) {
  return run<StoreDone>([&](PgConnection& db) {
    // A session starts as pending with no user and an empty error; finishGoogleSession fills these
    // in later.
    return done(db.query(
        "INSERT INTO google_sessions (id_hash, state_hash, code_verifier, status, user_id, "
        "error, created_at, expires_at, starter) VALUES ($1, $2, $3, 'pending', NULL, '', $4, $5, "
        "$6)",
        PgParams()
            .add(std::string_view(s.idHash))
            .add(std::string_view(s.stateHash))
            .add(std::string_view(s.codeVerifier))
            .add(s.createdAt)
            .add(s.expiresAt)
            .add(std::string_view(s.starter))));
  });
}

Result<GoogleSessionRecord, StoreFailure> PostgresRepository::findPendingGoogleSession(
    std::string_view stateHash, int64_t now) {
  return run<GoogleSessionRecord>([&](PgConnection& db) {
    // Finds only sessions that are unfinished and not expired. The parameters are fixed in the
    // order state hash, then time.
    static const std::string sql = std::string(kGoogleColumns) +
                                   " WHERE state_hash = $1 AND status = 'pending' AND "
                                   "expires_at > $2";
    return single<GoogleSessionRecord>(db.query(sql.c_str(), PgParams().add(stateHash).add(now)),
                                       readGoogleSession);
  });
}

StoreStatus PostgresRepository::finishGoogleSession(std::string_view idHash, int64_t userId,
                                                    std::string_view error) {
  return run<StoreDone>([&](PgConnection& db) -> StoreStatus {
    PgParams p;
    // A userId above 0 means success, and anything else is stored as failed with a NULL user. The
    // string_view cast keeps the literal from converting to bool.
    p.add(std::string_view(userId > 0 ? "succeeded" : "failed"));
    if (userId > 0) {
      p.add(userId);
    } else {
      p.addNull();
    }
    p.add(error).add(idHash);
    // Clearing state_hash means that the state can no longer be looked up, and the UNIQUE
    // constraint accepts many NULLs. The test for pending lets only the first finish count: a
    // second one matches no row and gets NotFound.
    Result<PgResult, StoreFailure> r = db.query(
        "UPDATE google_sessions SET status = $1, user_id = $2, error = $3, state_hash = NULL "
        "WHERE id_hash = $4 AND status = 'pending'",
        p);
    if (!r.ok()) return r.error();
    if (r->affected() == 0) return notFoundFailure();
    return storeOk();
  });
}

Result<GoogleSessionRecord, StoreFailure> PostgresRepository::takeGoogleSession(
    std::string_view idHash, int64_t now) {
  return transaction<GoogleSessionRecord>(
      [&](PgConnection& db) -> Result<GoogleSessionRecord, StoreFailure> {
        // The row lock makes two takes of one session follow each other. Once the first has
        // committed its delete, the second finds no row and gets NotFound, so a finished session
        // is delivered once.
        static const std::string sql =
            std::string(kGoogleColumns) + " WHERE id_hash = $1 AND expires_at > $2 FOR UPDATE";
        Result<GoogleSessionRecord, StoreFailure> found = single<GoogleSessionRecord>(
            db.query(sql.c_str(), PgParams().add(idHash).add(now)), readGoogleSession);
        // A pending session is returned but kept, so the caller can ask again until it is
        // finished. A failed lookup leaves by the same return.
        if (!found.ok() || found->status == GoogleSessionStatus::Pending) return found;
        Result<PgResult, StoreFailure> removed =
            db.query("DELETE FROM google_sessions WHERE id_hash = $1", PgParams().add(idHash));
        if (!removed.ok()) return removed.error();
        return found;
      });
}

StoreStatus PostgresRepository::deleteExpiredGoogleSessions(int64_t now) {
  return run<StoreDone>([&](PgConnection& db) {
    // The exact complement of the expires_at > now test in the lookups, so a session still open to
    // them is not deleted.
    return done(
        db.query("DELETE FROM google_sessions WHERE expires_at <= $1", PgParams().add(now)));
  });
}

}  // namespace pinmark::server
