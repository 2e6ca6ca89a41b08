// The open-file limit.
#include "server/app/open_file_limit.h"

#include <sys/resource.h>

#include <algorithm>

namespace pinmark::server {

// Leaves a soft limit that already reaches wanted alone, otherwise sets it to the smaller of
// wanted and the hard limit; 0 means the limit could not be read.
uint64_t raiseOpenFileLimit(uint64_t wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur >= wanted) return limit.rlim_cur;
  rlimit raised = limit;
  raised.rlim_cur =
      limit.rlim_max == RLIM_INFINITY ? wanted : std::min<rlim_t>(wanted, limit.rlim_max);
  if (::setrlimit(RLIMIT_NOFILE, &raised) != 0) return limit.rlim_cur;
  return raised.rlim_cur;
}

}  // namespace pinmark::server
