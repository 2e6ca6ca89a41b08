// Raw HTTP over loopback for the tests that send what no client library would: bytes as given,
// replies read back as they came (several in order on one connection).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pinmark::server::testing {

struct RawResponse {
  int status = 0;
  std::string headers;  // the header block, status line included
  std::string body;
};

// Connects to 127.0.0.1:port from the given loopback source address; -1 on failure. Reads
// time out after 10 s, so a server that never answers fails the test instead of hanging it.
int connectLoopback(int port, const char* source = "127.0.0.1");
bool sendAll(int fd, std::string_view bytes);
// Everything the server sends until it closes the connection (or the read times out).
std::string readToEnd(int fd);
// Sends bytes, half-closes, and returns the whole answer.
std::string exchange(int port, std::string_view bytes, const char* source = "127.0.0.1");
// The replies in a byte stream, in order; stops at the first that is incomplete.
std::vector<RawResponse> parseResponses(std::string_view bytes);
// GET /healthz on a connection of its own; its status, or 0.
int healthStatus(int port, const char* source = "127.0.0.2");

}  // namespace pinmark::server::testing
