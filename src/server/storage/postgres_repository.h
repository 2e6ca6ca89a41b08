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
  static Result<std::unique_ptr<PostgresRepository>, StoreFailure> open(const std::string& conninfo,
                                                                        int maxConnections,
                                                                        int64_t now);

  Result<UserRecord, StoreFailure> createUser(const NewUser& user) override;
  Result<UserRecord, StoreFailure> findUserByLoginKey(std::string_view key) override;
  Result<UserRecord, StoreFailure> findUserById(int64_t id) override;
  Result<UserRecord, StoreFailure> findUserByGoogleSubject(std::string_view subject) override;
  Result<UserProfile, StoreFailure> profileTotals(int64_t userId) override;

  StoreStatus addSessionToken(const SessionTokenRecord& token) override;
  Result<TokenOwner, StoreFailure> findSessionToken(std::string_view tokenHash) override;
  StoreStatus deleteExpiredSessionTokens(int64_t now) override;
  StoreStatus deleteSessionToken(std::string_view tokenHash) override;
  StoreStatus deleteUserSessionTokens(int64_t userId) override;

  Result<CrosshairRecord, StoreFailure> createCrosshair(const NewCrosshair& c) override;
  Result<CrosshairRecord, StoreFailure> findCrosshairById(int64_t id, int64_t viewerId) override;
  Result<CrosshairRecord, StoreFailure> findCrosshairByShareCode(std::string_view code,
                                                                 int64_t viewerId) override;
  Result<CrosshairRecord, StoreFailure> updateCrosshair(int64_t id, int64_t ownerId,
                                                        const CrosshairChanges& changes) override;
  StoreStatus deleteCrosshair(int64_t id, int64_t ownerId) override;
  Result<CrosshairPage, StoreFailure> browsePublicCrosshairs(const BrowseQuery& query) override;
  Result<CrosshairPage, StoreFailure> listOwnCrosshairs(const OwnQuery& query) override;
  Result<std::vector<int64_t>, StoreFailure> likedAmong(int64_t userId,
                                                        const std::vector<int64_t>& ids) override;
  Result<LikeReply, StoreFailure> toggleLike(int64_t crosshairId, int64_t userId,
                                             int64_t now) override;
  Result<ImportCount, StoreFailure> recordImport(int64_t crosshairId, std::string_view importerKey,
                                                 int64_t now) override;

  StoreStatus addGoogleSession(const GoogleSessionRecord& session) override;
  Result<GoogleSessionRecord, StoreFailure> findPendingGoogleSession(std::string_view stateHash,
                                                                     int64_t now) override;
  StoreStatus finishGoogleSession(std::string_view idHash, int64_t userId,
                                  std::string_view error) override;
  Result<GoogleSessionRecord, StoreFailure> takeGoogleSession(std::string_view idHash,
                                                              int64_t now) override;
  StoreStatus deleteExpiredGoogleSessions(int64_t now) override;

 private:
  PostgresRepository(std::string conninfo, int maxConnections)
      : conninfo_(std::move(conninfo)), max_(maxConnections) {}
  Result<std::unique_ptr<PgConnection>, StoreFailure> take();
  void giveBack(std::unique_ptr<PgConnection> conn);
  template <class T, class Fn>
  Result<T, StoreFailure> run(Fn&& fn);
  template <class T, class Fn>
  Result<T, StoreFailure> transaction(Fn&& fn);

  const std::string conninfo_;
  const int max_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<PgConnection>> idle_;
  int open_ = 0;
};

}  // namespace pinmark::server
