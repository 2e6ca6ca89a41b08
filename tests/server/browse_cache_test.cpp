// The browse page cache: pages are kept for their lifetime, every change made through the
// cache that browse can show empties it at once (and nothing else does), changes made past it
// (another server instance) show once the lifetime is over, and the viewer's likes are always
// current.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "server/storage/browse_cache.h"
#include "server/storage/sqlite_repository.h"
#include "test_databases.h"

namespace pinmark::server {
namespace {

constexpr int64_t kNow = 1'700'000'000'000;

TEST(BrowseCache, KeepsPagesUntilAChangeOrTheirLifetimeIsOver) {
  const auto dir = testing::MakeTestDir();
  const std::string path = (dir / "cache.db").string();
  ManualWallClock clock(kNow);
  auto inner = SqliteRepository::Open(path, kNow);
  auto elsewhere = SqliteRepository::Open(path, kNow);  // another instance on the same store
  ASSERT_TRUE(inner.ok() && elsewhere.ok());
  CachingRepository cached(std::move(*inner), clock, 1000);

  NewUser u{"ann", "ann", "ann@example.org", "ann@example.org", "h", "", kNow};
  auto ann = cached.CreateUser(u);
  ASSERT_TRUE(ann.ok());
  NewCrosshair c;
  c.userId = ann->id;
  c.shareCode = "KV-CACHE1";
  c.name = "dot";
  c.gameTag = "general";
  c.configJson = "{}";
  c.isPublic = true;
  c.createdAt = kNow;
  auto made = cached.CreateCrosshair(c);
  ASSERT_TRUE(made.ok());

  auto likes = [&cached](int64_t viewer) {
    BrowseQuery q;
    q.viewerId = viewer;
    auto page = cached.BrowsePublicCrosshairs(q);
    EXPECT_TRUE(page.ok());
    EXPECT_EQ(page->items.size(), 1u);
    return page->items.empty()
               ? std::pair<int64_t, bool>{-1, false}
               : std::pair<int64_t, bool>{page->items[0].likesCount, page->items[0].likedByMe};
  };
  EXPECT_EQ(likes(0), (std::pair<int64_t, bool>{0, false}));

  // A like through another instance: the cached page stands until its lifetime is over, but
  // the liker sees their own like at once.
  ASSERT_TRUE((*elsewhere)->ToggleLike(made->id, ann->id, kNow).ok());
  EXPECT_EQ(likes(0), (std::pair<int64_t, bool>{0, false}));
  EXPECT_EQ(likes(ann->id), (std::pair<int64_t, bool>{0, true}));
  clock.Advance(1000);
  EXPECT_EQ(likes(0), (std::pair<int64_t, bool>{1, false}));

  // A change through the cache shows at once.
  ASSERT_TRUE(cached.ToggleLike(made->id, ann->id, kNow).ok());
  EXPECT_EQ(likes(ann->id), (std::pair<int64_t, bool>{0, false}));
  ASSERT_TRUE(cached.RecordImport(made->id, "x", kNow).ok());
  BrowseQuery q;
  auto page = cached.BrowsePublicCrosshairs(q);
  ASSERT_TRUE(page.ok());
  EXPECT_EQ(page->items[0].downloadsCount, 1);
  ASSERT_TRUE(cached.DeleteCrosshair(made->id, ann->id).ok());
  page = cached.BrowsePublicCrosshairs(q);
  ASSERT_TRUE(page.ok());
  EXPECT_TRUE(page->items.empty());
  EXPECT_EQ(page->total, 0);
  std::filesystem::remove_all(dir);
}

TEST(BrowseCache, CallsThatChangeNothingBrowseShowsLeaveItsPages) {
  const auto dir = testing::MakeTestDir();
  const std::string path = (dir / "cache.db").string();
  ManualWallClock clock(kNow);
  auto inner = SqliteRepository::Open(path, kNow);
  auto elsewhere = SqliteRepository::Open(path, kNow);
  ASSERT_TRUE(inner.ok() && elsewhere.ok());
  CachingRepository cached(std::move(*inner), clock, 1000);
  NewUser u{"ann", "ann", "ann@example.org", "ann@example.org", "h", "", kNow};
  auto ann = cached.CreateUser(u);
  ASSERT_TRUE(ann.ok());
  NewCrosshair c;
  c.userId = ann->id;
  c.name = "dot";
  c.gameTag = "general";
  c.configJson = "{}";
  c.createdAt = kNow;
  c.shareCode = "KV-PUBLIC";
  c.isPublic = true;
  auto shown = cached.CreateCrosshair(c);
  c.shareCode = "KV-PRIVATE";
  c.isPublic = false;
  auto hidden = cached.CreateCrosshair(c);
  ASSERT_TRUE(shown.ok() && hidden.ok());
  ASSERT_TRUE(cached.RecordImport(shown->id, "x", kNow).ok());

  // The page is cached, then the crosshair gains a like past the cache: the stale count shows
  // as long as nothing relevant goes through the cache.
  auto likesShown = [&cached] {
    auto page = cached.BrowsePublicCrosshairs(BrowseQuery{});
    EXPECT_TRUE(page.ok() && page->items.size() == 1u);
    return page.ok() && !page->items.empty() ? page->items[0].likesCount : -1;
  };
  EXPECT_EQ(likesShown(), 0);
  ASSERT_TRUE((*elsewhere)->ToggleLike(shown->id, ann->id, kNow).ok());
  struct Case {
    const char* what;
    std::function<bool()> call;  // true: the call went through
  };
  CrosshairChanges rename;
  rename.name = "renamed";
  rename.updatedAt = kNow;
  NewCrosshair duplicate = c;  // a taken share code: refused
  const Case unchanged[] = {
      {"a repeated import", [&] { return cached.RecordImport(shown->id, "x", kNow).ok(); }},
      {"a private crosshair made",
       [&] {
         NewCrosshair p = c;
         p.shareCode = "KV-PRIVATE2";
         return cached.CreateCrosshair(p).ok();
       }},
      {"a private crosshair renamed",
       [&] { return cached.UpdateCrosshair(hidden->id, ann->id, rename).ok(); }},
      {"a refused creation", [&] { return !cached.CreateCrosshair(duplicate).ok(); }},
      {"a refused deletion", [&] { return !cached.DeleteCrosshair(shown->id, ann->id + 1).ok(); }},
      {"a like of nothing",
       [&] { return !cached.ToggleLike(shown->id + 100, ann->id, kNow).ok(); }},
  };
  for (const Case& k : unchanged) {
    SCOPED_TRACE(k.what);
    EXPECT_TRUE(k.call());
    EXPECT_EQ(likesShown(), 0);
  }
  // An import that counts empties it.
  ASSERT_TRUE(cached.RecordImport(shown->id, "y", kNow).ok());
  EXPECT_EQ(likesShown(), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pinmark::server
