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

  Result<CrosshairPage, StoreFailure> BrowsePublicCrosshairs(const BrowseQuery& query) override;

  // Writes: passed on, then the cache is emptied if browse pages may have changed.
  Result<CrosshairRecord, StoreFailure> CreateCrosshair(const NewCrosshair& c) override;
  Result<CrosshairRecord, StoreFailure> UpdateCrosshair(int64_t id, int64_t ownerId,
                                                        const CrosshairChanges& changes) override;
  StoreStatus DeleteCrosshair(int64_t id, int64_t ownerId) override;
  Result<LikeReply, StoreFailure> ToggleLike(int64_t crosshairId, int64_t userId,
                                             int64_t now) override;
  Result<ImportCount, StoreFailure> RecordImport(int64_t crosshairId, std::string_view importerKey,
                                                 int64_t now) override;

  // Everything else as the inner store does it.
  Result<UserRecord, StoreFailure> CreateUser(const NewUser& u) override {
    return inner_->CreateUser(u);
  }
  Result<UserRecord, StoreFailure> FindUserByLoginKey(std::string_view k) override {
    return inner_->FindUserByLoginKey(k);
  }
  Result<UserRecord, StoreFailure> FindUserById(int64_t id) override {
    return inner_->FindUserById(id);
  }
  Result<UserRecord, StoreFailure> FindUserByGoogleSubject(std::string_view s) override {
    return inner_->FindUserByGoogleSubject(s);
  }
  Result<UserProfile, StoreFailure> ProfileTotals(int64_t id) override {
    return inner_->ProfileTotals(id);
  }
  StoreStatus AddSessionToken(const SessionTokenRecord& t) override {
    return inner_->AddSessionToken(t);
  }
  Result<TokenOwner, StoreFailure> FindSessionToken(std::string_view h) override {
    return inner_->FindSessionToken(h);
  }
  StoreStatus DeleteExpiredSessionTokens(int64_t now) override {
    return inner_->DeleteExpiredSessionTokens(now);
  }
  StoreStatus DeleteSessionToken(std::string_view h) override {
    return inner_->DeleteSessionToken(h);
  }
  StoreStatus DeleteUserSessionTokens(int64_t userId) override {
    return inner_->DeleteUserSessionTokens(userId);
  }
  Result<CrosshairRecord, StoreFailure> FindCrosshairById(int64_t id, int64_t viewer) override {
    return inner_->FindCrosshairById(id, viewer);
  }
  Result<CrosshairRecord, StoreFailure> FindCrosshairByShareCode(std::string_view code,
                                                                 int64_t viewer) override {
    return inner_->FindCrosshairByShareCode(code, viewer);
  }
  Result<CrosshairPage, StoreFailure> ListOwnCrosshairs(const OwnQuery& q) override {
    return inner_->ListOwnCrosshairs(q);
  }
  Result<std::vector<int64_t>, StoreFailure> LikedAmong(int64_t user,
                                                        const std::vector<int64_t>& ids) override {
    return inner_->LikedAmong(user, ids);
  }
  StoreStatus AddGoogleSession(const GoogleSessionRecord& s) override {
    return inner_->AddGoogleSession(s);
  }
  Result<GoogleSessionRecord, StoreFailure> FindPendingGoogleSession(std::string_view h,
                                                                     int64_t now) override {
    return inner_->FindPendingGoogleSession(h, now);
  }
  StoreStatus FinishGoogleSession(std::string_view h, int64_t user,
                                  std::string_view error) override {
    return inner_->FinishGoogleSession(h, user, error);
  }
  Result<GoogleSessionRecord, StoreFailure> TakeGoogleSession(std::string_view h,
                                                              int64_t now) override {
    return inner_->TakeGoogleSession(h, now);
  }
  StoreStatus DeleteExpiredGoogleSessions(int64_t now) override {
    return inner_->DeleteExpiredGoogleSessions(now);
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
