// "My Uploads" shows what the controls show: the search text, the game filter and the sort
// order applied to the owner's list.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/ops/own_list_filter.h"

namespace pinmark {
namespace {

CommunityCrosshair item(int64_t id, std::string name, std::string game, int64_t likes,
                        int64_t imports, std::string desc = "") {
  CommunityCrosshair c;
  c.id = id;
  c.name = std::move(name);
  c.gameTag = std::move(game);
  c.likesCount = likes;
  c.downloadsCount = imports;
  c.description = std::move(desc);
  return c;
}

std::vector<int64_t> ids(const std::vector<CommunityCrosshair>& items) {
  std::vector<int64_t> out;
  for (const CommunityCrosshair& c : items)
    out.push_back(c.id);
  return out;
}

TEST(OwnListFilter, SearchGameAndSortTable) {
  const std::vector<CommunityCrosshair> mine = {
      item(1, "Cyan Dot", "general", 5, 1),
      item(2, "Vandal Tight", "valorant", 9, 0),
      item(3, "AWP Lines", "cs2", 1, 7, "tight lines for the AWP"),
      item(4, "Sheriff", "valorant", 9, 3),
  };
  struct Case {
    std::string search, game, sort;
    std::vector<int64_t> want;
  };
  const Case cases[] = {
      {"", "all", "popular", {4, 2, 1, 3}},  // likes, ties newest first
      {"", "all", "newest", {4, 3, 2, 1}},
      {"", "all", "downloads", {3, 4, 1, 2}},
      {"", "valorant", "popular", {4, 2}},  // the case: no GENERAL or CS2 cards
      {"TIGHT", "all", "newest", {3, 2}},   // name or description, letter case ignored
      {"  tight ", "cs2", "popular", {3}},
      {"nothing", "all", "popular", {}},
      {"", "apex", "popular", {}},
      {"", "all", "unknown", {4, 2, 1, 3}},  // an unknown order sorts as the first one
  };
  for (const Case& c : cases) {
    std::vector<CommunityCrosshair> list = mine;
    filterOwnList(list, c.search, c.game, c.sort);
    EXPECT_EQ(ids(list), c.want) << c.search << " " << c.game << " " << c.sort;
  }
}

}  // namespace
}  // namespace pinmark
