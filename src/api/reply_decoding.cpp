// Reply decoding: one member table per record, read by the shared JSON member reader.
#include "api/reply_decoding.h"

#include <string_view>

#include "base/json_members.h"

namespace pinmark {

namespace {

// Members are named "<type>.<member>" in error texts, a reply that is not an object "value".
// Every member is read even after a failure; the first failure is returned.
template <class Record>
Status decodeObject(const JsonValue& v, std::span<const JsonMember<Record>> table, Record& out,
                    std::string_view type) {
  // Null is let through to the member reader, while a string, number or array is refused here
  // under the record's type name, before the record is touched.
  if (!v.isNull() && !v.isObject()) return JsonTypeError(v, {}, type);
  return ReadJsonObject(v, table, out, type, type, JsonMemberErrors::Continue);
}

// A nested user record: null makes it absent.
template <class Record>
Status readUser(const JsonValue& v, Record& out, std::string_view) {
  if (v.isNull()) {
    out.User.reset();
    return Status::Ok();
  }
  // A user already present is decoded over, so members missing from the reply keep their earlier
  // values. The user is created before its decode, so "user": 5 fails but still leaves a default
  // AuthUser in the record: the optional alone does not tell that decoding succeeded.
  if (!out.User) out.User.emplace();
  return DecodeReply(v, *out.User);
}

using CC = CommunityCrosshair;
// A row holds either a pointer to a field or a function for a value that needs its own handling.
// The unary plus turns the captureless lambda into a plain function pointer. ParsedConfig has no
// row, so decoding leaves it untouched and it has to be made from ConfigRaw afterwards.
constexpr JsonMember<CC> kCommunityCrosshair[] = {
    {"id", &CC::ID},
    {"share_code", &CC::ShareCode},
    {"user_id", &CC::UserID},
    {"author", &CC::Author},
    {"name", &CC::Name},
    {"description", &CC::Description},
    {"game_tag", &CC::GameTag},
    {"config",
     +[](const JsonValue& raw, CC& out, std::string_view) {
       // The value is kept whole whatever its JSON type, so a malformed config does not fail the
       // crosshair that carries it.
       out.ConfigRaw = raw;
       return Status::Ok();
     }},
    {"likes_count", &CC::LikesCount},
    {"downloads_count", &CC::DownloadsCount},
    {"liked_by_me", &CC::LikedByMe},
};

// The items go through the vector overload, so a bad element fails the page as well, though the
// remaining elements and members are still filled in.
constexpr JsonMember<PaginatedResponse> kPaginatedResponse[] = {
    {"total", &PaginatedResponse::Total},
    {"page", &PaginatedResponse::Page},
    {"limit", &PaginatedResponse::Limit},
    {"items", +[](const JsonValue& items, PaginatedResponse& out,
                  std::string_view) { return DecodeReply(items, out.Items); }},
};

constexpr JsonMember<AuthUser> kAuthUser[] = {
    {"id", &AuthUser::ID},
    {"username", &AuthUser::Username},
    {"email", &AuthUser::Email},
};

// readUser is instantiated per reply type and needs that type to have an optional AuthUser named
// User.
constexpr JsonMember<AuthResponse> kAuthResponse[] = {
    {"token", &AuthResponse::Token},
    {"requires_verification", &AuthResponse::RequiresVerification},
    {"user", &readUser<AuthResponse>},
    {"error", &AuthResponse::Error},
};

constexpr JsonMember<UserProfile> kUserProfile[] = {
    {"id", &UserProfile::ID},
    {"username", &UserProfile::Username},
    {"total_uploads", &UserProfile::TotalUploads},
    {"total_likes", &UserProfile::TotalLikes},
    {"total_downloads", &UserProfile::TotalDownloads},
};

constexpr JsonMember<GoogleStartResponse> kGoogleStartResponse[] = {
    {"auth_url", &GoogleStartResponse::AuthURL},
    {"session_id", &GoogleStartResponse::SessionID},
};

constexpr JsonMember<GoogleCheckResponse> kGoogleCheckResponse[] = {
    {"status", &GoogleCheckResponse::Status},
    {"token", &GoogleCheckResponse::Token},
    {"user", &readUser<GoogleCheckResponse>},
    {"error", &GoogleCheckResponse::Error},
};

constexpr JsonMember<LikeReply> kLikeReply[] = {
    {"liked", &LikeReply::Liked},
    {"likes_count", &LikeReply::LikesCount},
};

constexpr JsonMember<ErrorReply> kErrorReply[] = {
    {"error", &ErrorReply::Error},
};

}  // namespace

Status DecodeReply(const JsonValue& v, CommunityCrosshair& out) {
  return decodeObject<CC>(v, kCommunityCrosshair, out, "CommunityCrosshair");
}

Status DecodeReply(const JsonValue& v, std::vector<CommunityCrosshair>& out) {
  if (v.isNull()) {
    out.clear();
    return Status::Ok();
  }
  if (!v.isArray()) return JsonTypeError(v, {}, "[]CommunityCrosshair");
  // Fresh default elements replace the old ones, so nothing from an earlier reply shows through
  // where a member is missing, and out[i] matches v.items[i] even for a bad element. For
  // [{"id":1}, 5, {"id":3}] the IDs become 1, 0 and 3, and the status is the failure of the second
  // element.
  out.assign(v.items.size(), CommunityCrosshair{});
  Status first;
  for (size_t i = 0; i < v.items.size(); ++i) {
    Status s = DecodeReply(v.items[i], out[i]);
    // Later failures are dropped, and first stays ok when every element decoded.
    if (!s.ok() && first.ok()) first = std::move(s);
  }
  return first;
}

Status DecodeReply(const JsonValue& v, PaginatedResponse& out) {
  return decodeObject<PaginatedResponse>(v, kPaginatedResponse, out, "PaginatedResponse");
}

Status DecodeReply(const JsonValue& v, AuthUser& out) {
  return decodeObject<AuthUser>(v, kAuthUser, out, "AuthUser");
}

Status DecodeReply(const JsonValue& v, AuthResponse& out) {
  return decodeObject<AuthResponse>(v, kAuthResponse, out, "AuthResponse");
}

Status DecodeReply(const JsonValue& v, UserProfile& out) {
  return decodeObject<UserProfile>(v, kUserProfile, out, "UserProfile");
}

Status DecodeReply(const JsonValue& v, GoogleStartResponse& out) {
  return decodeObject<GoogleStartResponse>(v, kGoogleStartResponse, out, "GoogleStartResponse");
}

Status DecodeReply(const JsonValue& v, GoogleCheckResponse& out) {
  return decodeObject<GoogleCheckResponse>(v, kGoogleCheckResponse, out, "GoogleCheckResponse");
}

Status DecodeReply(const JsonValue& v, LikeReply& out) {
  return decodeObject<LikeReply>(v, kLikeReply, out, "LikeReply");
}

Status DecodeReply(const JsonValue& v, ErrorReply& out) {
  return decodeObject<ErrorReply>(v, kErrorReply, out, "ErrorReply");
}

}  // namespace pinmark
