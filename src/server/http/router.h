// Routes: a method and a path pattern of literal segments and {parameters} per handler. A path
// that matches no pattern gets 404; one that matches only for other methods gets 405 with the
// methods it has.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/message.h"

namespace pinmark::server {

// The path segments that stood where the pattern has {parameters}, in order.
using RouteParams = std::vector<std::string_view>;
using RouteHandler = std::function<Reply(const Request&, const RouteParams&)>;

class Router {
 public:
  // pattern: "/api/crosshairs/{id}/like".
  void add(std::string_view method, std::string_view pattern, RouteHandler handler);
  Reply dispatch(const Request& request) const;

 private:
  struct Route {
    std::string method;
    std::vector<std::string> segments;  // "{}" for a parameter
    RouteHandler handler;
  };
  std::vector<Route> routes_;
};

}  // namespace pinmark::server
