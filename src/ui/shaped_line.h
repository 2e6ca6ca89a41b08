// One line of text laid out for drawing and editing: glyphs in visual order (after right-to-
// left runs are reordered and every run is shaped) and grapheme clusters in logical order
// with the horizontal span each covers.
#pragma once

#include <cstdint>
#include <vector>

namespace pinmark {

// The direction of the paragraph a line belongs to. Auto: the line's own first strong letter
// decides; a line of a wrapped paragraph is given the paragraph's, so that its words keep their
// places when the line's first letter runs the other way.
enum class TextDirection : uint8_t { Auto, LeftToRight, RightToLeft };

// A glyph of a shaped line: font is the slot in the shaper's font chain (kLegacyFont for the
// sized face's own walk, kBoxFont for the box drawn for a character no font has).
struct ShapedGlyph {
  static constexpr uint16_t kLegacyFont = 0xFFFE;
  static constexpr uint16_t kBoxFont = 0xFFFF;
  uint16_t font = 0;
  uint32_t index = 0;
  int64_t x = 0, y = 0;  // pen position in 1/64 pixel from the line's left end (y upwards)
  uint32_t cluster = 0;  // byte offset of the text the glyph belongs to
};

// A grapheme cluster: bytes [begin, end) of the text, drawn over pixels [left, right) from the
// line's left end; rtl when it lies in a right-to-left run.
struct ShapedCluster {
  uint32_t begin = 0, end = 0;
  int64_t left = 0, right = 0;
  bool rtl = false;
};

struct ShapedLine {
  std::vector<ShapedGlyph> glyphs;      // visual order, left to right
  std::vector<ShapedCluster> clusters;  // logical order
  int64_t width = 0;                    // 1/64 pixel
  bool rtl = false;                     // the paragraph runs right to left
  bool shaped = false;                  // false: the face's plain walk draws it
};

}  // namespace pinmark
