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
  int64_t id = 0;
  std::string shareCode;
  int64_t userId = 0;
  std::string author;
  std::string name;
  std::string description;
  std::string gameTag;
  // The "config" member as received; absent when the reply had none.
  std::optional<JsonValue> configRaw;
  // Complete settings made from configRaw over the defaults (never on the wire).
  CrosshairConfig parsedConfig;
  int64_t likesCount = 0;
  int64_t downloadsCount = 0;
  bool likedByMe = false;
};

// One page of community crosshairs.
struct PaginatedResponse {
  int64_t total = 0;
  int64_t page = 0;
  int64_t limit = 0;
  std::vector<CommunityCrosshair> items;
};

struct AuthUser {
  int64_t id = 0;
  std::string username;
  std::string email;
};

// Reply of sign-in and registration.
struct AuthResponse {
  std::string token;
  bool requiresVerification = false;
  std::optional<AuthUser> user;
  std::string error;
};

struct UserProfile {
  int64_t id = 0;
  std::string username;
  int64_t totalUploads = 0;
  int64_t totalLikes = 0;
  int64_t totalDownloads = 0;
};

struct GoogleStartResponse {
  std::string authUrl;
  std::string sessionId;
};

struct GoogleCheckResponse {
  std::string status;
  std::string token;
  std::optional<AuthUser> user;
  std::string error;
};

// Reply of the like toggle: the like state after the toggle and the new count.
struct LikeReply {
  bool liked = false;
  int64_t likesCount = 0;
};

// The body the service sends with a failing status.
struct ErrorReply {
  std::string error;
};

}  // namespace pinmark
