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

// Runs client accounts against a service with small quotas and checks the exact refusal texts. The
// cap counts what an account holds now, while the creation limit counts attempts over time, so
// deleting makes room under the first but gives nothing back under the second. Time moves by
// advancing clock_, not by sleeping, so the seconds quoted in replies are exact. A second fixture
// keeps the default options and reads the own list both through the client and as raw paged JSON.
class QuotaTest : public ServiceTest {
 protected:
  void Configure() override {
    options_.maxCrosshairsPerAccount = 3;
    // Five attempts may come at once; the next must then wait 60,000 ms. The burst is larger than
    // the cap of 3, so a test can meet the cap's refusal before the time limit's.
    options_.creationLimit = {5, 60'000};
  }
};

TEST_P(QuotaTest, AnAccountAtItsCapCanSaveNoMoreUntilItDeletesOne) {
  auto ann = SignUp("ann");
  auto bob = SignUp("bob");
  std::vector<int64_t> ids;
  for (const char* name : {"one", "two", "three"}) {
    auto made = ann->SavePrivatePreset(name, ConfigWithSize(3));
    ASSERT_TRUE(made.ok()) << made.error();
    ids.push_back(made->ID);
  }
  const std::string full =
      "You have reached the limit of 3 crosshairs. Please delete some before saving more.";
  // Attempts four and five still fit the burst of 5, so the cap's text is the one returned.
  // Private and shared crosshairs count towards the same cap.
  EXPECT_EQ(ann->SavePrivatePreset("four", ConfigWithSize(3)).error(), full);
  EXPECT_EQ(ann->Share("four", "", "general", true, ConfigWithSize(3)).error(), full);
  EXPECT_TRUE(bob->SavePrivatePreset("bob's", ConfigWithSize(3)).ok());
  auto mine = ann->GetMyCloudPresets();
  ASSERT_TRUE(mine.ok());
  EXPECT_EQ(mine->size(), 3u);

  // Leaves two held, so the save below becomes the third and fits again.
  ASSERT_TRUE(ann->DeleteCrosshair(ids[0]).ok());
  clock_.Advance(60'000);  // the five attempts used the whole creation burst
  EXPECT_TRUE(ann->SavePrivatePreset("four", ConfigWithSize(3)).ok());
}

TEST_P(QuotaTest, NewCrosshairsAreLimitedPerAccountOverTime) {
  auto ann = SignUp("ann");
  auto bob = SignUp("bob");
  for (int i = 0; i < 5; ++i) {  // made and deleted again: the cap is never reached
    auto made = ann->SavePrivatePreset("n" + std::to_string(i), ConfigWithSize(3));
    ASSERT_TRUE(made.ok()) << made.error();
    ASSERT_TRUE(ann->DeleteCrosshair(made->ID).ok());
  }
  EXPECT_EQ(ann->SavePrivatePreset("late", ConfigWithSize(3)).error(),
            "Too many new crosshairs from your account. Please try again in 60 seconds.");
  EXPECT_TRUE(bob->SavePrivatePreset("bob's", ConfigWithSize(3)).ok());
  // 15 of the 60 seconds have passed, leaving 45: the refused attempt above did not restart the
  // wait.
  clock_.Advance(15'000);
  EXPECT_EQ(ann->SavePrivatePreset("late", ConfigWithSize(3)).error(),
            "Too many new crosshairs from your account. Please try again in 45 seconds.");
}

INSTANTIATE_TEST_SUITE_P(Backends, QuotaTest, ::testing::ValuesIn(AllBackends()), BackendName);

// Separate from QuotaTest because its cap of 3 would refuse the fourth of the five crosshairs made
// here.
class OwnPagesTest : public ServiceTest {};

// Returns the first match, or null when the name is absent. The pointer refers into the object,
// which must outlive it.
const JsonValue* member(const JsonValue& object, std::string_view name) {
  for (const auto& [key, value] : object.members) {
    if (key == name) return &value;
  }
  return nullptr;
}

TEST_P(OwnPagesTest, TheOwnListComesInPagesOnlyWhenAsked) {
  auto ann = SignUp("ann");
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    // Everything but "c" is public. The std::string makes this a comparison of text, not of
    // pointers.
    ASSERT_TRUE(ann->Share(name, "", "general", std::string(name) != "c", ConfigWithSize(3)).ok());
  }
  // The program's own requests: plain lists of everything.
  auto all = ann->GetMyCloudPresets();
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(all->size(), 5u);
  auto uploads = ann->GetMyCrosshairs();
  ASSERT_TRUE(uploads.ok());
  EXPECT_EQ(uploads->size(), 4u);

  const std::pair<std::string, std::string> auth{"Authorization", "Bearer " + ann->Token()};
  struct Case {
    std::string query;
    int64_t total, page, limit;
    std::vector<std::string> names;
  };
  // With include_private the order is oldest first: a, b, then c, d, then e. A page past the end
  // is empty but still reports the total of 5, and 24 is the limit when none is given.
  for (const Case& c : std::vector<Case>{
           {"include_private=1&limit=2&page=2", 5, 2, 2, {"c", "d"}},
           {"include_private=1&limit=2&page=3", 5, 3, 2, {"e"}},
           {"include_private=1&page=9", 5, 9, 24, {}},
           {"limit=3", 4, 1, 3, {"e", "d", "b"}},  // public ones, newest first
       }) {
    SCOPED_TRACE(c.query);
    RawReply r = Raw("GET", "/api/me/crosshairs?" + c.query, nullptr, {auth});
    ASSERT_EQ(r.status, 200);
    Result<JsonValue> doc = ParseJson(r.body);
    ASSERT_TRUE(doc.ok() && doc->isObject()) << r.body;
    const JsonValue* total = member(*doc, "total");
    const JsonValue* page = member(*doc, "page");
    const JsonValue* limit = member(*doc, "limit");
    const JsonValue* items = member(*doc, "items");
    ASSERT_TRUE(total && page && limit && items && items->isArray()) << r.body;
    EXPECT_EQ(JsonInteger(*total), c.total);
    EXPECT_EQ(JsonInteger(*page), c.page);
    EXPECT_EQ(JsonInteger(*limit), c.limit);
    std::vector<std::string> names;
    for (const JsonValue& item : items->items) {
      const JsonValue* name = member(item, "name");
      // A missing name becomes "?", so it shows up as a mismatch below instead of a null
      // dereference.
      names.push_back(name ? name->text : "?");
    }
    EXPECT_EQ(names, c.names);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, OwnPagesTest, ::testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace pinmark::server::testing
