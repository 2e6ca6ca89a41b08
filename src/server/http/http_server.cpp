// cpp-httplib underneath the service: routing everything to one handler, bounded bodies, error
// bodies in the service's JSON form, access logging and orderly stopping.
#include "server/http/http_server.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <cstdio>

#include "base/log.h"
#include "server/http/client_address.h"

namespace pinmark::server {

namespace {

// When the request being handled on this worker thread began (set before routing).
thread_local std::chrono::steady_clock::time_point tlsStart;
thread_local bool tlsStarted = false;

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The request target's path, printable and short, for the log.
std::string loggedPath(const std::string& target) {
  std::string out;
  for (char c : target) {
    if (c == '?' || out.size() >= 200) break;
    const auto u = static_cast<unsigned char>(c);
    out.push_back(u > 0x20 && u < 0x7f && c != '"' ? c : '?');
  }
  return out.empty() ? "-" : out;
}

std::string defaultErrorText(int status) {
  switch (status) {
    case 400:
      return "The request could not be understood.";
    case 404:
      return "There is nothing at this address.";
    case 405:
      return "This address does not take that kind of request.";
    case 413:
      return "The request is too large.";
    case 414:
      return "The request address is too long.";
    case 416:
      return "The requested range is not available.";
    case 503:
      return "The service is not available right now. Please try again later.";
    default:
      return status >= 500 ? "Something went wrong on the server. Please try again later."
                           : "The request was refused.";
  }
}

Request toRequest(const httplib::Request& req, const HttpServerOptions& options, bool& ok) {
  Request r;
  r.method = req.method;
  ok = ParseTarget(req.target, r.segments, r.query);
  r.authorization = req.get_header_value("Authorization");
  r.clientAddress = ClientAddress(req.remote_addr, req.get_header_value("X-Forwarded-For"),
                                  options.trustedProxies);
  return r;
}

void toResponse(const Reply& reply, httplib::Response& res) {
  res.status = reply.status;
  for (const auto& [name, value] : reply.headers)
    res.set_header(name, value);
  res.set_header("Cache-Control", "no-store");
  if (!reply.body.empty()) res.set_content(reply.body, reply.contentType);
}

// Reads the body the request declares, up to the cap. Sets reply when the body is refused.
bool readBody(const httplib::Request& req, const httplib::ContentReader& reader, size_t cap,
              std::string& body, Reply& refusal) {
  const std::string encoding = req.get_header_value("Content-Encoding");
  const bool chunked = equalNoCase(req.get_header_value("Transfer-Encoding"), "chunked");
  const bool hasLength = req.has_header("Content-Length");
  if (!chunked && !hasLength) return true;  // no body
  if (!encoding.empty() && !equalNoCase(encoding, "identity")) {
    refusal = ErrorReply(415, "Compressed request bodies are not accepted.");
    return false;
  }
  const std::string tooLarge =
      "The request body is too large (at most " + std::to_string(cap / 1024) + " KiB).";
  if (!chunked) {
    const std::string text = req.get_header_value("Content-Length");
    uint64_t length = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
      refusal = ErrorReply(400, "The request's Content-Length is not a number.");
      return false;
    }
    if (length > cap) {
      refusal = ErrorReply(413, tooLarge);
      return false;
    }
    if (length == 0) return true;
  }
  bool over = false;
  const bool complete = reader([&](const char* data, size_t n) {
    if (body.size() + n > cap) {
      over = true;
      return false;
    }
    body.append(data, n);
    return true;
  });
  if (over) {
    refusal = ErrorReply(413, tooLarge);
    return false;
  }
  if (!complete) {
    refusal = ErrorReply(400, "The request body could not be read.");
    return false;
  }
  return true;
}

}  // namespace

HttpServer::HttpServer(HttpServerOptions options, Handler handler)
    : options_(std::move(options)),
      handler_(std::move(handler)),
      server_(std::make_unique<httplib::Server>()) {
  install();
}

HttpServer::~HttpServer() {
  StopAndWait();
}

void HttpServer::install() {
  httplib::Server& s = *server_;
  const size_t threads = static_cast<size_t>(std::max(1, options_.threads));
  s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  s.set_keep_alive_timeout(options_.keepAliveSeconds);
  s.set_keep_alive_max_count(static_cast<size_t>(std::max(1, options_.keepAliveMaxRequests)));
  s.set_read_timeout(options_.readTimeoutSeconds, 0);
  s.set_write_timeout(options_.readTimeoutSeconds, 0);
  s.set_payload_max_length(options_.maxBodyBytes);
  s.set_tcp_nodelay(true);

  s.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    tlsStart = std::chrono::steady_clock::now();
    tlsStarted = true;
    return httplib::Server::HandlerResponse::Unhandled;
  });

  auto withoutBody = [this](const httplib::Request& req, httplib::Response& res) {
    bool ok = false;
    Request r = toRequest(req, options_, ok);
    toResponse(ok ? handler_(r) : ErrorReply(400, "The request address is not valid."), res);
  };
  auto withBody = [this](const httplib::Request& req, httplib::Response& res,
                         const httplib::ContentReader& reader) {
    bool ok = false;
    Request r = toRequest(req, options_, ok);
    Reply refusal;
    if (!ok) {
      toResponse(ErrorReply(400, "The request address is not valid."), res);
    } else if (!readBody(req, reader, options_.maxBodyBytes, r.body, refusal)) {
      toResponse(refusal, res);
    } else {
      toResponse(handler_(r), res);
    }
  };
  s.Get(".*", withoutBody);
  s.Post(".*", withBody);
  s.Put(".*", withBody);
  s.Delete(".*", withBody);

  s.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        toResponse(ErrorReply(res.status, defaultErrorText(res.status)), res);
        return httplib::Server::HandlerResponse::Handled;
      }));
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    toResponse(ErrorReply(500, defaultErrorText(500)), res);
  });

  if (options_.accessLog) {
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
      char took[32] = "-";
      if (tlsStarted) {
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - tlsStart)
                            .count();
        std::snprintf(took, sizeof took, "%.1fms", static_cast<double>(us) / 1000.0);
      }
      tlsStarted = false;
      const std::string client = ClientAddress(
          req.remote_addr, req.get_header_value("X-Forwarded-For"), options_.trustedProxies);
      LogLine(client + " \"" + (req.method.empty() ? "-" : req.method) + " " +
              loggedPath(req.target) + "\" " + std::to_string(res.status) + " " +
              std::to_string(res.body.size()) + " " + took);
    });
  }
}

Status HttpServer::Bind() {
  if (options_.port == 0) {
    const int port = server_->bind_to_any_port(options_.host);
    if (port <= 0) return Status::Fail("cannot listen on " + options_.host + " (any port)");
    port_ = port;
    return Status::Ok();
  }
  if (!server_->bind_to_port(options_.host, options_.port)) {
    return Status::Fail("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
  }
  port_ = options_.port;
  return Status::Ok();
}

void HttpServer::Serve() {
  serving_ = true;
  if (!stopRequested_) server_->listen_after_bind();
  serving_ = false;
  finished_ = true;
}

void HttpServer::Stop() {
  stopRequested_ = true;
  // Serve may be between starting and accepting; the library ignores a stop until it runs.
  while (serving_ && !server_->is_running())
    std::this_thread::yield();
  server_->stop();
}

void HttpServer::Start() {
  thread_ = std::thread([this] { Serve(); });
  while (!server_->is_running() && !finished_)
    std::this_thread::yield();
}

void HttpServer::StopAndWait() {
  Stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace pinmark::server
