// The browse page cache.
#include "server/storage/browse_cache.h"

#include <algorithm>

namespace pinmark::server {

// Serves browse pages from a map keyed by filter, sort order and page position, but not by viewer.
// A miss reads an anonymous page from the inner store, and the viewer's likes are then filled into
// a copy. Successful writes that may alter a page call forgetAll. The mutex guards the map and the
// generation counter and is not held during store calls, so several requests may miss on one key
// and each read it.
CachingRepository::CachingRepository(std::unique_ptr<Repository> inner, const WallClock& clock,
                                     int64_t lifetimeMillis, size_t maxPages)
    : inner_(std::move(inner)), clock_(clock), lifetime_(lifetimeMillis), maxPages_(maxPages) {}

void CachingRepository::forgetAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++generation_;
  pages_.clear();
}

Result<CrosshairPage, StoreFailure> CachingRepository::browsePublicCrosshairs(
    const BrowseQuery& query) {
  const Key key{query.gameTag, query.search, static_cast<int>(query.sort), query.limit,
                query.offset};
  const int64_t now = clock_.nowMillis();
  std::shared_ptr<const CrosshairPage> page;
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    generation = generation_;
    if (auto it = pages_.find(key); it != pages_.end() && it->second.expiresAt > now) {
      page = it->second.page;
    }
  }
  if (!page) {
    BrowseQuery anonymous = query;
    // The page is shared between viewers, so it must be read without anyone's likes.
    anonymous.viewerId = 0;
    Result<CrosshairPage, StoreFailure> fresh = inner_->browsePublicCrosshairs(anonymous);
    if (!fresh.ok()) return fresh;
    page = std::make_shared<const CrosshairPage>(std::move(*fresh));
    std::lock_guard<std::mutex> lock(mutex_);
    // If the generation was 7 before the read and a like made it 8 meanwhile, the page may predate
    // the like; it is returned but not kept.
    if (generation == generation_) {
      // A full map is emptied whole, with no search for the oldest entry.
      if (pages_.size() >= maxPages_) pages_.clear();
      pages_[key] = Entry{page, now + lifetime_};
    }
  }
  // Copied because other requests may be reading the same cached page.
  CrosshairPage result = *page;
  if (query.viewerId > 0 && !result.items.empty()) {
    std::vector<int64_t> ids;
    for (const CrosshairRecord& c : result.items)
      ids.push_back(c.id);
    Result<std::vector<int64_t>, StoreFailure> liked = inner_->likedAmong(query.viewerId, ids);
    if (!liked.ok()) return liked.error();
    for (CrosshairRecord& c : result.items)
      c.likedByMe = std::find(liked->begin(), liked->end(), c.id) != liked->end();
  }
  return result;
}

Result<CrosshairRecord, StoreFailure> CachingRepository::createCrosshair(const NewCrosshair& c) {
  Result<CrosshairRecord, StoreFailure> r = inner_->createCrosshair(c);
  // Emptied after the write: done earlier, a concurrent read could cache the old rows again.
  if (r.ok() && r->isPublic) forgetAll();
  return r;
}

Result<CrosshairRecord, StoreFailure> CachingRepository::updateCrosshair(
    int64_t id, int64_t ownerId, const CrosshairChanges& changes) {
  Result<CrosshairRecord, StoreFailure> r = inner_->updateCrosshair(id, ownerId, changes);
  // Private now, and its visibility untouched: it was private before too, and browse never
  // showed it.
  const bool stayedPrivate = r.ok() && !r->isPublic && !changes.isPublic.has_value();
  // A crosshair turned from public to private has changes.isPublic set, so it still empties the
  // cache and drops out of browsing.
  if (r.ok() && !stayedPrivate) forgetAll();
  return r;
}

StoreStatus CachingRepository::deleteCrosshair(int64_t id, int64_t ownerId) {
  StoreStatus r = inner_->deleteCrosshair(id, ownerId);
  if (r.ok()) forgetAll();
  return r;
}

Result<LikeReply, StoreFailure> CachingRepository::toggleLike(int64_t crosshairId, int64_t userId,
                                                              int64_t now) {
  Result<LikeReply, StoreFailure> r = inner_->toggleLike(crosshairId, userId, now);
  if (r.ok()) forgetAll();
  return r;
}

Result<ImportCount, StoreFailure> CachingRepository::recordImport(int64_t crosshairId,
                                                                  std::string_view importerKey,
                                                                  int64_t now) {
  Result<ImportCount, StoreFailure> r = inner_->recordImport(crosshairId, importerKey, now);
  if (r.ok() && r->counted) forgetAll();
  return r;
}

}  // namespace pinmark::server
