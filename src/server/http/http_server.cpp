// The listening side: binding, the accept loop with connection limits, the I/O threads, and
// orderly stopping.
#include "server/http/http_server.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <chrono>

#include "server/http/http_server_core.h"

namespace pinmark::server {

namespace net = boost::asio;
using tcp = boost::asio::ip::tcp;

namespace {

std::string peerText(const tcp::endpoint& ep) {
  net::ip::address a = ep.address();
  if (a.is_v6() && a.to_v6().is_v4_mapped()) {
    a = net::ip::make_address_v4(net::ip::v4_mapped, a.to_v6());
  }
  return a.to_string();
}

// Running out of descriptors is waited out rather than retried at once.
bool isResourceShortage(const boost::system::error_code& ec) {
  return ec == net::error::no_descriptors || ec == net::error::no_buffer_space ||
         ec == net::error::no_memory || ec.value() == ENFILE;
}

// Keeps one accept pending at a time. Each new socket gets its own strand, which its connection
// relies on instead of locks.
void acceptNext(HttpServer::Core& core) {
  core.acceptor.async_accept(net::make_strand(core.ioc),
                             [&core](boost::system::error_code ec, tcp::socket socket) {
                               // stop() closes the acceptor, which ends the pending accept with an
                               // error. Not accepting again here lets the I/O threads run out of
                               // work.
                               if (!core.acceptor.is_open() || core.stopping) return;
                               if (ec) {
                                 // Other errors concern a single connection attempt, so the next
                                 // accept follows at once.
                                 if (!isResourceShortage(ec)) return acceptNext(core);
                                 core.acceptPause.expires_after(std::chrono::milliseconds(100));
                                 core.acceptPause.async_wait([&core](boost::system::error_code) {
                                   // Cancelling the pause in stop() runs this handler as well, so
                                   // the state is checked again.
                                   if (core.acceptor.is_open() && !core.stopping) acceptNext(core);
                                 });
                                 return;
                               }
                               boost::system::error_code peerError;
                               // Fails when the client has already gone; the socket is then closed
                               // as it goes out of scope, as is one over the limits.
                               const tcp::endpoint peer = socket.remote_endpoint(peerError);
                               if (!peerError) {
                                 std::string address = peerText(peer);
                                 if (core.limits.tryAdmit(address)) {
                                   serveConnection(core, std::move(socket), std::move(address));
                                 }
                               }
                               acceptNext(core);
                             });
}

}  // namespace

// The other members are built from options, not from o, which has been moved from. The pause timer
// shares the acceptor's strand, so the accept loop and the stop never run at the same moment.
HttpServer::Core::Core(HttpServerOptions o, Handler h)
    : options(std::move(o)),
      handler(std::move(h)),
      requestLimits{static_cast<uint32_t>(options.maxHeaderBytes), options.maxHeaderCount,
                    options.maxBodyBytes},
      limits(options.maxConnections, options.maxConnectionsPerAddress, options.trustedProxies),
      ioc(std::max(1, options.ioThreads)),
      acceptor(net::make_strand(ioc)),
      acceptPause(acceptor.get_executor()) {}

HttpServer::HttpServer(HttpServerOptions options, Handler handler)
    : core_(std::make_unique<Core>(std::move(options), std::move(handler))) {}

HttpServer::~HttpServer() {
  stopAndWait();
}

Status HttpServer::bind() {
  const HttpServerOptions& o = core_->options;
  const Status failed =
      Status::fail("cannot listen on " + o.host + ":" + (o.port ? std::to_string(o.port) : "any"));
  boost::system::error_code ec;
  tcp::resolver resolver(core_->ioc);
  const auto found = resolver.resolve(o.host, std::to_string(o.port), ec);
  if (ec || found.empty()) return failed;
  const tcp::endpoint endpoint = found.begin()->endpoint();
  tcp::acceptor& a = core_->acceptor;
  a.open(endpoint.protocol(), ec);
  // Lets a restarted server bind while old connections on the port are still timing out.
  if (!ec) a.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) a.bind(endpoint, ec);
  if (!ec) a.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    a.close(ec);
    return failed;
  }
  // With port 0 the system picks a free one, so the port is read back from the socket.
  port_ = a.local_endpoint(ec).port();
  return Status::success();
}

void HttpServer::serve() {
  // A stop that came before serving began is honoured here.
  if (stopRequested_) return;
  Core& core = *core_;
  // The workers must exist before the first connection is accepted, since dispatch posts to them.
  core.workers.emplace(core.options.threads);
  net::post(core.acceptor.get_executor(), [&core] { acceptNext(core); });
  std::vector<std::thread> more;
  // Counts from 1 because the calling thread also runs the loop: with 4 I/O threads, 3 are added.
  for (int i = 1; i < core.options.ioThreads; ++i)
    more.emplace_back([&core] { core.ioc.run(); });
  core.ioc.run();
  for (std::thread& t : more)
    t.join();
  // run() returns when no connection or request in hand is left, so the workers are idle by now.
  core.workers.reset();
}

// Only posts the work and returns without waiting. A second call, such as the destructor's, does
// no harm.
void HttpServer::stop() {
  stopRequested_ = true;
  Core& core = *core_;
  net::post(core.acceptor.get_executor(), [&core] {
    // Set before the idle connections are closed, so that busy ones see it when their reply is
    // out.
    core.stopping = true;
    boost::system::error_code ignored;
    core.acceptor.close(ignored);
    core.acceptPause.cancel();
    closeIdleConnections(core);
  });
}

// bind() must have succeeded before, as the accept loop ends at once on a closed acceptor.
void HttpServer::start() {
  thread_ = std::thread([this] { serve(); });
}

void HttpServer::stopAndWait() {
  stop();
  // There is a thread to join only after start(). A caller that ran serve() itself must let it
  // return before destroying the server.
  if (thread_.joinable()) thread_.join();
}

int HttpServer::openConnections() const {
  return core_->limits.total();
}

}  // namespace pinmark::server
