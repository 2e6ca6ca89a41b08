// One client connection: wait (briefly) for a request, read it within its limits and deadline,
// hand it to a worker, write the reply, and go on with the next one or close.
#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/status.hpp>

#include <array>
#include <chrono>
#include <optional>

#include "base/log.h"
#include "server/http/access_log.h"
#include "server/http/client_address.h"
#include "server/http/http_server_core.h"

namespace pinmark::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

namespace {

bool isServedMethod(std::string_view m) {
  return m == "GET" || m == "POST" || m == "PUT" || m == "DELETE";
}

// Header values from handlers never break the reply's framing.
void appendHeaderValue(std::string& out, std::string_view value) {
  for (char c : value) {
    if (c != '\r' && c != '\n' && c != '\0') out.push_back(c);
  }
}

// Puts the status line, headers and body into one string, so that a single write sends the whole
// reply.
std::string serializeReply(const Reply& reply, int version, bool keepAlive) {
  const auto status = static_cast<unsigned>(reply.status);
  const beast::string_view reason = http::obsolete_reason(http::int_to_status(status));
  std::string out;
  out.reserve(256 + reply.body.size());
  out += "HTTP/1.1 " + std::to_string(status) + " ";
  out.append(reason.data(), reason.size());
  out += "\r\n";
  // Replies with these statuses end at the blank line. A body or length sent with them could be
  // taken for the start of the next reply, so a handler's body is dropped here.
  const bool noBody = status == 204 || status == 304 || (status >= 100 && status < 200);
  if (!noBody) {
    if (!reply.body.empty()) {
      out += "Content-Type: ";
      appendHeaderValue(out, reply.contentType);
      out += "\r\n";
    }
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  }
  out += "Cache-Control: no-store\r\n";
  for (const auto& [name, value] : reply.headers) {
    appendHeaderValue(out, name);
    out += ": ";
    appendHeaderValue(out, value);
    out += "\r\n";
  }
  // HTTP/1.1 connections stay open unless told otherwise, while a 1.0 client (version 10) has to
  // be told that this one does.
  if (!keepAlive) {
    out += "Connection: close\r\n";
  } else if (version == 10) {
    out += "Connection: keep-alive\r\n";
  }
  out += "\r\n";
  if (!noBody) out += reply.body;
  return out;
}

// Keeps the order of the lines, since clientAddress walks the joined list from its end to find the
// nearest hop.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out.push_back(',');
    out += line;
  }
  return out;
}

}  // namespace

// Each step starts one asynchronous operation whose handler calls the next: awaitRequest,
// readHeader, readBody, dispatch, send, onWritten, and back to awaitRequest. The pending handler
// holds a shared_ptr to the connection, which is destroyed when no handler is left. The handlers
// run on the socket's own strand, so the fields need no lock; code on a worker thread must not
// touch them.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  // The peer must already have been counted by tryAdmit, because the destructor releases it.
  HttpConnection(HttpServer::Core& core, tcp::socket socket, std::string peer)
      : core_(core),
        stream_(std::move(socket)),
        buffer_(core.requestLimits.maxHeaderBytes + 8 * 1024),
        peer_(std::move(peer)) {}

  // May run on a worker thread, if that held the last reference; both the limits and the list of
  // open connections are therefore changed under their mutexes.
  ~HttpConnection() {
    core_.limits.release(peer_);
    std::lock_guard<std::mutex> lock(core_.openMutex);
    core_.open.erase(this);
  }

  void start() {
    {
      std::lock_guard<std::mutex> lock(core_.openMutex);
      // The list holds weak pointers, so it keeps no connection alive. weak_from_this works only
      // once a shared_ptr owns the object, which is why this is not done in the constructor.
      core_.open.emplace(this, weak_from_this());
    }
    awaitRequest();
  }

  // Must run on the connection's strand, as busy_ has no lock. A busy connection is left to finish
  // its reply, after which onWritten sees the stopping flag and closes it.
  void closeIfIdle() {
    if (!busy_) close();
  }

  net::any_io_executor executor() { return stream_.get_executor(); }

 private:
  using Clock = std::chrono::steady_clock;

  // Between requests only a small fixed buffer waits for the next bytes, so an idle
  // connection holds no request buffer.
  void awaitRequest() {
    // start() lists the connection before this check, and stop() sets the flag before it reads the
    // list. A connection opened during a stop is thus caught by one or the other.
    if (core_.stopping) return close();
    if (buffer_.size() > 0) return readHeader();  // a pipelined request is already here
    buffer_.shrink_to_fit();
    stream_.expires_after(std::chrono::seconds(core_.options.keepAliveSeconds));
    stream_.async_read_some(
        net::buffer(first_),
        [self = shared_from_this()](beast::error_code ec, size_t n) { self->onFirstBytes(ec, n); });
  }

  void onFirstBytes(beast::error_code ec, size_t n) {
    if (ec) return close();
    // The bytes already taken from the socket go into the request buffer first, so the parser
    // finds the request complete from its start.
    buffer_.commit(net::buffer_copy(buffer_.prepare(n), net::buffer(first_.data(), n)));
    readHeader();
  }

  // From its first byte, the whole request (header and body) must arrive within the deadline.
  void readHeader() {
    // A parser serves one message only, so each request gets a new one.
    reader_.emplace(core_.requestLimits);
    // Neither the 100 Continue write nor readBody sets this again, so a client sending byte by
    // byte gains no time.
    stream_.expires_after(std::chrono::seconds(core_.options.readTimeoutSeconds));
    http::async_read_header(
        stream_, buffer_, *reader_,
        [self = shared_from_this()](beast::error_code ec, size_t) { self->onHeader(ec); });
  }

  void onHeader(beast::error_code ec) {
    // The logged time runs from here: it leaves out the wait for the header but includes the body,
    // the handler and the write of the reply.
    started_ = Clock::now();
    if (ec) return refuseOrClose(ec);
    // Such a client holds its body back until told to go on, and both sides would wait for each
    // other. If the request is already complete there is nothing to ask for.
    if (reader_->request().expectContinue && !reader_->is_done()) {
      static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      // The text is static because the write only points to it and goes on after this function
      // returns.
      net::async_write(stream_, net::buffer(kContinue.data(), kContinue.size()),
                       [self = shared_from_this()](beast::error_code wec, size_t) {
                         if (wec) return self->close();
                         self->readBody();
                       });
      return;
    }
    readBody();
  }

  void readBody() {
    // A request without a body is complete once its header is read.
    if (reader_->is_done()) return dispatch();
    http::async_read(stream_, buffer_, *reader_,
                     [self = shared_from_this()](beast::error_code ec, size_t) {
                       if (ec) return self->refuseOrClose(ec);
                       self->dispatch();
                     });
  }

  // A broken request is answered and the connection closed (its remaining bytes cannot be
  // told apart from a next request); a failed or timed-out connection is just closed.
  void refuseOrClose(beast::error_code ec) {
    const Refusal refusal = reader_->refusalFor(ec);
    // Status 0 means there is nothing to answer.
    if (refusal.status == 0) return close();
    client_ = attributedAddress();
    refused_ = true;
    send(errorReply(refusal.status, refusal.message), false);
  }

  // The address for handlers and the log. Connection counts stay with peer_, the address that
  // tryAdmit was given.
  std::string attributedAddress() const {
    return server::clientAddress(peer_, joined(reader_->request().forwardedFor),
                                 core_.options.trustedProxies);
  }

  void dispatch() {
    IncomingRequest& in = reader_->request();
    client_ = attributedAddress();
    // The counter rises only while the client wants to keep the connection. With a maximum of 100,
    // the first 99 replies leave it open and the 100th closes it.
    const bool keepAlive = reader_->keep_alive() && ++served_ < core_.options.keepAliveMaxRequests;
    Request r;
    r.method = in.method;
    // The request has been read to its end, so the connection can go on after this refusal and the
    // next one; neither takes up a worker.
    if (!parseTarget(in.target, r.segments, r.query)) {
      return send(errorReply(400, "The request address is not valid."), keepAlive);
    }
    if (!isServedMethod(r.method)) {
      return send(errorReply(405, "This address does not take that kind of request."), keepAlive);
    }
    r.authorization = in.authorization;
    r.pollSecret = in.pollSecret;
    r.clientAddress = client_;
    // Only the body is moved out. Method and target must stay in the reader, where onWritten takes
    // them for the access log.
    r.body = std::move(in.body);
    // Set before the worker gets the request, so that a stop does not close the connection under
    // it.
    busy_ = true;
    // The guard keeps the I/O threads running while only a worker holds this request.
    core_.workers->post([self = shared_from_this(), work = net::make_work_guard(core_.ioc),
                         request = std::move(r), keepAlive]() {
      Reply reply;
      try {
        reply = self->core_.handler(request);
      } catch (...) {
        // If an exception ended the job without a reply, busy_ would stay set and the client would
        // wait in vain.
        reply = errorReply(500, "Something went wrong on the server. Please try again later.");
      }
      // Back to the connection's strand, since send changes fields that belong to it.
      net::post(self->executor(), [self, reply = std::move(reply), keepAlive]() mutable {
        self->send(std::move(reply), keepAlive);
      });
    });
  }

  void send(Reply reply, bool keepAlive) {
    // Replies that skip the worker come here with busy_ still false.
    busy_ = true;
    status_ = reply.status;
    bodyBytes_ = reply.body.size();
    const int version = reader_ ? reader_->request().version : 11;
    // Kept in a member because the asynchronous write only points to the bytes.
    out_ = serializeReply(reply, version, keepAlive);
    // A fresh deadline, because the one set for reading may have run out while the handler worked.
    stream_.expires_after(std::chrono::seconds(core_.options.readTimeoutSeconds));
    net::async_write(stream_, net::buffer(out_),
                     [self = shared_from_this(), keepAlive](beast::error_code ec, size_t) {
                       self->onWritten(ec, keepAlive);
                     });
  }

  void onWritten(beast::error_code ec, bool keepAlive) {
    busy_ = false;
    // Assigning a new string gives the memory back, which clear() would not, so an idle connection
    // does not hold its last reply.
    out_ = std::string();
    // A reply whose write failed is logged too, with the status it was meant to carry.
    if (core_.options.accessLog) {
      const auto micros =
          std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started_).count();
      const IncomingRequest* in = reader_ ? &reader_->request() : nullptr;
      logLine(accessLogLine(client_, in ? in->method : "", in ? in->target : "", status_,
                            bodyBytes_, micros));
    }
    // Only after the log line, which reads method and target from the reader.
    reader_.reset();
    if (!ec && refused_) return lingerAndClose();
    if (ec || !keepAlive || core_.stopping) return close();
    awaitRequest();
  }

  // After refusing a request whose bytes are still arriving, the rest is read and dropped for
  // a moment before closing: closing with unread bytes would reset the connection and could
  // destroy the reply before the client reads it.
  void lingerAndClose() {
    beast::error_code ignored;
    // Closing just the sending side shows the client that the reply is complete, while its bytes
    // can still be read.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    // Two seconds for the whole drain; drain does not renew the deadline between reads.
    stream_.expires_after(std::chrono::seconds(2));
    drain(0);
  }

  void drain(size_t dropped) {
    // Stops a fast sender before the two seconds are over, once more than 1 MiB has been dropped.
    if (dropped > kMaxDrainBytes) return close();
    stream_.async_read_some(net::buffer(first_),
                            [self = shared_from_this(), dropped](beast::error_code ec, size_t n) {
                              if (ec) return self->close();
                              self->drain(dropped + n);
                            });
  }

  // Closing cancels a pending read or write; its handler then runs with an error and lets go of
  // the connection. Errors are ignored, as the client may have gone already.
  void close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  HttpServer::Core& core_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::array<char, 512> first_{};
  // Empty between requests.
  std::optional<RequestReader> reader_;
  const std::string peer_;
  std::string client_;
  std::string out_;
  static constexpr size_t kMaxDrainBytes = 1 << 20;
  bool busy_ = false;  // a request is with a worker or its reply is being written
  bool refused_ = false;
  int served_ = 0;
  Clock::time_point started_;
  int status_ = 0;
  size_t bodyBytes_ = 0;
};

void serveConnection(HttpServer::Core& core, tcp::socket socket, std::string peer) {
  beast::error_code ignored;
  // Sends small replies at once instead of holding them back to be merged with later data.
  socket.set_option(tcp::no_delay(true), ignored);
  auto connection = std::make_shared<HttpConnection>(core, std::move(socket), std::move(peer));
  net::dispatch(connection->executor(), [connection] { connection->start(); });
}

// The references are collected under the lock and let go after it. Dropping the last one runs the
// destructor, which takes the same mutex and would deadlock inside the loop.
void closeIdleConnections(HttpServer::Core& core) {
  std::vector<std::shared_ptr<HttpConnection>> open;
  {
    std::lock_guard<std::mutex> lock(core.openMutex);
    for (const auto& [key, weak] : core.open) {
      if (auto c = weak.lock()) open.push_back(std::move(c));
    }
  }
  for (auto& c : open)
    net::post(c->executor(), [c] { c->closeIfIdle(); });
}

}  // namespace pinmark::server
