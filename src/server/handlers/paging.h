// The page and page size of a listing request ("page", "limit"), with the bound on how deep
// pages may go, so that no request makes the database skip over a huge number of rows.
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"
#include "server/http/message.h"

namespace pinmark::server {

inline constexpr int64_t kDefaultPageLimit = 24;
inline constexpr int64_t kMaxPageLimit = 100;
inline constexpr int64_t kMaxPageNumber = 10000;

struct Paging {
  int64_t page = 1;
  int64_t limit = kDefaultPageLimit;
  int64_t offset() const { return (page - 1) * limit; }
};

// "limit" from 1 to 100 (default 24) and "page" from 1 (default 1), whose first row lies
// within the first maxDepth rows; else the 400 text.
Result<Paging> readPaging(const Request& req, int64_t maxDepth);

// Whether the request asks for pages at all.
bool asksForPages(const Request& req);

}  // namespace pinmark::server
