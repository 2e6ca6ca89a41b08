// FontManager: the interface's TrueType fonts (regular and bold), a cache of sized faces, and
// text drawing and measuring.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/color.h"
#include "base/result.h"
#include "platform/font_directory.h"
#include "render/pixels.h"

struct FT_LibraryRec_;

namespace pinmark {

class Face;

struct TextSize {
  int64_t w = 0, h = 0;
  bool operator==(const TextSize&) const = default;
};

// The font files tried for each weight, in order.
struct FontSearchLists {
  std::vector<std::string> regular, bold;
};

// Regular: seguisb.ttf, segoeui.ttf, then the fallback; bold: segoeuib.ttf, seguisb.ttf, then
// the fallback. The Windows fonts are looked up in fontDir.
FontSearchLists BuildFontSearchLists(std::string_view fontDir, std::string_view fallbackFontPath);

class FontManager {
 public:
  // Loads the first usable regular and bold fonts from the lists built for FontDirectory() and
  // fallbackFontPath. Missing or broken fonts are not an error: without any font every string
  // is drawn in the built-in 7 x 13 face.
  static std::unique_ptr<FontManager> NewFontManager(std::string_view fallbackFontPath);
  // The same with explicit search lists.
  static std::unique_ptr<FontManager> FromSearchLists(const FontSearchLists& lists);

  ~FontManager();
  FontManager(const FontManager&) = delete;
  FontManager& operator=(const FontManager&) = delete;

  // Top-left anchored text in the regular weight.
  void DrawText(const RgbaView& dst, std::string_view str, double size, int64_t x, int64_t y,
                Color clr);
  // Top-left anchored text: the baseline sits the face's ascent (rounded up) below y.
  void drawStyled(const RgbaView& dst, std::string_view str, double size, bool bold, int64_t x,
                  int64_t y, Color clr);
  // Text whose baseline is truncate(size * 0.72) / 2 below centerY.
  void DrawTextMidY(const RgbaView& dst, std::string_view str, double size, bool bold, int64_t x,
                    int64_t centerY, Color clr);
  // Text centred in the box (x, y, w, h); wider text starts left of the box.
  void DrawTextCentered(const RgbaView& dst, std::string_view str, double size, bool bold,
                        int64_t x, int64_t y, int64_t w, int64_t h, Color clr);
  // Width (advances and kerning, rounded up) and line height in whole pixels.
  TextSize MeasureStyled(std::string_view str, double size, bool bold);

  // The cached or new face for (size, bold); the bitmap face when no font loaded.
  Face& getFace(double size, bool bold);

  // Paths of the fonts in use, empty when the weight has none.
  const std::string& regularFontPath() const { return regularPath_; }
  const std::string& boldFontPath() const { return boldPath_; }

 private:
  struct FontData;
  FontManager();
  void drawAtBaseline(const RgbaView& dst, Face& face, std::string_view str, int64_t x,
                      int64_t baseline, Color clr);

  FT_LibraryRec_* library_ = nullptr;
  std::shared_ptr<FontData> regularTTF_, boldTTF_;
  std::string regularPath_, boldPath_;
  std::map<std::pair<double, bool>, std::unique_ptr<Face>> faces_;
  std::mutex mu_;
};

}  // namespace pinmark
