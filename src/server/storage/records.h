// The rows the service stores, as the handlers see them. Times are milliseconds since the Unix
// epoch (UTC). Texts are UTF-8 and already checked by the handlers' rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/catalog.h"

namespace pinmark::server {

struct UserRecord {
  int64_t id = 0;
  std::string username;
  std::string email;
  std::string passwordHash;   // empty: the account has no password (Google sign-in only)
  std::string googleSubject;  // empty: not linked to a Google account
  int64_t createdAt = 0;
};

struct NewUser {
  std::string username;
  std::string usernameKey;  // the user name folded for case-blind uniqueness and look-up
  std::string email;
  std::string emailKey;
  std::string passwordHash;
  std::string googleSubject;
  int64_t createdAt = 0;
};

// A bearer token as stored: only its hash.
struct SessionTokenRecord {
  std::string tokenHash;
  int64_t userId = 0;
  int64_t createdAt = 0;
  int64_t expiresAt = 0;
};

struct TokenOwner {
  UserRecord user;
  int64_t expiresAt = 0;
};

struct CrosshairRecord {
  int64_t id = 0;
  std::string shareCode;
  int64_t userId = 0;
  std::string author;  // the owner's user name
  std::string name;
  std::string description;
  std::string gameTag;
  std::string configJson;  // the settings object in its compact wire form
  bool isPublic = false;
  int64_t likesCount = 0;
  int64_t downloadsCount = 0;
  bool likedByMe = false;  // for the viewer the query was made for
  int64_t createdAt = 0;
  int64_t updatedAt = 0;
};

struct NewCrosshair {
  int64_t userId = 0;
  std::string shareCode;
  std::string name;
  std::string description;
  std::string gameTag;
  std::string configJson;
  bool isPublic = false;
  std::string searchText;  // folded name, description and author, searched by browse
  int64_t createdAt = 0;
  // The most crosshairs the owner may have, this one included (0: no cap); checked in the
  // insert's own transaction, so concurrent creations never pass it.
  int64_t maxPerOwner = 0;
};

// The new values of an update; searchText is always rewritten, the rest only when present.
struct CrosshairChanges {
  std::optional<std::string> name;
  std::optional<std::string> description;
  std::optional<std::string> gameTag;
  std::optional<std::string> configJson;
  std::optional<bool> isPublic;
  std::string searchText;
  int64_t updatedAt = 0;
};

struct BrowseQuery {
  std::string gameTag;  // empty: every game
  std::string search;   // empty: no search; else folded text the search text contains
  SortOrder sort = SortOrder::Popular;
  int64_t limit = 24;
  int64_t offset = 0;
  int64_t viewerId = 0;  // 0: nobody signed in
};

// One owner's crosshairs: public only, newest first; or with private ones, oldest first.
struct OwnQuery {
  int64_t ownerId = 0;
  bool includePrivate = false;
  int64_t limit = 0;  // 0: every one (total is then the number returned)
  int64_t offset = 0;
};

struct CrosshairPage {
  int64_t total = 0;
  std::vector<CrosshairRecord> items;
};

struct ImportCount {
  int64_t count = 0;
  bool counted = false;  // false: this importer had been counted before
};

enum class GoogleSessionStatus { Pending, Succeeded, Failed };

// One Google sign-in under way. The session id (the client's polling handle) and the OAuth
// state are stored as hashes; the PKCE verifier is needed in clear for the code exchange.
struct GoogleSessionRecord {
  std::string idHash;
  std::string stateHash;
  std::string codeVerifier;
  GoogleSessionStatus status = GoogleSessionStatus::Pending;
  int64_t userId = 0;  // when succeeded
  std::string error;   // when failed: the text shown to the user
  int64_t createdAt = 0;
  int64_t expiresAt = 0;
  std::string starter;  // the rate-limit key of the address that started it
};

}  // namespace pinmark::server
