// The editor window's frame: one buffer of the window's client size that the editor draws into
// as RGBA and that is then turned, in place, into the opaque BGRA bytes handed to the window.
#pragma once

#include <cstdint>
#include <vector>

#include "render/pixels.h"

namespace pinmark {

inline constexpr int64_t kEditorStartWidth = 960;
inline constexpr int64_t kEditorStartHeight = 620;

class EditorFrame {
 public:
  // Follows a new client size: sizes below 10 on either axis and the current size change
  // nothing. Returns true when the size changed; the buffer of the old size is let go.
  bool resize(int64_t w, int64_t h);

  int64_t width() const { return width_; }
  int64_t height() const { return height_; }

  // The buffer the next frame is drawn into, as RGBA, allocated at the first frame of a size (a
  // program whose editor is never shown holds none). The editor draws every pixel of it except
  // in frames too small for it, which start cleared.
  RgbaView beginFrame();
  // Turns the frame drawn since beginFrame into the window's bytes: B, G, R of each pixel and
  // 255, in place.
  void finishFrame();
  // The window's bytes of the last finished frame (width * height * 4 bytes), or nullptr before
  // the first.
  const uint8_t* windowBytes() const;
  // The last frame as opaque RGBA, into picture (for scripts and tests).
  void pictureInto(RgbaImage& picture) const;

 private:
  int64_t width_ = kEditorStartWidth, height_ = kEditorStartHeight;
  RgbaImage pixels_;
  bool windowOrder_ = false;  // pixels_ holds the window's bytes of a finished frame
};

// The opaque BGRA bytes of n RGBA pixels, written with the fastest of the paths below that the
// processor runs. rgba and bgra may be the same buffer: every path reads a block of pixels
// before it writes it.
void rgbaToOpaqueBgra(const uint8_t* rgba, uint8_t* bgra, int64_t n);

// The ways of that copy, which all give the same bytes: one pixel at a time (every processor),
// four at a time with SSE2 (every x86-64 processor) or with SSSE3's byte shuffle, and eight at a
// time with AVX2's.
enum class PixelCopyPath { Portable, Sse2, Ssse3, Avx2 };

// The paths this processor runs, slowest first.
std::vector<PixelCopyPath> availablePixelCopyPaths();

// The copy through one path (one the processor lacks falls back to a slower one).
void rgbaToOpaqueBgraOn(PixelCopyPath path, const uint8_t* rgba, uint8_t* bgra, int64_t n);

}  // namespace pinmark
