// The cloud service client: base address, bearer token and transport, the one request/reply
// exchange every operation goes through, and the operations themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "api/records.h"
#include "base/json_reader.h"
#include "base/result.h"
#include "config/crosshair_config.h"
#include "platform/http_transport.h"

namespace pinmark {

// The base address used when neither the caller nor CROSSHAIR_API_URL names one.
inline constexpr std::string_view kDefaultServiceURL = "http://127.0.0.1:8080";

// Reply bodies with more JSON values than this fail to decode (a page of crosshairs holds about
// fifty per crosshair).
inline constexpr uint64_t kMaxReplyValues = 500'000;

// Fills a record from a decoded reply; returns the decoder's error.
using ReplyDecoder = std::function<Status(const JsonValue&)>;

// Safe to use from many threads at once: requests are independent, and the token is read and
// replaced under a lock of its own, so a request sends either the old or the new token whole.
class Client {
 public:
  Client(std::string baseURL, std::string token, std::shared_ptr<const HttpTransport> http);
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  const std::string& baseUrl() const { return baseURL_; }
  std::string token() const;
  void setToken(std::string token);
  const HttpTransport& http() const { return *http_; }

  // One exchange. body: compact JSON text to send, or null for none. decode: called with the
  // parsed reply of a status below 400 when the reply body is not empty; may be empty.
  // replyStatus, when given, receives the reply's HTTP status (0 when no reply came).
  Status doJSON(std::string_view method, std::string_view path, const std::string* body,
                const ReplyDecoder& decode, int* replyStatus = nullptr) const;

  // Community crosshairs matching a search (trimmed), a game ("all" or empty: any) and a sort,
  // 24 to a page. page 1 (the first) is asked for without a page member; a page below 1 counts
  // as 1.
  Result<std::vector<CommunityCrosshair>> browse(std::string_view query, std::string_view game,
                                                 std::string_view sortBy, int64_t page = 1) const;
  Result<std::vector<CommunityCrosshair>> getMyCrosshairs() const;
  // The user's crosshairs, public and private.
  Result<std::vector<CommunityCrosshair>> getMyCloudPresets() const;
  Result<CommunityCrosshair> savePrivatePreset(std::string_view name,
                                               const CrosshairConfig& cfg) const;
  // replyStatus as for doJSON: 404 tells that the crosshair is gone.
  Status updateCrosshair(int64_t id, std::string_view name, const CrosshairConfig& cfg,
                         int* replyStatus = nullptr) const;
  Status deleteCrosshair(int64_t id) const;
  Result<CommunityCrosshair> getByCode(std::string_view code) const;
  Status incrementImport(int64_t id) const;
  Result<LikeReply> toggleLike(int64_t id) const;
  Result<CommunityCrosshair> share(std::string_view name, std::string_view desc,
                                   std::string_view gameTag, bool isPublic,
                                   const CrosshairConfig& cfg) const;
  // Login, Register and googleCheck adopt the token of a decoded reply that signs in: a
  // non-empty token with a user (and, for googleCheck, the status "success"). A reply without a
  // user (the account still needs its e-mail verified) leaves the client's token as it was.
  Result<AuthResponse> login(std::string_view identifier, std::string_view password);
  Result<AuthResponse> registerAccount(std::string_view username, std::string_view email,
                                       std::string_view password);
  Result<GoogleStartResponse> googleStart() const;
  Result<UserProfile> me() const;
  Result<GoogleCheckResponse> googleCheck(std::string_view sessionID);
  // Sign-out: asks the service to revoke this client's token and forgets it here whatever
  // the answer (best effort: an unreachable or older service leaves the token to expire).
  Status signOut();

 private:
  const std::string baseURL_;
  std::shared_ptr<const HttpTransport> http_;
  mutable std::mutex tokenMutex_;
  std::string token_;
};

// The base address rules: baseURL if not empty, else CROSSHAIR_API_URL if set and not empty,
// else kDefaultServiceURL; every trailing "/" removed.
std::string resolveServiceUrl(std::string_view baseURL);

// A client with the platform transport (6 s whole-request deadline unless options say else).
std::unique_ptr<Client> makeClient(std::string_view baseURL, std::string token,
                                   HttpTransportOptions options = {});

// Complete settings from a settings object received from the service: the defaults, with every
// member of the right type replacing its default. Empty or malformed text gives the defaults.
CrosshairConfig parseConfigInto(std::string_view raw);
CrosshairConfig parseConfigInto(const JsonValue* raw);

}  // namespace pinmark
