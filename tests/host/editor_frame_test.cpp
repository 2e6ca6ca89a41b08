// The editor frame's turn into the window's byte order: every path the processor runs gives
// B, G, R, 255 of each pixel, for any length (vector steps and the tail) and any alignment.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "host/editor_frame.h"

namespace pinmark {
namespace {

std::vector<uint8_t> expectedBgra(const uint8_t* rgba, int64_t n) {
  std::vector<uint8_t> out;
  for (int64_t i = 0; i < n; ++i) {
    const uint8_t* p = rgba + i * 4;
    out.insert(out.end(), {p[2], p[1], p[0], 255});
  }
  return out;
}

TEST(RgbaToOpaqueBgra, EveryPathEveryLengthAndAlignment) {
  std::mt19937 rng(20);
  std::vector<uint8_t> src(4 * 200 + 16);
  for (uint8_t& b : src)
    b = static_cast<uint8_t>(rng());
  const std::vector<PixelCopyPath> paths = availablePixelCopyPaths();
  ASSERT_EQ(paths.front(), PixelCopyPath::Portable);
#if defined(__SSE2__)
  ASSERT_GE(paths.size(), 2u);  // every x86-64 processor has SSE2
#endif
  for (const PixelCopyPath path : paths) {
    for (const int64_t n : {0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 31, 33, 200}) {
      for (const size_t offset : {0, 1, 3, 4}) {  // source and destination misaligned alike
        const uint8_t* in = src.data() + offset;
        std::vector<uint8_t> dst(static_cast<size_t>(n * 4) + 16, 0xA5);
        rgbaToOpaqueBgraOn(path, in, dst.data() + offset, n);
        const std::vector<uint8_t> want = expectedBgra(in, n);
        const std::vector<uint8_t> got(
            dst.begin() + static_cast<ptrdiff_t>(offset),
            dst.begin() + static_cast<ptrdiff_t>(offset) + static_cast<ptrdiff_t>(n * 4));
        EXPECT_EQ(got, want) << static_cast<int>(path) << " n=" << n << " offset=" << offset;
        // Nothing written before or after the pixels.
        for (size_t i = 0; i < offset; ++i)
          EXPECT_EQ(dst[i], 0xA5);
        for (size_t i = offset + static_cast<size_t>(n * 4); i < dst.size(); ++i)
          EXPECT_EQ(dst[i], 0xA5) << static_cast<int>(path) << " n=" << n << " byte " << i;
      }
    }
  }
}

TEST(RgbaToOpaqueBgra, EveryByteValueInEveryChannel) {
  // 256 pixels whose R, G, B and A each run through all values in different orders.
  std::vector<uint8_t> src;
  for (int i = 0; i < 256; ++i) {
    src.insert(src.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                           static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13)});
  }
  const std::vector<uint8_t> want = expectedBgra(src.data(), 256);
  for (const PixelCopyPath path : availablePixelCopyPaths()) {
    std::vector<uint8_t> got(src.size());
    rgbaToOpaqueBgraOn(path, src.data(), got.data(), 256);
    EXPECT_EQ(got, want) << static_cast<int>(path);
  }
  std::vector<uint8_t> got(src.size());
  rgbaToOpaqueBgra(src.data(), got.data(), 256);
  EXPECT_EQ(got, want);
}

// The editor frame turns its pixels in place: the same buffer as source and destination.
TEST(RgbaToOpaqueBgra, InPlaceOnEveryPath) {
  std::mt19937 rng(7);
  std::vector<uint8_t> src(4 * 203);
  for (uint8_t& b : src)
    b = static_cast<uint8_t>(rng());
  const std::vector<uint8_t> want = expectedBgra(src.data(), 203);
  for (const PixelCopyPath path : availablePixelCopyPaths()) {
    std::vector<uint8_t> buf = src;
    rgbaToOpaqueBgraOn(path, buf.data(), buf.data(), 203);
    EXPECT_EQ(buf, want) << static_cast<int>(path);
  }
}

}  // namespace
}  // namespace pinmark
