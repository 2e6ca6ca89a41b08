// The HTTP/1.1 server under the service (cpp-httplib): a pool of worker threads, request
// bodies read only when the request declares one and only up to a cap (compressed bodies are
// refused, so a small body can never grow large in memory), every request handed to one
// handler as a Request, and one access-log line per request without query strings or headers
// (which may carry secrets).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/result.h"
#include "server/http/message.h"

namespace httplib {
class Server;
}

namespace pinmark::server {

struct HttpServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port
  size_t maxBodyBytes = 64 * 1024;
  int threads = 16;
  bool accessLog = true;
  std::vector<std::string> trustedProxies;
  int keepAliveSeconds = 5;
  int keepAliveMaxRequests = 100;
  int readTimeoutSeconds = 10;
};

class HttpServer {
 public:
  using Handler = std::function<Reply(const Request&)>;

  HttpServer(HttpServerOptions options, Handler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the listening socket; with port 0 the system picks a free port (see Port()).
  Status Bind();
  int Port() const { return port_; }

  // Serves on the calling thread until Stop(). Requests already being handled are finished
  // and answered before it returns.
  void Serve();
  // Asks Serve to return; safe from any thread, before or while Serve runs.
  void Stop();

  // Serve on a thread of its own; returns once the server accepts connections.
  void Start();
  // Stop, then wait for that thread.
  void StopAndWait();

 private:
  void install();

  HttpServerOptions options_;
  Handler handler_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> serving_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace pinmark::server
