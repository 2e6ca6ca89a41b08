// The rounded-box pictures: a few per thread, each keyed by everything its pixels depend on.
#include "ui/rounded_box_cache.h"

#include <array>
#include <cstring>

#include "ui/primitives.h"

namespace pinmark {

namespace {

// Boxes up to this many pixels are kept; larger ones are drawn each time.
constexpr int64_t kMaxPixels = 128 * 64;
constexpr size_t kSlots = 48;

struct Key {
  int64_t w = 0, h = 0, r = 0;
  Color fill, outline;
  uint32_t under = 0;  // the value of every pixel under the box
  bool operator==(const Key&) const = default;
};

struct Slot {
  Key key;
  bool used = false;
  RgbaImage picture;
};

uint32_t pixelAt(const RgbaView& v, int64_t x, int64_t y) {
  uint32_t p;
  std::memcpy(&p, v.at(x, y), 4);
  return p;
}

// True when every pixel of box (inside v) has the value of its first one.
bool uniformUnder(const RgbaView& v, const Rect& box, uint32_t& value) {
  value = pixelAt(v, box.x, box.y);
  const uint64_t two = uint64_t{value} | (uint64_t{value} << 32);
  for (int64_t y = box.y; y < box.bottom(); ++y) {
    const uint8_t* p = v.at(box.x, y);
    int64_t i = 0;
    for (; i + 2 <= box.w; i += 2, p += 8) {
      uint64_t pair;
      std::memcpy(&pair, p, 8);
      if (pair != two) return false;
    }
    if (i < box.w) {
      uint32_t last;
      std::memcpy(&last, p, 4);
      if (last != value) return false;
    }
  }
  return true;
}

void drawDirect(const RgbaView& dst, const Rect& box, int64_t r, Color fill, Color outline) {
  fillRoundedRect(dst, box.x, box.y, box.w, box.h, r, fill);
  strokeRoundedRect(dst, box.x, box.y, box.w, box.h, r, outline);
}

}  // namespace

void fillAndStrokeRoundedRect(const RgbaView& dst, const Rect& box, int64_t r, Color fill,
                              Color outline) {
  const Bounds& b = dst.bounds;
  const bool inside = box.w > 0 && box.h > 0 && box.x >= b.min.x && box.y >= b.min.y &&
                      box.x <= b.max.x - box.w && box.y <= b.max.y - box.h;
  uint32_t under = 0;
  if (!inside || box.w * box.h > kMaxPixels || !uniformUnder(dst, box, under)) {
    drawDirect(dst, box, r, fill, outline);
    return;
  }
  thread_local std::array<Slot, kSlots> slots;
  thread_local size_t next = 0;
  const Key key{box.w, box.h, r, fill, outline, under};
  Slot* found = nullptr;
  for (Slot& s : slots) {
    if (s.used && s.key == key) {
      found = &s;
      break;
    }
  }
  if (!found) {
    // Drawn at the picture's origin over the same value: every pixel of the box depends only on
    // its place within the box and the value under it, so the picture holds the box's bytes.
    found = &slots[next];
    next = (next + 1) % kSlots;
    found->used = false;
    found->picture.reset(box.w, box.h);
    RgbaView view = found->picture.view();
    for (int64_t y = 0; y < box.h; ++y) {
      uint8_t* p = view.at(0, y);
      for (int64_t x = 0; x < box.w; ++x, p += 4)
        std::memcpy(p, &under, 4);
    }
    drawDirect(view, Rect{0, 0, box.w, box.h}, r, fill, outline);
    found->key = key;
    found->used = true;
  }
  const auto rowBytes = static_cast<size_t>(box.w * 4);
  for (int64_t y = 0; y < box.h; ++y)
    std::memcpy(dst.at(box.x, box.y + y), found->picture.data() + y * found->picture.stride(),
                rowBytes);
}

}  // namespace pinmark
