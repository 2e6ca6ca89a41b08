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
  auto ann = signUp("ann");
  for (const GameEntry& g : kGameCatalog) {
    Result<CommunityCrosshair> made =
        ann->share(std::string(g.label), "", g.tag, true, defaultConfig());
    ASSERT_TRUE(made.ok()) << g.tag << ": " << made.error();
    EXPECT_EQ(made->gameTag, g.tag);
  }

  auto anyone = makeClientFor();
  for (const GameEntry& g : kGameCatalog) {
    Result<std::vector<CommunityCrosshair>> page = anyone->browse("", g.tag, "");
    ASSERT_TRUE(page.ok()) << g.tag << ": " << page.error();
    ASSERT_EQ(page->size(), 1u) << g.tag;
    EXPECT_EQ((*page)[0].name, g.label);
    // The per-game count of public crosshairs keeps a row for every catalog game.
    const RawReply counted = raw("GET", "/api/crosshairs?game=" + std::string(g.tag));
    ASSERT_EQ(counted.status, 200) << g.tag;
    EXPECT_NE(counted.body.find(R"("total":1,)"), std::string::npos)
        << g.tag << ": " << counted.body;
  }
  for (const SortEntry& s : kSortCatalog) {
    Result<std::vector<CommunityCrosshair>> page = anyone->browse("", kAnyGameFilter, s.value);
    ASSERT_TRUE(page.ok()) << s.value << ": " << page.error();
    EXPECT_EQ(page->size(), kGameCatalog.size()) << s.value;
  }
}

TEST_P(CatalogServiceTest, ValuesOutsideTheCatalogAreRefusedWithTheCatalogTexts) {
  auto ann = signUp("ann");
  Result<CommunityCrosshair> made = ann->share("Odd", "", "quake", true, defaultConfig());
  ASSERT_FALSE(made.ok());
  EXPECT_EQ(made.error(), unknownGameTagText());

  auto anyone = makeClientFor();
  Result<std::vector<CommunityCrosshair>> byGame = anyone->browse("", "quake", "");
  ASSERT_FALSE(byGame.ok());
  EXPECT_EQ(byGame.error(), unknownGameFilterText());
  Result<std::vector<CommunityCrosshair>> bySort = anyone->browse("", kAnyGameFilter, "oldest");
  ASSERT_FALSE(bySort.ok());
  EXPECT_EQ(bySort.error(), unknownSortText());
}

INSTANTIATE_TEST_SUITE_P(Backends, CatalogServiceTest, ::testing::ValuesIn(allBackends()),
                         backendName);

}  // namespace
}  // namespace pinmark::server::testing
