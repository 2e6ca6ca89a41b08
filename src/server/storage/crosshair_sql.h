// The SQL text of the crosshair queries whose shape varies (browse with or without a game
// filter and a search, in one of three orders), written for either dialect from fixed
// fragments: no text from a request ever becomes part of a statement, only bound parameters.
#pragma once

#include <string>

#include "server/storage/records.h"

namespace pinmark::server {

enum class SqlDialect { Sqlite, Postgres };

struct BrowseShape {
  SortOrder sort = SortOrder::Popular;
  bool byGame = false;
  bool bySearch = false;
};

// Four shapes per sort order: with or without a game filter, with or without a search.
inline constexpr int kBrowseShapes = static_cast<int>(kSortCatalog.size()) * 4;
int browseShapeIndex(const BrowseShape& shape);
BrowseShape browseShapeAt(int index);

// The columns every crosshair query returns, in the order readCrosshair-style readers expect:
// id, share_code, user_id, author, name, description, game_tag, config, is_public,
// likes_count, downloads_count, liked_by_me, created_at, updated_at. The viewer id is the
// first parameter. Followed by "FROM crosshairs c JOIN users u ...".
std::string crosshairSelectSql(SqlDialect dialect);

// One page: parameters viewer id, [game tag], [search text], limit, offset.
std::string browseItemsSql(SqlDialect dialect, const BrowseShape& shape);
// The number of matches. With a search: parameters [game tag], search text. Without: one
// parameter, the game tag or '' for every game.
std::string browseCountSql(SqlDialect dialect, const BrowseShape& shape);

}  // namespace pinmark::server
