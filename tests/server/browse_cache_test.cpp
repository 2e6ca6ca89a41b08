// The browse page cache: pages are kept for their lifetime, every change made through the
// cache that browse can show empties it at once (and nothing else does), changes made past it
// (another server instance) show once the lifetime is over, and the viewer's likes are always
// current.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "server/storage/browse_cache.h"
#include "server/storage/sqlite_repository.h"
#include "test_databases.h"

namespace pinmark::server {
namespace {

constexpr int64_t kNow = 1'700'000'000'000;

// A cache over a SQLite file, a second store on the same file (another server instance), and
// one account.
class BrowseCache : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = (dir_ / "cache.db").string();
    auto inner = SqliteRepository::open(path, kNow);
    auto elsewhere = SqliteRepository::open(path, kNow);
    ASSERT_TRUE(inner.ok() && elsewhere.ok());
    elsewhere_ = std::move(*elsewhere);
    cached_ = std::make_unique<CachingRepository>(std::move(*inner), clock_, 1000);
    NewUser u{"ann", "ann", "ann@example.org", "ann@example.org", "h", "", kNow};
    auto ann = cached_->createUser(u);
    ASSERT_TRUE(ann.ok());
    annId_ = ann->id;
  }
  void TearDown() override {
    cached_.reset();
    elsewhere_.reset();
    std::filesystem::remove_all(dir_);
  }

  NewCrosshair crosshair(const std::string& code, bool isPublic) const {
    NewCrosshair c;
    c.userId = annId_;
    c.shareCode = code;
    c.name = "dot";
    c.gameTag = "general";
    c.configJson = "{}";
    c.isPublic = isPublic;
    c.createdAt = kNow;
    return c;
  }

  const std::filesystem::path dir_ = testing::makeTestDir();
  ManualWallClock clock_{kNow};
  std::unique_ptr<Repository> elsewhere_;
  std::unique_ptr<CachingRepository> cached_;
  int64_t annId_ = 0;
};

TEST_F(BrowseCache, KeepsPagesUntilAChangeOrTheirLifetimeIsOver) {
  CachingRepository& cached = *cached_;
  auto made = cached.createCrosshair(crosshair("KV-CACHE1", true));
  ASSERT_TRUE(made.ok());

  auto likes = [&cached](int64_t viewer) {
    BrowseQuery q;
    q.viewerId = viewer;
    auto page = cached.browsePublicCrosshairs(q);
    EXPECT_TRUE(page.ok());
    EXPECT_EQ(page->items.size(), 1u);
    return page->items.empty()
               ? std::pair<int64_t, bool>{-1, false}
               : std::pair<int64_t, bool>{page->items[0].likesCount, page->items[0].likedByMe};
  };
  EXPECT_EQ(likes(0), (std::pair<int64_t, bool>{0, false}));

  // A like through another instance: the cached page stands until its lifetime is over, but
  // the liker sees their own like at once.
  ASSERT_TRUE(elsewhere_->toggleLike(made->id, annId_, kNow).ok());
  EXPECT_EQ(likes(0), (std::pair<int64_t, bool>{0, false}));
  EXPECT_EQ(likes(annId_), (std::pair<int64_t, bool>{0, true}));
  clock_.advance(1000);
  EXPECT_EQ(likes(0), (std::pair<int64_t, bool>{1, false}));

  // A change through the cache shows at once.
  ASSERT_TRUE(cached.toggleLike(made->id, annId_, kNow).ok());
  EXPECT_EQ(likes(annId_), (std::pair<int64_t, bool>{0, false}));
  ASSERT_TRUE(cached.recordImport(made->id, "x", kNow).ok());
  BrowseQuery q;
  auto page = cached.browsePublicCrosshairs(q);
  ASSERT_TRUE(page.ok());
  EXPECT_EQ(page->items[0].downloadsCount, 1);
  ASSERT_TRUE(cached.deleteCrosshair(made->id, annId_).ok());
  page = cached.browsePublicCrosshairs(q);
  ASSERT_TRUE(page.ok());
  EXPECT_TRUE(page->items.empty());
  EXPECT_EQ(page->total, 0);
}

TEST_F(BrowseCache, CallsThatChangeNothingBrowseShowsLeaveItsPages) {
  CachingRepository& cached = *cached_;
  const NewCrosshair c = crosshair("KV-PUBLIC", true);
  auto shown = cached.createCrosshair(c);
  auto hidden = cached.createCrosshair(crosshair("KV-PRIVATE", false));
  ASSERT_TRUE(shown.ok() && hidden.ok());
  ASSERT_TRUE(cached.recordImport(shown->id, "x", kNow).ok());

  // The page is cached, then the crosshair gains a like past the cache: the stale count shows
  // as long as nothing relevant goes through the cache.
  auto likesShown = [&cached] {
    auto page = cached.browsePublicCrosshairs(BrowseQuery{});
    EXPECT_TRUE(page.ok() && page->items.size() == 1u);
    return page.ok() && !page->items.empty() ? page->items[0].likesCount : -1;
  };
  EXPECT_EQ(likesShown(), 0);
  ASSERT_TRUE(elsewhere_->toggleLike(shown->id, annId_, kNow).ok());
  struct Case {
    const char* what;
    std::function<bool()> call;  // true: the call went through
  };
  CrosshairChanges rename;
  rename.name = "renamed";
  rename.updatedAt = kNow;
  const Case unchanged[] = {
      {"a repeated import", [&] { return cached.recordImport(shown->id, "x", kNow).ok(); }},
      {"a private crosshair made",
       [&] { return cached.createCrosshair(crosshair("KV-PRIVATE2", false)).ok(); }},
      {"a private crosshair renamed",
       [&] { return cached.updateCrosshair(hidden->id, annId_, rename).ok(); }},
      {"a refused creation (taken code)", [&] { return !cached.createCrosshair(c).ok(); }},
      {"a refused deletion", [&] { return !cached.deleteCrosshair(shown->id, annId_ + 1).ok(); }},
      {"a like of nothing", [&] { return !cached.toggleLike(shown->id + 100, annId_, kNow).ok(); }},
  };
  for (const Case& k : unchanged) {
    SCOPED_TRACE(k.what);
    EXPECT_TRUE(k.call());
    EXPECT_EQ(likesShown(), 0);
  }
  // An import that counts empties it.
  ASSERT_TRUE(cached.recordImport(shown->id, "y", kNow).ok());
  EXPECT_EQ(likesShown(), 1);
}

}  // namespace
}  // namespace pinmark::server
