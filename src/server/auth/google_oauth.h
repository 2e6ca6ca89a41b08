// Google sign-in as an OAuth 2.0 authorisation-code flow with PKCE: the address the browser is
// sent to, and the exchange of the returned code for the account's identity (token endpoint,
// then the OpenID user-info endpoint). Endpoints and client credentials come from the server's
// settings, so any compatible identity provider (or a fake one in tests) can stand in.
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"

namespace pinmark::server {

struct GoogleSettings {
  std::string clientId;
  std::string clientSecret;
  std::string authEndpoint = "https://accounts.google.com/o/oauth2/v2/auth";
  std::string tokenEndpoint = "https://oauth2.googleapis.com/token";
  std::string userinfoEndpoint = "https://openidconnect.googleapis.com/v1/userinfo";
  // This server's callback as the user's browser reaches it ("/api/auth/google/callback").
  std::string redirectUri;
  int64_t sessionLifetimeMillis = 10 * 60 * 1000;
  int requestTimeoutSeconds = 10;

  bool configured() const { return !clientId.empty() && !clientSecret.empty(); }
};

struct GoogleIdentity {
  std::string subject;  // the provider's stable account id
  std::string email;
  bool emailVerified = false;
  std::string name;
};

// The authorisation address for one sign-in: the state ties the browser's return to the
// session, the challenge to the verifier that only this server knows.
std::string googleAuthorizationUrl(const GoogleSettings& settings, const std::string& state,
                                   const std::string& codeVerifier);

// Exchanges the code for an access token and reads the identity with it. Failures carry a text
// for the log (never the client secret or a token).
Result<GoogleIdentity> exchangeGoogleCode(const GoogleSettings& settings, const std::string& code,
                                          const std::string& codeVerifier);

}  // namespace pinmark::server
