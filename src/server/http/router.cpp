// Matching requests to handlers by method and path segments.
#include "server/http/router.h"

namespace pinmark::server {

namespace {

// Finds the handler for a request by comparing decoded path segments with stored patterns. Routes
// are tried in the order they were added and the first one fitting both path and method wins, so a
// literal route must be added before a parameter route of the same shape and method. Methods of
// routes that fit only by path are gathered for the 405 reply.
bool matches(const std::vector<std::string>& pattern, const std::vector<std::string>& path,
             RouteParams& params) {
  if (pattern.size() != path.size()) return false;
  params.clear();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == "{}") {
      // A view into the request's own segment, valid only while that request lives.
      params.emplace_back(path[i]);
    } else if (pattern[i] != path[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

void Router::add(std::string_view method, std::string_view pattern, RouteHandler handler) {
  Route r;
  r.method = std::string(method);
  std::string_view rest = pattern;
  while (!rest.empty()) {
    if (rest.front() == '/') {
      rest.remove_prefix(1);
      continue;
    }
    const size_t slash = rest.find('/');
    const std::string_view seg = rest.substr(0, slash);
    // The parameter's name is dropped: "/api/crosshairs/{id}/like" is stored as api, crosshairs,
    // {}, like.
    r.segments.emplace_back(seg.starts_with('{') ? "{}" : seg);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash);
  }
  r.handler = std::move(handler);
  routes_.push_back(std::move(r));
}

Reply Router::dispatch(const Request& request) const {
  RouteParams params;
  std::string allowed;
  // HEAD is served by the GET handler; the server leaves the body out.
  std::string_view method = request.method;
  if (method == "HEAD") method = "GET";
  for (const Route& r : routes_) {
    if (!matches(r.segments, request.segments, params)) continue;
    if (r.method == method) return r.handler(request, params);
    if (!allowed.empty()) allowed += ", ";
    allowed += r.method;
  }
  // An empty list means no pattern fitted the path under any method.
  if (allowed.empty()) return errorReply(404, "There is nothing at this address.");
  Reply reply = errorReply(405, "This address does not take " + request.method + " requests.");
  reply.headers.emplace_back("Allow", allowed);
  return reply;
}

}  // namespace pinmark::server
