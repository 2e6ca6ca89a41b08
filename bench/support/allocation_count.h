// Counts every heap allocation of a benchmark program (the program links allocation_count.cpp,
// which replaces operator new), so a benchmark can report allocations per frame.
#pragma once

#include <cstdint>

namespace pinmark::bench {

// Allocations made by the program so far.
int64_t allocationsSoFar();

}  // namespace pinmark::bench
