// The embedded store: one SQLite file in WAL mode, created and migrated when opened. Reads run
// on pooled connections side by side; writes of this process take turns on a mutex, so they
// never wait in SQLite's busy loop (writers of other processes still do, up to a timeout).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/storage/repository.h"
#include "server/storage/sqlite_connection.h"

namespace pinmark::server {

class SqliteRepository final : public Repository {
 public:
  // Opens or creates the database file and applies the missing migrations.
  static Stored<std::unique_ptr<SqliteRepository>> Open(const std::string& path, int64_t now);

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
  class Lease;
  explicit SqliteRepository(std::string path) : path_(std::move(path)) {}
  Stored<std::unique_ptr<SqliteConnection>> take();
  void giveBack(std::unique_ptr<SqliteConnection> conn);
  template <class T, class Fn>
  Stored<T> read(Fn&& fn);
  template <class T, class Fn>
  Stored<T> write(Fn&& fn);

  const std::string path_;
  std::mutex poolMutex_;
  std::vector<std::unique_ptr<SqliteConnection>> idle_;
  std::mutex writeMutex_;
};

}  // namespace pinmark::server
