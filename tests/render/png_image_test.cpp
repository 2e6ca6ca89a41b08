// PNG decoding of every colour type and bit depth against independently computed pixels, the
// decoder's limits, and encoding.
#include "render/png_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "file_io.h"

namespace pinmark {
namespace {

// The fixture macro must expand to a string literal, because it is joined to the next literal at
// compile time. The trailing slash matters: file names are appended directly to this string.
const std::string kSuite = PINMARK_FIXTURES_DIR "/render/pngsuite/";

using testing_support::readFileBytes;

// Each fixture's expected pixels were computed with ImageMagick (make_expected.py there).
TEST(DecodePng, EveryColourTypeAndDepthMatchesIndependentDecoding) {
  std::ifstream manifest(kSuite + "expected.txt");
  ASSERT_TRUE(manifest) << "missing " << kSuite << "expected.txt";
  std::string name;
  int64_t w = 0, h = 0;
  int seen = 0;
  // Each entry is a name, a width and a height separated by whitespace. The loop stops at the
  // first entry that does not parse, so a damaged manifest ends early without an error of its own;
  // the count in seen guards against that.
  while (manifest >> name >> w >> h) {
    SCOPED_TRACE(name);
    ++seen;
    const auto png = readFileBytes(kSuite + name + ".png");
    const auto want = readFileBytes(kSuite + name + ".expected.rgba");
    // Expected files are raw RGBA, four bytes per pixel with no header.
    ASSERT_EQ(want.size(), static_cast<size_t>(w * h * 4));
    auto img = decodePngPremultiplied(png);
    ASSERT_TRUE(img.ok()) << img.error();
    EXPECT_EQ(img->width(), w);
    EXPECT_EQ(img->height(), h);
    EXPECT_EQ(img->bytes(), want);
  }
  EXPECT_GE(seen, 20);  // the manifest was read, not silently empty
}

// Encodes a picture of one colour. If encoding fails, the failure is recorded here and an empty
// vector returned, so a caller expecting refusal cannot pass unnoticed on data that was never
// made.
std::vector<uint8_t> encoded(int64_t w, int64_t h, Color fill) {
  RgbaImage img(w, h);
  fillRectBlend(img.view(), 0, 0, w, h, fill);
  auto png = encodePngRgba(img);
  EXPECT_TRUE(png.ok());
  return png.ok() ? *png : std::vector<uint8_t>{};
}

TEST(DecodePng, RefusesMalformedAndOversizedData) {
  const auto good = encoded(3, 2, {1, 2, 3, 255});
  ASSERT_TRUE(decodePngPremultiplied(good).ok());

  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  // An index past the end leaves the copy unchanged, which a test expecting refusal would then
  // report.
  auto flipped = [&](size_t i) {
    std::vector<uint8_t> v = good;
    if (i < v.size()) v.data()[i] ^= 0x55;
    return v;
  };
  // The signature takes 8 bytes, the chunk's length and type 4 each and its data 13, so the CRC
  // starts at 8 + 4 + 4 + 13 = 29.
  const auto badCrc = flipped(29);                 // inside the IHDR chunk's CRC
  const auto badData = flipped(good.size() - 20);  // inside the compressed pixels
  const std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};

  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not a PNG", notPng},
      {"truncated", truncated},
      {"bad header CRC", badCrc},
      {"corrupt pixel data", badData},
      {"too wide", encoded(kMaxPngDimension + 1, 1, {0, 0, 0, 255})},
      {"too high", encoded(1, kMaxPngDimension + 1, {0, 0, 0, 255})},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(decodePngPremultiplied(c.data).ok()) << c.what;
  }
  // The limit is inclusive: a width of exactly kMaxPngDimension still decodes.
  EXPECT_TRUE(decodePngPremultiplied(encoded(kMaxPngDimension, 1, {0, 0, 0, 255})).ok());
}

TEST(EncodePng, KeepsTheBytesExactly) {
  std::mt19937 rng(7);
  RgbaImage img(37, 11);
  // Random alpha comes with random colour, so most pixels are translucent and the comparison below
  // exercises the rounding.
  for (uint8_t& b : img.bytes())
    b = static_cast<uint8_t>(rng());
  auto png = encodePngRgba(img);
  ASSERT_TRUE(png.ok()) << png.error();
  auto back = decodePngPremultiplied(*png);
  ASSERT_TRUE(back.ok()) << back.error();
  ASSERT_EQ(back->width(), 37);
  ASSERT_EQ(back->height(), 11);
  // The decoder premultiplies; undo nothing, apply the same rule to the original.
  const auto& in = img.bytes();
  const auto& out = back->bytes();
  for (size_t i = 0; i < in.size(); i += 4) {
    const uint32_t a = in[i + 3];
    // For a sample of 200 at alpha 128, 200 * 257 * 128 / 255 is 25800, and shifting right by 8
    // gives 100. At alpha 255 the sample comes back unchanged.
    for (size_t k = 0; k < 3; ++k)
      ASSERT_EQ(out[i + k], (in[i + k] * 257u * a / 255) >> 8) << i;
    ASSERT_EQ(out[i + 3], a);
  }
  // A picture without pixels is refused with an error, not written as an empty PNG.
  EXPECT_FALSE(encodePngRgba(RgbaImage()).ok());
}

}  // namespace
}  // namespace pinmark
