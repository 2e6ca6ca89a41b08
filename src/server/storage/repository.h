// The one storage interface of the service. Two implementations keep the same schema: SQLite
// (one file, the embedded default) and PostgreSQL (several server instances sharing one
// database). Every method is safe to call from many threads at once; counters (likes,
// imports) change only inside the statement or transaction that changes their rows, so they
// stay exact under concurrent requests. Rules about who may see or change what live in the
// handlers; the repository only refuses what the schema refuses (a taken unique value).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "api/records.h"
#include "server/storage/records.h"
#include "server/storage/store_result.h"

namespace pinmark::server {

class Repository {
 public:
  virtual ~Repository() = default;

  // Accounts. A taken user name, e-mail or Google subject fails with Duplicate naming it.
  virtual Result<UserRecord, StoreFailure> createUser(const NewUser& user) = 0;
  // The account whose user name key or e-mail key equals key.
  virtual Result<UserRecord, StoreFailure> findUserByLoginKey(std::string_view key) = 0;
  virtual Result<UserRecord, StoreFailure> findUserById(int64_t id) = 0;
  virtual Result<UserRecord, StoreFailure> findUserByGoogleSubject(std::string_view subject) = 0;
  // Totals over the user's public crosshairs.
  virtual Result<UserProfile, StoreFailure> profileTotals(int64_t userId) = 0;

  // Bearer tokens, by hash.
  virtual StoreStatus addSessionToken(const SessionTokenRecord& token) = 0;
  virtual Result<TokenOwner, StoreFailure> findSessionToken(std::string_view tokenHash) = 0;
  virtual StoreStatus deleteExpiredSessionTokens(int64_t now) = 0;
  // Sign-out: one token, or every token of a user (done even when there was none).
  virtual StoreStatus deleteSessionToken(std::string_view tokenHash) = 0;
  virtual StoreStatus deleteUserSessionTokens(int64_t userId) = 0;

  // Crosshairs. viewerId fills likedByMe (0: nobody). A taken share code fails with Duplicate;
  // an owner at the cap (NewCrosshair::maxPerOwner) with LimitReached.
  virtual Result<CrosshairRecord, StoreFailure> createCrosshair(const NewCrosshair& c) = 0;
  virtual Result<CrosshairRecord, StoreFailure> findCrosshairById(int64_t id, int64_t viewerId) = 0;
  virtual Result<CrosshairRecord, StoreFailure> findCrosshairByShareCode(std::string_view code,
                                                                         int64_t viewerId) = 0;
  // Changes the crosshair only if ownerId owns it (NotFound otherwise); returns it as stored.
  virtual Result<CrosshairRecord, StoreFailure> updateCrosshair(
      int64_t id, int64_t ownerId, const CrosshairChanges& changes) = 0;
  virtual StoreStatus deleteCrosshair(int64_t id, int64_t ownerId) = 0;
  // Public crosshairs matching the query, in its order (ties: newer id first), and their count.
  virtual Result<CrosshairPage, StoreFailure> browsePublicCrosshairs(const BrowseQuery& query) = 0;
  // The owner's crosshairs: public only, newest first; or with private ones, oldest first (so
  // that a client keeping the last of several same-named crosshairs keeps the newest); all of
  // them or one page, with their count.
  virtual Result<CrosshairPage, StoreFailure> listOwnCrosshairs(const OwnQuery& query) = 0;
  // Which of the crosshairs ids the user likes.
  virtual Result<std::vector<int64_t>, StoreFailure> likedAmong(
      int64_t userId, const std::vector<int64_t>& ids) = 0;
  // Likes or unlikes for userId (one like per user) and returns the state after the toggle.
  virtual Result<LikeReply, StoreFailure> toggleLike(int64_t crosshairId, int64_t userId,
                                                     int64_t now) = 0;
  // Counts an import once per importer key; returns the crosshair's import count and whether
  // this call counted.
  virtual Result<ImportCount, StoreFailure> recordImport(int64_t crosshairId,
                                                         std::string_view importerKey,
                                                         int64_t now) = 0;

  // Google sign-in sessions.
  virtual StoreStatus addGoogleSession(const GoogleSessionRecord& session) = 0;
  // The pending, unexpired session started with that state.
  virtual Result<GoogleSessionRecord, StoreFailure> findPendingGoogleSession(
      std::string_view stateHash, int64_t now) = 0;
  // Ends a pending session: succeeded for userId (> 0) or failed with error. The state can
  // not be used again. NotFound when the session is no longer pending.
  virtual StoreStatus finishGoogleSession(std::string_view idHash, int64_t userId,
                                          std::string_view error) = 0;
  // The unexpired session with that id. A finished one is removed as it is returned, so its
  // outcome is handed out once.
  virtual Result<GoogleSessionRecord, StoreFailure> takeGoogleSession(std::string_view idHash,
                                                                      int64_t now) = 0;
  virtual StoreStatus deleteExpiredGoogleSessions(int64_t now) = 0;
};

}  // namespace pinmark::server
