// Reading "page" and "limit" from a listing request.
#include "server/handlers/paging.h"

#include <charconv>
#include <optional>

namespace pinmark::server {

namespace {

// A whole number from min to max written with digits only, or nothing.
std::optional<int64_t> parseBounded(const std::string* text, int64_t fallback, int64_t min,
                                    int64_t max) {
  // An absent and an empty value both give the fallback, which is not checked against the bounds.
  if (text == nullptr || text->empty()) return fallback;
  // Eighteen digits stay below 2^63, so from_chars cannot overflow here and its error code need
  // not be read.
  if (text->size() > 18) return std::nullopt;
  for (char c : *text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  int64_t v = 0;
  std::from_chars(text->data(), text->data() + text->size(), v);
  if (v < min || v > max) return std::nullopt;
  return v;
}

}  // namespace

Result<Paging> readPaging(const Request& req, int64_t maxDepth) {
  const std::optional<int64_t> limit =
      parseBounded(req.queryValue("limit"), kDefaultPageLimit, 1, kMaxPageLimit);
  if (!limit) return Result<Paging>::fail("The limit must be a whole number from 1 to 100.");
  const std::optional<int64_t> page = parseBounded(req.queryValue("page"), 1, 1, kMaxPageNumber);
  if (!page) return Result<Paging>::fail("The page must be a whole number from 1 to 10000.");
  const Paging paging{*page, *limit};
  // Only the first row of the page is tested. With a depth of 90 and a limit of 24, page 4 starts
  // at row 72 and passes, page 5 starts at 96 and is refused.
  if (paging.offset() >= maxDepth) {
    return Result<Paging>::fail("Only the first " + std::to_string(maxDepth) +
                                " crosshairs of a list can be shown. Please narrow your search.");
  }
  return paging;
}

// An empty "page=" counts as asking too, and readPaging then gives it the default.
bool asksForPages(const Request& req) {
  return req.queryValue("page") != nullptr || req.queryValue("limit") != nullptr;
}

}  // namespace pinmark::server
