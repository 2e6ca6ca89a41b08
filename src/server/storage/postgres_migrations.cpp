// The schema in PostgreSQL's dialect, version by version, the same shape as the SQLite list.
// Unique constraints are named <table>_<column>_key, which is how failures name the column.
#include <array>

#include "server/storage/migrations.h"

namespace pinmark::server {

namespace {

// Holds the schema as ordered steps that the migration runner executes as whole scripts. Version 2
// seeds public_counts, fills it from the existing rows and then lets a row trigger keep it, with
// '' as the total over every game. Publishing a private valorant crosshair adds 1 to '' and to
// valorant; retagging a public one to cs2 takes 1 from both, then adds 1 to '' and cs2, so '' ends
// unchanged. The trigger updates rows but inserts none, so a new game tag needs its own row from a
// later version. Deletes cascading from users fire it too.
const std::array<Migration, 3> kMigrations = {{
    {1, "accounts, tokens, crosshairs, likes, imports, Google sessions", R"SQL(
CREATE TABLE users (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  username TEXT NOT NULL,
  username_key TEXT NOT NULL CONSTRAINT users_username_key_key UNIQUE,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL CONSTRAINT users_email_key_key UNIQUE,
  password_hash TEXT,
  google_subject TEXT CONSTRAINT users_google_subject_key UNIQUE,
  created_at BIGINT NOT NULL
);
CREATE TABLE session_tokens (
  token_hash TEXT PRIMARY KEY,
  user_id BIGINT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at BIGINT NOT NULL,
  expires_at BIGINT NOT NULL
);
CREATE INDEX session_tokens_user ON session_tokens(user_id);
CREATE INDEX session_tokens_expiry ON session_tokens(expires_at);
CREATE TABLE crosshairs (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  share_code TEXT NOT NULL CONSTRAINT crosshairs_share_code_key UNIQUE,
  user_id BIGINT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  description TEXT NOT NULL,
  game_tag TEXT NOT NULL,
  config TEXT NOT NULL,
  is_public BOOLEAN NOT NULL,
  search_text TEXT NOT NULL,
  likes_count BIGINT NOT NULL DEFAULT 0,
  downloads_count BIGINT NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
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
  crosshair_id BIGINT NOT NULL REFERENCES crosshairs(id) ON DELETE CASCADE,
  user_id BIGINT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at BIGINT NOT NULL,
  PRIMARY KEY (crosshair_id, user_id)
);
CREATE INDEX likes_user ON likes(user_id);
CREATE TABLE imports (
  crosshair_id BIGINT NOT NULL REFERENCES crosshairs(id) ON DELETE CASCADE,
  importer TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  PRIMARY KEY (crosshair_id, importer)
);
CREATE TABLE google_sessions (
  id_hash TEXT PRIMARY KEY,
  state_hash TEXT CONSTRAINT google_sessions_state_hash_key UNIQUE,
  code_verifier TEXT NOT NULL,
  status TEXT NOT NULL,
  user_id BIGINT REFERENCES users(id) ON DELETE CASCADE,
  error TEXT NOT NULL DEFAULT '',
  created_at BIGINT NOT NULL,
  expires_at BIGINT NOT NULL
);
CREATE INDEX google_sessions_expiry ON google_sessions(expires_at);
)SQL"},
    {2, "public crosshair counts kept by triggers; an index that search reads alone", R"SQL(
CREATE TABLE public_counts (
  game_tag TEXT PRIMARY KEY,
  total BIGINT NOT NULL
);
INSERT INTO public_counts (game_tag, total)
  VALUES ('', 0), ('general', 0), ('valorant', 0), ('cs2', 0), ('apex', 0);
UPDATE public_counts SET total = (SELECT COUNT(*) FROM crosshairs c WHERE c.is_public
  AND (public_counts.game_tag = '' OR c.game_tag = public_counts.game_tag));
CREATE FUNCTION crosshairs_count_public() RETURNS trigger LANGUAGE plpgsql AS $fn$
BEGIN
  IF TG_OP = 'UPDATE' AND OLD.is_public = NEW.is_public AND OLD.game_tag = NEW.game_tag THEN
    RETURN NULL;
  END IF;
  IF TG_OP IN ('UPDATE', 'DELETE') AND OLD.is_public THEN
    UPDATE public_counts SET total = total - 1 WHERE game_tag IN ('', OLD.game_tag);
  END IF;
  IF TG_OP IN ('UPDATE', 'INSERT') AND NEW.is_public THEN
    UPDATE public_counts SET total = total + 1 WHERE game_tag IN ('', NEW.game_tag);
  END IF;
  RETURN NULL;
END
$fn$;
CREATE TRIGGER crosshairs_count_public
  AFTER INSERT OR DELETE OR UPDATE OF is_public, game_tag ON crosshairs
  FOR EACH ROW EXECUTE FUNCTION crosshairs_count_public();
CREATE INDEX crosshairs_search ON crosshairs(is_public, game_tag, search_text);
)SQL"},
    {3, "Google sessions remember the address that started them", R"SQL(
ALTER TABLE google_sessions ADD COLUMN starter TEXT NOT NULL DEFAULT '';
)SQL"},
}};

}  // namespace

// The span refers to a static array, so it stays valid for the life of the program. The order
// matters to the caller: migrate runs the entries front to back and takes the last one as the
// newest version the server knows, so versions must rise through the list and a new one goes at
// the end. Editing an entry that a database has already recorded has no effect there, because
// recorded versions are skipped; a change to the schema needs a new entry. The browse indexes put
// the equality columns first, then the sort column and id, so one index serves both filter and
// order.
std::span<const Migration> postgresMigrations() {
  return kMigrations;
}

}  // namespace pinmark::server
