// Shortest round-trip decimal text of a double, in fixed or in scientific notation: the
// fewest significant digits that read back as the same double and, of those, the ones
// nearest to it (a tie goes to the even last digit).
#pragma once

#include <cstddef>
#include <cstdint>

namespace pinmark {

// A positive decimal number digits × 10^exponent; digits has no trailing zero.
struct DecimalDigits {
  uint64_t digits = 0;  // at most 17 decimal digits
  int exponent = 0;
};

// The shortest digits of a finite v > 0.
DecimalDigits shortestDigits(double v);

// Room for any text below: a sign, "0.", 323 zeros and 17 digits, or 309 integer digits.
inline constexpr size_t kShortestRealMaxChars = 360;

// Writes finite v at out and returns the end. Fixed: "-12.5", "0.001", "0"; a whole number is
// written with all its digits (2^70 as "1180591620717411303424"). Scientific: "1.25e+01",
// "1e-07", "0e+00", at least two exponent digits. -0 keeps its sign.
char* writeShortestFixed(char* out, double v);
char* writeShortestScientific(char* out, double v);

}  // namespace pinmark
