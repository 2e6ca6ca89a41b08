// Raw loopback HTTP for tests.
#include "raw_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <charconv>

#include "base/text.h"

namespace pinmark::server::testing {

int connectLoopback(int port, const char* source) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  timeval tv{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, source, &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
  // The source port stays 0, so the kernel picks a free one, while binding the address makes the
  // server see the peer the caller chose.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take only part of the bytes, hence the loop; MSG_NOSIGNAL turns a closed peer into
    // an error return instead of a SIGPIPE that would kill the test.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string readToEnd(int fd) {
  std::string out;
  char buf[16384];
  for (;;) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

std::string exchange(int port, std::string_view bytes, const char* source) {
  const int fd = connectLoopback(port, source);
  if (fd < 0) return {};
  sendAll(fd, bytes);  // the server may refuse and stop reading part-way
  ::shutdown(fd, SHUT_WR);
  std::string out = readToEnd(fd);
  ::close(fd);
  return out;
}

std::vector<RawResponse> parseResponses(std::string_view bytes) {
  std::vector<RawResponse> out;
  while (bytes.starts_with("HTTP/1.1 ") && bytes.size() >= 12) {
    const size_t end = bytes.find("\r\n\r\n");
    if (end == std::string_view::npos) break;
    RawResponse r;
    r.headers = std::string(bytes.substr(0, end + 2));
    // "HTTP/1.1 " is 9 characters long, so the status digits sit at offsets 9 to 11.
    std::from_chars(bytes.data() + 9, bytes.data() + 12, r.status);
    size_t length = 0;
    for (size_t at = r.headers.find("\r\n"); at != std::string::npos;
         at = r.headers.find("\r\n", at + 2)) {
      const std::string_view line = std::string_view(r.headers).substr(at + 2);
      if (startsWithAsciiNoCase(line, "content-length:")) {
        const size_t digits = line.find_first_of("0123456789");
        std::from_chars(line.data() + digits, line.data() + line.size(), length);
      }
    }
    // A body cut short ends the parsing, but replies already collected are kept.
    if (bytes.size() < end + 4 + length) break;
    r.body = std::string(bytes.substr(end + 4, length));
    out.push_back(std::move(r));
    bytes.remove_prefix(end + 4 + length);
  }
  return out;
}

int healthStatus(int port, const char* source) {
  const auto replies = parseResponses(
      exchange(port, "GET /healthz HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n", source));
  return replies.empty() ? 0 : replies.front().status;
}

}  // namespace pinmark::server::testing
