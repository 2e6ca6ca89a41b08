// The authorisation address and the code exchange of Google sign-in.
#include "server/auth/google_oauth.h"

#include "base/json_reader.h"
#include "server/auth/outbound_http.h"
#include "server/auth/random_text.h"

namespace pinmark::server {

namespace {

// Carries out the two ends of an OAuth code sign-in: building the address the browser is sent to,
// and later turning the code it brings back into an identity. The exchange makes two requests in
// turn, as the access token from the first authorises the second. Both replies pass through
// jsonObject, and their fields are then picked out by name. The same code verifier must be given
// to both ends, so the caller has to keep it in between.
const JsonValue* member(const JsonValue& obj, std::string_view name) {
  const JsonValue* found = nullptr;
  for (const auto& [key, value] : obj.members) {
    if (key == name) found = &value;
  }
  return found;
}

// A missing member and one that is not a text both come back empty, so callers need only one test.
std::string textMember(const JsonValue& obj, std::string_view name) {
  const JsonValue* v = member(obj, name);
  return v != nullptr && v->isString() ? v->text : std::string();
}

// Status 0 stands for a request that got no HTTP reply, and only then is reply.error quoted. Any
// status but 200 is a failure, and what says which endpoint it came from.
Result<JsonValue> jsonObject(const OutboundReply& reply, std::string_view what) {
  if (reply.status == 0) {
    return Result<JsonValue>::fail(std::string(what) + ": no reply (" + reply.error + ")");
  }
  if (reply.status != 200) {
    return Result<JsonValue>::fail(std::string(what) + ": HTTP " + std::to_string(reply.status));
  }
  Result<JsonValue> doc = parseJson(reply.body);
  if (!doc.ok() || !doc->isObject()) {
    return Result<JsonValue>::fail(std::string(what) + ": the reply is not a JSON object");
  }
  return doc;
}

}  // namespace

std::string googleAuthorizationUrl(const GoogleSettings& s, const std::string& state,
                                   const std::string& codeVerifier) {
  // Only the hash of the verifier goes through the browser. The verifier itself is sent with the
  // code in exchangeGoogleCode, where the provider can hash it and compare.
  const std::string challenge = base64Url(sha256(codeVerifier));
  // An endpoint that already has a query is extended with '&', since a second '?' would not start
  // a new one.
  const char sep = s.authEndpoint.find('?') == std::string::npos ? '?' : '&';
  return s.authEndpoint + sep +
         formEncode({{"response_type", "code"},
                     {"client_id", s.clientId},
                     {"redirect_uri", s.redirectUri},
                     {"scope", "openid email profile"},
                     {"state", state},
                     {"code_challenge", challenge},
                     {"code_challenge_method", "S256"},
                     {"prompt", "select_account"}});
}

Result<GoogleIdentity> exchangeGoogleCode(const GoogleSettings& s, const std::string& code,
                                          const std::string& codeVerifier) {
  OutboundRequest tokenRequest;
  tokenRequest.method = "POST";
  tokenRequest.url = s.tokenEndpoint;
  tokenRequest.contentType = "application/x-www-form-urlencoded";
  tokenRequest.headers = {{"Accept", "application/json"}};
  tokenRequest.timeoutSeconds = s.requestTimeoutSeconds;
  // OAuth requires redirect_uri to be the same here as in the authorisation address; both take it
  // from the same settings.
  tokenRequest.body = formEncode({{"grant_type", "authorization_code"},
                                  {"code", code},
                                  {"redirect_uri", s.redirectUri},
                                  {"client_id", s.clientId},
                                  {"client_secret", s.clientSecret},
                                  {"code_verifier", codeVerifier}});
  Result<JsonValue> token = jsonObject(sendOutbound(tokenRequest), "token endpoint");
  if (!token.ok()) return token.status();
  const std::string accessToken = textMember(*token, "access_token");
  if (accessToken.empty()) {
    return Result<GoogleIdentity>::fail("token endpoint: the reply has no access_token");
  }

  OutboundRequest infoRequest;
  infoRequest.url = s.userinfoEndpoint;
  infoRequest.headers = {{"Authorization", "Bearer " + accessToken},
                         {"Accept", "application/json"}};
  infoRequest.timeoutSeconds = s.requestTimeoutSeconds;
  Result<JsonValue> info = jsonObject(sendOutbound(infoRequest), "user-info endpoint");
  if (!info.ok()) return info.status();
  GoogleIdentity id;
  id.subject = textMember(*info, "sub");
  id.email = textMember(*info, "email");
  id.name = textMember(*info, "name");
  // Looked up as a raw value because it may be a boolean or a text; if absent or of another type,
  // the address counts as unverified.
  const JsonValue* verified = member(*info, "email_verified");
  // Some providers send the flag as a text.
  id.emailVerified = verified != nullptr && ((verified->isBool() && verified->boolean) ||
                                             (verified->isString() && verified->text == "true"));
  // Only the subject is required: email and name may be empty, and the caller must allow for that.
  if (id.subject.empty() || id.subject.size() > 255) {
    return Result<GoogleIdentity>::fail("user-info endpoint: no usable account id (sub)");
  }
  return id;
}

}  // namespace pinmark::server
