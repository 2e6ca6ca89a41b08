// Per-account quotas as the program meets them: the cap on crosshairs (refused with its text,
// room again after a deletion, other accounts untouched), the limit on new crosshairs over
// time, and the own list in pages when asked while the program's plain request is unchanged.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/json_reader.h"
#include "service_fixture.h"

namespace pinmark::server::testing {
namespace {

// Runs client calls against a service whose limits are small enough to reach in a few saves, with
// time moved by hand through clock_. The cap of 3 lies below the creation burst of 5, so a test
// that keeps its crosshairs meets the cap first, while one that deletes after each save meets the
// rate limit instead. The paging test leaves these options alone and compares the client's plain
// lists with raw requests that carry paging parameters.
class QuotaTest : public ServiceTest {
 protected:
  void configure() override {
    options_.maxCrosshairsPerAccount = 3;
    options_.creationLimit = {5, 60'000};
  }
};

TEST_P(QuotaTest, AnAccountAtItsCapCanSaveNoMoreUntilItDeletesOne) {
  auto ann = signUp("ann");
  auto bob = signUp("bob");
  std::vector<int64_t> ids;
  for (const char* name : {"one", "two", "three"}) {
    auto made = ann->savePrivatePreset(name, configWithSize(3));
    ASSERT_TRUE(made.ok()) << made.error();
    ids.push_back(made->id);
  }
  const std::string full =
      "You have reached the limit of 3 crosshairs. Please delete some before saving more.";
  // Both ways of saving meet the same cap, and a refusal still takes a creation attempt: 3 saves
  // and 2 refusals make 5.
  EXPECT_EQ(ann->savePrivatePreset("four", configWithSize(3)).error(), full);
  EXPECT_EQ(ann->share("four", "", "general", true, configWithSize(3)).error(), full);
  EXPECT_TRUE(bob->savePrivatePreset("bob's", configWithSize(3)).ok());
  auto mine = ann->getMyCloudPresets();
  ASSERT_TRUE(mine.ok());
  EXPECT_EQ(mine->size(), 3u);

  ASSERT_TRUE(ann->deleteCrosshair(ids[0]).ok());
  clock_.advance(60'000);  // the five attempts used the whole creation burst
  // Needs both the place freed by the deletion and the single attempt that 60 s gave back.
  EXPECT_TRUE(ann->savePrivatePreset("four", configWithSize(3)).ok());
}

TEST_P(QuotaTest, NewCrosshairsAreLimitedPerAccountOverTime) {
  auto ann = signUp("ann");
  auto bob = signUp("bob");
  for (int i = 0; i < 5; ++i) {  // made and deleted again: the cap is never reached
    auto made = ann->savePrivatePreset("n" + std::to_string(i), configWithSize(3));
    ASSERT_TRUE(made.ok()) << made.error();
    ASSERT_TRUE(ann->deleteCrosshair(made->id).ok());
  }
  // Deleting gave no attempts back, so with the clock unmoved the wait is one whole interval.
  EXPECT_EQ(ann->savePrivatePreset("late", configWithSize(3)).error(),
            "Too many new crosshairs from your account. Please try again in 60 seconds.");
  EXPECT_TRUE(bob->savePrivatePreset("bob's", configWithSize(3)).ok());
  clock_.advance(15'000);
  // 60 s less the 15 s gone by: the refusal above did not restart the wait.
  EXPECT_EQ(ann->savePrivatePreset("late", configWithSize(3)).error(),
            "Too many new crosshairs from your account. Please try again in 45 seconds.");
}

INSTANTIATE_TEST_SUITE_P(Backends, QuotaTest, ::testing::ValuesIn(allBackends()), backendName);

class OwnPagesTest : public ServiceTest {};

// Takes the first match in stored order. The result points into object, which must outlive it;
// null means that the name is absent.
const JsonValue* member(const JsonValue& object, std::string_view name) {
  for (const auto& [key, value] : object.members) {
    if (key == name) return &value;
  }
  return nullptr;
}

TEST_P(OwnPagesTest, TheOwnListComesInPagesOnlyWhenAsked) {
  auto ann = signUp("ann");
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    // Only c is private, so lists with private ones hold five and public lists four.
    ASSERT_TRUE(ann->share(name, "", "general", std::string(name) != "c", configWithSize(3)).ok());
  }
  // The program's own requests: plain lists of everything.
  auto all = ann->getMyCloudPresets();
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(all->size(), 5u);
  auto uploads = ann->getMyCrosshairs();
  ASSERT_TRUE(uploads.ok());
  EXPECT_EQ(uploads->size(), 4u);

  const std::pair<std::string, std::string> auth{"Authorization", "Bearer " + ann->token()};
  struct Case {
    std::string query;
    int64_t total, page, limit;
    std::vector<std::string> names;
  };
  // With private ones included the order is oldest first: page 2 at 2 a page skips a and b and
  // holds c and d. A page past the end is empty but keeps the true total, and 24 is the limit when
  // none is asked for.
  for (const Case& c : std::vector<Case>{
           {"include_private=1&limit=2&page=2", 5, 2, 2, {"c", "d"}},
           {"include_private=1&limit=2&page=3", 5, 3, 2, {"e"}},
           {"include_private=1&page=9", 5, 9, 24, {}},
           {"limit=3", 4, 1, 3, {"e", "d", "b"}},  // public ones, newest first
       }) {
    SCOPED_TRACE(c.query);
    RawReply r = raw("GET", "/api/me/crosshairs?" + c.query, nullptr, {auth});
    ASSERT_EQ(r.status, 200);
    Result<JsonValue> doc = parseJson(r.body);
    ASSERT_TRUE(doc.ok() && doc->isObject()) << r.body;
    const JsonValue* total = member(*doc, "total");
    const JsonValue* page = member(*doc, "page");
    const JsonValue* limit = member(*doc, "limit");
    const JsonValue* items = member(*doc, "items");
    ASSERT_TRUE(total && page && limit && items && items->isArray()) << r.body;
    EXPECT_EQ(jsonInteger(*total), c.total);
    EXPECT_EQ(jsonInteger(*page), c.page);
    EXPECT_EQ(jsonInteger(*limit), c.limit);
    std::vector<std::string> names;
    for (const JsonValue& item : items->items) {
      const JsonValue* name = member(item, "name");
      // An item without a name shows up as a mismatch below instead of a null dereference.
      names.push_back(name ? name->text : "?");
    }
    EXPECT_EQ(names, c.names);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, OwnPagesTest, ::testing::ValuesIn(allBackends()), backendName);

}  // namespace
}  // namespace pinmark::server::testing
