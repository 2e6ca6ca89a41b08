// Reply decoding: a small member table per record over the document tree.
#include "api/reply_decoding.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "base/text.h"

namespace pinmark {

namespace {

using MemberFn = std::function<Status(const JsonValue&)>;
using MemberTable = std::vector<std::pair<std::string_view, MemberFn>>;

std::string_view kindName(const JsonValue& v) {
  switch (v.kind) {
    case JsonValue::Kind::Null:
      return "null";
    case JsonValue::Kind::Bool:
      return "bool";
    case JsonValue::Kind::Number:
      return "number";
    case JsonValue::Kind::String:
      return "string";
    case JsonValue::Kind::Array:
      return "array";
    case JsonValue::Kind::Object:
      return "object";
  }
  return "value";
}

Status typeError(const JsonValue& v, std::string_view where, std::string_view type) {
  std::string what(kindName(v));
  if (v.isNumber() && type == "int64") {
    // A number that failed as an integer is shown, shortened: a number's text comes from the
    // network and can be long.
    what += ' ';
    what += v.text.size() <= 32 ? v.text : v.text.substr(0, 32) + "...";
  }
  return Status::Fail("json: cannot unmarshal " + what + " into field " + std::string(where) +
                      " of type " + std::string(type));
}

Status intoInt(const JsonValue& v, int64_t& dst, std::string_view where) {
  if (v.isNull()) return Status::Ok();
  if (!v.isNumber()) return typeError(v, where, "int64");
  const std::optional<int64_t> n = JsonInteger(v);
  if (!n) return typeError(v, where, "int64");
  dst = *n;
  return Status::Ok();
}

Status intoString(const JsonValue& v, std::string& dst, std::string_view where) {
  if (v.isNull()) return Status::Ok();
  if (!v.isString()) return typeError(v, where, "string");
  dst = v.text;
  return Status::Ok();
}

Status intoBool(const JsonValue& v, bool& dst, std::string_view where) {
  if (v.isNull()) return Status::Ok();
  if (!v.isBool()) return typeError(v, where, "bool");
  dst = v.boolean;
  return Status::Ok();
}

// Applies each member of an object to the matching table entry, in document order (a later
// duplicate wins). Every member is applied even after a failure; the first failure is returned.
Status decodeObject(const JsonValue& v, std::string_view type, const MemberTable& table) {
  if (v.isNull()) return Status::Ok();
  if (!v.isObject()) {
    return Status::Fail("json: cannot unmarshal " + std::string(kindName(v)) +
                        " into value of type " + std::string(type));
  }
  Status first;
  for (const auto& [name, value] : v.members) {
    const auto* entry =
        FindMemberEntry(table, name, [](const auto& e) -> std::string_view { return e.first; });
    const MemberFn* fn = entry != nullptr ? &entry->second : nullptr;
    if (fn == nullptr) continue;
    Status s = (*fn)(value);
    if (!s.ok() && first.ok()) first = std::move(s);
  }
  return first;
}

MemberFn intField(int64_t& dst, std::string where) {
  return [&dst, where = std::move(where)](const JsonValue& v) { return intoInt(v, dst, where); };
}
MemberFn stringField(std::string& dst, std::string where) {
  return [&dst, where = std::move(where)](const JsonValue& v) { return intoString(v, dst, where); };
}
MemberFn boolField(bool& dst, std::string where) {
  return [&dst, where = std::move(where)](const JsonValue& v) { return intoBool(v, dst, where); };
}
MemberFn userField(std::optional<AuthUser>& dst) {
  return [&dst](const JsonValue& v) {
    if (v.isNull()) {
      dst.reset();
      return Status::Ok();
    }
    if (!dst) dst.emplace();
    return DecodeReply(v, *dst);
  };
}

}  // namespace

Status DecodeReply(const JsonValue& v, CommunityCrosshair& out) {
  const MemberTable table = {
      {"id", intField(out.ID, "CommunityCrosshair.id")},
      {"share_code", stringField(out.ShareCode, "CommunityCrosshair.share_code")},
      {"user_id", intField(out.UserID, "CommunityCrosshair.user_id")},
      {"author", stringField(out.Author, "CommunityCrosshair.author")},
      {"name", stringField(out.Name, "CommunityCrosshair.name")},
      {"description", stringField(out.Description, "CommunityCrosshair.description")},
      {"game_tag", stringField(out.GameTag, "CommunityCrosshair.game_tag")},
      {"config",
       [&out](const JsonValue& raw) {
         out.ConfigRaw = raw;
         return Status::Ok();
       }},
      {"likes_count", intField(out.LikesCount, "CommunityCrosshair.likes_count")},
      {"downloads_count", intField(out.DownloadsCount, "CommunityCrosshair.downloads_count")},
      {"liked_by_me", boolField(out.LikedByMe, "CommunityCrosshair.liked_by_me")},
  };
  return decodeObject(v, "CommunityCrosshair", table);
}

Status DecodeReply(const JsonValue& v, std::vector<CommunityCrosshair>& out) {
  if (v.isNull()) {
    out.clear();
    return Status::Ok();
  }
  if (!v.isArray()) {
    return Status::Fail("json: cannot unmarshal " + std::string(kindName(v)) +
                        " into value of type []CommunityCrosshair");
  }
  out.assign(v.items.size(), CommunityCrosshair{});
  Status first;
  for (size_t i = 0; i < v.items.size(); ++i) {
    Status s = DecodeReply(v.items[i], out[i]);
    if (!s.ok() && first.ok()) first = std::move(s);
  }
  return first;
}

Status DecodeReply(const JsonValue& v, PaginatedResponse& out) {
  const MemberTable table = {
      {"total", intField(out.Total, "PaginatedResponse.total")},
      {"page", intField(out.Page, "PaginatedResponse.page")},
      {"limit", intField(out.Limit, "PaginatedResponse.limit")},
      {"items", [&out](const JsonValue& items) { return DecodeReply(items, out.Items); }},
  };
  return decodeObject(v, "PaginatedResponse", table);
}

Status DecodeReply(const JsonValue& v, AuthUser& out) {
  const MemberTable table = {
      {"id", intField(out.ID, "AuthUser.id")},
      {"username", stringField(out.Username, "AuthUser.username")},
      {"email", stringField(out.Email, "AuthUser.email")},
  };
  return decodeObject(v, "AuthUser", table);
}

Status DecodeReply(const JsonValue& v, AuthResponse& out) {
  const MemberTable table = {
      {"token", stringField(out.Token, "AuthResponse.token")},
      {"requires_verification",
       boolField(out.RequiresVerification, "AuthResponse.requires_verification")},
      {"user", userField(out.User)},
      {"error", stringField(out.Error, "AuthResponse.error")},
  };
  return decodeObject(v, "AuthResponse", table);
}

Status DecodeReply(const JsonValue& v, UserProfile& out) {
  const MemberTable table = {
      {"id", intField(out.ID, "UserProfile.id")},
      {"username", stringField(out.Username, "UserProfile.username")},
      {"total_uploads", intField(out.TotalUploads, "UserProfile.total_uploads")},
      {"total_likes", intField(out.TotalLikes, "UserProfile.total_likes")},
      {"total_downloads", intField(out.TotalDownloads, "UserProfile.total_downloads")},
  };
  return decodeObject(v, "UserProfile", table);
}

Status DecodeReply(const JsonValue& v, GoogleStartResponse& out) {
  const MemberTable table = {
      {"auth_url", stringField(out.AuthURL, "GoogleStartResponse.auth_url")},
      {"session_id", stringField(out.SessionID, "GoogleStartResponse.session_id")},
  };
  return decodeObject(v, "GoogleStartResponse", table);
}

Status DecodeReply(const JsonValue& v, GoogleCheckResponse& out) {
  const MemberTable table = {
      {"status", stringField(out.Status, "GoogleCheckResponse.status")},
      {"token", stringField(out.Token, "GoogleCheckResponse.token")},
      {"user", userField(out.User)},
      {"error", stringField(out.Error, "GoogleCheckResponse.error")},
  };
  return decodeObject(v, "GoogleCheckResponse", table);
}

Status DecodeReply(const JsonValue& v, LikeReply& out) {
  const MemberTable table = {
      {"liked", boolField(out.Liked, "LikeReply.liked")},
      {"likes_count", intField(out.LikesCount, "LikeReply.likes_count")},
  };
  return decodeObject(v, "LikeReply", table);
}

Status DecodeReply(const JsonValue& v, ErrorReply& out) {
  const MemberTable table = {
      {"error", stringField(out.Error, "ErrorReply.error")},
  };
  return decodeObject(v, "ErrorReply", table);
}

}  // namespace pinmark
