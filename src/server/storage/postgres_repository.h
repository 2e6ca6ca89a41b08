// The shared store for several server instances: PostgreSQL through libpq, the same schema as
// the SQLite store. Each request borrows one pooled connection; counters change in
// transactions that lock the crosshair's row (likes) or rely on a unique key (imports), so
// they stay exact whichever instance handles a request. Migrations run under an advisory
// lock, so instances starting together apply each one once.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/storage/postgres_connection.h"
#include "server/storage/repository.h"

namespace pinmark::server {

class PostgresRepository final : public Repository {
 public:
  // conninfo: a libpq connection string or URI. At most maxConnections are open at once;
  // further requests wait for a free one.
  static Stored<std::unique_ptr<PostgresRepository>> Open(const std::string& conninfo,
                                                          int maxConnections, int64_t now);

  Stored<UserRecord> CreateUser(const NewUser& user) override;
  Stored<UserRecord> FindUserByLoginKey(std::string_view key) override;
  Stored<UserRecord> FindUserById(int64_t id) override;
  Stored<UserRecord> FindUserByGoogleSubject(std::string_view subject) override;
  Stored<UserProfile> ProfileTotals(int64_t userId) override;

  StoreStatus AddSessionToken(const SessionTokenRecord& token) override;
  Stored<TokenOwner> FindSessionToken(std::string_view tokenHash) override;
  StoreStatus DeleteExpiredSessionTokens(int64_t now) override;
  StoreStatus DeleteSessionToken(std::string_view tokenHash) override;
  StoreStatus DeleteUserSessionTokens(int64_t userId) override;

  Stored<CrosshairRecord> CreateCrosshair(const NewCrosshair& c) override;
  Stored<CrosshairRecord> FindCrosshairById(int64_t id, int64_t viewerId) override;
  Stored<CrosshairRecord> FindCrosshairByShareCode(std::string_view code,
                                                   int64_t viewerId) override;
  Stored<CrosshairRecord> UpdateCrosshair(int64_t id, int64_t ownerId,
                                          const CrosshairChanges& changes) override;
  StoreStatus DeleteCrosshair(int64_t id, int64_t ownerId) override;
  Stored<CrosshairPage> BrowsePublicCrosshairs(const BrowseQuery& query) override;
  Stored<std::vector<CrosshairRecord>> ListOwnCrosshairs(int64_t ownerId,
                                                         bool includePrivate) override;
  Stored<std::vector<int64_t>> LikedAmong(int64_t userId, const std::vector<int64_t>& ids) override;
  Stored<LikeReply> ToggleLike(int64_t crosshairId, int64_t userId, int64_t now) override;
  Stored<int64_t> RecordImport(int64_t crosshairId, std::string_view importerKey,
                               int64_t now) override;

  StoreStatus AddGoogleSession(const GoogleSessionRecord& session) override;
  Stored<GoogleSessionRecord> FindPendingGoogleSession(std::string_view stateHash,
                                                       int64_t now) override;
  StoreStatus FinishGoogleSession(std::string_view idHash, int64_t userId,
                                  std::string_view error) override;
  Stored<GoogleSessionRecord> TakeGoogleSession(std::string_view idHash, int64_t now) override;
  StoreStatus DeleteExpiredGoogleSessions(int64_t now) override;

 private:
  PostgresRepository(std::string conninfo, int maxConnections)
      : conninfo_(std::move(conninfo)), max_(maxConnections) {}
  Stored<std::unique_ptr<PgConnection>> take();
  void giveBack(std::unique_ptr<PgConnection> conn);
  template <class T, class Fn>
  Stored<T> run(Fn&& fn);
  template <class T, class Fn>
  Stored<T> transaction(Fn&& fn);

  const std::string conninfo_;
  const int max_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<PgConnection>> idle_;
  int open_ = 0;
};

}  // namespace pinmark::server
