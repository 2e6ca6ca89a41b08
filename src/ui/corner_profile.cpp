// Corner profiles: the coverage of every pixel of a corner square, taken from the distances of
// pixel centres to the corner's centre exactly as a pixel-by-pixel walk measures them, so a
// corner drawn from its profile has the same bytes.
#include "ui/corner_profile.h"

#include <array>
#include <cmath>
#include <memory>

namespace pinmark {

namespace {

std::unique_ptr<CornerProfile> buildProfile(int64_t r) {
  auto p = std::make_unique<CornerProfile>();
  p->radius = r;
  const auto n = static_cast<size_t>(r);
  p->fillFull.assign(n, r);
  p->strokeEnd.assign(n, r);
  p->fillCoverage.assign(n * n, 0);
  p->strokeCoverage.assign(n * n, 0);
  const double rr = static_cast<double>(r) + 0.5;   // a filled corner's reach
  const double mid = static_cast<double>(r) - 0.5;  // the middle of an outline's ring
  for (int64_t j = 0; j < r; ++j) {
    const auto dy = static_cast<double>(r - j);
    const auto row = static_cast<size_t>(j) * n;
    // Along a row the distance falls from the outer edge inward, so the first fully covered
    // pixel (or the first one inside the ring's hole) ends the row's partial part.
    bool fillDone = false, strokeDone = false;
    for (int64_t i = 0; i < r; ++i) {
      const auto dx = static_cast<double>(r - i);
      const double d = std::sqrt(dx * dx + dy * dy);
      const auto at = row + static_cast<size_t>(i);
      if (!fillDone) {
        const double coverage = rr - d;
        if (coverage >= 1) {
          p->fillFull[static_cast<size_t>(j)] = i;
          fillDone = true;
        } else {
          p->fillCoverage[at] = coverage;
        }
      }
      if (!strokeDone) {
        if (d <= mid - 1) {
          p->strokeEnd[static_cast<size_t>(j)] = i;
          strokeDone = true;
        } else {
          const double e = std::fabs(d - mid);
          p->strokeCoverage[at] = e < 1 ? 1 - e : 0;
        }
      }
    }
  }
  return p;
}

}  // namespace

const CornerProfile& cornerProfile(int64_t r) {
  thread_local std::array<std::unique_ptr<CornerProfile>, kMaxProfiledRadius + 1> profiles;
  std::unique_ptr<CornerProfile>& slot = profiles[static_cast<size_t>(r)];
  if (!slot) slot = buildProfile(r);
  return *slot;
}

}  // namespace pinmark
