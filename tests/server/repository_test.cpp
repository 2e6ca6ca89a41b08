// The storage interface on both back ends: accounts and their unique keys, tokens, crosshairs
// with ownership and the per-owner cap, browsing (filters, search, the three orders, pages),
// own lists, likes and imports with their counters, Google sessions, and the schema migrations.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "server/rules/search_text.h"
#include "server/storage/open_repository.h"
#include "server/storage/sqlite_repository.h"
#include "test_databases.h"

namespace pinmark::server {
namespace {

using testing::Backend;

// Runs one set of storage expectations against each back end that allBackends() lists, going
// through the Repository interface. The fixture opens a fresh store in its own directory for each
// test, and its helpers create accounts and crosshairs through the repository itself. Creation and
// expiry times are passed in as offsets from kNow, so ordering and expiry checks do not depend on
// the clock. The last two tests stand outside the fixture: they cover refused databases and
// addresses.
constexpr int64_t kNow = 1'700'000'000'000;

class RepositoryTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    dir_ = testing::makeTestDir();
    PINMARK_OPEN_STORE(store_, GetParam(), dir_);
    // repo_ only borrows what store_ owns, so it has to be taken after the store is opened and
    // dangles once store_.repo is reset.
    repo_ = store_.repo.get();
  }
  void TearDown() override {
    // The repository is closed before its directory is removed, so no database file is still open
    // at that point. The error_code overload keeps a failed removal from throwing out of the
    // teardown.
    store_.repo.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The name serves as its own key, so callers pass it already in key form. A failure is recorded
  // with EXPECT, because ASSERT cannot be used in a function that returns a value; the test then
  // goes on with a default record.
  UserRecord addUser(const std::string& name) {
    NewUser u;
    u.username = name;
    u.usernameKey = name;
    u.email = name + "@example.org";
    u.emailKey = u.email;
    u.passwordHash = "hash-of-" + name;
    u.createdAt = kNow;
    auto r = repo_->createUser(u);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().detail);
    return r.ok() ? *r : UserRecord{};
  }

  CrosshairRecord addCrosshair(int64_t owner, const std::string& name, bool isPublic = true,
                               const std::string& game = "general", int64_t at = kNow) {
    NewCrosshair c;
    c.userId = owner;
    // The counter keeps share codes distinct within a test: KV-1, KV-2 and so on. It restarts with
    // each test, as does the store.
    c.shareCode = "KV-" + std::to_string(++codes_);
    c.name = name;
    c.description = "about " + name;
    c.gameTag = game;
    c.configJson = R"({"size":3})";
    c.isPublic = isPublic;
    // The repository is handed the folded search text beside the name, so a caller that changes a
    // name has to supply new search text too.
    c.searchText = foldForSearch(name);
    c.createdAt = at;
    auto r = repo_->createCrosshair(c);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().detail);
    return r.ok() ? *r : CrosshairRecord{};
  }

  // Reduces a page to its names, in order, so that one comparison checks filter and sort together.
  // A failed query gives an empty list and a recorded failure.
  std::vector<std::string> browseNames(BrowseQuery q) {
    auto page = repo_->browsePublicCrosshairs(q);
    EXPECT_TRUE(page.ok());
    std::vector<std::string> names;
    if (page.ok()) {
      for (const auto& c : page->items)
        names.push_back(c.name);
    }
    return names;
  }

  std::filesystem::path dir_;
  testing::FreshStore store_;
  Repository* repo_ = nullptr;
  int codes_ = 0;
};

TEST_P(RepositoryTest, UsersAreFoundByEitherKeyAndKeepTheirKeysUnique) {
  const UserRecord ann = addUser("ann");
  EXPECT_GT(ann.id, 0);
  auto byName = repo_->findUserByLoginKey("ann");
  auto byMail = repo_->findUserByLoginKey("ann@example.org");
  ASSERT_TRUE(byName.ok());
  ASSERT_TRUE(byMail.ok());
  EXPECT_EQ(byName->id, ann.id);
  EXPECT_EQ(byMail->id, ann.id);
  EXPECT_EQ(byName->passwordHash, "hash-of-ann");
  EXPECT_TRUE(isFailure(repo_->findUserByLoginKey("bob"), StoreError::NotFound));

  // Only the key collides here: "Ann" is spelled differently from "ann" and the mail address is
  // new. Uniqueness therefore has to rest on the key, not on the spelling shown.
  NewUser sameName{"Ann", "ann", "other@example.org", "other@example.org", "h", "", kNow};
  auto dupName = repo_->createUser(sameName);
  ASSERT_TRUE(isFailure(dupName, StoreError::Duplicate));
  // The detail names the column that clashed, which is how a caller can tell a taken name from a
  // taken mail address.
  EXPECT_EQ(dupName.error().detail, "username_key");
  NewUser sameMail{"other", "other", "ANN@example.org", "ann@example.org", "h", "", kNow};
  auto dupMail = repo_->createUser(sameMail);
  ASSERT_TRUE(isFailure(dupMail, StoreError::Duplicate));
  EXPECT_EQ(dupMail.error().detail, "email_key");
}

TEST_P(RepositoryTest, GoogleSubjectsAreUniqueAndAccountsWithoutPasswordHaveNone) {
  NewUser g{"gina", "gina", "gina@example.org", "gina@example.org", "", "sub-1", kNow};
  auto created = repo_->createUser(g);
  ASSERT_TRUE(created.ok());
  auto found = repo_->findUserByGoogleSubject("sub-1");
  ASSERT_TRUE(found.ok());
  EXPECT_EQ(found->id, created->id);
  EXPECT_EQ(found->passwordHash, "");
  // Name and mail are both new, so the subject is the one value that can clash.
  NewUser again{"gina2", "gina2", "g2@example.org", "g2@example.org", "", "sub-1", kNow};
  auto dup = repo_->createUser(again);
  ASSERT_TRUE(isFailure(dup, StoreError::Duplicate));
  EXPECT_EQ(dup.error().detail, "google_subject");
  // Two accounts without a Google subject do not collide.
  addUser("x1");
  addUser("x2");
}

TEST_P(RepositoryTest, TokensAreFoundByHashUntilExpiredOnesAreDeleted) {
  const UserRecord ann = addUser("ann");
  ASSERT_TRUE(repo_->addSessionToken({"h-old", ann.id, kNow, kNow + 10}).ok());
  ASSERT_TRUE(repo_->addSessionToken({"h-new", ann.id, kNow, kNow + 1000}).ok());
  // The lookup is given no time; it returns the expiry along with the user, so the caller can
  // judge it.
  auto owner = repo_->findSessionToken("h-old");
  ASSERT_TRUE(owner.ok());
  EXPECT_EQ(owner->user.username, "ann");
  EXPECT_EQ(owner->expiresAt, kNow + 10);
  // The bound is inclusive: a token expiring at kNow + 10 is deleted at kNow + 10, while the one
  // with kNow + 1000 stays.
  ASSERT_TRUE(repo_->deleteExpiredSessionTokens(kNow + 10).ok());
  EXPECT_TRUE(isFailure(repo_->findSessionToken("h-old"), StoreError::NotFound));
  EXPECT_TRUE(repo_->findSessionToken("h-new").ok());
}

TEST_P(RepositoryTest, CrosshairsAreFoundByIdAndCodeAndChangedOnlyByTheirOwner) {
  const UserRecord ann = addUser("ann");
  const UserRecord bob = addUser("bob");
  const CrosshairRecord c = addCrosshair(ann.id, "Dot", false);
  EXPECT_EQ(c.author, "ann");
  EXPECT_EQ(c.configJson, R"({"size":3})");
  EXPECT_FALSE(c.isPublic);

  // Private crosshairs are found by share code as well; the isPublic flag does not limit this
  // lookup.
  auto byCode = repo_->findCrosshairByShareCode(c.shareCode, 0);
  ASSERT_TRUE(byCode.ok());
  EXPECT_EQ(byCode->id, c.id);
  EXPECT_TRUE(isFailure(repo_->findCrosshairByShareCode("KV-NONE", 0), StoreError::NotFound));

  // Fields left unset in the changes keep their stored values, as the description and the config
  // show below.
  CrosshairChanges rename;
  rename.name = "Bigger Dot";
  rename.searchText = "bigger dot";
  rename.updatedAt = kNow + 5;
  // A stranger gets the same NotFound as for an id that does not exist, so the answer does not
  // reveal that the crosshair is there.
  EXPECT_TRUE(isFailure(repo_->updateCrosshair(c.id, bob.id, rename), StoreError::NotFound));
  auto updated = repo_->updateCrosshair(c.id, ann.id, rename);
  ASSERT_TRUE(updated.ok());
  EXPECT_EQ(updated->name, "Bigger Dot");
  EXPECT_EQ(updated->description, "about Dot");  // not part of the change
  EXPECT_EQ(updated->configJson, R"({"size":3})");
  EXPECT_EQ(updated->updatedAt, kNow + 5);

  CrosshairChanges publish;
  publish.isPublic = true;
  publish.configJson = R"({"size":4})";
  ASSERT_TRUE(repo_->updateCrosshair(c.id, ann.id, publish).ok());
  auto after = repo_->findCrosshairById(c.id, 0);
  ASSERT_TRUE(after.ok());
  EXPECT_TRUE(after->isPublic);
  EXPECT_EQ(after->configJson, R"({"size":4})");

  EXPECT_TRUE(isFailure(repo_->deleteCrosshair(c.id, bob.id), StoreError::NotFound));
  ASSERT_TRUE(repo_->deleteCrosshair(c.id, ann.id).ok());
  EXPECT_TRUE(isFailure(repo_->findCrosshairById(c.id, 0), StoreError::NotFound));
  // Deleting twice is reported as NotFound rather than passing as a silent success.
  EXPECT_TRUE(isFailure(repo_->deleteCrosshair(c.id, ann.id), StoreError::NotFound));
}

TEST_P(RepositoryTest, ShareCodesAreUnique) {
  const UserRecord ann = addUser("ann");
  const CrosshairRecord c = addCrosshair(ann.id, "One");
  NewCrosshair again;
  again.userId = ann.id;
  again.shareCode = c.shareCode;
  again.name = "Two";
  again.gameTag = "general";
  again.configJson = "{}";
  // Owner and tag may repeat; the share code alone makes this a duplicate, even for the same
  // owner.
  auto dup = repo_->createCrosshair(again);
  ASSERT_TRUE(isFailure(dup, StoreError::Duplicate));
  EXPECT_EQ(dup.error().detail, "share_code");
}

TEST_P(RepositoryTest, BrowseOrdersFiltersSearchesAndPages) {
  const UserRecord ann = addUser("ann");
  const UserRecord bob = addUser("bob");
  // Creation times differ from the order of insertion: A is at +1, B at +3 and C at +2. Hidden is
  // the newest at +9 and also tagged valorant, so it would show up in the lists below if private
  // rows leaked in.
  const CrosshairRecord a = addCrosshair(ann.id, "A", true, "valorant", kNow + 1);
  const CrosshairRecord b = addCrosshair(ann.id, "B", true, "cs2", kNow + 3);
  const CrosshairRecord c = addCrosshair(bob.id, "C", true, "valorant", kNow + 2);
  addCrosshair(bob.id, "Hidden", false, "valorant", kNow + 9);
  // B ends up with one like and no imports, A with two imports and C with one, which gives the
  // download order a sequence of its own.
  ASSERT_TRUE(repo_->toggleLike(b.id, ann.id, kNow).ok());
  ASSERT_TRUE(repo_->recordImport(a.id, "x", kNow).ok());
  ASSERT_TRUE(repo_->recordImport(a.id, "y", kNow).ok());
  ASSERT_TRUE(repo_->recordImport(c.id, "x", kNow).ok());

  BrowseQuery q;
  // Popular: B (1 like), then ties at 0 likes with the newer id first.
  EXPECT_EQ(browseNames(q), (std::vector<std::string>{"B", "C", "A"}));
  // By creation time the order is B (+3), C (+2), A (+1), the same sequence as by popularity.
  q.sort = SortOrder::Newest;
  EXPECT_EQ(browseNames(q), (std::vector<std::string>{"B", "C", "A"}));
  q.sort = SortOrder::Downloads;
  EXPECT_EQ(browseNames(q), (std::vector<std::string>{"A", "C", "B"}));
  // The download order stays set from above, so A with two imports still precedes C with one.
  q.gameTag = "valorant";
  EXPECT_EQ(browseNames(q), (std::vector<std::string>{"A", "C"}));
  // The tag is cleared so that the search is tested without it.
  q.gameTag.clear();
  q.search = "c";
  EXPECT_EQ(browseNames(q), (std::vector<std::string>{"C"}));

  // Pages keep the order; the total counts every match.
  BrowseQuery paged;
  // With B, C, A as the default order, a limit of 2 gives B and C, then A at offset 2. Offset 4
  // lies past the end and gives an empty page, not an error.
  paged.limit = 2;
  auto first = repo_->browsePublicCrosshairs(paged);
  paged.offset = 2;
  auto second = repo_->browsePublicCrosshairs(paged);
  paged.offset = 4;
  auto beyond = repo_->browsePublicCrosshairs(paged);
  ASSERT_TRUE(first.ok() && second.ok() && beyond.ok());
  EXPECT_EQ(first->total, 3);
  ASSERT_EQ(first->items.size(), 2u);
  ASSERT_EQ(second->items.size(), 1u);
  EXPECT_EQ(second->items[0].name, "A");
  EXPECT_EQ(beyond->total, 3);
  EXPECT_TRUE(beyond->items.empty());

  // liked_by_me follows the viewer.
  BrowseQuery asAnn;
  asAnn.viewerId = ann.id;
  auto seen = repo_->browsePublicCrosshairs(asAnn);
  ASSERT_TRUE(seen.ok());
  // The first item is B, the only crosshair Ann has liked.
  EXPECT_TRUE(seen->items[0].likedByMe);
  EXPECT_FALSE(seen->items[1].likedByMe);
}

TEST_P(RepositoryTest, SearchTakesWildcardCharactersLiterally) {
  const UserRecord ann = addUser("ann");
  // The names come in pairs that differ only where a LIKE wildcard would match: taken as a
  // pattern, "100%" would also find "1000 dots", "a_b" would also find "axb", and "%" would find
  // all four.
  addCrosshair(ann.id, "100% dot");
  addCrosshair(ann.id, "1000 dots");
  addCrosshair(ann.id, "a_b");
  addCrosshair(ann.id, "axb");
  BrowseQuery q;
  q.search = "100%";
  EXPECT_EQ(browseNames(q), (std::vector<std::string>{"100% dot"}));
  q.search = "a_b";
  EXPECT_EQ(browseNames(q), (std::vector<std::string>{"a_b"}));
  q.search = "%";
  EXPECT_EQ(browseNames(q), (std::vector<std::string>{"100% dot"}));
}

TEST_P(RepositoryTest, TotalsFollowPublishingHidingRetaggingAndDeleting) {
  const UserRecord ann = addUser("ann");
  auto total = [this](const std::string& game) {
    BrowseQuery q;
    q.gameTag = game;
    auto page = repo_->browsePublicCrosshairs(q);
    EXPECT_TRUE(page.ok());
    // No real total is -1, so a failed query cannot pass for an expected count.
    return page.ok() ? page->total : -1;
  };
  const CrosshairRecord a = addCrosshair(ann.id, "a", true, "cs2");
  const CrosshairRecord b = addCrosshair(ann.id, "b", false, "cs2");
  addCrosshair(ann.id, "c", true, "apex");
  EXPECT_EQ(total(""), 2);
  EXPECT_EQ(total("cs2"), 1);

  // Publishing b must raise both the overall total and that of its tag: 2 to 3, and 1 to 2 for
  // cs2.
  CrosshairChanges publish;
  publish.isPublic = true;
  ASSERT_TRUE(repo_->updateCrosshair(b.id, ann.id, publish).ok());
  EXPECT_EQ(total(""), 3);
  EXPECT_EQ(total("cs2"), 2);

  // Retagging moves a public crosshair from one tag's total to the other: cs2 falls from 2 to 1,
  // as b remains, and valorant rises to 1.
  CrosshairChanges retag;
  retag.gameTag = "valorant";
  ASSERT_TRUE(repo_->updateCrosshair(a.id, ann.id, retag).ok());
  EXPECT_EQ(total("cs2"), 1);
  EXPECT_EQ(total("valorant"), 1);

  CrosshairChanges rename;  // neither visibility nor tag
  rename.name = "renamed";
  ASSERT_TRUE(repo_->updateCrosshair(a.id, ann.id, rename).ok());
  EXPECT_EQ(total(""), 3);

  // By now a is public and tagged valorant, so its deletion must lower that tag's total as well as
  // the overall one, leaving b and c.
  ASSERT_TRUE(repo_->deleteCrosshair(a.id, ann.id).ok());
  EXPECT_EQ(total(""), 2);
  EXPECT_EQ(total("valorant"), 0);
  // A tag that no crosshair carries has a total of 0 rather than an error.
  EXPECT_EQ(total("general"), 0);
}

TEST_P(RepositoryTest, OwnListsShowPublicNewestFirstOrEverythingOldestFirst) {
  const UserRecord ann = addUser("ann");
  const UserRecord bob = addUser("bob");
  // These rows share one creation time, so the two orders below cannot be told apart by time alone
  // and have to follow the order of insertion.
  addCrosshair(ann.id, "one", true);
  addCrosshair(ann.id, "two", false);
  addCrosshair(ann.id, "three", true);
  addCrosshair(bob.id, "other", true);
  // The total is checked on each call, because it must count the whole list whatever the limit and
  // offset are.
  auto names = [this](OwnQuery q, int64_t expectTotal) {
    auto page = repo_->listOwnCrosshairs(q);
    EXPECT_TRUE(page.ok());
    std::vector<std::string> out;
    if (!page.ok()) return out;
    EXPECT_EQ(page->total, expectTotal);
    for (const auto& c : page->items)
      out.push_back(c.name);
    return out;
  };
  EXPECT_EQ(names({ann.id, false}, 2), (std::vector<std::string>{"three", "one"}));
  EXPECT_EQ(names({ann.id, true}, 3), (std::vector<std::string>{"one", "two", "three"}));
  // Pages: the total counts them all.
  EXPECT_EQ(names({ann.id, true, 2, 0}, 3), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(names({ann.id, true, 2, 2}, 3), (std::vector<std::string>{"three"}));
  // The public list is "three", "one"; skipping one and taking one leaves "one".
  EXPECT_EQ(names({ann.id, false, 1, 1}, 2), (std::vector<std::string>{"one"}));
  EXPECT_EQ(names({ann.id, false, 5, 10}, 2), (std::vector<std::string>{}));
}

TEST_P(RepositoryTest, TheCrosshairCapHoldsExactlyUnderConcurrentCreations) {
  const UserRecord ann = addUser("ann");
  const UserRecord bob = addUser("bob");
  addCrosshair(ann.id, "existing", false);
  constexpr int kCap = 6;
  constexpr int kThreads = 4;
  constexpr int kEach = 4;
  // The threads only count outcomes, and the checks run after the join. Anything that is neither a
  // success nor LimitReached, such as a lock error, lands in other and fails the test.
  std::atomic<int> made{0}, refused{0}, other{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop goes on changing it; the rest can be captured by reference,
    // since the threads are joined before those locals go away.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        NewCrosshair c;
        c.userId = ann.id;
        // Thread and attempt number make each code unique, for example KV-CAP2X3, so no creation
        // is refused as a duplicate.
        c.shareCode = "KV-CAP" + std::to_string(t) + "X" + std::to_string(i);
        c.name = "c";
        c.gameTag = "general";
        c.configJson = "{}";
        c.createdAt = kNow;
        // The limit travels with the creation, so the repository has to count and insert as one
        // step. If two threads could both count 5 before either inserted, the owner would end up
        // with 7.
        c.maxPerOwner = kCap;
        auto r = repo_->createCrosshair(c);
        if (r.ok()) {
          ++made;
        } else if (r.error().kind == StoreError::LimitReached) {
          ++refused;
        } else {
          ++other;
        }
      }
    });
  }
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(made.load(), kCap - 1);  // the existing one counts
  // Of 4 x 4 = 16 attempts, 5 fit beside the existing crosshair under the cap of 6, so 11 are
  // refused.
  EXPECT_EQ(refused.load(), kThreads * kEach - (kCap - 1));
  EXPECT_EQ(other.load(), 0);
  auto all = repo_->listOwnCrosshairs({ann.id, true});
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(all->total, kCap);
  // The cap is per owner.
  addCrosshair(bob.id, "bob's");
}

TEST_P(RepositoryTest, LikesToggleOncePerUserAndImportsCountOncePerImporter) {
  const UserRecord ann = addUser("ann");
  const UserRecord bob = addUser("bob");
  const CrosshairRecord c = addCrosshair(ann.id, "Dot");

  // Bob's like makes 1, Ann's makes 2, and Bob's second call takes his own back, leaving Ann's.
  auto l1 = repo_->toggleLike(c.id, bob.id, kNow);
  auto l2 = repo_->toggleLike(c.id, ann.id, kNow);
  auto l3 = repo_->toggleLike(c.id, bob.id, kNow);
  ASSERT_TRUE(l1.ok() && l2.ok() && l3.ok());
  EXPECT_TRUE(l1->liked);
  EXPECT_EQ(l1->likesCount, 1);
  EXPECT_TRUE(l2->liked);
  EXPECT_EQ(l2->likesCount, 2);
  EXPECT_FALSE(l3->liked);
  EXPECT_EQ(l3->likesCount, 1);
  EXPECT_TRUE(isFailure(repo_->toggleLike(c.id + 100, bob.id, kNow), StoreError::NotFound));
  const CrosshairRecord other = addCrosshair(ann.id, "Other");
  // Asks about one crosshair Ann has not liked, one she has and one that does not exist; unknown
  // ids are left out without an error.
  auto liked = repo_->likedAmong(ann.id, {other.id, c.id, c.id + 100});
  ASSERT_TRUE(liked.ok());
  EXPECT_EQ(*liked, std::vector<int64_t>{c.id});
  // Removed so that the profile below counts a single upload.
  ASSERT_TRUE(repo_->deleteCrosshair(other.id, ann.id).ok());

  // Importers are told apart by the string given: "user:2" counts once however often it comes, and
  // the address adds a second.
  auto i1 = repo_->recordImport(c.id, "user:2", kNow);
  auto i2 = repo_->recordImport(c.id, "user:2", kNow);
  auto i3 = repo_->recordImport(c.id, "addr:10.0.0.1", kNow);
  ASSERT_TRUE(i1.ok() && i2.ok() && i3.ok());
  EXPECT_EQ(i1->count, 1);
  EXPECT_TRUE(i1->counted);
  EXPECT_EQ(i2->count, 1);
  EXPECT_FALSE(i2->counted);
  EXPECT_EQ(i3->count, 2);
  EXPECT_TRUE(i3->counted);
  EXPECT_TRUE(isFailure(repo_->recordImport(c.id + 100, "x", kNow), StoreError::NotFound));

  // The totals cover what others did to Ann's crosshairs and what she did herself: the remaining
  // like is her own.
  auto profile = repo_->profileTotals(ann.id);
  ASSERT_TRUE(profile.ok());
  EXPECT_EQ(profile->username, "ann");
  EXPECT_EQ(profile->totalUploads, 1);
  EXPECT_EQ(profile->totalLikes, 1);
  EXPECT_EQ(profile->totalDownloads, 2);

  // Deleting the crosshair takes its likes and imports along.
  ASSERT_TRUE(repo_->deleteCrosshair(c.id, ann.id).ok());
  auto empty = repo_->profileTotals(ann.id);
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty->totalUploads, 0);
  EXPECT_EQ(empty->totalLikes, 0);
}

TEST_P(RepositoryTest, ProfileTotalsCountPublicCrosshairsOnly) {
  const UserRecord ann = addUser("ann");
  const CrosshairRecord priv = addCrosshair(ann.id, "mine", false);
  // Without a like on the private crosshair, the zero expected below would prove nothing.
  ASSERT_TRUE(repo_->toggleLike(priv.id, ann.id, kNow).ok());
  addCrosshair(ann.id, "shared", true);
  auto profile = repo_->profileTotals(ann.id);
  ASSERT_TRUE(profile.ok());
  EXPECT_EQ(profile->totalUploads, 1);
  EXPECT_EQ(profile->totalLikes, 0);
  EXPECT_TRUE(isFailure(repo_->profileTotals(ann.id + 100), StoreError::NotFound));
}

TEST_P(RepositoryTest, GoogleSessionsHandTheirOutcomeOutOnce) {
  const UserRecord ann = addUser("ann");
  GoogleSessionRecord s;
  s.idHash = "id-1";
  s.stateHash = "state-1";
  s.codeVerifier = "verifier";
  s.createdAt = kNow;
  s.expiresAt = kNow + 600'000;
  ASSERT_TRUE(repo_->addGoogleSession(s).ok());

  // Taking a pending session leaves it in place, so a client can ask repeatedly until the sign-in
  // has finished.
  auto pending = repo_->takeGoogleSession("id-1", kNow + 1);
  ASSERT_TRUE(pending.ok());
  EXPECT_EQ(pending->status, GoogleSessionStatus::Pending);
  auto byState = repo_->findPendingGoogleSession("state-1", kNow + 1);
  ASSERT_TRUE(byState.ok());
  EXPECT_EQ(byState->codeVerifier, "verifier");

  // A user id with an empty error text marks success, as the status checked below shows.
  ASSERT_TRUE(repo_->finishGoogleSession("id-1", ann.id, "").ok());
  // The state is used up and the session cannot be finished twice.
  EXPECT_TRUE(
      isFailure(repo_->findPendingGoogleSession("state-1", kNow + 1), StoreError::NotFound));
  EXPECT_TRUE(isFailure(repo_->finishGoogleSession("id-1", 0, "late"), StoreError::NotFound));

  // Once finished, a session is removed by the take that delivers its outcome, so the next one
  // finds nothing.
  auto done = repo_->takeGoogleSession("id-1", kNow + 2);
  ASSERT_TRUE(done.ok());
  EXPECT_EQ(done->status, GoogleSessionStatus::Succeeded);
  EXPECT_EQ(done->userId, ann.id);
  EXPECT_TRUE(isFailure(repo_->takeGoogleSession("id-1", kNow + 3), StoreError::NotFound));
}

TEST_P(RepositoryTest, ExpiredGoogleSessionsAreGone) {
  GoogleSessionRecord s;
  s.idHash = "id-2";
  s.stateHash = "state-2";
  s.codeVerifier = "v";
  s.createdAt = kNow;
  s.expiresAt = kNow + 100;
  ASSERT_TRUE(repo_->addGoogleSession(s).ok());
  // A session counts as expired at the very moment of expiresAt, not only after it.
  EXPECT_TRUE(isFailure(repo_->takeGoogleSession("id-2", kNow + 100), StoreError::NotFound));
  EXPECT_TRUE(
      isFailure(repo_->findPendingGoogleSession("state-2", kNow + 100), StoreError::NotFound));
  // Finishing takes no time argument and still succeeds, which shows that the expired row is
  // hidden from lookups but present until it is deleted.
  ASSERT_TRUE(repo_->finishGoogleSession("id-2", 0, "Google sign-in failed.").ok());
  ASSERT_TRUE(repo_->deleteExpiredGoogleSessions(kNow + 100).ok());
  // Asks with a time before the expiry, so NotFound can only mean that the row has been deleted.
  EXPECT_TRUE(isFailure(repo_->takeGoogleSession("id-2", kNow), StoreError::NotFound));
}

TEST_P(RepositoryTest, ReopeningKeepsTheDataAndTheSchema) {
  const UserRecord ann = addUser("ann");
  addCrosshair(ann.id, "kept");
  // Closes the first repository before the same address is opened again; repo_ must not be used
  // from here on.
  store_.repo.reset();
  RepositoryOptions options;
  options.now = kNow;
  auto again = openRepository(store_.address, options);
  ASSERT_TRUE(again.ok()) << again.error().detail;
  auto found = (*again)->findUserByLoginKey("ann");
  ASSERT_TRUE(found.ok());
  // The owner's id comes from the reopened store, so the account and its link to the crosshair are
  // both checked.
  auto list = (*again)->listOwnCrosshairs({found->id, true});
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list->items.size(), 1u);
  EXPECT_EQ(list->items[0].name, "kept");
}

// Each test runs once per listed back end, and backendName supplies the suffix that tells the runs
// apart.
INSTANTIATE_TEST_SUITE_P(Backends, RepositoryTest, ::testing::ValuesIn(testing::allBackends()),
                         testing::backendName);

TEST(SqliteSchema, ADatabaseNewerThanTheServerIsRefused) {
  const auto dir = testing::makeTestDir();
  const std::string path = (dir / "newer.db").string();
  {
    // The first open creates the schema, and the scope closes the repository before the file is
    // changed directly.
    auto repo = SqliteRepository::open(path, kNow);
    ASSERT_TRUE(repo.ok());
  }
  {
    // Goes around the repository to record a migration numbered above those the server knows, as a
    // later release would leave it.
    auto conn = SqliteConnection::open(path);
    ASSERT_TRUE(conn.ok());
    ASSERT_TRUE((*conn)
                    ->exec("INSERT INTO schema_migrations (version, name, applied_at) "
                           "VALUES (999, 'future', 0)")
                    .ok());
  }
  auto repo = SqliteRepository::open(path, kNow);
  ASSERT_FALSE(repo.ok());
  // Checks the message too, so that a failure to open for some other reason does not pass.
  EXPECT_NE(repo.error().detail.find("newer than this server"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(SqliteSchema, AnUnknownDatabaseAddressIsRefused) {
  RepositoryOptions options;
  EXPECT_FALSE(openRepository("mysql://x", options).ok());
  // The scheme is known here, but no file path follows it.
  EXPECT_FALSE(openRepository("sqlite:", options).ok());
  // The description leaves out the user, password and host, so it can be printed without showing
  // them.
  EXPECT_EQ(describeDatabase("postgresql://u:secret@h/db"), "PostgreSQL");
}

}  // namespace
}  // namespace pinmark::server
