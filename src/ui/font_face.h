// One sized face (a font at one size and weight) with its glyph cache; used by FontManager
// for drawing and measuring. Pen positions and advances are in 1/64 pixel.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "base/color.h"
#include "base/text.h"
#include "render/pixels.h"

namespace pinmark {

// A glyph's advance and its coverage bitmap (one byte per pixel, 0..255, rows of width
// bytes), placed at (pen + left, baseline - top).
struct Glyph {
  int64_t advance = 0;  // 1/64 pixel
  int32_t left = 0, top = 0, width = 0, rows = 0;
  std::vector<uint8_t> coverage;
};

class Face {
 public:
  virtual ~Face() = default;

  // Ascent and line height in whole pixels (rounded up).
  int64_t ascent() const { return ascent_; }
  int64_t lineHeight() const { return lineHeight_; }
  // Largest distance, in pixels, a glyph's ink may lie from its pen position on the baseline in
  // any direction (for skipping text that cannot reach the destination).
  int64_t reach() const { return reach_; }

  // Everything below must be called with lock() held.
  std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(mu_); }
  virtual uint32_t glyphIndex(int32_t codePoint) = 0;
  // The glyph, rasterised on first use and cached afterwards.
  virtual const Glyph& glyph(uint32_t index) = 0;
  // Kerning between two neighbouring glyphs, 1/64 pixel.
  virtual int64_t kerning(uint32_t left, uint32_t right) = 0;

 protected:
  int64_t ascent_ = 0, lineHeight_ = 0, reach_ = 0;

 private:
  std::mutex mu_;
};

// The built-in 7 x 13 bitmap face (advance 7, ascent 11, line height 13), shared by every
// size and weight; characters outside printable ASCII show as a box.
Face& bitmapFace();

// Lays a coverage mask over dst in colour c with source-over on premultiplied values: each
// channel becomes c*m + d*(1 - a*m), m the coverage. Clipped to dst.
void compositeCoverage(const RgbaView& dst, int64_t x, int64_t y, const uint8_t* mask,
                       int64_t width, int64_t rows, Color c);

// Walks the glyphs of text (UTF-8; invalid bytes show as U+FFFD) in a face whose lock the
// caller holds: fn(index, pen, glyph) is called for each, pen being the glyph's position in
// 1/64 pixel (the advances of the glyphs before it and the kerning up to it). fn returns false
// to stop. Returns the pen after the last glyph walked, its advance included.
template <class Fn>
int64_t walkGlyphs(Face& face, std::string_view text, Fn fn) {
  int64_t pen = 0;
  uint32_t prev = 0;
  bool first = true;
  size_t i = 0;
  while (i < text.size()) {
    size_t len = 1;
    int32_t cp = decodeUtf8(text, i, len);
    if (cp < 0) cp = 0xFFFD;
    i += len;
    const uint32_t index = face.glyphIndex(cp);
    if (!first) pen += face.kerning(prev, index);
    first = false;
    prev = index;
    const Glyph& g = face.glyph(index);
    if (!fn(index, pen, g)) return pen;
    pen += g.advance;
  }
  return pen;
}

// A run of text measured in a face: the sum of advances and inner kerning in 1/64 pixel,
// and its first and last glyphs (for the kerning where runs are joined).
struct TextRun {
  int64_t width = 0;
  uint32_t first = 0, last = 0;
  bool empty = true;
};

// Measures text in a face (whose lock the caller holds).
TextRun measureRun(Face& face, std::string_view text);
// The run of a followed by b.
TextRun joinRuns(Face& face, const TextRun& a, const TextRun& b);
// Whole pixels of a run: its width rounded up.
inline int64_t runPixels(const TextRun& run) {
  return (run.width + 63) >> 6;
}

}  // namespace pinmark
