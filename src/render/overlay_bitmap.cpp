// Conversion of a straight RGBA image into the premultiplied BGRA bytes of a layered window.
#include "render/overlay_bitmap.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace pinmark {

namespace {

static_assert(std::endian::native == std::endian::little, "pixel words are read little-endian");

// trunc(x / 255) for 0 <= x <= 255 * 255, without a division.
inline uint32_t div255(uint32_t x) {
  return (x + 1 + (x >> 8)) >> 8;
}

// One pixel as a 32-bit word: bytes R, G, B, A in memory.
inline void convertPixel(const uint8_t* in, uint8_t* out) {
  uint32_t v;
  std::memcpy(&v, in, 4);
  const uint32_t a = v >> 24;
  uint32_t o = 0;  // transparent, whatever the colour samples hold
  if (a == 255) {
    o = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
  } else if (a != 0) {
    const uint32_t r = div255((v & 0xFFu) * a);
    const uint32_t g = div255(((v >> 8) & 0xFFu) * a);
    const uint32_t b = div255(((v >> 16) & 0xFFu) * a);
    o = b | (g << 8) | (r << 16) | (a << 24);
  }
  std::memcpy(out, &o, 4);
}

// 16 bytes as one value, for a scan that the compiler keeps in vector registers (a GCC and
// Clang extension; plain 64-bit words are several times slower here).
typedef uint64_t Bytes16 __attribute__((vector_size(16)));

// Pixels looked at together for the empty fast path: 64 bytes.
constexpr size_t kBlockPixels = 16;

// True when the n bytes at in (a multiple of 64) are all zero.
inline bool allZero(const uint8_t* in, size_t n) {
  Bytes16 a{}, b{}, c{}, d{};
  for (size_t k = 0; k < n; k += 64) {
    Bytes16 w, x, y, z;
    std::memcpy(&w, in + k, 16);
    std::memcpy(&x, in + k + 16, 16);
    std::memcpy(&y, in + k + 32, 16);
    std::memcpy(&z, in + k + 48, 16);
    a |= w;
    b |= x;
    c |= y;
    d |= z;
  }
  const Bytes16 e = (a | b) | (c | d);
  return (e[0] | e[1]) == 0;
}

// Writes n zero bytes (through the library's memset: a fixed size here would be inlined as a
// slow string instruction by GCC).
void zeroBytes(uint8_t* out, size_t n) {
  std::memset(out, 0, n);
}

// Converts one row of n pixels; true when it held a non-zero byte.
bool convertRow(const uint8_t* in, uint8_t* out, size_t n) {
  const size_t blocks = n / kBlockPixels * kBlockPixels;
  // Most rows of an overlay are empty: they become zero bytes at once.
  if (allZero(in, blocks * 4)) {
    zeroBytes(out, blocks * 4);
    bool content = false;
    for (size_t i = blocks; i < n; ++i) {
      uint32_t v;
      std::memcpy(&v, in + i * 4, 4);
      content = content || v != 0;
      convertPixel(in + i * 4, out + i * 4);
    }
    return content;
  }
  bool content = false;
  size_t i = 0;
  for (; i < blocks; i += kBlockPixels) {
    const uint8_t* src = in + i * 4;
    uint8_t* dst = out + i * 4;
    if (allZero(src, kBlockPixels * 4)) {
      zeroBytes(dst, kBlockPixels * 4);
      continue;
    }
    content = true;
    for (size_t k = 0; k < kBlockPixels; ++k)
      convertPixel(src + k * 4, dst + k * 4);
  }
  for (; i < n; ++i) {
    uint32_t v;
    std::memcpy(&v, in + i * 4, 4);
    content = content || v != 0;
    convertPixel(in + i * 4, out + i * 4);
  }
  return content;
}

}  // namespace

void premultipliedBgraPixel(const uint8_t* in, uint8_t* out) {
  convertPixel(in, out);
}

RowSpan premultipliedBgraInto(const RgbaImage& img, uint8_t* out) {
  const size_t width = static_cast<size_t>(img.width());
  const size_t stride = width * 4;
  RowSpan span{img.height(), img.height()};
  for (int64_t y = 0; y < img.height(); ++y) {
    const size_t offset = static_cast<size_t>(y) * stride;
    if (convertRow(img.data() + offset, out + offset, width)) {
      if (span.first == img.height()) span.first = y;
      span.last = y + 1;
    }
  }
  if (span.first == img.height()) span.first = span.last = 0;
  return span;
}

std::vector<uint8_t> premultipliedBgra(const RgbaImage& img) {
  std::vector<uint8_t> out(img.bytes().size());
  premultipliedBgraInto(img, out.data());
  return out;
}

}  // namespace pinmark
