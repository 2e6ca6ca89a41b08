// A short-lived cache of browse pages in front of any store. Browsing is by far the most
// frequent request and its first pages are the same for everybody, so pages are kept for a
// moment (without the viewer's likes, which are looked up per viewer on every request). Every
// change made through this server instance that can alter a browse page (a public crosshair
// made, changed or deleted, a like, an import that counted) empties the cache at once; calls
// that changed nothing (a refused write, a repeated import, a private crosshair's edit) leave it.
// Changes made by other instances on a shared database show after at most the cache's
// lifetime. Every other operation passes straight through.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "server/app/wall_clock.h"
#include "server/storage/repository.h"

namespace pinmark::server {

class CachingRepository final : public Repository {
 public:
  CachingRepository(std::unique_ptr<Repository> inner, const WallClock& clock,
                    int64_t lifetimeMillis, size_t maxPages = 256);

  Result<CrosshairPage, StoreFailure> browsePublicCrosshairs(const BrowseQuery& query) override;

  // Writes: passed on, then the cache is emptied if browse pages may have changed.
  Result<CrosshairRecord, StoreFailure> createCrosshair(const NewCrosshair& c) override;
  Result<CrosshairRecord, StoreFailure> updateCrosshair(int64_t id, int64_t ownerId,
                                                        const CrosshairChanges& changes) override;
  StoreStatus deleteCrosshair(int64_t id, int64_t ownerId) override;
  Result<LikeReply, StoreFailure> toggleLike(int64_t crosshairId, int64_t userId,
                                             int64_t now) override;
  Result<ImportCount, StoreFailure> recordImport(int64_t crosshairId, std::string_view importerKey,
                                                 int64_t now) override;

  // Everything else as the inner store does it.
  Result<UserRecord, StoreFailure> createUser(const NewUser& u) override {
    return inner_->createUser(u);
  }
  Result<UserRecord, StoreFailure> findUserByLoginKey(std::string_view k) override {
    return inner_->findUserByLoginKey(k);
  }
  Result<UserRecord, StoreFailure> findUserById(int64_t id) override {
    return inner_->findUserById(id);
  }
  Result<UserRecord, StoreFailure> findUserByGoogleSubject(std::string_view s) override {
    return inner_->findUserByGoogleSubject(s);
  }
  Result<UserProfile, StoreFailure> profileTotals(int64_t id) override {
    return inner_->profileTotals(id);
  }
  StoreStatus addSessionToken(const SessionTokenRecord& t) override {
    return inner_->addSessionToken(t);
  }
  Result<TokenOwner, StoreFailure> findSessionToken(std::string_view h) override {
    return inner_->findSessionToken(h);
  }
  StoreStatus deleteExpiredSessionTokens(int64_t now) override {
    return inner_->deleteExpiredSessionTokens(now);
  }
  StoreStatus deleteSessionToken(std::string_view h) override {
    return inner_->deleteSessionToken(h);
  }
  StoreStatus deleteUserSessionTokens(int64_t userId) override {
    return inner_->deleteUserSessionTokens(userId);
  }
  Result<CrosshairRecord, StoreFailure> findCrosshairById(int64_t id, int64_t viewer) override {
    return inner_->findCrosshairById(id, viewer);
  }
  Result<CrosshairRecord, StoreFailure> findCrosshairByShareCode(std::string_view code,
                                                                 int64_t viewer) override {
    return inner_->findCrosshairByShareCode(code, viewer);
  }
  Result<CrosshairPage, StoreFailure> listOwnCrosshairs(const OwnQuery& q) override {
    return inner_->listOwnCrosshairs(q);
  }
  Result<std::vector<int64_t>, StoreFailure> likedAmong(int64_t user,
                                                        const std::vector<int64_t>& ids) override {
    return inner_->likedAmong(user, ids);
  }
  StoreStatus addGoogleSession(const GoogleSessionRecord& s) override {
    return inner_->addGoogleSession(s);
  }
  Result<GoogleSessionRecord, StoreFailure> findPendingGoogleSession(std::string_view h,
                                                                     int64_t now) override {
    return inner_->findPendingGoogleSession(h, now);
  }
  StoreStatus finishGoogleSession(std::string_view h, int64_t user,
                                  std::string_view error) override {
    return inner_->finishGoogleSession(h, user, error);
  }
  Result<GoogleSessionRecord, StoreFailure> takeGoogleSession(std::string_view h,
                                                              int64_t now) override {
    return inner_->takeGoogleSession(h, now);
  }
  StoreStatus deleteExpiredGoogleSessions(int64_t now) override {
    return inner_->deleteExpiredGoogleSessions(now);
  }

 private:
  using Key = std::tuple<std::string, std::string, int, int64_t, int64_t>;
  struct Entry {
    std::shared_ptr<const CrosshairPage> page;
    int64_t expiresAt = 0;
  };
  void forgetAll();

  std::unique_ptr<Repository> inner_;
  const WallClock& clock_;
  const int64_t lifetime_;
  const size_t maxPages_;
  std::mutex mutex_;
  uint64_t generation_ = 0;  // counts emptyings, so a page read before one is not kept
  std::map<Key, Entry> pages_;
};

}  // namespace pinmark::server
