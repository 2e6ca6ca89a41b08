// Which client a request comes from. Directly connected clients are their peer address; behind
// trusted reverse proxies (load balancers) it is the nearest address in X-Forwarded-For that
// is not itself a trusted proxy, each hop read as an address. Rate limits count IPv6 clients per
// /64 network, since one machine commonly holds a whole /64.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pinmark::server {

// forwardedFor: every X-Forwarded-For line of the request joined with commas, in order.
std::string clientAddress(std::string_view peer, std::string_view forwardedFor,
                          const std::vector<std::string>& trustedProxies);

// Whether text is an IPv4 or IPv6 address (no port, no brackets).
bool isIpAddress(std::string_view text);

// The IPv4 address, or the /64 prefix of an IPv6 address ("2001:db8:1:2::/64"); any other text
// unchanged.
std::string rateLimitKey(std::string_view address);

}  // namespace pinmark::server
