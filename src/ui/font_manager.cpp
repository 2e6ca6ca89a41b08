// FontManager: font search and loading, the face cache, and text drawing and measuring.
#include "ui/font_manager.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/checked_math.h"
#include "base/file_path.h"
#include "platform/read_regular_file.h"
#include "ui/font_face.h"
#include "ui/text_shaper.h"
#include "ui/truetype_face.h"

namespace pinmark {

namespace {

// Font files larger than this are not fonts we want to hold in memory.
constexpr size_t kMaxFontFileBytes = 64u << 20;

// Sizes outside this range are drawn at the nearest end (faces of absurd sizes would need
// absurd glyph bitmaps).
constexpr double kMinTextSize = 1;
constexpr double kMaxTextSize = 512;

// The result becomes part of getFace()'s cache key, where a NaN would not even equal itself. A
// size of 0.5 becomes 1 and 600 becomes 512.
double normaliseSize(double size) {
  if (!(size >= kMinTextSize)) return kMinTextSize;  // also NaN
  return size > kMaxTextSize ? kMaxTextSize : size;
}

}  // namespace

// One loaded font file, held by shared_ptr so that the manager and the shaper can own the same
// bytes without copying them.
struct FontManager::FontData {
  std::string path;
  std::vector<uint8_t> bytes;
};

// The order is the preference, since loading stops at the first path that works. An empty fallback
// path is still listed here and skipped when loading.
FontSearchLists buildFontSearchLists(std::string_view fontDir, std::string_view fallbackFontPath) {
  const FilePath dir = pathFromUtf8(fontDir);
  auto inDir = [&dir](std::string_view name) { return pathToUtf8(joinPath(dir, {name})); };
  FontSearchLists lists;
  lists.regular = {inDir("seguisb.ttf"), inDir("segoeui.ttf"), std::string(fallbackFontPath)};
  lists.bold = {inDir("segoeuib.ttf"), inDir("seguisb.ttf"), std::string(fallbackFontPath)};
  return lists;
}

FontManager::FontManager() {
  // A null library_ makes loading return no fonts, so getFace() ends at the bitmap face and the
  // destructor skips FT_Done_FreeType.
  if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FontManager::~FontManager() {
  // The shaper was built on library_ too. Both resets are done by hand because members are
  // destroyed only after this body, when the library would already be gone.
  shaper_.reset();
  faces_.clear();  // faces belong to the library and go first
  if (library_) FT_Done_FreeType(library_);
}

// The fallback path serves twice: as the last candidate for the regular and bold fonts, and as the
// last entry of the shaper's fallback list, behind the system fonts.
std::unique_ptr<FontManager> FontManager::makeFontManager(std::string_view fallbackFontPath) {
  FontSearchLists lists = buildFontSearchLists(fontDirectory(), fallbackFontPath);
  lists.fallback = systemFallbackFonts();
  if (!fallbackFontPath.empty())
    lists.fallback.push_back(FontFile{std::string(fallbackFontPath), 0});
  return fromSearchLists(lists);
}

std::unique_ptr<FontManager> FontManager::fromSearchLists(const FontSearchLists& lists) {
  std::unique_ptr<FontManager> fm(new FontManager());
  // loadFirstFont: the first non-empty path that reads whole and parses as a font.
  auto loadFirstFont = [&](const std::vector<std::string>& paths) -> std::shared_ptr<FontData> {
    if (!fm->library_) return nullptr;
    for (const std::string& path : paths) {
      if (path.empty()) continue;
      auto data = std::make_shared<FontData>();
      Result<std::vector<uint8_t>> bytes = readRegularFile(path, kMaxFontFileBytes);
      // A file that cannot be read, like one that does not parse, only moves the search on to the
      // next path.
      if (!bytes.ok()) continue;
      data->bytes = std::move(bytes.value());
      if (!parsesAsFont(fm->library_, data->bytes)) continue;
      allowFractionalPixelSizes(data->bytes);
      data->path = path;
      return data;
    }
    return nullptr;
  };
  fm->regularTTF_ = loadFirstFont(lists.regular);
  fm->boldTTF_ = loadFirstFont(lists.bold);
  if (fm->regularTTF_) fm->regularPath_ = fm->regularTTF_->path;
  if (fm->boldTTF_) fm->boldPath_ = fm->boldTTF_->path;
  // The shaper needs a regular font. With only a bold one there is no shaper, and regular text
  // uses the bitmap face while bold text still gets its font.
  if (fm->regularTTF_) {
    auto bytesOf =
        [](const std::shared_ptr<FontData>& d) -> std::shared_ptr<const std::vector<uint8_t>> {
      if (!d) return nullptr;
      // An aliasing pointer: it points at the bytes but shares ownership of the whole FontData,
      // which therefore lives as long as the shaper keeps it.
      return std::shared_ptr<const std::vector<uint8_t>>(d, &d->bytes);
    };
    fm->shaper_ = std::make_unique<TextShaper>(fm->library_, bytesOf(fm->regularTTF_),
                                               bytesOf(fm->boldTTF_), lists.fallback);
  }
  return fm;
}

// The mutex covers the cache lookup and insertion, not the use of the face, so callers take
// face.lock() before touching glyphs. The reference stays good after the mutex is released because
// the cache holds faces by unique_ptr.
Face& FontManager::getFace(double size, bool bold) {
  size = normaliseSize(size);
  std::lock_guard<std::mutex> lock(mu_);
  const auto key = std::make_pair(size, bold);
  if (auto it = faces_.find(key); it != faces_.end()) return *it->second;
  // Without a bold font, bold text takes the regular one, cached separately under its own bold
  // key.
  const FontData* font = bold && boldTTF_ ? boldTTF_.get() : regularTTF_.get();
  if (!font) return bitmapFace();
  std::unique_ptr<Face> face = makeTrueTypeFace(library_, font->bytes, size);
  // The failure is not cached, so the next call with this size tries again.
  if (!face) return bitmapFace();
  Face& out = *face;
  faces_.emplace(key, std::move(face));
  return out;
}

// ---------------------------------------------------------------------------------------------
// Drawing and measuring

void FontManager::drawAtBaseline(const RgbaView& dst, Face& face, std::string_view str, double size,
                                 bool bold, int64_t x, int64_t baseline, Color clr,
                                 TextDirection direction) {
  const Bounds& b = dst.bounds;
  const int64_t reach = face.reach();
  // Nothing of the line can reach the destination rows.
  if (saturatingAdd(baseline, reach) < b.min.y || saturatingSub(baseline, reach) >= b.max.y) return;
  if (shaper_ && (direction == TextDirection::RightToLeft || pinmark::needsShaping(face, str))) {
    size = normaliseSize(size);
    // Locked after the face's lock, which the caller holds; widthIn() and visitLine() use the same
    // order, and reversing it in one place could deadlock. The lock also covers draw(), since line
    // refers to a result of the shaper.
    std::lock_guard<std::mutex> lock(shaperMu_);
    const ShapedLine& line = shaper_->line(face, str, size, bold, direction);
    shaper_->draw(dst, face, line, size, bold, x, baseline, clr);
    return;
  }
  // The margin is there for glyphs whose pen lies past the right edge but whose ink reaches back
  // to the left.
  const int64_t rightLimit = saturatingAdd(b.max.x, reach);
  walkGlyphs(face, str, [&](uint32_t, int64_t pen, const Glyph& g) {
    // Rounds the pen from 1/64 pixel to the nearest whole pixel: 95 gives 1 and 96 gives 2.
    const int64_t px = saturatingAdd(x, (pen + 32) >> 6);
    if (px > rightLimit) return false;  // every later glyph starts further right
    // A glyph left of the destination is skipped without stopping the walk, because later ones may
    // still be visible.
    if (g.width > 0 && saturatingAdd(px, g.left + g.width) > b.min.x) {
      compositeCoverage(dst, saturatingAdd(px, g.left), saturatingSub(baseline, g.top),
                        g.coverage.data(), g.width, g.rows, clr);
    }
    return true;
  });
}

void FontManager::drawText(const RgbaView& dst, std::string_view str, double size, int64_t x,
                           int64_t y, Color clr) {
  drawStyled(dst, str, size, false, x, y, clr);
}

void FontManager::drawStyled(const RgbaView& dst, std::string_view str, double size, bool bold,
                             int64_t x, int64_t y, Color clr, TextDirection direction) {
  Face& face = getFace(size, bold);
  auto lock = face.lock();
  drawAtBaseline(dst, face, str, size, bold, x, saturatingAdd(y, face.ascent()), clr, direction);
}

// Places the baseline below centerY by half of 0.72 of the size: at size 20, 14.4 is cut to 14 and
// the baseline lies 7 pixels down.
void FontManager::drawTextMidY(const RgbaView& dst, std::string_view str, double size, bool bold,
                               int64_t x, int64_t centerY, Color clr, TextDirection direction) {
  Face& face = getFace(size, bold);
  auto lock = face.lock();
  drawAtBaseline(dst, face, str, size, bold, x,
                 saturatingAdd(centerY, truncToInt64(size * 0.72) / 2), clr, direction);
}

void FontManager::drawTextCentered(const RgbaView& dst, std::string_view str, double size,
                                   bool bold, int64_t x, int64_t y, int64_t w, int64_t h,
                                   Color clr) {
  // Measuring releases the face's lock before drawTextMidY() takes it again, as the mutex is not
  // recursive. Text wider than w gives a negative offset and overhangs on both sides.
  const int64_t tw = measureStyled(str, size, bold).w;
  drawTextMidY(dst, str, size, bold, saturatingAdd(x, saturatingSub(w, tw) / 2),
               saturatingAdd(y, h / 2), clr);
}

TextSize FontManager::measureStyled(std::string_view str, double size, bool bold) {
  Face& face = getFace(size, bold);
  auto lock = face.lock();
  // Adding 63 rounds up, so a width of 65 units takes 2 pixels and one of 64 takes 1.
  return TextSize{(widthIn(face, str, size, bold) + 63) >> 6, face.lineHeight()};
}

// The caller holds the face's lock. Shaping is chosen by the same test as in drawAtBaseline(),
// except that no direction is passed, so measured and drawn widths agree for text without a forced
// direction.
int64_t FontManager::widthIn(Face& face, std::string_view str, double size, bool bold) {
  if (!shaper_ || !pinmark::needsShaping(face, str)) return measureRun(face, str).width;
  std::lock_guard<std::mutex> lock(shaperMu_);
  return shaper_->line(face, str, normaliseSize(size), bold).width;
}

bool FontManager::needsShaping(std::string_view str, double size, bool bold) {
  if (!shaper_) return false;
  Face& face = getFace(size, bold);
  auto lock = face.lock();
  return pinmark::needsShaping(face, str);
}

// The callback runs with the face's lock held, and the shaper's too if there is one, so it must
// not call back into drawing or measuring. It should copy what it needs, since the line may be a
// local that ends with this call.
void FontManager::visitLine(std::string_view str, double size, bool bold,
                            void (*fn)(void*, const ShapedLine&), void* context,
                            TextDirection direction) {
  Face& face = getFace(size, bold);
  auto faceLock = face.lock();
  if (shaper_) {
    std::lock_guard<std::mutex> lock(shaperMu_);
    fn(context, shaper_->line(face, str, normaliseSize(size), bold, direction));
    return;
  }
  // No font: the built-in face's walk, laid out once per call.
  ShapedLine line;
  TextShaper::walk(line, face, str);
  fn(context, line);
}

}  // namespace pinmark
