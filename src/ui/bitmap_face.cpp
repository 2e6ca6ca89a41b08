// The built-in 7 x 13 bitmap face, used at every size when no TrueType font loads.
#include <algorithm>
#include <array>

#include "ui/bitmap_font_7x13.h"
#include "ui/font_face.h"

namespace pinmark {

namespace {

constexpr uint32_t kBoxGlyph = 95;

class BitmapFaceImpl final : public Face {
 public:
  BitmapFaceImpl() {
    ascent_ = kBitmapFontAscent;
    lineHeight_ = kBitmapFontLineHeight;
    reach_ = kBitmapFontLineHeight;  // a glyph spans its whole cell around the baseline
    for (uint32_t i = 0; i <= kBoxGlyph; ++i) {
      Glyph& g = glyphs_[i];
      g.advance = kBitmapFontAdvance * 64;
      g.left = 0;
      g.top = kBitmapFontAscent;
      g.width = kBitmapFontAdvance;
      g.rows = kBitmapFontLineHeight;
      g.coverage.assign(static_cast<size_t>(g.width * g.rows), 0);
      for (int y = 0; y < g.rows; ++y) {
        for (int x = 0; x < g.width; ++x) {
          bool on;
          if (i < kBoxGlyph) {
            on = (kBitmapFont7x13[i][y] & (0x80 >> x)) != 0;
          } else {
            // A visible box for characters the table does not hold: columns 1..5, rows 2..10.
            on = x >= 1 && x <= 5 && y >= 2 && y <= 10 && (x == 1 || x == 5 || y == 2 || y == 10);
          }
          g.coverage[static_cast<size_t>(y * g.width + x)] = on ? 255 : 0;
        }
      }
    }
  }

  uint32_t glyphIndex(int32_t codePoint) override {
    if (codePoint >= 32 && codePoint <= 126) return static_cast<uint32_t>(codePoint - 32);
    return kBoxGlyph;
  }
  const Glyph& glyph(uint32_t index) override { return glyphs_[std::min(index, kBoxGlyph)]; }
  int64_t kerning(uint32_t, uint32_t) override { return 0; }

 private:
  std::array<Glyph, kBoxGlyph + 1> glyphs_;
};

}  // namespace

Face& bitmapFace() {
  static BitmapFaceImpl face;
  return face;
}

}  // namespace pinmark
