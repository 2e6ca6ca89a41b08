// Reads one HTTP/1.1 request off the wire with hard limits: header bytes (request line
// included), header count and body bytes. Keeps only what the service uses (method, target,
// Authorization, every X-Forwarded-For line, the body) and refuses what two parsers could read
// two ways: a repeated or listed Content-Length, any Transfer-Encoding but a single "chunked",
// compressed bodies. Header values are kept as sent, never %-decoded.
#pragma once

#include <boost/beast/http/basic_parser.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace pinmark::server {

struct RequestLimits {
  uint32_t maxHeaderBytes = 8 * 1024;
  int maxHeaderCount = 100;
  uint64_t maxBodyBytes = 64 * 1024;
};

struct IncomingRequest {
  std::string method;
  std::string target;
  int version = 11;
  std::string authorization;
  std::string pollSecret;                 // X-Pinmark-Session
  std::vector<std::string> forwardedFor;  // every X-Forwarded-For line, in order
  bool expectContinue = false;
  std::string body;
};

// Why a request was refused before it reached the service; status 0: not refused.
struct Refusal {
  int status = 0;
  std::string message;
};

class RequestReader : public boost::beast::http::basic_parser<true> {
 public:
  explicit RequestReader(const RequestLimits& limits);

  IncomingRequest& request() { return request_; }
  const IncomingRequest& request() const { return request_; }
  // The refusal for a request that broke a rule, from the reader's own checks or from a parse
  // error it reported; status 0 when ec is a transport error (nothing to answer).
  Refusal refusalFor(const boost::beast::error_code& ec) const;
  // A refusal found once the header is complete (e.g. a compressed body); status 0 if none.
  const Refusal& headerRefusal() const { return refusal_; }

 private:
  using string_view = boost::beast::string_view;
  using error_code = boost::beast::error_code;
  using field = boost::beast::http::field;
  using verb = boost::beast::http::verb;

  void refuse(int status, std::string message, error_code& ec);

  void on_request_impl(verb method, string_view methodText, string_view target, int version,
                       error_code& ec) override;
  void on_response_impl(int, string_view, int, error_code& ec) override;
  void on_field_impl(field name, string_view nameText, string_view value, error_code& ec) override;
  void on_header_impl(error_code& ec) override;
  void on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code& ec) override;
  std::size_t on_body_impl(string_view body, error_code& ec) override;
  void on_chunk_header_impl(std::uint64_t size, string_view extensions, error_code& ec) override;
  std::size_t on_chunk_body_impl(std::uint64_t remain, string_view body, error_code& ec) override;
  void on_finish_impl(error_code& ec) override;

  const RequestLimits limits_;
  IncomingRequest request_;
  Refusal refusal_;
  int headerCount_ = 0;
  int contentLengthCount_ = 0;
  int transferEncodingCount_ = 0;
  std::string contentEncoding_;
};

}  // namespace pinmark::server
