// Many threads liking, unliking and importing at once through the real server: the counts end
// exactly where the individual requests say they must, on both stores.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "service_fixture.h"

namespace pinmark::server::testing {
namespace {

using ConcurrencyTest = ServiceTest;

TEST_P(ConcurrencyTest, ConcurrentLikesAndImportsGiveExactCounts) {
  constexpr int kUsers = 8;
  constexpr int kToggles = 12;  // user i toggles kToggles + i % 2 times: odd ones end liked
  constexpr int kImports = 4;
  auto owner = signUp("owner");
  Result<CommunityCrosshair> c = owner->share("Target", "", "general", true, defaultConfig());
  ASSERT_TRUE(c.ok());
  std::vector<std::unique_ptr<Client>> users;
  for (int i = 0; i < kUsers; ++i)
    users.push_back(signUp("user" + std::to_string(i)));

  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kUsers; ++i) {
    threads.emplace_back([&, i] {
      for (int k = 0; k < kToggles + i % 2; ++k) {
        if (!users[static_cast<size_t>(i)]->toggleLike(c->id).ok()) ++failures;
        if (k < kImports && !users[static_cast<size_t>(i)]->incrementImport(c->id).ok()) {
          ++failures;
        }
      }
    });
  }
  // The same account from several threads at once: one like per user, whatever the order.
  auto twin = signUp("twin");
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      for (int k = 0; k < 6; ++k) {
        if (!twin->toggleLike(c->id).ok()) ++failures;
      }
    });
  }
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(failures.load(), 0);

  auto seenByTwin = twin->getByCode(c->shareCode);
  ASSERT_TRUE(seenByTwin.ok());
  EXPECT_FALSE(seenByTwin->likedByMe);  // 18 toggles: ends unliked
  EXPECT_EQ(seenByTwin->likesCount, kUsers / 2);
  EXPECT_EQ(seenByTwin->downloadsCount, kUsers);
  for (int i = 0; i < kUsers; ++i) {
    auto seen = users[static_cast<size_t>(i)]->getByCode(c->shareCode);
    ASSERT_TRUE(seen.ok());
    EXPECT_EQ(seen->likedByMe, i % 2 == 1) << i;
  }
  auto profile = owner->me();
  ASSERT_TRUE(profile.ok());
  EXPECT_EQ(profile->totalLikes, kUsers / 2);
  EXPECT_EQ(profile->totalDownloads, kUsers);
}

INSTANTIATE_TEST_SUITE_P(Backends, ConcurrencyTest, ::testing::ValuesIn(allBackends()),
                         backendName);

}  // namespace
}  // namespace pinmark::server::testing
