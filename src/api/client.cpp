// The client object, its base address rules and the one request/reply exchange.
#include "api/client.h"

#include <cassert>
#include <cstdint>
#include <utility>

#include "api/reply_decoding.h"
#include "platform/environment.h"

namespace pinmark {

namespace {

// Parses a reply body. A document tree takes far more memory than its text (about 50 bytes per
// value even for a one-digit number), so replies with more values than any real reply holds are
// refused before the tree is built.
Result<JsonValue> parseReply(std::string_view body) {
  // A bound equal to the limit is still parsed; only a larger one is refused.
  if (jsonValueCountBound(body) > kMaxReplyValues) {
    return Result<JsonValue>::fail("reply holds more than " + std::to_string(kMaxReplyValues) +
                                   " JSON values");
  }
  return parseJson(body);
}

}  // namespace

Client::Client(std::string baseURL, std::string token, std::shared_ptr<const HttpTransport> http)
    : baseURL_(std::move(baseURL)), http_(std::move(http)), token_(std::move(token)) {
  // Every exchange dereferences the transport without a check, so a client must be built with one.
  assert(http_ != nullptr);
}

std::string Client::token() const {
  // The copy is made under the lock, so the caller can use it while another thread replaces the
  // token.
  std::lock_guard<std::mutex> lock(tokenMutex_);
  return token_;
}

void Client::setToken(std::string token) {
  std::lock_guard<std::mutex> lock(tokenMutex_);
  token_ = std::move(token);
}

Status Client::doJSON(std::string_view method, std::string_view path, const std::string* body,
                      const ReplyDecoder& decode, int* replyStatus) const {
  // Cleared first, so that a failed send leaves 0 and not a value from an earlier call.
  if (replyStatus != nullptr) *replyStatus = 0;
  HttpRequest request;
  request.method = std::string(method);
  request.url = baseURL_ + std::string(path);
  request.headers.emplace_back("Accept", "application/json");
  if (body != nullptr) {
    request.hasBody = true;
    request.body = *body;
    request.headers.emplace_back("Content-Type", "application/json");
  }
  // One copy serves both the test and the header, so a setToken in between cannot mix two tokens.
  // Without a token no Authorization header is sent.
  if (const std::string bearer = token(); !bearer.empty()) {
    request.headers.emplace_back("Authorization", "Bearer " + bearer);
  }

  HttpOutcome outcome = http_->send(request);
  if (!outcome.ok) {
    // Only this stage gets a text naming the base address; other failures pass on the transport's
    // own text.
    if (outcome.stage == HttpFailureStage::NoReply) {
      return Status::fail("server unreachable (" + baseURL_ + ")");
    }
    return Status::fail(std::move(outcome.failure));
  }

  const HttpResponse& reply = outcome.response;
  // Stored before the body is looked at, so the caller learns the status even when the call then
  // fails.
  if (replyStatus != nullptr) *replyStatus = reply.status;
  if (reply.status >= 400) {
    ErrorReply er;
    Result<JsonValue> parsed = parseReply(reply.body);
    // A body that does not parse, or has no error text, falls through to the plain status, such as
    // "HTTP 502".
    if (parsed.ok() && decodeReply(*parsed, er).ok() && !er.error.empty()) {
      return Status::fail(er.error);
    }
    return Status::fail("HTTP " + std::to_string(reply.status));
  }
  // The record is left untouched here, so an empty reply succeeds with the values the caller
  // started from.
  if (!decode || reply.body.empty()) return Status::success();
  Result<JsonValue> parsed = parseReply(reply.body);
  if (!parsed.ok()) return parsed.status();
  return decode(*parsed);
}

std::string resolveServiceUrl(std::string_view baseURL) {
  std::string url(baseURL);
  if (url.empty()) url = environmentVariable("CROSSHAIR_API_URL");
  if (url.empty()) url = kDefaultServiceURL;
  // Runs after the source is chosen, so it applies to all three. The operation paths start with
  // "/", and a base kept as "host/" would give "host//api".
  while (!url.empty() && url.back() == '/')
    url.pop_back();
  return url;
}

std::unique_ptr<Client> makeClient(std::string_view baseURL, std::string token,
                                   HttpTransportOptions options) {
  return std::make_unique<Client>(resolveServiceUrl(baseURL), std::move(token),
                                  makeHttpTransport(options));
}

}  // namespace pinmark
