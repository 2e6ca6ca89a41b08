// Sized TrueType faces on FreeType, with glyph bitmaps and advances cached per glyph: pen
// positions are whole pixels, so a glyph rendered once is the same at every position. Code
// points the font lacks but the text layer has a built-in symbol for get that symbol.
#include "ui/truetype_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/checked_math.h"
#include "ui/symbol_glyphs.h"

namespace pinmark {

namespace {

uint16_t readU16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}
uint32_t readU32(const std::vector<uint8_t>& b, size_t at) {
  return (static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
         (static_cast<uint32_t>(b[at + 2]) << 8) | b[at + 3];
}

class TrueTypeFace final : public Face {
 public:
  explicit TrueTypeFace(FT_Face face) : face_(face) {
    slots_.resize(static_cast<size_t>(std::max<FT_Long>(face->num_glyphs, 1)));
    ascii_.fill(kUnknown);
    const FT_Fixed yScale = face->size->metrics.y_scale;
    ascent_ = (FT_MulFix(face->ascender, yScale) + 63) >> 6;
    lineHeight_ = (FT_MulFix(face->height, yScale) + 63) >> 6;
    // Every glyph lies inside the font's bounding box; hinting may move an edge by a pixel.
    const FT_BBox& box = face->bbox;
    const FT_Long extent =
        std::max({std::labs(box.xMin), std::labs(box.xMax), std::labs(box.yMin),
                  std::labs(box.yMax), static_cast<FT_Long>(face->units_per_EM)});
    reach_ = ((FT_MulFix(extent, std::max(yScale, face->size->metrics.x_scale)) + 63) >> 6) + 2;
  }
  ~TrueTypeFace() override { FT_Done_Face(face_); }
  TrueTypeFace(const TrueTypeFace&) = delete;
  TrueTypeFace& operator=(const TrueTypeFace&) = delete;

  // Built-in symbols take the indices just past the font's own glyphs.
  uint32_t glyphIndex(int32_t codePoint) override {
    if (codePoint < 0) return 0;
    if (codePoint < 128) {
      uint32_t& cached = ascii_[static_cast<size_t>(codePoint)];
      if (cached == kUnknown) cached = FT_Get_Char_Index(face_, static_cast<FT_ULong>(codePoint));
      return cached;
    }
    const uint32_t index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(codePoint));
    if (index != 0) return index;
    const int32_t symbol = builtInSymbolFor(codePoint);
    return symbol < 0 ? 0 : static_cast<uint32_t>(slots_.size()) + static_cast<uint32_t>(symbol);
  }

  const Glyph& glyph(uint32_t index) override {
    if (index >= slots_.size()) {
      const uint32_t symbol = index - static_cast<uint32_t>(slots_.size());
      if (symbol < kBuiltInSymbolCount) {
        std::unique_ptr<Glyph>& slot = symbols_[symbol];
        if (!slot) slot = std::make_unique<Glyph>(renderBuiltInSymbol(symbol, em(), capHeight()));
        return *slot;
      }
      index = 0;
    }
    std::unique_ptr<Glyph>& slot = slots_[index];
    if (!slot) slot = render(index);
    return *slot;
  }

  // The font's kerning scaled to the face, rounded to whole pixels so that pen positions stay
  // whole (FreeType's own grid fitting would also shrink kerning at small sizes).
  int64_t kerning(uint32_t left, uint32_t right) override {
    if (!FT_HAS_KERNING(face_) || left >= slots_.size() || right >= slots_.size()) return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face_, left, right, FT_KERNING_UNFITTED, &delta) != 0) return 0;
    const int64_t k = delta.x;
    return (k + 32) & ~int64_t{63};
  }

 private:
  static constexpr uint32_t kUnknown = 0xFFFFFFFFu;

  // Pixels per em at this size.
  double em() const { return FT_MulFix(face_->units_per_EM, face_->size->metrics.y_scale) / 64.0; }

  // The height of capital letters in pixels from the font's OS/2 table, or 0 when it has none.
  double capHeight() const {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    if (!os2 || os2->version < 2 || os2->version == 0xFFFF || os2->sCapHeight <= 0) return 0;
    return FT_MulFix(os2->sCapHeight, face_->size->metrics.y_scale) / 64.0;
  }

  std::unique_ptr<Glyph> render(uint32_t index) {
    auto g = std::make_unique<Glyph>();
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) !=
        0) {
      return g;  // an unloadable glyph draws nothing and does not advance
    }
    FT_GlyphSlot slot = face_->glyph;
    g->advance = slot->advance.x;
    // A glyph whose outline spans thousands of pixels (only a broken font has one) is not
    // rasterised at all.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_BBox box;
      FT_Outline_Get_CBox(&slot->outline, &box);
      constexpr FT_Pos kMaxGlyphSpan = 4096 * 64;
      if (box.xMax - box.xMin > kMaxGlyphSpan || box.yMax - box.yMin > kMaxGlyphSpan) return g;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
    g->left = slot->bitmap_left;
    g->top = slot->bitmap_top;
    g->width = static_cast<int32_t>(bm.width);
    g->rows = static_cast<int32_t>(bm.rows);
    g->coverage.resize(static_cast<size_t>(bm.width) * bm.rows);
    const int pitch = bm.pitch;
    for (unsigned y = 0; y < bm.rows; ++y) {
      // A negative pitch means the rows are stored bottom-up.
      const unsigned srcRow = pitch >= 0 ? y : bm.rows - 1 - y;
      const unsigned char* src = bm.buffer + static_cast<size_t>(srcRow) * std::abs(pitch);
      std::memcpy(&g->coverage[static_cast<size_t>(y) * bm.width], src, bm.width);
    }
    return g;
  }

  FT_Face face_;
  std::vector<std::unique_ptr<Glyph>> slots_;
  std::array<std::unique_ptr<Glyph>, kBuiltInSymbolCount> symbols_;
  std::array<uint32_t, 128> ascii_;
};

}  // namespace

bool parsesAsFont(FT_LibraryRec_* library, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return false;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
    return false;
  const bool scalable = FT_IS_SCALABLE(face);
  FT_Done_Face(face);
  return scalable;
}

void allowFractionalPixelSizes(std::vector<uint8_t>& bytes) {
  // The table directory of a single sfnt font: numTables at 4, 16-byte records from 12.
  if (bytes.size() < 12) return;
  const uint32_t version = readU32(bytes, 0);
  if (version != 0x00010000u && version != 0x74727565u) return;  // TrueType outlines ('true')
  const uint32_t numTables = readU16(bytes, 4);
  for (uint32_t i = 0; i < numTables; ++i) {
    const size_t rec = 12 + static_cast<size_t>(i) * 16;
    if (rec + 16 > bytes.size()) return;
    if (std::memcmp(&bytes[rec], "head", 4) != 0) continue;
    const size_t flagsAt = static_cast<size_t>(readU32(bytes, rec + 8)) + 16;
    if (flagsAt + 2 > bytes.size()) return;
    bytes[flagsAt + 1] = static_cast<uint8_t>(bytes[flagsAt + 1] & ~0x08);  // bit 3
    return;
  }
}

std::unique_ptr<Face> makeTrueTypeFace(FT_LibraryRec_* library, const std::vector<uint8_t>& bytes,
                                       double points) {
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
    return nullptr;
  FT_Size_RequestRec req{};
  req.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
  // Resolutions of 0 make FreeType take the height as 26.6 pixels, here exactly the nominal
  // size at 96 dpi.
  req.height = static_cast<FT_Long>(truncToInt64(0.5 + points * 96 * 64 / 72));
  req.width = req.height;
  if (req.height <= 0 || FT_Request_Size(face, &req) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  return std::make_unique<TrueTypeFace>(face);
}

}  // namespace pinmark
