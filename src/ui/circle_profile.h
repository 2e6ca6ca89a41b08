// Anti-aliased circles on whole-pixel centres, worked out once per radius and width: the
// coverage of a pixel depends only on its distances across and down from the centre, so one
// quarter serves the whole circle and every circle of that size.
#pragma once

#include <cstdint>
#include <vector>

namespace pinmark {

// Circles reaching at most this many pixels from their centre have a profile.
inline constexpr int64_t kMaxProfiledReach = 64;

struct CircleProfile {
  // Pixels further than reach across or down from the centre are not covered.
  int64_t reach = 0;
  // The coverage of the pixel a across and b down from the centre at a * (reach + 1) + b
  // (drawn where above 0, fully where 1 or more).
  std::vector<double> coverage;
  // Along the row b down from the centre the distance grows with a, so the covered pixels are
  // those with first[b] <= a < last[b], and those with a < full[b] (a disc's middle) are fully
  // covered.
  std::vector<int64_t> first, last, full;
};

// A disc of radius r: coverage r + 0.5 - distance.
const CircleProfile& discProfile(double r);
// A ring of radius r and the given thickness: coverage thickness / 2 + 0.5 - |distance - r|.
// Both need the reach to fit kMaxProfiledReach; see discReach and ringReach.
const CircleProfile& ringProfile(double r, double thickness);

// How far the shape reaches from its centre, in whole pixels; larger than kMaxProfiledReach
// (or not finite) means no profile.
int64_t discReach(double r);
int64_t ringReach(double r, double thickness);

}  // namespace pinmark
