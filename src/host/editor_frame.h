// The editor window's two buffers: the RGBA frame the editor draws into and the opaque BGRA copy
// handed to the window, both of the window's client size and reallocated only when it changes.
#pragma once

#include <cstdint>
#include <vector>

#include "render/pixels.h"

namespace pinmark {

inline constexpr int64_t kEditorStartWidth = 960;
inline constexpr int64_t kEditorStartHeight = 620;

class EditorFrame {
 public:
  EditorFrame();

  // Follows a new client size: sizes below 10 on either axis and the current size change
  // nothing. Returns true when the buffers were made anew.
  bool resize(int64_t w, int64_t h);

  int64_t width() const { return rgba_.width(); }
  int64_t height() const { return rgba_.height(); }
  RgbaView rgbaView() { return rgba_.view(); }
  const RgbaImage& rgba() const { return rgba_; }

  // Copies the RGBA frame into the BGRA bytes: B, G, R of each pixel and 255.
  void convert();
  const std::vector<uint8_t>& bgra() const { return bgra_; }

 private:
  RgbaImage rgba_;
  std::vector<uint8_t> bgra_;
};

// The opaque BGRA bytes of n RGBA pixels, written with the fastest of the paths below that the
// processor runs.
void rgbaToOpaqueBgra(const uint8_t* rgba, uint8_t* bgra, int64_t n);

// The ways of that copy, which all give the same bytes: one pixel at a time (every processor),
// and four at a time with SSE2 (every x86-64 processor) or with SSSE3's byte shuffle.
enum class PixelCopyPath { Portable, Sse2, Ssse3 };

// The paths this processor runs, slowest first.
std::vector<PixelCopyPath> availablePixelCopyPaths();

// The copy through one path (one the processor lacks falls back to a slower one).
void rgbaToOpaqueBgraOn(PixelCopyPath path, const uint8_t* rgba, uint8_t* bgra, int64_t n);

}  // namespace pinmark
