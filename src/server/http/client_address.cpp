// Client addresses behind trusted proxies, and rate-limit keys.
#include "server/http/client_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace pinmark::server {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

bool isTrusted(std::string_view address, const std::vector<std::string>& trusted) {
  return std::find(trusted.begin(), trusted.end(), address) != trusted.end();
}

}  // namespace

std::string clientAddress(std::string_view peer, std::string_view forwardedFor,
                          const std::vector<std::string>& trustedProxies) {
  if (!isTrusted(peer, trustedProxies) || forwardedFor.empty()) return std::string(peer);
  // Walk from the nearest hop back; the first untrusted one is the client. A hop that is not an
  // address was not written by a proxy we trust, so the request stays with the proxy that
  // passed it on.
  std::string_view rest = forwardedFor;
  std::string_view candidate = peer;
  while (!rest.empty()) {
    const size_t comma = rest.rfind(',');
    const std::string_view hop =
        trim(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(0, comma);
    if (hop.empty()) continue;
    if (!isIpAddress(hop)) break;
    candidate = hop;
    if (!isTrusted(hop, trustedProxies)) break;
  }
  return std::string(candidate);
}

bool isIpAddress(std::string_view text) {
  if (text.empty() || text.size() > 45) return false;
  const std::string s(text);
  std::array<unsigned char, 16> bytes{};
  return inet_pton(AF_INET, s.c_str(), bytes.data()) == 1 ||
         inet_pton(AF_INET6, s.c_str(), bytes.data()) == 1;
}

std::string rateLimitKey(std::string_view address) {
  const std::string text(address.substr(0, 64));
  std::array<unsigned char, 16> v6{};
  if (inet_pton(AF_INET6, text.c_str(), v6.data()) == 1) {
    char buf[64];
    const bool v4Mapped =
        std::all_of(v6.begin(), v6.begin() + 10, [](unsigned char b) { return b == 0; }) &&
        v6[10] == 0xff && v6[11] == 0xff;
    if (v4Mapped) {
      std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", v6[12], v6[13], v6[14], v6[15]);
      return buf;
    }
    std::snprintf(buf, sizeof buf, "%x:%x:%x:%x::/64", v6[0] << 8 | v6[1], v6[2] << 8 | v6[3],
                  v6[4] << 8 | v6[5], v6[6] << 8 | v6[7]);
    return buf;
  }
  return text;
}

}  // namespace pinmark::server
