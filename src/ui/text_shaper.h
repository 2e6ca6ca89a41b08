// TextShaper: lays out text that the sized faces' plain walk cannot draw (other scripts,
// combining marks, right-to-left runs, emoji): FriBidi orders the runs, HarfBuzz shapes each
// run in the first font of the chain that covers its characters, and a box stands for a
// character no font has. Lines are cached per (text, size, weight, paragraph direction) in a
// bounded cache, so a line drawn again allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/color.h"
#include "platform/fallback_fonts.h"
#include "render/pixels.h"
#include "ui/font_face.h"
#include "ui/shaped_line.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace pinmark {

// Whether text needs the shaper with face as the sized face of the interface font: it holds a
// character the face lacks or one of a script or kind that needs shaping or reordering. The
// face's lock must be held.
bool needsShaping(Face& face, std::string_view text);

class TextShaper {
 public:
  // primary: the interface font's bytes per weight (either may be null); fallbacks: the fonts
  // tried after it, in order. Font files are read when a character first needs them.
  TextShaper(FT_LibraryRec_* library, std::shared_ptr<const std::vector<uint8_t>> regular,
             std::shared_ptr<const std::vector<uint8_t>> bold, std::vector<FontFile> fallbacks);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // The line for text at size in the weight, in a paragraph running in direction; face is the
  // sized interface face (its lock held), used for text that does not need shaping. Valid until
  // the next call.
  const ShapedLine& line(Face& face, std::string_view text, double size, bool bold,
                         TextDirection direction = TextDirection::Auto);

  // The face's plain walk of text as a line (for faces without a font file).
  static void walk(ShapedLine& out, Face& face, std::string_view text);

  // Draws a line with its left end at x and its baseline at y. face as for line().
  void draw(const RgbaView& dst, Face& face, const ShapedLine& line, double size, bool bold,
            int64_t x, int64_t baseline, Color clr);

 private:
  struct Slot;
  struct Sized;
  struct CacheEntry;
  struct Scratch;

  FT_FaceRec_* openFace(const Slot& slot);
  Sized* sized(uint16_t slot, double size);
  bool covers(uint16_t slot, uint32_t codePoint);
  uint16_t fontFor(const uint32_t* cps, size_t n, bool bold, uint16_t previous);
  void shapeInto(ShapedLine& out, std::string_view text, double size, bool bold,
                 TextDirection direction);

  FT_LibraryRec_* library_;
  std::vector<std::unique_ptr<Slot>> slots_;  // 0 regular, 1 bold, then the fallbacks
  std::unordered_map<uint64_t, std::unique_ptr<Sized>> sized_;
  std::vector<CacheEntry> cache_;
  uint64_t tick_ = 0;
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace pinmark
