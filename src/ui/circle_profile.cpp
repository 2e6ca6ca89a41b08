// Circle profiles, keyed by the exact bits of radius and width; a few are kept per thread, so
// the circles of a frame (knobs, swatches, rings) are built once and looked up after.
#include "ui/circle_profile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>

namespace pinmark {

namespace {

struct Key {
  bool ring = false;
  uint64_t r = 0, thickness = 0;
  bool operator==(const Key&) const = default;
};

struct Slot {
  Key key;
  bool used = false;
  CircleProfile profile;
};

constexpr size_t kSlots = 32;

// The coverage of the pixel at (a, b) from the centre, measured as the pixel walk of the
// circle primitives measures it.
double coverageAt(const Key& key, double r, double half, double a, double b) {
  const double d = std::sqrt(a * a + b * b);
  if (key.ring) return (half + 0.5) - std::fabs(d - r);
  return (r + 0.5) - d;
}

const CircleProfile& lookUp(bool ring, double r, double thickness, int64_t reach) {
  thread_local std::array<Slot, kSlots> slots;
  thread_local size_t next = 0;
  const Key key{ring, std::bit_cast<uint64_t>(r), ring ? std::bit_cast<uint64_t>(thickness) : 0};
  for (Slot& s : slots) {
    if (s.used && s.key == key) return s.profile;
  }
  Slot& s = slots[next];
  next = (next + 1) % kSlots;
  s.key = key;
  s.used = true;
  CircleProfile& p = s.profile;
  p.reach = reach;
  const auto side = static_cast<size_t>(reach + 1);
  p.coverage.assign(side * side, 0);
  const double half = thickness / 2;
  p.first.assign(side, 0);
  p.last.assign(side, 0);
  p.full.assign(side, 0);
  for (int64_t a = 0; a <= reach; ++a) {
    for (int64_t b = 0; b <= reach; ++b) {
      p.coverage[static_cast<size_t>(a) * side + static_cast<size_t>(b)] =
          coverageAt(key, r, half, static_cast<double>(a), static_cast<double>(b));
    }
  }
  for (size_t b = 0; b < side; ++b) {
    int64_t first = reach + 1, last = 0, full = 0;
    for (int64_t a = 0; a <= reach; ++a) {
      const double coverage = p.coverage[static_cast<size_t>(a) * side + b];
      if (coverage > 0) {
        first = std::min(first, a);
        last = a + 1;
      }
      if (!key.ring && coverage >= 1) full = a + 1;
    }
    p.first[b] = std::min(first, last);
    p.last[b] = last;
    p.full[b] = full;
  }
  return p;
}

int64_t reachOf(double extent) {
  if (!std::isfinite(extent) || !(extent >= 0) || extent > static_cast<double>(kMaxProfiledReach)) {
    return kMaxProfiledReach + 1;
  }
  return static_cast<int64_t>(std::ceil(extent));
}

}  // namespace

// A pixel whose centre lies further than r + 1 from the disc's centre has coverage below
// zero; across or down, that is anything past ceil(r + 1).
int64_t discReach(double r) {
  return reachOf(r + 1);
}
int64_t ringReach(double r, double thickness) {
  return reachOf(r + thickness / 2 + 1);
}

const CircleProfile& discProfile(double r) {
  return lookUp(false, r, 0, discReach(r));
}
const CircleProfile& ringProfile(double r, double thickness) {
  return lookUp(true, r, thickness, ringReach(r, thickness));
}

}  // namespace pinmark
