// The editor window's buffers and the copy of a frame into the window's byte order.
#include "host/editor_frame.h"

#include <bit>
#include <cstring>

namespace pinmark {

namespace {

constexpr int64_t kMinimumEdge = 10;

static_assert(std::endian::native == std::endian::little, "pixel words are read little-endian");

}  // namespace

EditorFrame::EditorFrame()
    : rgba_(kEditorStartWidth, kEditorStartHeight),
      bgra_(static_cast<size_t>(kEditorStartWidth * kEditorStartHeight * 4)) {}

bool EditorFrame::resize(int64_t w, int64_t h) {
  if (w < kMinimumEdge || h < kMinimumEdge) return false;
  if (w == rgba_.width() && h == rgba_.height()) return false;
  rgba_ = RgbaImage(w, h);
  bgra_.assign(static_cast<size_t>(w * h * 4), 0);
  return true;
}

void EditorFrame::convert() {
  RgbaToOpaqueBgra(rgba_.data(), bgra_.data(), rgba_.width() * rgba_.height());
}

void RgbaToOpaqueBgra(const uint8_t* rgba, uint8_t* bgra, int64_t n) {
  // Whole pixels as 32-bit words (bytes R, G, B, A in memory, little-endian): swap the first
  // and third byte and set the fourth. The loop vectorises.
  for (int64_t i = 0; i < n; ++i) {
    uint32_t v;
    std::memcpy(&v, rgba + i * 4, 4);
    const uint32_t out =
        (v & 0x0000FF00u) | ((v & 0x000000FFu) << 16) | ((v >> 16) & 0xFFu) | 0xFF000000u;
    std::memcpy(bgra + i * 4, &out, 4);
  }
}

}  // namespace pinmark
