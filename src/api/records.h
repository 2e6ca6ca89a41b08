// The records the cloud service sends and the program reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json_reader.h"
#include "config/crosshair_config.h"

namespace pinmark {

// One crosshair stored by the service.
struct CommunityCrosshair {
  int64_t ID = 0;
  std::string ShareCode;
  int64_t UserID = 0;
  std::string Author;
  std::string Name;
  std::string Description;
  std::string GameTag;
  // The "config" member as received; absent when the reply had none.
  std::optional<JsonValue> ConfigRaw;
  // Complete settings made from ConfigRaw over the defaults (never on the wire).
  CrosshairConfig ParsedConfig;
  int64_t LikesCount = 0;
  int64_t DownloadsCount = 0;
  bool LikedByMe = false;
};

// One page of community crosshairs.
struct PaginatedResponse {
  int64_t Total = 0;
  int64_t Page = 0;
  int64_t Limit = 0;
  std::vector<CommunityCrosshair> Items;
};

struct AuthUser {
  int64_t ID = 0;
  std::string Username;
  std::string Email;
};

// Reply of sign-in and registration.
struct AuthResponse {
  std::string Token;
  bool RequiresVerification = false;
  std::optional<AuthUser> User;
  std::string Error;
};

struct UserProfile {
  int64_t ID = 0;
  std::string Username;
  int64_t TotalUploads = 0;
  int64_t TotalLikes = 0;
  int64_t TotalDownloads = 0;
};

struct GoogleStartResponse {
  std::string AuthURL;
  std::string SessionID;
};

struct GoogleCheckResponse {
  std::string Status;
  std::string Token;
  std::optional<AuthUser> User;
  std::string Error;
};

// Reply of the like toggle: the like state after the toggle and the new count.
struct LikeReply {
  bool Liked = false;
  int64_t LikesCount = 0;
};

// The body the service sends with a failing status.
struct ErrorReply {
  std::string Error;
};

}  // namespace pinmark
