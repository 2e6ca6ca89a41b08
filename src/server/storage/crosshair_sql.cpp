// Browse statements composed from fixed fragments for SQLite and PostgreSQL.
#include "server/storage/crosshair_sql.h"

namespace pinmark::server {

namespace {

std::string param(SqlDialect d, int n) {
  return (d == SqlDialect::Sqlite ? "?" : "$") + std::to_string(n);
}

const char* publicTrue(SqlDialect d) {
  return d == SqlDialect::Sqlite ? "1" : "TRUE";
}

// The WHERE clause over public crosshairs; firstParam numbers the game / pattern parameters.
std::string whereClause(SqlDialect d, const BrowseShape& shape, int firstParam, int& next) {
  std::string sql = " WHERE c.is_public = ";
  sql += publicTrue(d);
  next = firstParam;
  if (shape.byGame) sql += " AND c.game_tag = " + param(d, next++);
  if (shape.bySearch) {
    // A plain substring search: whatever the user typed is taken literally.
    sql += d == SqlDialect::Sqlite ? " AND instr(c.search_text, " : " AND strpos(c.search_text, ";
    sql += param(d, next++) + ") > 0";
  }
  return sql;
}

const char* orderBy(SortOrder sort) {
  switch (sort) {
    case SortOrder::Popular:
      return " ORDER BY c.likes_count DESC, c.id DESC";
    case SortOrder::Newest:
      return " ORDER BY c.created_at DESC, c.id DESC";
    case SortOrder::Downloads:
      return " ORDER BY c.downloads_count DESC, c.id DESC";
  }
  return "";
}

}  // namespace

int browseShapeIndex(const BrowseShape& shape) {
  return static_cast<int>(shape.sort) * 4 + (shape.byGame ? 2 : 0) + (shape.bySearch ? 1 : 0);
}

BrowseShape browseShapeAt(int index) {
  BrowseShape s;
  s.sort = static_cast<SortOrder>(index / 4);
  s.byGame = (index & 2) != 0;
  s.bySearch = (index & 1) != 0;
  return s;
}

std::string crosshairSelectSql(SqlDialect d) {
  return "SELECT c.id, c.share_code, c.user_id, u.username, c.name, c.description, c.game_tag, "
         "c.config, c.is_public, c.likes_count, c.downloads_count, "
         "EXISTS (SELECT 1 FROM likes l WHERE l.crosshair_id = c.id AND l.user_id = " +
         param(d, 1) +
         "), c.created_at, c.updated_at "
         "FROM crosshairs c JOIN users u ON u.id = c.user_id";
}

std::string browseItemsSql(SqlDialect d, const BrowseShape& shape) {
  int next = 0;
  std::string sql = crosshairSelectSql(d) + whereClause(d, shape, 2, next) + orderBy(shape.sort);
  sql += " LIMIT " + param(d, next) + " OFFSET " + param(d, next + 1);
  return sql;
}

std::string browseCountSql(SqlDialect d, const BrowseShape& shape) {
  // Without a search the count is kept up to date by triggers (one row per game tag, '' for
  // all); with one, the matches are counted.
  if (!shape.bySearch) {
    return "SELECT COALESCE((SELECT total FROM public_counts WHERE game_tag = " + param(d, 1) +
           "), 0)";
  }
  int next = 0;
  return "SELECT COUNT(*) FROM crosshairs c" + whereClause(d, shape, 1, next);
}

}  // namespace pinmark::server
