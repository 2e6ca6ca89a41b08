// Every connection is a descriptor: the server raises its own soft limit on open files as far
// as the hard limit allows.
#pragma once

#include <cstdint>

namespace pinmark::server {

// Raises the soft RLIMIT_NOFILE towards wanted (never above the hard limit, never lowers it);
// returns the soft limit now in force.
uint64_t raiseOpenFileLimit(uint64_t wanted);

}  // namespace pinmark::server
