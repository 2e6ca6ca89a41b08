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
  // An array, string, number or boolean is refused before any member is read, so the record stays
  // as it was. Null is let through to the member reader.
  if (!v.isNull() && !v.isObject()) return jsonTypeError(v, {}, type);
  return readJsonObject(v, table, out, type, type, JsonMemberErrors::Continue);
}

// A nested user record: null makes it absent.
template <class Record>
Status readUser(const JsonValue& v, Record& out, std::string_view) {
  // One template serves both replies that carry a user, since each names the field "user".
  if (v.isNull()) {
    out.user.reset();
    return Status::success();
  }
  // The user is created before its members are read, so it can be present, partly filled, even
  // when the decode fails. One that already exists is updated in place.
  if (!out.user) out.user.emplace();
  // Errors inside the user carry its own type name, as in "AuthUser.id", and not that of the
  // enclosing reply.
  return decodeReply(v, *out.user);
}

using CC = CommunityCrosshair;
// Each entry pairs a wire name with either a field or a function, the latter for members that need
// more than a plain store. A new plain field needs only its entry here.
constexpr JsonMember<CC> kCommunityCrosshair[] = {
    {"id", &CC::id},
    {"share_code", &CC::shareCode},
    {"user_id", &CC::userId},
    {"author", &CC::author},
    {"name", &CC::name},
    {"description", &CC::description},
    {"game_tag", &CC::gameTag},
    {"config",
     +[](const JsonValue& raw, CC& out, std::string_view) {
       // Copied because the parsed document is gone once the exchange ends. The value's type is
       // not checked, so a malformed config does not fail the crosshair; parseConfigInto later
       // reads it leniently.
       out.configRaw = raw;
       return Status::success();
     }},
    {"likes_count", &CC::likesCount},
    {"downloads_count", &CC::downloadsCount},
    {"liked_by_me", &CC::likedByMe},
};

// The items go through the list overload below, so null items give an empty page, and one bad
// crosshair fails the page after the rest has been read.
constexpr JsonMember<PaginatedResponse> kPaginatedResponse[] = {
    {"total", &PaginatedResponse::total},
    {"page", &PaginatedResponse::page},
    {"limit", &PaginatedResponse::limit},
    {"items", +[](const JsonValue& items, PaginatedResponse& out,
                  std::string_view) { return decodeReply(items, out.items); }},
};

constexpr JsonMember<AuthUser> kAuthUser[] = {
    {"id", &AuthUser::id},
    {"username", &AuthUser::username},
    {"email", &AuthUser::email},
};

constexpr JsonMember<AuthResponse> kAuthResponse[] = {
    {"token", &AuthResponse::token},
    {"requires_verification", &AuthResponse::requiresVerification},
    {"user", &readUser<AuthResponse>},
    {"error", &AuthResponse::error},
};

constexpr JsonMember<UserProfile> kUserProfile[] = {
    {"id", &UserProfile::id},
    {"username", &UserProfile::username},
    {"total_uploads", &UserProfile::totalUploads},
    {"total_likes", &UserProfile::totalLikes},
    {"total_downloads", &UserProfile::totalDownloads},
};

constexpr JsonMember<GoogleStartResponse> kGoogleStartResponse[] = {
    {"auth_url", &GoogleStartResponse::authUrl},
    {"session_id", &GoogleStartResponse::sessionId},
};

constexpr JsonMember<GoogleCheckResponse> kGoogleCheckResponse[] = {
    {"status", &GoogleCheckResponse::status},
    {"token", &GoogleCheckResponse::token},
    {"user", &readUser<GoogleCheckResponse>},
    {"error", &GoogleCheckResponse::error},
};

constexpr JsonMember<LikeReply> kLikeReply[] = {
    {"liked", &LikeReply::liked},
    {"likes_count", &LikeReply::likesCount},
};

// doJSON treats an empty text the same as a failed decode, so a missing "error" member needs no
// special handling here.
constexpr JsonMember<ErrorReply> kErrorReply[] = {
    {"error", &ErrorReply::error},
};

}  // namespace

Status decodeReply(const JsonValue& v, CommunityCrosshair& out) {
  // The record type has to be spelled out: it cannot be deduced from a plain array for the span
  // parameter, and naming it lets the array convert.
  return decodeObject<CC>(v, kCommunityCrosshair, out, "CommunityCrosshair");
}

Status decodeReply(const JsonValue& v, std::vector<CommunityCrosshair>& out) {
  if (v.isNull()) {
    // Null counts as an empty list and also drops whatever the vector held before.
    out.clear();
    return Status::success();
  }
  if (!v.isArray()) return jsonTypeError(v, {}, "[]CommunityCrosshair");
  // Every element starts from a fresh default record, so a member missing from the reply shows its
  // default and not a value left from earlier use of the vector.
  out.assign(v.items.size(), CommunityCrosshair{});
  Status first;
  for (size_t i = 0; i < v.items.size(); ++i) {
    Status s = decodeReply(v.items[i], out[i]);
    // Later elements are still decoded, but only the first error is kept. For a good, a bad and
    // another good element, the list has three entries and the status is the second one's error.
    if (!s.ok() && first.ok()) first = std::move(s);
  }
  return first;
}

Status decodeReply(const JsonValue& v, PaginatedResponse& out) {
  return decodeObject<PaginatedResponse>(v, kPaginatedResponse, out, "PaginatedResponse");
}

Status decodeReply(const JsonValue& v, AuthUser& out) {
  return decodeObject<AuthUser>(v, kAuthUser, out, "AuthUser");
}

Status decodeReply(const JsonValue& v, AuthResponse& out) {
  return decodeObject<AuthResponse>(v, kAuthResponse, out, "AuthResponse");
}

Status decodeReply(const JsonValue& v, UserProfile& out) {
  return decodeObject<UserProfile>(v, kUserProfile, out, "UserProfile");
}

Status decodeReply(const JsonValue& v, GoogleStartResponse& out) {
  return decodeObject<GoogleStartResponse>(v, kGoogleStartResponse, out, "GoogleStartResponse");
}

Status decodeReply(const JsonValue& v, GoogleCheckResponse& out) {
  return decodeObject<GoogleCheckResponse>(v, kGoogleCheckResponse, out, "GoogleCheckResponse");
}

Status decodeReply(const JsonValue& v, LikeReply& out) {
  // A member the reply lacks is no error, so a caller starting from a default record reads it as
  // not liked or as a count of 0.
  return decodeObject<LikeReply>(v, kLikeReply, out, "LikeReply");
}

Status decodeReply(const JsonValue& v, ErrorReply& out) {
  return decodeObject<ErrorReply>(v, kErrorReply, out, "ErrorReply");
}

}  // namespace pinmark
