// The text shaper: font chain and coverage, bidi levels and run reordering with FriBidi, run
// shaping with HarfBuzz on FreeType faces, colour and scaled bitmap glyphs, missing-glyph
// boxes, and the bounded line cache.
#include "ui/text_shaper.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "base/checked_math.h"
#include "base/grapheme.h"
#include "base/text.h"

namespace pinmark {

namespace {

// Must stay a multiple of kProbe: line() picks one of 512 / 4 = 128 buckets and searches its four
// entries.
constexpr size_t kCacheSize = 512;  // lines kept, in buckets of kProbe
constexpr size_t kProbe = 4;
// Also the margin by which draw() lets a glyph start outside the view before skipping it.
constexpr int32_t kMaxGlyphPixels = 1024;  // bitmaps wider or taller are not drawn

// Characters that need shaping or reordering even when the interface face has them: right-to-
// left and complex scripts, Hangul jamo, bidi controls, variation selectors, presentation
// forms, and everything beyond the Basic Multilingual Plane. Combining marks and zero-width
// spaces and joiners the face has keep its plain walk (its marks have no advance and sit over
// the letter before them), as Latin text always has.
bool isComplex(int32_t cp) {
  struct Range {
    int32_t first, last;
  };
  // Ascending and without overlap, as the early return in the loop requires: a range added out of
  // order could be missed.
  static constexpr Range kRanges[] = {
      {0x0483, 0x0489}, {0x0590, 0x08FF}, {0x0900, 0x0DFF}, {0x0E00, 0x0FFF},
      {0x1000, 0x109F}, {0x1100, 0x11FF}, {0x1780, 0x18AF}, {0x1A00, 0x1AAF},
      {0x1B00, 0x1BFF}, {0x200E, 0x200F}, {0x202A, 0x202E}, {0x2066, 0x206F},
      {0xA8E0, 0xA8FF}, {0xFB1D, 0xFDFF}, {0xFE00, 0xFE0F}, {0xFE70, 0xFEFE},
  };
  if (cp >= 0x10000) return true;
  for (const Range& r : kRanges) {
    if (cp < r.first) return false;
    if (cp <= r.last) return true;
  }
  return false;
}

// Invisible characters: they need no font of their own.
bool isIgnorable(uint32_t cp) {
  // Used in two places: fontFor leaves these out of its coverage tests, and shapeInto draws no box
  // when the font has no glyph for one.
  return cp == 0x00AD || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF || (cp >= 0xFE00 && cp <= 0xFE0F) ||
         (cp >= 0xE0000 && cp <= 0xE0FFF);
}

int64_t roundTo64(double v) {
  return roundToInt64(v);
}

// Pixels per em at size points and 96 dots per inch.
double pixelsPerEm(double size) {
  // A point is 1/72 inch, so 12 points give 16 pixels.
  return size * 96 / 72;
}

}  // namespace

bool needsShaping(Face& face, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t len = 1;
    const int32_t cp = decodeUtf8(text, i, len);
    i += len;
    if (cp < 0) continue;  // drawn as U+FFFD by the plain walk
    if (isComplex(cp) || face.glyphIndex(cp) == 0) return true;
  }
  return false;
}

// A font of the chain: its bytes (read on first use) and an unsized face for coverage.
struct TextShaper::Slot {
  FontFile file;
  // Null for fallbacks, which are opened by path. FreeType reads a memory face from these bytes as
  // long as the face lives, so they must outlive it; the destructor's body closes coverage before
  // the members are released.
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  FT_Face coverage = nullptr;
  // Set once opening was attempted or is pointless, so a font that fails is not opened again for
  // each character.
  bool tried = false;
  // Answers of covers() by code point, including the negative ones.
  std::unordered_map<uint32_t, bool> covered;
  ~Slot() {
    if (coverage) FT_Done_Face(coverage);
  }
};

// A glyph rendered for drawing: a coverage mask, or premultiplied RGBA pixels for colour.
struct RenderedGlyph {
  // left and top place the bitmap's upper left corner relative to the pen, top counting upwards
  // from the baseline. A width of 0 means there is nothing to draw.
  int32_t left = 0, top = 0, width = 0, rows = 0;
  bool color = false;
  std::vector<uint8_t> pixels;
};

// A slot's face at one size, its HarfBuzz font and its rendered glyphs. Bitmap-only fonts
// (colour emoji strikes) are drawn scaled by `scale`.
struct TextShaper::Sized {
  FT_Face face = nullptr;
  hb_font_t* font = nullptr;
  // Wanted pixels per em divided by those of the chosen strike; it stays 1 for scalable fonts,
  // which are sized exactly.
  double scale = 1;
  FT_Int32 loadFlags = FT_LOAD_DEFAULT;
  std::unordered_map<uint32_t, RenderedGlyph> glyphs;
  ~Sized() {
    // The HarfBuzz font refers to the face without owning it, so it goes first.
    if (font) hb_font_destroy(font);
    if (face) FT_Done_Face(face);
  }
  const RenderedGlyph& glyph(uint32_t index);
};

struct TextShaper::CacheEntry {
  std::string text;
  double size = 0;
  bool bold = false;
  TextDirection direction = TextDirection::Auto;
  bool valid = false;
  // The value of tick_ at the last use: the smallest in a bucket marks the entry unused for
  // longest.
  uint64_t used = 0;
  ShapedLine line;
};

// Per-line working arrays, kept between lines so that their storage is reused.
struct TextShaper::Scratch {
  // graphemeOf maps a code point's index to its grapheme's index. offsets holds byte offsets and
  // has one element more than cps, the length of the text.
  std::vector<uint32_t> cps, offsets, graphemeOf;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiBracketType> brackets;
  std::vector<FriBidiLevel> levels;
  // Code points [firstCp, endCp) with their place on the line in 1/64 pixel; left and right mean
  // something only once placed is set.
  struct Grapheme {
    uint32_t firstCp = 0, endCp = 0;
    uint16_t font = 0;
    FriBidiLevel level = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
    int64_t left = 0, right = 0;
    bool placed = false;
    size_t run = 0;
  };
  std::vector<Grapheme> graphemes;
  struct Run {
    size_t firstGrapheme = 0, endGrapheme = 0;
    FriBidiLevel level = 0;
    uint16_t font = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
  };
  std::vector<Run> runs;
  // Indexes into runs, from left to right on the screen.
  std::vector<size_t> order;
  hb_buffer_t* buffer = hb_buffer_create();
  ~Scratch() { hb_buffer_destroy(buffer); }
};

TextShaper::TextShaper(FT_LibraryRec_* library, std::shared_ptr<const std::vector<uint8_t>> regular,
                       std::shared_ptr<const std::vector<uint8_t>> bold,
                       std::vector<FontFile> fallbacks)
    : library_(library), cache_(kCacheSize), scratch_(std::make_unique<Scratch>()) {
  auto add = [this](FontFile file, std::shared_ptr<const std::vector<uint8_t>> bytes) {
    auto slot = std::make_unique<Slot>();
    slot->file = std::move(file);
    slot->bytes = std::move(bytes);
    // A slot with neither bytes nor a path has nothing to open, so covers() answers false for it
    // straight away.
    slot->tried = slot->bytes == nullptr && slot->file.path.empty();
    slots_.push_back(std::move(slot));
  };
  // fontFor relies on this order: slot 0 is regular, slot 1 bold, and fallbacks start at slot 2 in
  // order of preference.
  add(FontFile{}, std::move(regular));
  add(FontFile{}, std::move(bold));
  for (FontFile& f : fallbacks) {
    // A slot's index is stored as the font of its glyphs, so indexes must stay below kLegacyFont,
    // the mark that walk() gives to glyphs of the interface face.
    if (slots_.size() >= ShapedGlyph::kLegacyFont) break;
    add(std::move(f), nullptr);
  }
}

TextShaper::~TextShaper() {
  // Sized faces may read from the bytes held by the slots, so they are closed before the slots go.
  sized_.clear();
  slots_.clear();
}

// Each call opens a separate face which the caller must close; null means it could not be opened.
FT_FaceRec_* TextShaper::openFace(const Slot& slot) {
  // Fallback fonts are read from their files as FreeType needs them (a collection of Chinese
  // faces is tens of megabytes; only its character map is read for coverage).
  FT_Face face = nullptr;
  const FT_Error err =
      slot.bytes
          ? FT_New_Memory_Face(library_, slot.bytes->data(),
                               static_cast<FT_Long>(slot.bytes->size()), slot.file.index, &face)
          : FT_New_Face(library_, slot.file.path.c_str(), slot.file.index, &face);
  return err == 0 ? face : nullptr;
}

// The slot's font is opened at the first question about it, so a fallback that no character
// reaches is not opened at all.
bool TextShaper::covers(uint16_t index, uint32_t codePoint) {
  Slot& slot = *slots_[index];
  if (!slot.tried) {
    slot.tried = true;
    slot.coverage = openFace(slot);
    // A font of bitmaps only (colour emoji strikes) is of use only if this FreeType can load
    // them (one built without PNG cannot): else its characters go to the next font.
    if (FT_Face f = slot.coverage; f && !FT_IS_SCALABLE(f)) {
      // The trial glyph is the first mapped character above the space, since a blank one could not
      // show whether bitmaps load.
      FT_UInt glyph = 0;
      FT_ULong cp = FT_Get_First_Char(f, &glyph);
      while (glyph != 0 && cp <= 0x20)
        cp = FT_Get_Next_Char(f, cp, &glyph);
      // FT_Load_Glyph needs a selected strike in such a font, so selecting comes before loading. A
      // failed step drops the face, and the slot then covers nothing.
      if (f->num_fixed_sizes < 1 || FT_Select_Size(f, 0) != 0 || glyph == 0 ||
          FT_Load_Glyph(f, glyph, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0 ||
          f->glyph->bitmap.width == 0) {
        FT_Done_Face(f);
        slot.coverage = nullptr;
      }
    }
  }
  if (!slot.coverage) return false;
  // try_emplace looks up and reserves in one step; FreeType is asked only for a code point new to
  // this slot.
  auto [it, inserted] = slot.covered.try_emplace(codePoint, false);
  if (inserted) it->second = FT_Get_Char_Index(slot.coverage, codePoint) != 0;
  return it->second;
}

TextShaper::Sized* TextShaper::sized(uint16_t index, double size) {
  const uint64_t key =
      (static_cast<uint64_t>(index) << 32) | static_cast<uint64_t>(roundTo64(size * 1024));
  if (auto it = sized_.find(key); it != sized_.end()) return it->second.get();
  Slot& slot = *slots_[index];
  std::unique_ptr<Sized> s;
  if (FT_Face face = slot.coverage ? openFace(slot) : nullptr) {
    bool ok = false;
    double scale = 1;
    FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL | FT_LOAD_COLOR;
    if (FT_IS_SCALABLE(face)) {
      FT_Size_RequestRec req{};
      req.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
      req.height = static_cast<FT_Long>(truncToInt64(0.5 + size * 96 * 64 / 72));
      req.width = req.height;
      ok = req.height > 0 && FT_Request_Size(face, &req) == 0;
    } else if (face->num_fixed_sizes > 0) {
      // The smallest strike at least as large as wanted, else the largest.
      const double want = pixelsPerEm(size);
      int best = 0;
      for (int i = 0; i < face->num_fixed_sizes; ++i) {
        const double ppem = face->available_sizes[i].y_ppem / 64.0;
        const double bestPpem = face->available_sizes[best].y_ppem / 64.0;
        if ((bestPpem < want && ppem > bestPpem) || (ppem >= want && ppem < bestPpem)) best = i;
      }
      const double ppem = face->available_sizes[best].y_ppem / 64.0;
      ok = ppem > 0 && FT_Select_Size(face, best) == 0;
      scale = ok ? want / ppem : 1;
      flags = FT_LOAD_COLOR;
    }
    if (ok) {
      s = std::make_unique<Sized>();
      s->face = face;
      s->scale = scale;
      s->loadFlags = flags;
      s->font = hb_ft_font_create(face, nullptr);
      hb_ft_font_set_load_flags(s->font, flags);
    } else {
      FT_Done_Face(face);
    }
  }
  Sized* out = s.get();
  sized_.emplace(key, std::move(s));
  return out;
}

const RenderedGlyph& TextShaper::Sized::glyph(uint32_t index) {
  // The entry exists before rendering starts, so a glyph that fails in a step below stays empty
  // and is not tried again. References to elements of an unordered_map survive later insertions.
  auto [it, inserted] = glyphs.try_emplace(index);
  RenderedGlyph& g = it->second;
  if (!inserted) return g;
  if (FT_Load_Glyph(face, index, loadFlags) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  // Bitmap strikes are loaded as bitmaps already; outlines must first be rendered to coverage.
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
    return g;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.width == 0 || bm.rows == 0 || bm.width > 4096 || bm.rows > 4096) return g;
  const int32_t w = static_cast<int32_t>(bm.width), h = static_cast<int32_t>(bm.rows);
  const bool color = bm.pixel_mode == FT_PIXEL_MODE_BGRA;
  // Other pixel layouts are not read by source() and leave the glyph empty.
  if (!color && bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO)
    return g;
  const size_t channels = color ? 4 : 1;
  // The source pixel (x, y) as premultiplied RGBA or coverage.
  auto source = [&](int32_t x, int32_t y, size_t c) -> uint32_t {
    const int pitch = bm.pitch;
    const unsigned row =
        pitch >= 0 ? static_cast<unsigned>(y) : bm.rows - 1 - static_cast<unsigned>(y);
    const unsigned char* src = bm.buffer + static_cast<size_t>(row) * std::abs(pitch);
    // Eight pixels to a byte, the leftmost in the highest bit: x = 10 is bit 5 of byte 1.
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) return (src[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
    if (!color) return src[x];
    // FreeType stores blue first; the table picks the source byte for each of R, G, B and A.
    static constexpr size_t kFromBgra[4] = {2, 1, 0, 3};
    return src[static_cast<size_t>(x) * 4 + kFromBgra[c]];
  };
  // Scaled by area averaging (bitmap strikes are drawn smaller than they are stored).
  const double sc = scale;
  // Rounded up so that a partly covered edge keeps its pixel, and at least 1 so that a tiny glyph
  // does not vanish: 136 columns at 0.25 give 34.
  const int32_t dw = std::max<int32_t>(1, static_cast<int32_t>(std::ceil(w * sc)));
  const int32_t dh = std::max<int32_t>(1, static_cast<int32_t>(std::ceil(h * sc)));
  if (dw > kMaxGlyphPixels || dh > kMaxGlyphPixels) return g;
  g.color = color;
  g.width = dw;
  g.rows = dh;
  g.left = static_cast<int32_t>(std::lround(slot->bitmap_left * sc));
  g.top = static_cast<int32_t>(std::lround(slot->bitmap_top * sc));
  g.pixels.assign(static_cast<size_t>(dw) * dh * channels, 0);
  for (int32_t y = 0; y < dh; ++y) {
    // Target row y averages source rows [y0, y1). At 0.4, row 1 spans 2.5 to 5 and reads rows 2 to
    // 4. Capping y0 at h - 1 keeps clamp's lower bound within its upper one, and y1 > y0 keeps n
    // above zero. At scale 1 each pixel is its own source.
    const int32_t y0 = std::min(h - 1, static_cast<int32_t>(y / sc));
    const int32_t y1 = std::clamp(static_cast<int32_t>(std::ceil((y + 1) / sc)), y0 + 1, h);
    for (int32_t x = 0; x < dw; ++x) {
      const int32_t x0 = std::min(w - 1, static_cast<int32_t>(x / sc));
      const int32_t x1 = std::clamp(static_cast<int32_t>(std::ceil((x + 1) / sc)), x0 + 1, w);
      const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      for (size_t c = 0; c < channels; ++c) {
        uint32_t sum = 0;
        for (int32_t sy = y0; sy < y1; ++sy)
          for (int32_t sx = x0; sx < x1; ++sx)
            sum += source(sx, sy, c);
        // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3. Averaging
        // premultiplied colour keeps transparent pixels from tinting the edges.
        g.pixels[(static_cast<size_t>(y) * dw + x) * channels + c] =
            static_cast<uint8_t>((sum + n / 2) / n);
      }
    }
  }
  return g;
}

uint16_t TextShaper::fontFor(const uint32_t* cps, size_t n, bool bold, uint16_t previous) {
  size_t firstSignificant = n;
  bool emoji = false;
  for (size_t i = 0; i < n; ++i) {
    // Pictographs of the emoji planes, flags and anything asked for in emoji style prefer a
    // colour font.
    const GraphemeBreak kind = graphemeBreakOf(static_cast<int32_t>(cps[i]));
    if ((kind == GraphemeBreak::kExtendedPictographic && cps[i] >= 0x1F000) ||
        kind == GraphemeBreak::kRegionalIndicator || cps[i] == 0xFE0F) {
      emoji = true;
    }
    if (!isIgnorable(cps[i]) && firstSignificant == n) firstSignificant = i;
  }
  if (firstSignificant == n) return previous != ShapedGlyph::kBoxFont ? previous : uint16_t{0};
  auto coversAll = [&](uint16_t slot) {
    for (size_t i = firstSignificant; i < n; ++i)
      if (!isIgnorable(cps[i]) && !covers(slot, cps[i])) return false;
    return true;
  };
  const uint16_t weight = bold && slots_[1]->bytes ? 1 : 0;
  auto chain = [&](auto&& test) -> uint16_t {
    if (test(weight)) return weight;
    for (size_t s = 2; s < slots_.size(); ++s)
      if (test(static_cast<uint16_t>(s))) return static_cast<uint16_t>(s);
    return ShapedGlyph::kBoxFont;
  };
  uint16_t found = ShapedGlyph::kBoxFont;
  if (emoji) {
    found = chain([&](uint16_t slot) {
      return covers(slot, cps[firstSignificant]) && FT_HAS_COLOR(slots_[slot]->coverage) &&
             coversAll(slot);
    });
  }
  if (found == ShapedGlyph::kBoxFont) found = chain(coversAll);
  if (found == ShapedGlyph::kBoxFont) {
    found = chain([&](uint16_t slot) { return covers(slot, cps[firstSignificant]); });
  }
  return found;
}

void TextShaper::walk(ShapedLine& out, Face& face, std::string_view text) {
  int64_t pen = 0;
  uint32_t prev = 0;
  bool first = true;
  size_t i = 0;
  size_t clusterEnd = 0;
  while (i < text.size()) {
    if (i >= clusterEnd) {
      clusterEnd = nextGraphemeBoundary(text, i);
      out.clusters.push_back(ShapedCluster{static_cast<uint32_t>(i),
                                           static_cast<uint32_t>(clusterEnd), pen, pen, false});
    }
    size_t len = 1;
    int32_t cp = decodeUtf8(text, i, len);
    if (cp < 0) cp = 0xFFFD;
    const uint32_t index = face.glyphIndex(cp);
    if (!first) pen += face.kerning(prev, index);
    if (out.clusters.back().left == out.clusters.back().right) out.clusters.back().left = pen;
    first = false;
    prev = index;
    out.glyphs.push_back(
        ShapedGlyph{ShapedGlyph::kLegacyFont, index, pen, 0, static_cast<uint32_t>(i)});
    pen += face.glyph(index).advance;
    out.clusters.back().right = pen;
    i += len;
  }
  out.width = pen;
}

void TextShaper::shapeInto(ShapedLine& out, std::string_view text, double size, bool bold,
                           TextDirection direction) {
  Scratch& s = *scratch_;
  s.cps.clear();
  s.offsets.clear();
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    const int32_t cp = decodeUtf8(text, i, len);
    s.cps.push_back(cp < 0 ? 0xFFFDu : static_cast<uint32_t>(cp));
    s.offsets.push_back(static_cast<uint32_t>(i));
    i += len;
  }
  const size_t n = s.cps.size();
  s.offsets.push_back(static_cast<uint32_t>(text.size()));

  // Bidi levels; the paragraph direction is the given one, else it follows the first strong
  // character.
  s.types.resize(n);
  s.brackets.resize(n);
  s.levels.assign(n, 0);
  FriBidiParType base = direction == TextDirection::LeftToRight   ? FRIBIDI_PAR_LTR
                        : direction == TextDirection::RightToLeft ? FRIBIDI_PAR_RTL
                                                                  : FRIBIDI_PAR_ON;
  const FriBidiStrIndex len = static_cast<FriBidiStrIndex>(n);
  fribidi_get_bidi_types(s.cps.data(), len, s.types.data());
  fribidi_get_bracket_types(s.cps.data(), len, s.types.data(), s.brackets.data());
  if (fribidi_get_par_embedding_levels_ex(s.types.data(), s.brackets.data(), len, &base,
                                          s.levels.data()) == 0) {
    s.levels.assign(n, 0);
    base = FRIBIDI_PAR_LTR;
  }
  out.rtl = FRIBIDI_IS_RTL(base);

  // Grapheme clusters with their level, script and font.
  hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
  s.graphemes.clear();
  s.graphemeOf.assign(n, 0);
  uint16_t previousFont = ShapedGlyph::kBoxFont;
  size_t cp = 0;
  for (size_t b = 0; b < text.size();) {
    const size_t e = nextGraphemeBoundary(text, b);
    Scratch::Grapheme g;
    g.firstCp = static_cast<uint32_t>(cp);
    while (cp < n && s.offsets[cp] < e) {
      s.graphemeOf[cp] = static_cast<uint32_t>(s.graphemes.size());
      ++cp;
    }
    g.endCp = static_cast<uint32_t>(cp);
    g.level = s.levels[g.firstCp];
    g.script = HB_SCRIPT_COMMON;
    for (uint32_t k = g.firstCp; k < g.endCp; ++k) {
      const hb_script_t sc = hb_unicode_script(uf, s.cps[k]);
      if (sc != HB_SCRIPT_COMMON && sc != HB_SCRIPT_INHERITED && sc != HB_SCRIPT_UNKNOWN) {
        g.script = sc;
        break;
      }
    }
    g.font = fontFor(&s.cps[g.firstCp], g.endCp - g.firstCp, bold, previousFont);
    previousFont = g.font;
    s.graphemes.push_back(g);
    b = e;
  }
  // Spaces and punctuation take the script of the text before them (or after, at the start).
  hb_script_t last = HB_SCRIPT_COMMON;
  for (auto& g : s.graphemes) {
    if (g.script == HB_SCRIPT_COMMON) g.script = last;
    last = g.script;
  }
  last = HB_SCRIPT_COMMON;
  for (auto it = s.graphemes.rbegin(); it != s.graphemes.rend(); ++it) {
    if (it->script == HB_SCRIPT_COMMON) it->script = last;
    last = it->script;
  }

  // Runs of one level, script and font, then reordered for display (rule L2 on runs).
  s.runs.clear();
  for (size_t g = 0; g < s.graphemes.size(); ++g) {
    const auto& gr = s.graphemes[g];
    if (s.runs.empty() || s.runs.back().level != gr.level || s.runs.back().font != gr.font ||
        s.runs.back().script != gr.script) {
      s.runs.push_back(Scratch::Run{g, g, gr.level, gr.font, gr.script});
    }
    s.runs.back().endGrapheme = g + 1;
    s.graphemes[g].run = s.runs.size() - 1;
  }
  s.order.resize(s.runs.size());
  for (size_t r = 0; r < s.runs.size(); ++r)
    s.order[r] = r;
  FriBidiLevel maxLevel = 0, minOdd = 127;
  for (const auto& r : s.runs) {
    maxLevel = std::max(maxLevel, r.level);
    if (r.level % 2) minOdd = std::min(minOdd, r.level);
  }
  for (int lvl = maxLevel; lvl >= minOdd && lvl > 0; --lvl) {
    for (size_t r = 0; r < s.order.size();) {
      if (s.runs[s.order[r]].level < lvl) {
        ++r;
        continue;
      }
      size_t e = r;
      while (e < s.order.size() && s.runs[s.order[e]].level >= lvl)
        ++e;
      std::reverse(s.order.begin() + static_cast<std::ptrdiff_t>(r),
                   s.order.begin() + static_cast<std::ptrdiff_t>(e));
      r = e;
    }
  }

  // Glyphs, run by run from left to right.
  const double em = pixelsPerEm(size);
  const int64_t boxWidth = std::max<int64_t>(3, roundToInt64(em * 0.5));
  const int64_t boxAdvance = (boxWidth + 2) * 64;
  int64_t pen = 0;
  auto place = [&](size_t g, int64_t from, int64_t to) {
    auto& gr = s.graphemes[g];
    if (!gr.placed) {
      gr.left = from;
      gr.right = to;
      gr.placed = true;
    } else {
      gr.left = std::min(gr.left, from);
      gr.right = std::max(gr.right, to);
    }
  };
  auto pushBox = [&](size_t g) {
    out.glyphs.push_back(
        ShapedGlyph{ShapedGlyph::kBoxFont, 0, pen, 0, s.offsets[s.graphemes[g].firstCp]});
    place(g, pen, pen + boxAdvance);
    pen += boxAdvance;
  };
  for (size_t r : s.order) {
    const Scratch::Run& run = s.runs[r];
    const bool rtl = run.level % 2 != 0;
    Sized* font = run.font == ShapedGlyph::kBoxFont ? nullptr : sized(run.font, size);
    if (!font) {
      for (size_t k = 0; k < run.endGrapheme - run.firstGrapheme; ++k)
        pushBox(rtl ? run.endGrapheme - 1 - k : run.firstGrapheme + k);
      continue;
    }
    const uint32_t firstCp = s.graphemes[run.firstGrapheme].firstCp;
    const uint32_t endCp = s.graphemes[run.endGrapheme - 1].endCp;
    hb_buffer_t* buf = s.buffer;
    hb_buffer_clear_contents(buf);
    hb_buffer_add_codepoints(buf, s.cps.data(), static_cast<int>(n), firstCp,
                             static_cast<int>(endCp - firstCp));
    hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, run.script);
    hb_buffer_set_language(buf, hb_language_get_default());
    hb_shape(font->font, buf, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    for (unsigned k = 0; k < count; ++k) {
      const size_t g = s.graphemeOf[std::min<size_t>(info[k].cluster, n - 1)];
      if (info[k].codepoint == 0 && !isIgnorable(s.cps[std::min<size_t>(info[k].cluster, n - 1)])) {
        pushBox(g);  // the font lacks this character after all
        continue;
      }
      const int64_t adv = roundToInt64(pos[k].x_advance * font->scale);
      out.glyphs.push_back(ShapedGlyph{
          run.font, info[k].codepoint, pen + roundToInt64(pos[k].x_offset * font->scale),
          roundToInt64(pos[k].y_offset * font->scale), s.offsets[info[k].cluster]});
      place(g, pen, pen + std::max<int64_t>(adv, 0));
      pen += adv;
    }
  }
  out.width = pen;

  // Clusters in logical order; those a ligature swallowed share its span evenly.
  for (size_t g = 0; g < s.graphemes.size();) {
    size_t e = g + 1;
    while (e < s.graphemes.size() && !s.graphemes[e].placed &&
           s.graphemes[e].run == s.graphemes[g].run)
      ++e;
    const auto& head = s.graphemes[g];
    const int64_t left = head.placed ? head.left : 0, right = head.placed ? head.right : 0;
    const int64_t parts = static_cast<int64_t>(e - g);
    const bool rtl = head.level % 2 != 0;
    for (size_t k = g; k < e; ++k) {
      const int64_t i = static_cast<int64_t>(k - g);
      const int64_t a = left + (right - left) * i / parts,
                    b = left + (right - left) * (i + 1) / parts;
      const auto& gr = s.graphemes[k];
      out.clusters.push_back(ShapedCluster{s.offsets[gr.firstCp], s.offsets[gr.endCp],
                                           rtl ? right - (b - left) : a,
                                           rtl ? right - (a - left) : b, rtl});
    }
    g = e;
  }
  out.shaped = true;
}

const ShapedLine& TextShaper::line(Face& face, std::string_view text, double size, bool bold,
                                   TextDirection direction) {
  const uint64_t hash = std::hash<std::string_view>{}(text) ^
                        (static_cast<uint64_t>(roundTo64(size * 1024)) * 0x9E3779B97F4A7C15ull) ^
                        (bold ? 0x5bd1e995u : 0u) ^
                        (static_cast<uint64_t>(direction) * 0xC2B2AE3D27D4EB4Full);
  const size_t bucket = (hash % (kCacheSize / kProbe)) * kProbe;
  CacheEntry* victim = nullptr;
  for (size_t k = 0; k < kProbe; ++k) {
    CacheEntry& e = cache_[bucket + k];
    if (e.valid && e.size == size && e.bold == bold && e.direction == direction && e.text == text) {
      e.used = ++tick_;
      return e.line;
    }
    if (!victim || !e.valid || (victim->valid && e.used < victim->used)) victim = &e;
  }
  CacheEntry& e = *victim;
  e.valid = true;
  e.text.assign(text.data(), text.size());
  e.size = size;
  e.bold = bold;
  e.direction = direction;
  e.used = ++tick_;
  e.line.glyphs.clear();
  e.line.clusters.clear();
  e.line.width = 0;
  e.line.rtl = false;
  e.line.shaped = false;
  // In a right-to-left paragraph even plain text is reordered (its neutral ends move).
  if ((direction == TextDirection::RightToLeft && !text.empty()) || needsShaping(face, text)) {
    shapeInto(e.line, text, size, bold, direction);
  } else {
    walk(e.line, face, text);
  }
  return e.line;
}

void TextShaper::draw(const RgbaView& dst, Face& face, const ShapedLine& line, double size,
                      bool bold, int64_t x, int64_t baseline, Color clr) {
  (void)bold;
  const double em = pixelsPerEm(size);
  const int64_t boxWidth = std::max<int64_t>(3, roundToInt64(em * 0.5));
  const int64_t boxHeight = std::max<int64_t>(4, roundToInt64(em * 0.7));
  const int64_t stroke = std::max<int64_t>(1, roundToInt64(em / 16));
  const Bounds& b = dst.bounds;
  for (const ShapedGlyph& sg : line.glyphs) {
    const int64_t px = saturatingAdd(x, (sg.x + 32) >> 6);
    const int64_t py = saturatingSub(baseline, (sg.y + 32) >> 6);
    if (px > b.max.x + kMaxGlyphPixels || px < b.min.x - kMaxGlyphPixels) continue;
    if (sg.font == ShapedGlyph::kLegacyFont) {
      const Glyph& g = face.glyph(sg.index);
      compositeCoverage(dst, saturatingAdd(px, g.left), saturatingSub(py, g.top), g.coverage.data(),
                        g.width, g.rows, clr);
      continue;
    }
    if (sg.font == ShapedGlyph::kBoxFont) {
      // A hollow box where no font has the character.
      const int64_t left = px + 1, top = py - boxHeight;
      fillRectBlend(dst, left, top, boxWidth, stroke, clr);
      fillRectBlend(dst, left, py - stroke, boxWidth, stroke, clr);
      fillRectBlend(dst, left, top + stroke, stroke, boxHeight - 2 * stroke, clr);
      fillRectBlend(dst, left + boxWidth - stroke, top + stroke, stroke, boxHeight - 2 * stroke,
                    clr);
      continue;
    }
    Sized* font = sized(sg.font, size);
    if (!font) continue;
    const RenderedGlyph& g = font->glyph(sg.index);
    if (g.width == 0) continue;
    const int64_t gx = saturatingAdd(px, g.left), gy = saturatingSub(py, g.top);
    if (!g.color) {
      compositeCoverage(dst, gx, gy, g.pixels.data(), g.width, g.rows, clr);
      continue;
    }
    // Colour glyphs keep their colours and take the text colour's opacity.
    const int64_t x0 = std::max(gx, b.min.x), x1 = std::min(saturatingAdd(gx, g.width), b.max.x);
    const int64_t y0 = std::max(gy, b.min.y), y1 = std::min(saturatingAdd(gy, g.rows), b.max.y);
    const uint32_t alpha = clr.a;
    for (int64_t yy = y0; yy < y1; ++yy) {
      const uint8_t* src = g.pixels.data() + ((yy - gy) * g.width + (x0 - gx)) * 4;
      uint8_t* p = dst.at(x0, yy);
      for (int64_t xx = x0; xx < x1; ++xx, src += 4, p += 4) {
        const uint32_t sa = (src[3] * alpha + 127) / 255;
        if (sa == 0) continue;
        const uint32_t keep = 255 - sa;
        for (int c = 0; c < 4; ++c) {
          const uint32_t sv = (src[c] * alpha + 127) / 255;
          p[c] = static_cast<uint8_t>(std::min<uint32_t>(255, sv + (p[c] * keep + 127) / 255));
        }
      }
    }
  }
}

}  // namespace pinmark
