// The page area and the Editor page's two cards for a window size.
#include "editor/page_layout.h"

#include <algorithm>

#include "editor/header_layout.h"

namespace pinmark {

PageLayout pageLayout(int64_t w, int64_t h) {
  PageLayout l;
  l.page = Rect{0, kHeaderHeight, w, h - kHeaderHeight};
  const int64_t sw = w < 1280 ? 248 : 280;
  l.preview = Rect{18, 70, sw, h - 86};
  l.settings = Rect{18 + sw + 16, 70, std::max<int64_t>(w - sw - 52, 0), h - 86};
  return l;
}

}  // namespace pinmark
