// The anti-aliased corners of rounded rectangles, worked out once per radius. A corner square
// of radius r is seen from its outer edges: row j counts from the box's top (or bottom) edge
// and column i from its left (or right) edge, so one profile serves all four mirrored corners.
#pragma once

#include <cstdint>
#include <vector>

namespace pinmark {

// Radii up to this have a profile (larger corners are computed pixel by pixel).
inline constexpr int64_t kMaxProfiledRadius = 64;

struct CornerProfile {
  int64_t radius = 0;
  // A filled corner: in row j the columns i below fillFull[j] have coverage
  // fillCoverage[j * radius + i] (drawn where above 0), the columns from fillFull[j] on are
  // fully covered.
  std::vector<int64_t> fillFull;
  std::vector<double> fillCoverage;
  // An outline: in row j the columns i below strokeEnd[j] have coverage
  // strokeCoverage[j * radius + i] (drawn where above 0); the rest lies inside the ring.
  std::vector<int64_t> strokeEnd;
  std::vector<double> strokeCoverage;
};

// The profile of radius r, 1 <= r <= kMaxProfiledRadius, built on first use in each thread.
const CornerProfile& cornerProfile(int64_t r);

}  // namespace pinmark
