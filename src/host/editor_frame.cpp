// The editor window's frame and the turn of its pixels into the window's byte order.
#include "host/editor_frame.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "editor/editor.h"

namespace pinmark {

namespace {

constexpr int64_t kMinimumEdge = 10;

static_assert(std::endian::native == std::endian::little, "pixel words are read little-endian");

// Pixels each vector step below converts: two 16-byte registers.
constexpr int64_t kStepPixels = 8;

// n pixels one at a time, each a 32-bit word (bytes R, G, B, A in memory): the first and third
// byte swapped, the fourth set.
void convertPixels(const uint8_t* rgba, uint8_t* bgra, int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    uint32_t v;
    std::memcpy(&v, rgba + i * 4, 4);
    const uint32_t out =
        (v & 0x0000FF00u) | ((v & 0x000000FFu) << 16) | ((v >> 16) & 0xFFu) | 0xFF000000u;
    std::memcpy(bgra + i * 4, &out, 4);
  }
}

#if defined(__SSE2__)
__m128i load16(const uint8_t* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(p)));
}

void store16(uint8_t* p, __m128i v) {
  _mm_storeu_si128(static_cast<__m128i*>(static_cast<void*>(p)), v);
}

// SSE2, which every x86-64 processor has: each pixel's two 16-bit halves swapped (B, A, R, G),
// then bytes 0 and 2 kept from that and byte 1 from the pixel, byte 3 set.
void convertSse2(const uint8_t* rgba, uint8_t* bgra, int64_t n) {
  const __m128i rb = _mm_set1_epi32(0x00FF00FF);
  const __m128i ga = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const auto one = [&](__m128i v) {
    const __m128i halves = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);
    return _mm_or_si128(_mm_and_si128(halves, rb), _mm_and_si128(_mm_or_si128(v, alpha), ga));
  };
  int64_t i = 0;
  for (; i + kStepPixels <= n; i += kStepPixels) {
    const __m128i a = load16(rgba + i * 4), b = load16(rgba + i * 4 + 16);
    store16(bgra + i * 4, one(a));
    store16(bgra + i * 4 + 16, one(b));
  }
  convertPixels(rgba + i * 4, bgra + i * 4, n - i);
}

// SSSE3, where the processor has it: one byte shuffle per four pixels, about twice as fast.
[[gnu::target("ssse3")]] void convertSsse3(const uint8_t* rgba, uint8_t* bgra, int64_t n) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1);
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int64_t i = 0;
  for (; i + kStepPixels <= n; i += kStepPixels) {
    const __m128i a = load16(rgba + i * 4), b = load16(rgba + i * 4 + 16);
    store16(bgra + i * 4, _mm_or_si128(_mm_shuffle_epi8(a, order), alpha));
    store16(bgra + i * 4 + 16, _mm_or_si128(_mm_shuffle_epi8(b, order), alpha));
  }
  convertPixels(rgba + i * 4, bgra + i * 4, n - i);
}

// AVX2, where the processor and the system have it: the same shuffle on 32 bytes at a time,
// which takes a frame at about the speed of a fill. Its few vectors stay in registers: MinGW's GCC
// does not align the stack for 32-byte spills (checked in the Windows build's disassembly).
[[gnu::target("avx2")]] void convertAvx2(const uint8_t* rgba, uint8_t* bgra, int64_t n) {
  const __m256i order = _mm256_setr_epi8(2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1, 2,
                                         1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int64_t i = 0;
  for (; i + 2 * kStepPixels <= n; i += 2 * kStepPixels) {
    const auto* in = static_cast<const __m256i*>(static_cast<const void*>(rgba + i * 4));
    auto* out = static_cast<__m256i*>(static_cast<void*>(bgra + i * 4));
    const __m256i a = _mm256_loadu_si256(in), b = _mm256_loadu_si256(in + 1);
    _mm256_storeu_si256(out, _mm256_or_si256(_mm256_shuffle_epi8(a, order), alpha));
    _mm256_storeu_si256(out + 1, _mm256_or_si256(_mm256_shuffle_epi8(b, order), alpha));
  }
  convertSsse3(rgba + i * 4, bgra + i * 4, n - i);
}

bool hasSsse3() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3");
}

// Set only where the system saves the 256-bit registers too.
bool hasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
#endif

}  // namespace

std::vector<PixelCopyPath> availablePixelCopyPaths() {
  std::vector<PixelCopyPath> paths{PixelCopyPath::Portable};
#if defined(__SSE2__)
  paths.push_back(PixelCopyPath::Sse2);
  if (hasSsse3()) paths.push_back(PixelCopyPath::Ssse3);
  if (hasSsse3() && hasAvx2()) paths.push_back(PixelCopyPath::Avx2);
#endif
  return paths;
}

void rgbaToOpaqueBgraOn(PixelCopyPath path, const uint8_t* rgba, uint8_t* bgra, int64_t n) {
  switch (path) {
#if defined(__SSE2__)
    case PixelCopyPath::Sse2:
      return convertSse2(rgba, bgra, n);
    case PixelCopyPath::Ssse3:
      return hasSsse3() ? convertSsse3(rgba, bgra, n) : convertSse2(rgba, bgra, n);
    case PixelCopyPath::Avx2:
      if (hasSsse3() && hasAvx2()) return convertAvx2(rgba, bgra, n);
      return hasSsse3() ? convertSsse3(rgba, bgra, n) : convertSse2(rgba, bgra, n);
#endif
    default:
      return convertPixels(rgba, bgra, n);
  }
}

bool EditorFrame::resize(int64_t w, int64_t h) {
  if (w < kMinimumEdge || h < kMinimumEdge) return false;
  if (w == width_ && h == height_) return false;
  width_ = w, height_ = h;
  pixels_ = RgbaImage();
  windowOrder_ = false;
  return true;
}

RgbaView EditorFrame::beginFrame() {
  if (pixels_.width() != width_ || pixels_.height() != height_) {
    pixels_.reset(width_, height_);
  } else if (windowOrder_ && (width_ < kMinimumDrawnEdge || height_ < kMinimumDrawnEdge)) {
    // The editor leaves such a frame alone: it would show the last frame's bytes turned again.
    std::fill(pixels_.bytes().begin(), pixels_.bytes().end(), uint8_t{0});
  }
  windowOrder_ = false;
  return pixels_.view();
}

void EditorFrame::finishFrame() {
  if (pixels_.width() != width_ || pixels_.height() != height_) return;  // no frame begun
  rgbaToOpaqueBgra(pixels_.data(), pixels_.data(), width_ * height_);
  windowOrder_ = true;
}

const uint8_t* EditorFrame::windowBytes() const {
  return windowOrder_ ? pixels_.data() : nullptr;
}

void EditorFrame::pictureInto(RgbaImage& picture) const {
  if (picture.width() != pixels_.width() || picture.height() != pixels_.height())
    picture.reset(pixels_.width(), pixels_.height());
  // Swapping the first and third byte back and setting the fourth turns window bytes into RGBA.
  if (windowOrder_) {
    rgbaToOpaqueBgra(pixels_.data(), picture.data(), pixels_.width() * pixels_.height());
  } else {
    picture.bytes() = pixels_.bytes();
  }
}

void rgbaToOpaqueBgra(const uint8_t* rgba, uint8_t* bgra, int64_t n) {
  static const PixelCopyPath fastest = availablePixelCopyPaths().back();
  rgbaToOpaqueBgraOn(fastest, rgba, bgra, n);
}

}  // namespace pinmark
