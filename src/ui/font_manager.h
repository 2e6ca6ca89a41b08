// FontManager: the interface's TrueType fonts (regular and bold), a cache of sized faces, and
// text drawing and measuring.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/color.h"
#include "base/result.h"
#include "platform/fallback_fonts.h"
#include "platform/font_directory.h"
#include "render/pixels.h"
#include "ui/shaped_line.h"

struct FT_LibraryRec_;

namespace pinmark {

class Face;
class TextShaper;

struct TextSize {
  int64_t w = 0, h = 0;
  bool operator==(const TextSize&) const = default;
};

// The font files tried for each weight, in order, and the fonts tried in turn for characters
// the chosen font lacks (the last usually the shipped font).
struct FontSearchLists {
  std::vector<std::string> regular, bold;
  std::vector<FontFile> fallback;
};

// Regular: seguisb.ttf, segoeui.ttf, then the fallback; bold: segoeuib.ttf, seguisb.ttf, then
// the fallback. The Windows fonts are looked up in fontDir.
FontSearchLists buildFontSearchLists(std::string_view fontDir, std::string_view fallbackFontPath);

// Text in any script: strings the interface font draws alone take its plain glyph walk; others
// (other scripts, combining marks, right-to-left runs, emoji) are shaped and laid out by
// TextShaper with the fallback fonts, and a character no font has is drawn as a box.
class FontManager {
 public:
  // Loads the first usable regular and bold fonts from the lists built for fontDirectory() and
  // fallbackFontPath, with the system's fallback fonts and the shipped font last. Missing or
  // broken fonts are not an error: without any font every string is drawn in the built-in
  // 7 x 13 face.
  static std::unique_ptr<FontManager> makeFontManager(std::string_view fallbackFontPath);
  // The same with explicit search lists.
  static std::unique_ptr<FontManager> fromSearchLists(const FontSearchLists& lists);

  ~FontManager();
  FontManager(const FontManager&) = delete;
  FontManager& operator=(const FontManager&) = delete;

  // Top-left anchored text in the regular weight.
  void drawText(const RgbaView& dst, std::string_view str, double size, int64_t x, int64_t y,
                Color clr);
  // Top-left anchored text: the baseline sits the face's ascent (rounded up) below y. direction:
  // the paragraph's, for a line of a wrapped paragraph.
  void drawStyled(const RgbaView& dst, std::string_view str, double size, bool bold, int64_t x,
                  int64_t y, Color clr, TextDirection direction = TextDirection::Auto);
  // Text whose baseline is truncate(size * 0.72) / 2 below centerY; direction as for drawStyled.
  void drawTextMidY(const RgbaView& dst, std::string_view str, double size, bool bold, int64_t x,
                    int64_t centerY, Color clr, TextDirection direction = TextDirection::Auto);
  // Text centred in the box (x, y, w, h); wider text starts left of the box.
  void drawTextCentered(const RgbaView& dst, std::string_view str, double size, bool bold,
                        int64_t x, int64_t y, int64_t w, int64_t h, Color clr);
  // Width (advances and kerning, rounded up) and line height in whole pixels.
  TextSize measureStyled(std::string_view str, double size, bool bold);

  // The cached or new face for (size, bold); the bitmap face when no font loaded.
  Face& getFace(double size, bool bold);

  // Calls fn(const ShapedLine&) with the laid-out line of str: glyphs in visual order and
  // grapheme clusters with their pixel spans (see ui/text_layout.h for caret and fitting
  // helpers). The line is valid only while fn runs; fn must not call back into the manager.
  // Lines are cached, so a line laid out before allocates nothing.
  // direction: the paragraph's, for a line of a wrapped paragraph.
  template <class Fn>
  void withLine(std::string_view str, double size, bool bold, Fn&& fn,
                TextDirection direction = TextDirection::Auto) {
    using F = std::remove_reference_t<Fn>;
    visitLine(
        str, size, bold, [](void* f, const ShapedLine& line) { (*static_cast<F*>(f))(line); }, &fn,
        direction);
  }
  // Whether str is shaped (other scripts, combining marks, right-to-left runs, emoji, characters
  // the interface font lacks) rather than drawn by the face's plain glyph walk.
  bool needsShaping(std::string_view str, double size, bool bold);
  void visitLine(std::string_view str, double size, bool bold, void (*fn)(void*, const ShapedLine&),
                 void* context, TextDirection direction = TextDirection::Auto);

  // Paths of the fonts in use, empty when the weight has none.
  const std::string& regularFontPath() const { return regularPath_; }
  const std::string& boldFontPath() const { return boldPath_; }

 private:
  struct FontData;
  FontManager();
  void drawAtBaseline(const RgbaView& dst, Face& face, std::string_view str, double size, bool bold,
                      int64_t x, int64_t baseline, Color clr,
                      TextDirection direction = TextDirection::Auto);
  // The width in 1/64 pixel of str in face (locked), shaped when it needs to be.
  int64_t widthIn(Face& face, std::string_view str, double size, bool bold);

  FT_LibraryRec_* library_ = nullptr;
  std::shared_ptr<FontData> regularTTF_, boldTTF_;
  std::string regularPath_, boldPath_;
  std::map<std::pair<double, bool>, std::unique_ptr<Face>> faces_;
  std::mutex mu_;
  std::unique_ptr<TextShaper> shaper_;  // null when no font loaded
  std::mutex shaperMu_;                 // taken after a face's lock
};

}  // namespace pinmark
