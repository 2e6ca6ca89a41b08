// The limited request reader on top of Beast's HTTP parser.
#include "server/http/request_reader.h"

#include <boost/beast/http/error.hpp>

#include <algorithm>

#include "base/text.h"

namespace pinmark::server {

namespace {

namespace http = boost::beast::http;

// Collects one request from the callbacks of Beast's parser and turns broken rules into replies.
// The parser calls in with the request line, then the header fields, the end of the header and the
// body; a callback that objects records a refusal and sets the error code, which stops parsing.
// The caller then passes that code to refusalFor to learn what to answer, if anything. The byte
// limits are enforced by the parser itself, the header count and the field rules here.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

// The prefix test amounts to full equality because the lengths are compared first.
bool equalsLower(std::string_view s, std::string_view lower) {
  return s.size() == lower.size() && startsWithAsciiNoCase(s, lower);
}

std::string_view view(boost::beast::string_view s) {
  return {s.data(), s.size()};
}

}  // namespace

RequestReader::RequestReader(const RequestLimits& limits) : limits_(limits) {
  header_limit(limits.maxHeaderBytes);
  body_limit(limits.maxBodyBytes);
}

// The code set here only has to stop the parser; the status and message the client gets are the
// ones stored in refusal_.
void RequestReader::refuse(int status, std::string message, error_code& ec) {
  refusal_ = {status, std::move(message)};
  ec = http::error::bad_field;
}

Refusal RequestReader::refusalFor(const error_code& ec) const {
  // The reader's own refusal must win, since its error code would otherwise fall through to the
  // general 400 below.
  if (refusal_.status != 0) return refusal_;
  if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
    return {431, "The request's headers are too large (at most " +
                     std::to_string(limits_.maxHeaderBytes / 1024) + " KiB)."};
  }
  if (ec == http::error::body_limit) {
    return {413, "The request body is too large (at most " +
                     std::to_string(limits_.maxBodyBytes / 1024) + " KiB)."};
  }
  if (ec == http::error::bad_content_length) {
    return {400, "The request's Content-Length is not valid."};
  }
  if (ec == http::error::bad_transfer_encoding) {
    return {400, "The request's Transfer-Encoding is not supported."};
  }
  // Any other error in Beast's HTTP category means malformed input. The two exceptions share that
  // category but say that the peer closed before or within a request, so they get no reply.
  if (ec.category() == http::make_error_code(http::error::bad_method).category() &&
      ec != http::error::end_of_stream && ec != http::error::partial_message) {
    return {400, "The request could not be understood."};
  }
  return {};  // the connection failed or ended: nobody to answer
}

// The views point into the parser's input, so the texts are copied to outlive it.
void RequestReader::on_request_impl(verb, string_view methodText, string_view target, int version,
                                    error_code&) {
  request_.method = std::string(view(methodText));
  request_.target = std::string(view(target));
  request_.version = version;
}

void RequestReader::on_response_impl(int, string_view, int, error_code& ec) {
  ec = http::error::bad_method;  // never reached: this reader reads requests
}

void RequestReader::on_field_impl(field name, string_view nameText, string_view valueText,
                                  error_code& ec) {
  // Counted before comparing: with a limit of 100 the hundredth field passes and the next one is
  // refused.
  if (++headerCount_ > limits_.maxHeaderCount) {
    return refuse(431,
                  "The request has too many headers (at most " +
                      std::to_string(limits_.maxHeaderCount) + ").",
                  ec);
  }
  const std::string_view value = view(valueText);
  switch (name) {
    case field::content_length:
      // The parser accepts "5, 5" and repeated equal values; a proxy in front may not.
      if (++contentLengthCount_ > 1 || value.find(',') != std::string_view::npos) {
        return refuse(400, "The request's Content-Length is not valid.", ec);
      }
      break;
    case field::transfer_encoding:
      // Letter case and surrounding blanks do not matter, but a list such as "gzip, chunked" is
      // refused.
      if (++transferEncodingCount_ > 1 || !equalsLower(trimmed(value), "chunked")) {
        return refuse(400, "The request's Transfer-Encoding is not supported.", ec);
      }
      break;
    case field::content_encoding:
      contentEncoding_ = std::string(trimmed(value));
      break;
    case field::authorization:
      // Once a non-empty value is held, another line is refused rather than choosing between two
      // credentials.
      if (!request_.authorization.empty()) {
        return refuse(400, "The request has more than one Authorization header.", ec);
      }
      request_.authorization = std::string(value);
      break;
    case field::expect:
      request_.expectContinue = equalsLower(trimmed(value), "100-continue");
      break;
    case field::unknown:
      // Names without a constant of their own arrive as unknown and are told apart by their text,
      // ignoring case.
      if (equalsLower(view(nameText), "x-forwarded-for")) {
        // Lines are added one by one, not joined, which keeps their order for whoever works out
        // the client address.
        request_.forwardedFor.emplace_back(value);
      } else if (equalsLower(view(nameText), "x-pinmark-session")) {
        request_.pollSecret = std::string(value);
      }
      break;
    default:
      break;
  }
}

void RequestReader::on_header_impl(error_code& ec) {
  // An absent encoding and "identity" both mean a plain body; other values stop the request before
  // its body is read.
  if (!contentEncoding_.empty() && !equalsLower(contentEncoding_, "identity")) {
    refuse(415, "Compressed request bodies are not accepted.", ec);
  }
}

void RequestReader::on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code&) {
  // The length is what the client declared, so the reservation is capped at the body limit.
  // Without a declared length the string grows as data arrives.
  if (length) request_.body.reserve(static_cast<size_t>(std::min(*length, limits_.maxBodyBytes)));
}

// Returning the full size tells the parser that all these bytes were consumed; a smaller number
// would make it offer the rest again.
std::size_t RequestReader::on_body_impl(string_view body, error_code&) {
  request_.body.append(body.data(), body.size());
  return body.size();
}

void RequestReader::on_chunk_header_impl(std::uint64_t, string_view, error_code&) {}

std::size_t RequestReader::on_chunk_body_impl(std::uint64_t, string_view body, error_code&) {
  request_.body.append(body.data(), body.size());
  return body.size();
}

void RequestReader::on_finish_impl(error_code&) {}

}  // namespace pinmark::server
