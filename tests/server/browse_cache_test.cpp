// The browse page cache: pages are kept for their lifetime, every change made through the
// cache empties it at once, changes made past it (another server instance) show once the
// lifetime is over, and the viewer's likes are always current.
#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace pinmark::server
