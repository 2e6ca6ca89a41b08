// The server takes its games and sort orders from the catalog shared with the client: every
// catalog game can be published, filtered by and counted, every catalog sort order is served,
// and values outside the catalog are refused with the texts the catalog makes.
#include <gtest/gtest.h>

#include <string>

#include "api/catalog.h"
#include "service_fixture.h"

namespace pinmark::server::testing {
namespace {

using CatalogServiceTest = ServiceTest;

TEST_P(CatalogServiceTest, EveryCatalogGameAndSortIsServed) {
  auto ann = SignUp("ann");
  for (const GameEntry& g : kGameCatalog) {
    Result<CommunityCrosshair> made =
        ann->Share(std::string(g.label), "", g.tag, true, DefaultConfig());
    ASSERT_TRUE(made.ok()) << g.tag << ": " << made.error();
    EXPECT_EQ(made->GameTag, g.tag);
  }

  auto anyone = NewClientFor();
  for (const GameEntry& g : kGameCatalog) {
    Result<std::vector<CommunityCrosshair>> page = anyone->Browse("", g.tag, "");
    ASSERT_TRUE(page.ok()) << g.tag << ": " << page.error();
    ASSERT_EQ(page->size(), 1u) << g.tag;
    EXPECT_EQ((*page)[0].Name, g.label);
    // The per-game count of public crosshairs keeps a row for every catalog game.
    const RawReply raw = Raw("GET", "/api/crosshairs?game=" + std::string(g.tag));
    ASSERT_EQ(raw.status, 200) << g.tag;
    EXPECT_NE(raw.body.find(R"("total":1,)"), std::string::npos) << g.tag << ": " << raw.body;
  }
  for (const SortEntry& s : kSortCatalog) {
    Result<std::vector<CommunityCrosshair>> page = anyone->Browse("", kAnyGameFilter, s.value);
    ASSERT_TRUE(page.ok()) << s.value << ": " << page.error();
    EXPECT_EQ(page->size(), kGameCatalog.size()) << s.value;
  }
}

TEST_P(CatalogServiceTest, ValuesOutsideTheCatalogAreRefusedWithTheCatalogTexts) {
  auto ann = SignUp("ann");
  Result<CommunityCrosshair> made = ann->Share("Odd", "", "quake", true, DefaultConfig());
  ASSERT_FALSE(made.ok());
  EXPECT_EQ(made.error(), UnknownGameTagText());

  auto anyone = NewClientFor();
  Result<std::vector<CommunityCrosshair>> byGame = anyone->Browse("", "quake", "");
  ASSERT_FALSE(byGame.ok());
  EXPECT_EQ(byGame.error(), UnknownGameFilterText());
  Result<std::vector<CommunityCrosshair>> bySort = anyone->Browse("", kAnyGameFilter, "oldest");
  ASSERT_FALSE(bySort.ok());
  EXPECT_EQ(bySort.error(), UnknownSortText());
}

INSTANTIATE_TEST_SUITE_P(Backends, CatalogServiceTest, ::testing::ValuesIn(AllBackends()),
                         BackendName);

}  // namespace
}  // namespace pinmark::server::testing
