// Where the pages sit below the header: the Community page's area, and the Editor page's
// preview card and settings card side by side. A pure function of the window size.
#pragma once

#include <cstdint>

#include "render/pixels.h"

namespace pinmark {

// The corner radius of the Editor page's two cards.
inline constexpr int64_t kCardRadius = 16;

struct PageLayout {
  Rect page;      // everything below the header (the Community page)
  Rect preview;   // the Editor page's preview card
  Rect settings;  // and its settings card (no width left in a window too narrow for both)
};

PageLayout pageLayout(int64_t w, int64_t h);

}  // namespace pinmark
