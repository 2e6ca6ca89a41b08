// Reply records as JSON.
#include "server/http/wire_records.h"

#include <cstdio>

#include "server/http/json_writer.h"

namespace pinmark::server {

namespace {

// Turns service records into the JSON texts sent to clients. Each function opens an object writer
// on a string, adds members in a fixed order and closes it; nested users and crosshairs are
// appended to the same string, so no part is built apart and copied. Times pass through formatUtc
// first. Member names are what clients read, so renaming one changes the interface.
void appendUser(std::string& out, const AuthUser& u) {
  JsonObjectWriter w(out);
  w.integer("id", u.id).text("username", u.username).text("email", u.email);
  w.close();
}

}  // namespace

std::string formatUtc(int64_t millis) {
  // Days to civil date (proleptic Gregorian), valid for every int64 day count we store.
  int64_t secs = millis / 1000;
  // Division truncates toward zero, so times before 1970 need a step down: -1 ms becomes second
  // -1, not 0.
  if (millis % 1000 < 0) --secs;
  int64_t days = secs / 86400;
  int64_t rem = secs % 86400;
  // The same rounding for days: second -1 becomes day -1 with 86399 left, which prints as
  // 1969-12-31T23:59:59Z.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  // Moves day zero from 1970-01-01 to 0000-03-01. With years starting in March, the leap day comes
  // last and does not shift the other months.
  const int64_t z = days + 719468;
  // The calendar repeats after 400 years, or 146097 days. The adjustment for negative z makes the
  // division round down, which keeps doe within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. For 1970-01-01, doe is 135080 and yoe 369.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months counted from March as 0; five of them in a row from March span 153 days. Day 306 of the
  // year gives mp 10, which becomes January 1.
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they belong to the next calendar year: 369
  // + 1600 + 1 = 1970.
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ",
                static_cast<long long>(y), static_cast<long long>(m), static_cast<long long>(d),
                static_cast<long long>(rem / 3600), static_cast<long long>(rem / 60 % 60),
                static_cast<long long>(rem % 60));
  return buf;
}

// The config is inserted as it is stored, so it must already be valid JSON; the other texts are
// quoted by the writer.
void appendCrosshairJson(std::string& out, const CrosshairRecord& c) {
  JsonObjectWriter w(out);
  w.integer("id", c.id)
      .text("share_code", c.shareCode)
      .integer("user_id", c.userId)
      .text("author", c.author)
      .text("name", c.name)
      .text("description", c.description)
      .text("game_tag", c.gameTag)
      .raw("config", c.configJson)
      .integer("likes_count", c.likesCount)
      .integer("downloads_count", c.downloadsCount)
      .boolean("liked_by_me", c.likedByMe)
      .boolean("is_public", c.isPublic)
      .text("created_at", formatUtc(c.createdAt));
  w.close();
}

std::string crosshairJson(const CrosshairRecord& c) {
  std::string out;
  appendCrosshairJson(out, c);
  return out;
}

std::string crosshairListJson(const std::vector<CrosshairRecord>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.push_back(',');
    appendCrosshairJson(out, items[i]);
  }
  out.push_back(']');
  return out;
}

std::string pageJson(const CrosshairPage& page, int64_t pageNumber, int64_t limit) {
  std::string out;
  // Room for the fixed members plus an estimate per item, to spare reallocations; a longer result
  // still fits.
  out.reserve(256 + page.items.size() * 900);
  JsonObjectWriter w(out);
  w.integer("total", page.total).integer("page", pageNumber).integer("limit", limit);
  // This is the same string as out, so the array must be finished before w adds a member or
  // closes.
  std::string& items = w.member("items");
  items.push_back('[');
  for (size_t i = 0; i < page.items.size(); ++i) {
    if (i > 0) items.push_back(',');
    appendCrosshairJson(items, page.items[i]);
  }
  items.push_back(']');
  w.close();
  return out;
}

std::string authResponseJson(const AuthResponse& r) {
  std::string out;
  JsonObjectWriter w(out);
  w.text("token", r.token).boolean("requires_verification", r.requiresVerification);
  // Without a user the member is left out, not written as null.
  if (r.user) appendUser(w.member("user"), *r.user);
  w.close();
  return out;
}

std::string userProfileJson(const UserProfile& p) {
  std::string out;
  JsonObjectWriter w(out);
  w.integer("id", p.id)
      .text("username", p.username)
      .integer("total_uploads", p.totalUploads)
      .integer("total_likes", p.totalLikes)
      .integer("total_downloads", p.totalDownloads);
  w.close();
  return out;
}

std::string likeReplyJson(const LikeReply& r) {
  std::string out;
  JsonObjectWriter w(out);
  w.boolean("liked", r.liked).integer("likes_count", r.likesCount);
  w.close();
  return out;
}

std::string googleStartJson(const GoogleStartResponse& r) {
  std::string out;
  JsonObjectWriter w(out);
  w.text("auth_url", r.authUrl).text("session_id", r.sessionId);
  w.close();
  return out;
}

std::string googleCheckJson(const GoogleCheckResponse& r) {
  std::string out;
  JsonObjectWriter w(out);
  w.text("status", r.status);
  // Token, user and error appear only when set, so clients must expect any of them to be absent.
  if (!r.token.empty()) w.text("token", r.token);
  if (r.user) appendUser(w.member("user"), *r.user);
  if (!r.error.empty()) w.text("error", r.error);
  w.close();
  return out;
}

}  // namespace pinmark::server
