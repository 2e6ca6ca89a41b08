// Shortest round-trip reals: the same text as the standard library's shortest fixed and
// scientific forms, for edge values and for many random doubles of every kind.
#include "base/shortest_real.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace pinmark {
namespace {

std::string mine(double v, std::chars_format f) {
  char buf[kShortestRealMaxChars];
  const char* end =
      f == std::chars_format::fixed ? writeShortestFixed(buf, v) : writeShortestScientific(buf, v);
  return std::string(buf, static_cast<size_t>(end - buf));
}

std::string standard(double v, std::chars_format f) {
  char buf[kShortestRealMaxChars];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, f);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, static_cast<size_t>(r.ptr - buf));
}

// Counts and reports (the first few) values whose text differs from the standard library's.
void expectSameAsStandard(const std::vector<double>& values) {
  int mismatches = 0;
  for (double v : values) {
    for (auto f : {std::chars_format::fixed, std::chars_format::scientific}) {
      const std::string want = standard(v, f);
      const std::string got = mine(v, f);
      if (got != want && ++mismatches <= 10) {
        ADD_FAILURE() << std::hexfloat << v << ": " << got << " instead of " << want;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

double fromBits(uint64_t bits) {
  return std::bit_cast<double>(bits);
}

TEST(ShortestReal, EdgeValuesMatchTheStandardLibrary) {
  using L = std::numeric_limits<double>;
  std::vector<double> values = {0.0,
                                -0.0,
                                1,
                                -1,
                                0.1,
                                0.2,
                                0.3,
                                0.1 + 0.2,
                                1.0 / 3,
                                2.0 / 3,
                                1e-6,
                                1e-7,
                                1e21,
                                1e22,
                                1e23,
                                9.5,
                                0.5,
                                5e-324,
                                1e20,
                                123e22,
                                L::min(),
                                L::max(),
                                L::denorm_min(),
                                L::epsilon(),
                                -L::max(),
                                -L::min(),
                                9007199254740991.0,
                                9007199254740992.0,
                                std::ldexp(1.0, 66),
                                std::ldexp(1.0, 70),
                                1.7976931348623157e308,
                                2.2250738585072009e-308,
                                4.9406564584124654e-324,
                                299792458,
                                6.02214076e23,
                                1.602176634e-19,
                                123456.789};
  // Powers of two and of ten and their neighbours: where the gap below a double is half the
  // gap above, and where the digit count or the exponent changes.
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, L::infinity())});
  }
  for (int e = -323; e <= 308; ++e) {
    const double p = std::pow(10.0, e);
    if (!std::isfinite(p) || p == 0) continue;
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, L::infinity())});
  }
  // Whole numbers around 2^53, where the fixed form needs more digits than the shortest ones.
  for (int i = -5; i <= 5; ++i) {
    values.push_back(9007199254740992.0 + 2.0 * i);
    values.push_back(std::ldexp(1.0, 69) + std::ldexp(1.0, 17) * i);
  }
  expectSameAsStandard(values);
}

TEST(ShortestReal, RandomDoublesMatchTheStandardLibrary) {
  std::mt19937_64 rng(20270104);
  std::vector<double> values;
  for (int i = 0; i < 40000; ++i) {
    const uint64_t b = rng();
    // Any bit pattern (every exponent, subnormals included).
    const double any = fromBits(b);
    if (std::isfinite(any)) values.push_back(any);
    // Short decimals such as a slider or a state file holds.
    const double whole = static_cast<double>(static_cast<int64_t>(b % 2000001) - 1000000);
    values.push_back(whole / std::pow(10.0, static_cast<double>((b >> 40) % 9)));
    // Magnitudes near 1 (1e-9 .. 1e15), with random significands.
    const uint64_t exponent = 1023 - 30 + (b >> 53) % 80;
    values.push_back(fromBits((b & 0x800FFFFFFFFFFFFFULL) | (exponent << 52)));
    // Significands with few bits set: many exact ties and round decimal values.
    const uint64_t sparse = (b & 0x800000000000FFFFULL) | (((b >> 20) % 2046 + 1) << 52);
    values.push_back(fromBits(sparse));
  }
  expectSameAsStandard(values);
}

TEST(ShortestReal, DigitsAreShortestAndReadBack) {
  const struct {
    double v;
    uint64_t digits;
    int exponent;
  } cases[] = {
      {1, 1, 0},
      {100, 1, 2},
      {0.3, 3, -1},
      {0.1 + 0.2, 30000000000000004, -17},
      {5e-324, 5, -324},
      {1.7976931348623157e308, 17976931348623157, 292},
      {9007199254740992.0, 9007199254740992, 0},
  };
  for (const auto& c : cases) {
    const DecimalDigits d = shortestDigits(c.v);
    EXPECT_EQ(d.digits, c.digits) << c.v;
    EXPECT_EQ(d.exponent, c.exponent) << c.v;
  }
}

}  // namespace
}  // namespace pinmark
