// The loopback test server: POSIX sockets or Winsock 2, polled with select() so that every
// thread notices the server stopping within a few milliseconds.
#include "fake_http_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace pinmark::testing_support {

namespace {

#ifdef _WIN32
using Socket = SOCKET;
// A small HTTP server for testing clients. One thread accepts connections and starts a worker for
// each; the worker reads one request, records it, asks the current handler for a reply and plays
// that reply out, including broken, stalled and endless ones. The handler, the recorded requests
// and the list of workers are shared between threads and guarded by mutex_. Every wait is a short
// poll that looks at stopping_, so the destructor can join all threads even while a client hangs.
// The definitions here hide the differences between Winsock and POSIX sockets.
constexpr Socket kNoSocket = INVALID_SOCKET;
void closeSocket(Socket s) {
  closesocket(s);
}
constexpr int kSendFlags = 0;
constexpr int kShutWrite = SD_SEND;
void startSockets() {
  // Winsock must be started before any socket call. The static makes that happen once, even when
  // several threads build servers at the same time.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
void closeSocket(Socket s) {
  close(s);
}
// Without this flag, sending to a client that has already hung up would raise SIGPIPE and end the
// whole test program.
constexpr int kSendFlags = MSG_NOSIGNAL;
constexpr int kShutWrite = SHUT_WR;
void startSockets() {}
#endif

Socket toSocket(intptr_t s) {
  return static_cast<Socket>(s);
}

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values, which a plain char can hold, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Waits up to 20 ms for the socket to become readable (or writable).
bool waitReady(Socket s, bool forWrite) {
  // select overwrites the set and may change the timeout, so both are built anew for each call.
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval tv{0, 20000};
  const int n = forWrite ? select(static_cast<int>(s + 1), nullptr, &set, nullptr, &tv)
                         : select(static_cast<int>(s + 1), &set, nullptr, nullptr, &tv);
  // A timeout gives 0 and an error gives -1. Both count as not ready, and the callers then look at
  // the stop flag and try again.
  return n > 0;
}

// Reads some bytes; returns 0 at the peer's end or on error, -1 when the server stops first.
int recvSome(Socket s, char* buf, int len, const std::atomic<bool>& stopping) {
  while (!stopping.load()) {
    if (!waitReady(s, false)) continue;
    const int n = static_cast<int>(recv(s, buf, len, 0));
    // An orderly end gives 0 and an error a negative number; both become 0 here, so that -1 can
    // only mean that the server is stopping.
    return n > 0 ? n : 0;
  }
  return -1;
}

bool sendAll(Socket s, std::string_view data, const std::atomic<bool>& stopping) {
  while (!data.empty()) {
    if (stopping.load()) return false;
    if (!waitReady(s, true)) continue;
    const int n = static_cast<int>(send(s, data.data(), static_cast<int>(data.size()), kSendFlags));
    if (n <= 0) return false;
    // send may take only part of the data, so what it took is cut off and the loop goes on with
    // the rest.
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

const char* reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    default:
      return "Status";
  }
}

std::string head(const FakeReply& reply, size_t contentLength) {
  // The length is passed in and not taken from the reply, so that callers can announce more than
  // they will send.
  std::string out =
      "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
  out += "Content-Length: " + std::to_string(contentLength) + "\r\n";
  out += "Connection: close\r\n";
  for (const auto& [name, value] : reply.headers)
    out += name + ": " + value + "\r\n";
  out += "\r\n";
  return out;
}

// Parses the request head; false when it is not HTTP.
bool parseHead(std::string_view text, RecordedRequest& req, size_t& contentLength) {
  const size_t lineEnd = text.find("\r\n");
  const std::string_view line = text.substr(0, lineEnd);
  const size_t sp1 = line.find(' ');
  const size_t sp2 = line.rfind(' ');
  // The target lies between the first and the last space. In "GET /a HTTP/1.1" these are at 3 and
  // 6, so it starts at 4 and is 6 - 3 - 1 = 2 characters long. With a single space both searches
  // find the same one, and the line is refused.
  if (sp1 == std::string_view::npos || sp2 == sp1) return false;
  req.method = std::string(line.substr(0, sp1));
  req.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
  contentLength = 0;
  size_t pos = lineEnd + 2;
  while (pos < text.size()) {
    const size_t end = text.find("\r\n", pos);
    const std::string_view h = text.substr(pos, end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 2;
    const size_t colon = h.find(':');
    // A line without a colon is passed over and does not fail the request.
    if (colon == std::string_view::npos) continue;
    std::string_view value = h.substr(colon + 1);
    while (!value.empty() && value.front() == ' ')
      value.remove_prefix(1);
    req.headers.emplace_back(std::string(h.substr(0, colon)), std::string(value));
    if (equalNoCase(h.substr(0, colon), "content-length")) {
      // Text that is not a number gives 0, which means no body. If the header is repeated, the
      // last one counts.
      contentLength = static_cast<size_t>(std::strtoull(std::string(value).c_str(), nullptr, 10));
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const auto& [n, v] : headers) {
    // Names match in any letter case, and the first match wins when a header is repeated.
    if (equalNoCase(n, name)) return v;
  }
  return std::nullopt;
}

FakeHttpServer::FakeHttpServer() {
  startSockets();
  // A default reply is in place before the first connection, so a test that sets no handler still
  // gets an answer.
  handler_ = [](const RecordedRequest&) { return FakeReply{}; };
  Socket s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == kNoSocket) {
    ADD_FAILURE() << "test server: no socket";
    return;
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks for any free port; getsockname below finds out which one was given.
  addr.sin_port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(s, 64) != 0) {
    ADD_FAILURE() << "test server: cannot listen on loopback";
    closeSocket(s);
    return;
  }
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  listener_ = static_cast<intptr_t>(s);
  // The thread starts last because acceptLoop reads listener_ at once. After an early return above
  // there is no thread, and the destructor checks for that.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

FakeHttpServer::~FakeHttpServer() {
  stopping_ = true;
  // The accepting thread ends first, so no worker can be added after the list is taken.
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The workers are moved out and joined without the lock. serve takes the same mutex, so
    // joining while holding it could wait for ever.
    workers.swap(workers_);
  }
  for (std::thread& t : workers)
    t.join();
  // The listener is closed only when no thread can still be polling it.
  if (listener_ != -1) closeSocket(toSocket(listener_));
}

void FakeHttpServer::setHandler(Handler handler) {
  // Each worker copies the handler under this lock, so a change applies to requests recorded after
  // it and leaves a running one alone.
  std::lock_guard<std::mutex> lock(mutex_);
  handler_ = std::move(handler);
}

void FakeHttpServer::setReply(FakeReply reply) {
  setHandler([reply](const RecordedRequest&) { return reply; });
}

void FakeHttpServer::setReply(int status, std::string body) {
  FakeReply r;
  r.status = status;
  r.body = std::move(body);
  setReply(std::move(r));
}

std::string FakeHttpServer::baseURL() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<RecordedRequest> FakeHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

RecordedRequest FakeHttpServer::onlyRequest() const {
  std::vector<RecordedRequest> all = requests();
  EXPECT_EQ(all.size(), 1u) << "requests received";
  // An empty request is returned when none came, so the caller's checks fail normally and do not
  // read from an empty list.
  return all.empty() ? RecordedRequest{} : all.front();
}

uint16_t FakeHttpServer::unusedPort() {
  startSockets();
  Socket s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The socket is bound but never listens, so the system picks a port that is free at that moment.
  // Nothing holds it once the socket is closed, and a connection to it is normally refused.
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  closeSocket(s);
  return ntohs(addr.sin_port);
}

void FakeHttpServer::acceptLoop() {
  const Socket listener = toSocket(listener_);
  while (!stopping_.load()) {
    if (!waitReady(listener, false)) continue;
    const Socket conn = accept(listener, nullptr, nullptr);
    if (conn == kNoSocket) continue;
    // The destructor takes the list under the same lock. Finished workers stay in it until then,
    // as each thread has to be joined.
    std::lock_guard<std::mutex> lock(mutex_);
    workers_.emplace_back([this, conn] { serve(static_cast<intptr_t>(conn)); });
  }
}

void FakeHttpServer::serve(intptr_t sockValue) {
  const Socket s = toSocket(sockValue);
  std::string data;
  char buf[16384];
  size_t headEnd;
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    const int n = recvSome(s, buf, sizeof buf, stopping_);
    // This ends the connection unrecorded when the client leaves, the server stops, or more than 1
    // MiB has come in without the blank line that ends the head.
    if (n <= 0 || data.size() > (1u << 20)) {
      closeSocket(s);
      return;
    }
    data.append(buf, static_cast<size_t>(n));
  }
  RecordedRequest req;
  size_t contentLength = 0;
  // Adding 2 keeps the line break of the last header line and drops the empty line, so parseHead
  // finds every line ended.
  if (!parseHead(std::string_view(data).substr(0, headEnd + 2), req, contentLength)) {
    closeSocket(s);
    return;
  }
  // The reads may have gone past the head, so whatever follows its four closing bytes is the start
  // of the body.
  req.body = data.substr(headEnd + 4);
  while (req.body.size() < contentLength) {
    const int n = recvSome(s, buf, sizeof buf, stopping_);
    // If the client stops early, the request goes on with the shorter body and is recorded that
    // way.
    if (n <= 0) break;
    req.body.append(buf, static_cast<size_t>(n));
  }
  Handler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The request is recorded before the handler runs, so a test that has seen the reply finds it
    // in requests().
    requests_.push_back(req);
    handler = handler_;
  }
  // The handler runs on a copy and without the lock, so it may take its time or call requests()
  // without blocking the others.
  const FakeReply reply = handler(req);

  switch (reply.action) {
    case FakeReply::Action::Reply:
      if (sendAll(s, head(reply, reply.body.size()) + reply.body, stopping_)) {
        // Only the sending side is closed, which tells the client that the reply is over. Closing
        // the socket with unread bytes waiting could reset the connection and lose the end of the
        // reply.
        shutdown(s, kShutWrite);
        // Let the client read everything before the socket goes away.
        while (recvSome(s, buf, sizeof buf, stopping_) > 0) {
        }
      }
      break;
    case FakeReply::Action::Raw:
      // The body is sent as it stands, without a status line or headers, so a test can supply
      // malformed HTTP.
      if (sendAll(s, reply.body, stopping_)) {
        shutdown(s, kShutWrite);
        while (recvSome(s, buf, sizeof buf, stopping_) > 0) {
        }
      }
      break;
    case FakeReply::Action::NeverAnswer:
      // The connection stays open and silent until the client gives up or the server stops, which
      // lets a test reach its timeout.
      while (recvSome(s, buf, sizeof buf, stopping_) > 0) {
      }
      break;
    case FakeReply::Action::StopMidBody:
      // Twice the length plus one is always more than is sent, even for an empty body: 10 bytes
      // are announced as 21. The connection then closes at once, so the client sees a body cut
      // short.
      sendAll(s, head(reply, reply.body.size() * 2 + 1) + reply.body, stopping_);
      break;
    case FakeReply::Action::StallMidBody:
      // The same false length, but the connection stays open, so the client waits for bytes that
      // do not come.
      if (sendAll(s, head(reply, reply.body.size() * 2 + 1) + reply.body, stopping_)) {
        while (recvSome(s, buf, sizeof buf, stopping_) > 0) {
        }
      }
      break;
    case FakeReply::Action::Endless: {
      const std::string chunk(65536, 'x');
      // The announced length is 2^40 bytes, far more than a test will read. Chunks of 64 KiB
      // follow until sending fails because the client hung up or the server is stopping.
      if (sendAll(s, head(reply, size_t{1} << 40), stopping_)) {
        while (sendAll(s, chunk, stopping_)) {
        }
      }
      break;
    }
  }
  closeSocket(s);
}

}  // namespace pinmark::testing_support
