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
  auto owner = SignUp("owner");
  Result<CommunityCrosshair> c = owner->Share("Target", "", "general", true, DefaultConfig());
  ASSERT_TRUE(c.ok());
  std::vector<std::unique_ptr<Client>> users;
  for (int i = 0; i < kUsers; ++i)
    users.push_back(SignUp("user" + std::to_string(i)));

  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kUsers; ++i) {
    threads.emplace_back([&, i] {
      for (int k = 0; k < kToggles + i % 2; ++k) {
        if (!users[static_cast<size_t>(i)]->ToggleLike(c->ID).ok()) ++failures;
        if (k < kImports && !users[static_cast<size_t>(i)]->IncrementImport(c->ID).ok()) {
          ++failures;
        }
      }
    });
  }
  // The same account from several threads at once: one like per user, whatever the order.
  auto twin = SignUp("twin");
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      for (int k = 0; k < 6; ++k) {
        if (!twin->ToggleLike(c->ID).ok()) ++failures;
      }
    });
  }
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(failures.load(), 0);

  auto seenByTwin = twin->GetByCode(c->ShareCode);
  ASSERT_TRUE(seenByTwin.ok());
  EXPECT_FALSE(seenByTwin->LikedByMe);  // 18 toggles: ends unliked
  EXPECT_EQ(seenByTwin->LikesCount, kUsers / 2);
  EXPECT_EQ(seenByTwin->DownloadsCount, kUsers);
  for (int i = 0; i < kUsers; ++i) {
    auto seen = users[static_cast<size_t>(i)]->GetByCode(c->ShareCode);
    ASSERT_TRUE(seen.ok());
    EXPECT_EQ(seen->LikedByMe, i % 2 == 1) << i;
  }
  auto profile = owner->Me();
  ASSERT_TRUE(profile.ok());
  EXPECT_EQ(profile->TotalLikes, kUsers / 2);
  EXPECT_EQ(profile->TotalDownloads, kUsers);
}

INSTANTIATE_TEST_SUITE_P(Backends, ConcurrencyTest, ::testing::ValuesIn(AllBackends()),
                         BackendName);

}  // namespace
}  // namespace pinmark::server::testing
