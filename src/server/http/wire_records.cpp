// Reply records as JSON.
#include "server/http/wire_records.h"

#include <cstdio>

#include "server/http/json_writer.h"

namespace pinmark::server {

namespace {

// Writes reply records as JSON by appending to a string the caller owns. Nested objects go
// straight into the enclosing buffer through the reference that Member returns, so no part is
// built separately and copied in. A writer has to be closed after its last member, and after any
// nested value is complete, before the text is used.
void appendUser(std::string& out, const AuthUser& u) {
  JsonObjectWriter w(out);
  w.Int("id", u.ID).Text("username", u.Username).Text("email", u.Email);
  w.Close();
}

}  // namespace

std::string FormatUtc(int64_t millis) {
  // Days to civil date (proleptic Gregorian), valid for every int64 day count we store.
  int64_t secs = millis / 1000;
  // Division truncates toward zero, so times before 1970 need a step down, here and for the days
  // below. For -1 ms, secs goes from 0 to -1, then rem becomes 86399 and days -1, which prints
  // 1969-12-31T23:59:59Z.
  if (millis % 1000 < 0) --secs;
  int64_t days = secs / 86400;
  int64_t rem = secs % 86400;
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  // Moves day 0 to 0000-03-01. With years starting in March the leap day comes last, so month
  // lengths follow one formula. Day 0 of the epoch gives z 719468, era 4, doe 135080, yoe 369 and
  // doy 306.
  const int64_t z = days + 719468;
  // An era is 400 years, or 146097 days. Subtracting 146096 first makes the division round down
  // for negative z.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, so January and February are 10 and 11 and belong to the next
  // calendar year. Continuing with doy 306: mp is 10, d is 1, m is 1, and y is 369 + 1600 + 1 =
  // 1970.
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ",
                static_cast<long long>(y), static_cast<long long>(m), static_cast<long long>(d),
                static_cast<long long>(rem / 3600), static_cast<long long>(rem / 60 % 60),
                static_cast<long long>(rem % 60));
  return buf;
}

void AppendCrosshairJson(std::string& out, const CrosshairRecord& c) {
  JsonObjectWriter w(out);
  w.Int("id", c.id)
      .Text("share_code", c.shareCode)
      .Int("user_id", c.userId)
      .Text("author", c.author)
      .Text("name", c.name)
      .Text("description", c.description)
      .Text("game_tag", c.gameTag)
      .Raw("config", c.configJson)
      .Int("likes_count", c.likesCount)
      .Int("downloads_count", c.downloadsCount)
      .Bool("liked_by_me", c.likedByMe)
      .Bool("is_public", c.isPublic)
      .Text("created_at", FormatUtc(c.createdAt));
  w.Close();
}

std::string CrosshairJson(const CrosshairRecord& c) {
  std::string out;
  AppendCrosshairJson(out, c);
  return out;
}

std::string CrosshairListJson(const std::vector<CrosshairRecord>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.push_back(',');
    AppendCrosshairJson(out, items[i]);
  }
  out.push_back(']');
  return out;
}

std::string PageJson(const CrosshairPage& page, int64_t pageNumber, int64_t limit) {
  std::string out;
  // Only an estimate to limit regrowth; a longer page still fits.
  out.reserve(256 + page.items.size() * 900);
  JsonObjectWriter w(out);
  w.Int("total", page.total).Int("page", pageNumber).Int("limit", limit);
  std::string& items = w.Member("items");
  items.push_back('[');
  for (size_t i = 0; i < page.items.size(); ++i) {
    if (i > 0) items.push_back(',');
    AppendCrosshairJson(items, page.items[i]);
  }
  items.push_back(']');
  w.Close();
  return out;
}

std::string AuthResponseJson(const AuthResponse& r) {
  std::string out;
  JsonObjectWriter w(out);
  w.Text("token", r.Token).Bool("requires_verification", r.RequiresVerification);
  // Without a user the member is left out, not written as null.
  if (r.User) appendUser(w.Member("user"), *r.User);
  w.Close();
  return out;
}

std::string UserProfileJson(const UserProfile& p) {
  std::string out;
  JsonObjectWriter w(out);
  w.Int("id", p.ID)
      .Text("username", p.Username)
      .Int("total_uploads", p.TotalUploads)
      .Int("total_likes", p.TotalLikes)
      .Int("total_downloads", p.TotalDownloads);
  w.Close();
  return out;
}

std::string LikeReplyJson(const LikeReply& r) {
  std::string out;
  JsonObjectWriter w(out);
  w.Bool("liked", r.Liked).Int("likes_count", r.LikesCount);
  w.Close();
  return out;
}

std::string GoogleStartJson(const GoogleStartResponse& r) {
  std::string out;
  JsonObjectWriter w(out);
  w.Text("auth_url", r.AuthURL).Text("session_id", r.SessionID);
  w.Close();
  return out;
}

std::string GoogleCheckJson(const GoogleCheckResponse& r) {
  std::string out;
  JsonObjectWriter w(out);
  w.Text("status", r.Status);
  // Token, user and error appear only when present, so a reply may carry the status alone.
  if (!r.Token.empty()) w.Text("token", r.Token);
  if (r.User) appendUser(w.Member("user"), *r.User);
  if (!r.Error.empty()) w.Text("error", r.Error);
  w.Close();
  return out;
}

}  // namespace pinmark::server
