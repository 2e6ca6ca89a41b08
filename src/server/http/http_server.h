// The HTTP/1.1 server under the service, on Boost.Beast and Asio: a few I/O threads move bytes
// for every connection, and a pool of workers runs the handler, so an idle or slow connection
// holds a socket and a small buffer, never a worker. Every limit is a setting: header bytes and
// count, body bytes, a deadline for reading a whole request, the keep-alive idle time, and the
// number of connections in all and per client address. Requests on one connection are answered
// in order; a request refused before its body was read closes its connection after the reply.
// One access-log line per request without query strings or headers (which may carry secrets).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/result.h"
#include "server/http/message.h"

namespace pinmark::server {

struct HttpServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port
  size_t maxBodyBytes = 64 * 1024;
  int threads = 16;   // handler workers
  int ioThreads = 2;  // threads moving bytes
  bool accessLog = true;
  std::vector<std::string> trustedProxies;
  size_t maxHeaderBytes = 8 * 1024;  // request line and headers
  int maxHeaderCount = 100;
  int readTimeoutSeconds = 10;  // a whole request, from its first byte; also each reply's write
  int keepAliveSeconds = 5;     // waiting for the next request (or the first)
  int keepAliveMaxRequests = 1000;
  int maxConnections = 10000;
  int maxConnectionsPerAddress = 256;
};

class HttpServer {
 public:
  using Handler = std::function<Reply(const Request&)>;

  HttpServer(HttpServerOptions options, Handler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the listening socket; with port 0 the system picks a free port (see Port()).
  Status bind();
  int port() const { return port_; }

  // Serves on the calling thread (and the other I/O threads) until Stop(). Requests already
  // being handled are finished and answered before it returns.
  void serve();
  // Asks Serve to return; safe from any thread, before or while Serve runs.
  void stop();

  // Serve on a thread of its own; returns once the server accepts connections.
  void start();
  // Stop, then wait for that thread.
  void stopAndWait();

  // Connections open now (for tests and the load tool).
  int openConnections() const;

  struct Core;

 private:
  std::unique_ptr<Core> core_;
  int port_ = 0;
  std::atomic<bool> stopRequested_{false};
  std::thread thread_;
};

}  // namespace pinmark::server
