// The row readers shared by the SQLite and PostgreSQL stores.
#include "server/storage/row_reader.h"

namespace pinmark::server {

// Builds records from a result row, addressing columns by fixed position rather than by name. The
// order of a SELECT list and the indexes here therefore form one contract: a column inserted
// mid-list shifts the later indexes with no compile error. The readers look at the current row and
// leave stepping and failure checks to the caller.
UserRecord readUser(const RowColumns& row) {
  UserRecord u;
  u.id = row.integer(0);
  u.username = row.text(1);
  u.email = row.text(2);
  u.passwordHash = row.text(3);
  u.googleSubject = row.text(4);
  u.createdAt = row.integer(5);
  return u;
}

// readUser takes columns 0 to 5, so the expiry sits at 6; another user column would move it.
TokenOwner readTokenOwner(const RowColumns& row) {
  TokenOwner o;
  o.user = readUser(row);
  o.expiresAt = row.integer(6);
  return o;
}

CrosshairRecord readCrosshair(const RowColumns& row) {
  CrosshairRecord c;
  c.id = row.integer(0);
  c.shareCode = row.text(1);
  c.userId = row.integer(2);
  c.author = row.text(3);
  c.name = row.text(4);
  c.description = row.text(5);
  c.gameTag = row.text(6);
  c.configJson = row.text(7);
  c.isPublic = row.boolean(8);
  c.likesCount = row.integer(9);
  c.downloadsCount = row.integer(10);
  c.likedByMe = row.boolean(11);
  c.createdAt = row.integer(12);
  c.updatedAt = row.integer(13);
  return c;
}

GoogleSessionRecord readGoogleSession(const RowColumns& row) {
  GoogleSessionRecord s;
  s.idHash = row.text(0);
  s.stateHash = row.text(1);
  s.codeVerifier = row.text(2);
  s.status = googleStatusFromText(row.text(3));
  s.userId = row.integer(4);
  s.error = row.text(5);
  s.createdAt = row.integer(6);
  s.expiresAt = row.integer(7);
  s.starter = row.text(8);
  return s;
}

UserProfile readProfileTotals(const RowColumns& row) {
  UserProfile p;
  p.id = row.integer(0);
  p.username = row.text(1);
  p.totalUploads = row.integer(2);
  p.totalLikes = row.integer(3);
  p.totalDownloads = row.integer(4);
  return p;
}

const char* googleStatusText(GoogleSessionStatus s) {
  switch (s) {
    case GoogleSessionStatus::Pending:
      return "pending";
    case GoogleSessionStatus::Succeeded:
      return "succeeded";
    case GoogleSessionStatus::Failed:
      return "failed";
  }
  // Reached only by a value outside the enumerators, which then reads back as Failed.
  return "failed";
}

// The match is exact and case-sensitive: "Pending" would read as Failed, not as a session still
// open.
GoogleSessionStatus googleStatusFromText(std::string_view s) {
  if (s == "pending") return GoogleSessionStatus::Pending;
  if (s == "succeeded") return GoogleSessionStatus::Succeeded;
  return GoogleSessionStatus::Failed;
}

}  // namespace pinmark::server
