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

// Implements Repository on a SQLite file for users, session tokens, crosshairs with their likes
// and imports, and Google sessions. An instance comes from the static Open, as the constructor is
// private and stores just the path. Connections are lent out by take and handed back through
// giveBack, with unique_ptr keeping one owner at a time. The pool and the writes have separate
// mutexes. Failures are returned as StoreFailure inside the Result.
class SqliteRepository final : public Repository {
 public:
  // Opens or creates the database file and applies the missing migrations.
  static Result<std::unique_ptr<SqliteRepository>, StoreFailure> Open(const std::string& path,
                                                                      int64_t now);

  Result<UserRecord, StoreFailure> CreateUser(const NewUser& user) override;
  Result<UserRecord, StoreFailure> FindUserByLoginKey(std::string_view key) override;
  Result<UserRecord, StoreFailure> FindUserById(int64_t id) override;
  Result<UserRecord, StoreFailure> FindUserByGoogleSubject(std::string_view subject) override;
  Result<UserProfile, StoreFailure> ProfileTotals(int64_t userId) override;

  StoreStatus AddSessionToken(const SessionTokenRecord& token) override;
  Result<TokenOwner, StoreFailure> FindSessionToken(std::string_view tokenHash) override;
  StoreStatus DeleteExpiredSessionTokens(int64_t now) override;
  StoreStatus DeleteSessionToken(std::string_view tokenHash) override;
  StoreStatus DeleteUserSessionTokens(int64_t userId) override;

  Result<CrosshairRecord, StoreFailure> CreateCrosshair(const NewCrosshair& c) override;
  // Visibility depends on who asks, hence viewerId: a row hidden from the viewer fails as
  // NotFound, just like a missing one.
  Result<CrosshairRecord, StoreFailure> FindCrosshairById(int64_t id, int64_t viewerId) override;
  Result<CrosshairRecord, StoreFailure> FindCrosshairByShareCode(std::string_view code,
                                                                 int64_t viewerId) override;
  Result<CrosshairRecord, StoreFailure> UpdateCrosshair(int64_t id, int64_t ownerId,
                                                        const CrosshairChanges& changes) override;
  StoreStatus DeleteCrosshair(int64_t id, int64_t ownerId) override;
  Result<CrosshairPage, StoreFailure> BrowsePublicCrosshairs(const BrowseQuery& query) override;
  Result<CrosshairPage, StoreFailure> ListOwnCrosshairs(const OwnQuery& query) override;
  Result<std::vector<int64_t>, StoreFailure> LikedAmong(int64_t userId,
                                                        const std::vector<int64_t>& ids) override;
  Result<LikeReply, StoreFailure> ToggleLike(int64_t crosshairId, int64_t userId,
                                             int64_t now) override;
  Result<ImportCount, StoreFailure> RecordImport(int64_t crosshairId, std::string_view importerKey,
                                                 int64_t now) override;

  StoreStatus AddGoogleSession(const GoogleSessionRecord& session) override;
  // This lookup goes by stateHash, while FinishGoogleSession and TakeGoogleSession go by idHash;
  // the two keys are not interchangeable.
  Result<GoogleSessionRecord, StoreFailure> FindPendingGoogleSession(std::string_view stateHash,
                                                                     int64_t now) override;
  StoreStatus FinishGoogleSession(std::string_view idHash, int64_t userId,
                                  std::string_view error) override;
  Result<GoogleSessionRecord, StoreFailure> TakeGoogleSession(std::string_view idHash,
                                                              int64_t now) override;
  StoreStatus DeleteExpiredGoogleSessions(int64_t now) override;

 private:
  class Lease;
  // Does not touch the database, so Open can report a failure to open or migrate as a
  // StoreFailure, which a constructor could not return. Being private, it is also out of reach of
  // std::make_unique.
  explicit SqliteRepository(std::string path) : path_(std::move(path)) {}
  // Passes ownership of a connection to the caller, or a StoreFailure, so the result must be
  // checked before use.
  Result<std::unique_ptr<SqliteConnection>, StoreFailure> take();
  // Taken by value: the caller has to move its pointer in and is left without access to the
  // connection.
  void giveBack(std::unique_ptr<SqliteConnection> conn);
  // T cannot be deduced from fn, so a call has to name it, as in read<UserRecord>(...).
  template <class T, class Fn>
  Result<T, StoreFailure> read(Fn&& fn);
  template <class T, class Fn>
  Result<T, StoreFailure> write(Fn&& fn);

  const std::string path_;
  std::mutex poolMutex_;
  // Shared by concurrent calls, so it is accessed under poolMutex_.
  std::vector<std::unique_ptr<SqliteConnection>> idle_;
  // Separate from poolMutex_, so that reads can still borrow connections while a write is running.
  std::mutex writeMutex_;
};

}  // namespace pinmark::server
