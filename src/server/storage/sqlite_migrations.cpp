// The schema in SQLite's dialect, version by version (the PostgreSQL list keeps the same shape).
#include <array>

#include "server/storage/migrations.h"

namespace pinmark::server {

namespace {

// Entries must stay in ascending order: migrate() walks them front to back, skips versions at or
// below the one recorded, and takes the last as the newest. A schema change therefore goes in as a
// new entry at the end; text altered in an old one never reaches a database that has already
// recorded it. From version 2 on, triggers keep public_counts in step with crosshairs, with one
// overall row and one per seeded tag. Moving a public crosshair from cs2 to apex takes 1 from the
// overall and cs2 rows, then adds 1 to the overall and apex rows, so the overall total is
// unchanged.
const std::array<Migration, 3> kMigrations = {{
    {1, "accounts, tokens, crosshairs, likes, imports, Google sessions", R"SQL(
CREATE TABLE users (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  username TEXT NOT NULL,
  username_key TEXT NOT NULL UNIQUE,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL UNIQUE,
  password_hash TEXT,
  google_subject TEXT UNIQUE,
  created_at INTEGER NOT NULL
);
CREATE TABLE session_tokens (
  token_hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE INDEX session_tokens_user ON session_tokens(user_id);
CREATE INDEX session_tokens_expiry ON session_tokens(expires_at);
CREATE TABLE crosshairs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  share_code TEXT NOT NULL UNIQUE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  description TEXT NOT NULL,
  game_tag TEXT NOT NULL,
  config TEXT NOT NULL,
  is_public INTEGER NOT NULL,
  search_text TEXT NOT NULL,
  likes_count INTEGER NOT NULL DEFAULT 0,
  downloads_count INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX crosshairs_owner ON crosshairs(user_id, id);
CREATE INDEX crosshairs_popular ON crosshairs(is_public, likes_count DESC, id DESC);
CREATE INDEX crosshairs_newest ON crosshairs(is_public, created_at DESC, id DESC);
CREATE INDEX crosshairs_downloads ON crosshairs(is_public, downloads_count DESC, id DESC);
CREATE INDEX crosshairs_game_popular
  ON crosshairs(is_public, game_tag, likes_count DESC, id DESC);
CREATE INDEX crosshairs_game_newest ON crosshairs(is_public, game_tag, created_at DESC, id DESC);
CREATE INDEX crosshairs_game_downloads
  ON crosshairs(is_public, game_tag, downloads_count DESC, id DESC);
CREATE TABLE likes (
  crosshair_id INTEGER NOT NULL REFERENCES crosshairs(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (crosshair_id, user_id)
);
CREATE INDEX likes_user ON likes(user_id);
CREATE TABLE imports (
  crosshair_id INTEGER NOT NULL REFERENCES crosshairs(id) ON DELETE CASCADE,
  importer TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (crosshair_id, importer)
);
CREATE TABLE google_sessions (
  id_hash TEXT PRIMARY KEY,
  state_hash TEXT UNIQUE,
  code_verifier TEXT NOT NULL,
  status TEXT NOT NULL,
  user_id INTEGER REFERENCES users(id) ON DELETE CASCADE,
  error TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE INDEX google_sessions_expiry ON google_sessions(expires_at);
)SQL"},
    {2, "public crosshair counts kept by triggers; an index that search reads alone", R"SQL(
CREATE TABLE public_counts (
  game_tag TEXT PRIMARY KEY,
  total INTEGER NOT NULL
);
INSERT INTO public_counts (game_tag, total)
  VALUES ('', 0), ('general', 0), ('valorant', 0), ('cs2', 0), ('apex', 0);
UPDATE public_counts SET total = (SELECT COUNT(*) FROM crosshairs c WHERE c.is_public = 1
  AND (public_counts.game_tag = '' OR c.game_tag = public_counts.game_tag));
CREATE TRIGGER crosshairs_count_insert AFTER INSERT ON crosshairs WHEN NEW.is_public = 1
BEGIN
  UPDATE public_counts SET total = total + 1 WHERE game_tag IN ('', NEW.game_tag);
END;
CREATE TRIGGER crosshairs_count_delete AFTER DELETE ON crosshairs WHEN OLD.is_public = 1
BEGIN
  UPDATE public_counts SET total = total - 1 WHERE game_tag IN ('', OLD.game_tag);
END;
CREATE TRIGGER crosshairs_count_update AFTER UPDATE OF is_public, game_tag ON crosshairs
  WHEN OLD.is_public IS NOT NEW.is_public OR OLD.game_tag IS NOT NEW.game_tag
BEGIN
  UPDATE public_counts SET total = total - 1
    WHERE OLD.is_public = 1 AND game_tag IN ('', OLD.game_tag);
  UPDATE public_counts SET total = total + 1
    WHERE NEW.is_public = 1 AND game_tag IN ('', NEW.game_tag);
END;
CREATE INDEX crosshairs_search ON crosshairs(is_public, game_tag, search_text);
)SQL"},
    {3, "Google sessions remember the address that started them", R"SQL(
ALTER TABLE google_sessions ADD COLUMN starter TEXT NOT NULL DEFAULT '';
)SQL"},
}};

}  // namespace

// Hands out a view, not a copy, of the list above, which lives as long as the program, so callers
// may keep the span and pointers into it. The list must not become empty, because migrate() reads
// its last element without checking. Each entry's SQL runs inside the transaction migrate() has
// already opened, so it must not contain transaction control of its own; the BEGIN and END in
// version 2 only delimit trigger bodies.
std::span<const Migration> sqliteMigrations() {
  // The array converts to a span that takes its length from the array type, so a new entry needs
  // only the count in the declaration of kMigrations raised.
  return kMigrations;
}

}  // namespace pinmark::server
