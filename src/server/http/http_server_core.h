// What the listening side and every connection of one HttpServer share: the settings, the
// handler, the I/O context and its acceptor, the handler workers, the connection counts and
// the set of open connections (so that stopping can close the idle ones).
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/http/connection_limits.h"
#include "server/http/http_server.h"
#include "server/http/request_reader.h"
#include "server/http/worker_pool.h"

namespace pinmark::server {

class HttpConnection;

struct HttpServer::Core {
  Core(HttpServerOptions o, Handler h);

  const HttpServerOptions options;
  const Handler handler;
  const RequestLimits requestLimits;
  ConnectionLimits limits;
  std::atomic<bool> stopping{false};
  std::mutex openMutex;
  std::unordered_map<const HttpConnection*, std::weak_ptr<HttpConnection>> open;

  boost::asio::io_context ioc;
  boost::asio::ip::tcp::acceptor acceptor;
  boost::asio::steady_timer acceptPause;
  // Made by Serve and joined before it returns (its jobs hold connections and work on ioc);
  // no thread exists before Serve, so a program can set its signal mask up first.
  std::optional<WorkerPool> workers;
};

// Serves one accepted connection (already counted in core.limits) until it closes.
void serveConnection(HttpServer::Core& core, boost::asio::ip::tcp::socket socket, std::string peer);
// Closes every open connection that is not in the middle of a request; the others close once
// their reply is written.
void closeIdleConnections(HttpServer::Core& core);

}  // namespace pinmark::server
