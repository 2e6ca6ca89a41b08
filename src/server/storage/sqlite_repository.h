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

// Backs Repository with SQLite for users, session tokens, crosshairs, likes, imports and Google
// sessions. Instances come from open(), which can report a failure where the private constructor
// cannot. The public operations return a Result, so a caller tests ok() before using the value and
// otherwise branches on the StoreFailure kind. Connections travel as unique_ptrs: take() hands one
// over, giveBack() receives it, and idle_ stores the ones not in use. The pool and the writes have
// separate mutexes, so a queue of writers need not block the pool.
class SqliteRepository final : public Repository {
 public:
  // Opens or creates the database file and applies the missing migrations.
  static Result<std::unique_ptr<SqliteRepository>, StoreFailure> open(const std::string& path,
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
  class Lease;
  // Stores the path and touches no file, so an object built here is not usable until open() has
  // done its part.
  explicit SqliteRepository(std::string path) : path_(std::move(path)) {}
  // Ownership passes to the caller, so a connection has one holder at a time; the Result may hold
  // a failure instead.
  Result<std::unique_ptr<SqliteConnection>, StoreFailure> take();
  // Taken by value: the caller has to move its pointer in and is left with a null one.
  void giveBack(std::unique_ptr<SqliteConnection> conn);
  // T appears only in the return type, so a caller must name it, while Fn is deduced from the
  // argument.
  template <class T, class Fn>
  Result<T, StoreFailure> read(Fn&& fn);
  template <class T, class Fn>
  Result<T, StoreFailure> write(Fn&& fn);

  // Const after construction, so threads can read it without a lock.
  const std::string path_;
  std::mutex poolMutex_;
  std::vector<std::unique_ptr<SqliteConnection>> idle_;
  // Not recursive: code that already holds it must not start another write on the same thread, or
  // it would wait for itself.
  std::mutex writeMutex_;
};

}  // namespace pinmark::server
