// The row readers shared by the SQLite and PostgreSQL stores.
#include "server/storage/row_reader.h"

namespace pinmark::server {

// Turns one row of a query result into a plain record by reading its columns at fixed positions,
// so the order of a SELECT list and the indexes here must change together. The readers see the row
// through RowColumns and keep nothing between calls. ReadTokenOwner builds on ReadUser, and
// ReadGoogleSession passes its status column through GoogleStatusFromText, which undoes
// GoogleStatusText.
UserRecord ReadUser(const RowColumns& row) {
  UserRecord u;
  u.id = row.Int(0);
  u.username = row.Text(1);
  u.email = row.Text(2);
  u.passwordHash = row.Text(3);
  u.googleSubject = row.Text(4);
  u.createdAt = row.Int(5);
  return u;
}

// ReadUser takes columns 0 to 5, so the expiry has to be column 6; a column added to ReadUser
// moves it.
TokenOwner ReadTokenOwner(const RowColumns& row) {
  TokenOwner o;
  o.user = ReadUser(row);
  o.expiresAt = row.Int(6);
  return o;
}

CrosshairRecord ReadCrosshair(const RowColumns& row) {
  CrosshairRecord c;
  c.id = row.Int(0);
  c.shareCode = row.Text(1);
  c.userId = row.Int(2);
  c.author = row.Text(3);
  c.name = row.Text(4);
  c.description = row.Text(5);
  c.gameTag = row.Text(6);
  c.configJson = row.Text(7);
  c.isPublic = row.Bool(8);
  c.likesCount = row.Int(9);
  c.downloadsCount = row.Int(10);
  c.likedByMe = row.Bool(11);
  c.createdAt = row.Int(12);
  c.updatedAt = row.Int(13);
  return c;
}

// The starter column is not part of kGoogleColumns, so s.starter is left as constructed.
GoogleSessionRecord ReadGoogleSession(const RowColumns& row) {
  GoogleSessionRecord s;
  s.idHash = row.Text(0);
  s.stateHash = row.Text(1);
  s.codeVerifier = row.Text(2);
  s.status = GoogleStatusFromText(row.Text(3));
  s.userId = row.Int(4);
  s.error = row.Text(5);
  s.createdAt = row.Int(6);
  s.expiresAt = row.Int(7);
  return s;
}

UserProfile ReadProfileTotals(const RowColumns& row) {
  UserProfile p;
  p.ID = row.Int(0);
  p.Username = row.Text(1);
  p.TotalUploads = row.Int(2);
  p.TotalLikes = row.Int(3);
  p.TotalDownloads = row.Int(4);
  return p;
}

const char* GoogleStatusText(GoogleSessionStatus s) {
  switch (s) {
    case GoogleSessionStatus::Pending:
      return "pending";
    case GoogleSessionStatus::Succeeded:
      return "succeeded";
    case GoogleSessionStatus::Failed:
      return "failed";
  }
  // Reached only by a value that matches no enumerator, such as one cast from an integer.
  return "failed";
}

GoogleSessionStatus GoogleStatusFromText(std::string_view s) {
  if (s == "pending") return GoogleSessionStatus::Pending;
  if (s == "succeeded") return GoogleSessionStatus::Succeeded;
  return GoogleSessionStatus::Failed;
}

}  // namespace pinmark::server
