// Shortest round-trip digits by exact arithmetic on big integers: the double and the halfway
// points to its neighbours are scaled to whole numbers, and digits are produced until one of
// the two candidates at that length (the digits so far, or one more in the last place) lies
// between the halfway points. A few hundred nanoseconds for the numbers a state file holds;
// no tables.
#include "base/shortest_real.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace pinmark {
namespace {

// An unsigned integer of up to 1280 bits, enough for a double scaled by any power of ten its
// digits need (below 2^1140) and for the whole-number value of the largest double.
class BigUint {
 public:
  explicit BigUint(uint64_t v) {
    limb_[0] = static_cast<uint32_t>(v);
    limb_[1] = static_cast<uint32_t>(v >> 32);
    size_ = limb_[1] != 0 ? 2 : (limb_[0] != 0 ? 1 : 0);
  }

  void shiftLeft(int bits) {
    if (size_ == 0 || bits == 0) return;
    const int words = bits / 32;
    const int rest = bits % 32;
    int top = size_ + words;
    limb_[top] = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const uint64_t x = static_cast<uint64_t>(limb_[i]) << rest;
      limb_[i + words + 1] |= static_cast<uint32_t>(x >> 32);
      limb_[i + words] = static_cast<uint32_t>(x);
    }
    for (int i = 0; i < words; ++i)
      limb_[i] = 0;
    size_ = limb_[top] != 0 ? top + 1 : top;
  }

  void mulSmall(uint32_t m) {
    uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const uint64_t x = static_cast<uint64_t>(limb_[i]) * m + carry;
      limb_[i] = static_cast<uint32_t>(x);
      carry = x >> 32;
    }
    if (carry != 0) limb_[size_++] = static_cast<uint32_t>(carry);
  }

  void mulPow10(int n) {
    for (; n >= 9; n -= 9)
      mulSmall(1000000000);
    static constexpr uint32_t kPow10[] = {1,      10,      100,      1000,     10000,
                                          100000, 1000000, 10000000, 100000000};
    if (n > 0) mulSmall(kPow10[n]);
  }

  void add(const BigUint& o) {
    const int n = size_ > o.size_ ? size_ : o.size_;
    uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
      const uint64_t x =
          static_cast<uint64_t>(i < size_ ? limb_[i] : 0) + (i < o.size_ ? o.limb_[i] : 0) + carry;
      limb_[i] = static_cast<uint32_t>(x);
      carry = x >> 32;
    }
    size_ = n;
    if (carry != 0) limb_[size_++] = static_cast<uint32_t>(carry);
  }

  // *this -= o, where o <= *this.
  void sub(const BigUint& o) {
    uint64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      const uint64_t x = static_cast<uint64_t>(limb_[i]) - (i < o.size_ ? o.limb_[i] : 0) - borrow;
      limb_[i] = static_cast<uint32_t>(x);
      borrow = (x >> 32) & 1;
    }
    while (size_ > 0 && limb_[size_ - 1] == 0)
      --size_;
  }

  // Divides by d and returns the remainder.
  uint32_t divSmall(uint32_t d) {
    uint64_t rem = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const uint64_t x = (rem << 32) | limb_[i];
      limb_[i] = static_cast<uint32_t>(x / d);
      rem = x % d;
    }
    while (size_ > 0 && limb_[size_ - 1] == 0)
      --size_;
    return static_cast<uint32_t>(rem);
  }

  bool isZero() const { return size_ == 0; }

  friend int compare(const BigUint& a, const BigUint& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (int i = a.size_ - 1; i >= 0; --i) {
      if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  static constexpr int kLimbs = 40;
  uint32_t limb_[kLimbs] = {};
  int size_ = 0;
};

// The same operations on one 128-bit integer, for the doubles whose scaled values fit in it
// (those from about 1e-20 to 1e30): several times quicker than BigUint.
// GCC and Clang on 64-bit targets; __extension__ keeps -Wpedantic quiet about it.
__extension__ typedef unsigned __int128 Uint128;

class WideUint {
 public:
  explicit WideUint(uint64_t v) : v_(v) {}
  void shiftLeft(int bits) { v_ <<= bits; }
  void mulSmall(uint32_t m) { v_ *= m; }
  void mulPow10(int n) {
    while (n-- > 0)
      v_ *= 10;
  }
  void add(const WideUint& o) { v_ += o.v_; }
  void sub(const WideUint& o) { v_ -= o.v_; }
  friend int compare(const WideUint& a, const WideUint& b) {
    return a.v_ < b.v_ ? -1 : (a.v_ > b.v_ ? 1 : 0);
  }

 private:
  Uint128 v_;
};

// A double as significand × 2^exponent with an integer significand.
struct BinaryParts {
  uint64_t significand;
  int exponent;
  bool lowestOfBinade;  // the neighbour below is half as far as the one above
};

BinaryParts binaryParts(double v) {
  const auto bits = std::bit_cast<uint64_t>(v);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0) return {fraction, -1074, false};
  return {fraction | (uint64_t{1} << 52), biased - 1075, fraction == 0 && biased > 1};
}

char* writeUnsigned(char* out, uint64_t v) {
  char tmp[20];
  int n = 0;
  do {
    tmp[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0)
    *out++ = tmp[--n];
  return out;
}

// The whole number v (v is an integer) with all its digits.
char* writeWholeNumber(char* out, const BinaryParts& p) {
  if (p.exponent <= 0) return writeUnsigned(out, p.significand >> -p.exponent);
  BigUint n(p.significand);
  n.shiftLeft(p.exponent);
  char tmp[320];
  int len = 0;
  while (!n.isZero()) {
    uint32_t chunk = n.divSmall(1000000000);
    for (int i = 0; i < 9; ++i) {
      tmp[len++] = static_cast<char>('0' + chunk % 10);
      chunk /= 10;
    }
  }
  while (len > 1 && tmp[len - 1] == '0')
    --len;
  while (len > 0)
    *out++ = tmp[--len];
  return out;
}

template <class Uint>
DecimalDigits shortestDigitsIn(const BinaryParts& p, int k) {
  // A text reading back as v lies strictly between the halfway points to v's neighbours, or
  // on one of them when v's significand is even (reading rounds a tie to even).
  const bool boundsInclusive = (p.significand & 1) == 0;
  // All in units of 2^(exponent - 2): v = 4 × significand, halfway up 2, halfway down 2 or 1.
  Uint r(p.significand << 2);
  Uint s(1);
  Uint up(2);
  Uint down(p.lowestOfBinade ? 1 : 2);
  const int shift = p.exponent - 2;
  if (shift >= 0) {
    r.shiftLeft(shift);
    up.shiftLeft(shift);
    down.shiftLeft(shift);
  } else {
    s.shiftLeft(-shift);
  }

  // k with 10^(k-1) <= upper bound < 10^k (bounds as they count), from an estimate.
  if (k >= 0) {
    s.mulPow10(k);
  } else {
    r.mulPow10(-k);
    up.mulPow10(-k);
    down.mulPow10(-k);
  }
  const auto reachesUp = [&](const Uint& high, const Uint& limit) {
    const int c = compare(high, limit);
    return boundsInclusive ? c >= 0 : c > 0;
  };
  Uint high = r;
  high.add(up);
  while (reachesUp(high, s)) {
    s.mulSmall(10);
    ++k;
  }
  for (;;) {
    Uint high10 = high;
    high10.mulSmall(10);
    if (reachesUp(high10, s)) break;
    high = high10;
    r.mulSmall(10);
    up.mulSmall(10);
    down.mulSmall(10);
    --k;
  }

  uint64_t digits = 0;
  int count = 0;
  for (;;) {
    r.mulSmall(10);
    up.mulSmall(10);
    down.mulSmall(10);
    uint32_t d = 0;
    while (compare(r, s) >= 0) {
      r.sub(s);
      ++d;
    }
    ++count;
    const int lowCmp = compare(r, down);
    const bool truncatedFits = boundsInclusive ? lowCmp <= 0 : lowCmp < 0;
    high = r;
    high.add(up);
    const bool roundedUpFits = reachesUp(high, s);
    if (truncatedFits && roundedUpFits) {
      Uint twice = r;
      twice.shiftLeft(1);
      const int c = compare(twice, s);
      if (c > 0 || (c == 0 && (d & 1) != 0)) ++d;
    } else if (roundedUpFits) {
      ++d;
    }
    digits = digits * 10 + d;
    if (truncatedFits || roundedUpFits) break;
  }
  int exponent = k - count;
  while (digits % 10 == 0) {
    digits /= 10;
    ++exponent;
  }
  return {digits, exponent};
}

}  // namespace

DecimalDigits shortestDigits(double v) {
  const BinaryParts p = binaryParts(v);
  // An estimate of the decimal exponent from the binary one, at most one off either way.
  const int bitLength = p.exponent + 64 - std::countl_zero(p.significand);
  const int k = bitLength >= 0 ? (bitLength * 1233 + 4095) >> 12 : -((-bitLength * 1233) >> 12);
  // The largest scaled value is below 100 × s, s = 2^max(2 - exponent, 0) × 10^max(k, 0).
  const int scaleBits = (p.exponent < 2 ? 2 - p.exponent : 0) + (k > 0 ? 4 * (k + 1) : 0);
  if (scaleBits <= 118) return shortestDigitsIn<WideUint>(p, k);
  return shortestDigitsIn<BigUint>(p, k);
}

char* writeShortestFixed(char* out, double v) {
  if (std::signbit(v)) *out++ = '-';
  v = std::fabs(v);
  if (v == 0) {
    *out++ = '0';
    return out;
  }
  const DecimalDigits d = shortestDigits(v);
  if (d.exponent >= 0) return writeWholeNumber(out, binaryParts(v));
  char digits[20];
  const int n = static_cast<int>(writeUnsigned(digits, d.digits) - digits);
  const int whole = n + d.exponent;  // digits before the point
  if (whole <= 0) {
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', static_cast<size_t>(-whole));
    out += -whole;
    std::memcpy(out, digits, static_cast<size_t>(n));
    return out + n;
  }
  std::memcpy(out, digits, static_cast<size_t>(whole));
  out += whole;
  *out++ = '.';
  std::memcpy(out, digits + whole, static_cast<size_t>(n - whole));
  return out + (n - whole);
}

char* writeShortestScientific(char* out, double v) {
  if (std::signbit(v)) *out++ = '-';
  v = std::fabs(v);
  DecimalDigits d;
  if (v != 0) d = shortestDigits(v);
  char digits[20];
  const int n = static_cast<int>(writeUnsigned(digits, d.digits) - digits);
  *out++ = digits[0];
  if (n > 1) {
    *out++ = '.';
    std::memcpy(out, digits + 1, static_cast<size_t>(n - 1));
    out += n - 1;
  }
  int e = d.exponent + n - 1;
  *out++ = 'e';
  *out++ = e < 0 ? '-' : '+';
  if (e < 0) e = -e;
  if (e < 10) *out++ = '0';
  return writeUnsigned(out, static_cast<uint64_t>(e));
}

}  // namespace pinmark
