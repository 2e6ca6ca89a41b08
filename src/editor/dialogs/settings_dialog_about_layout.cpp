// The About page's rectangles in the page's area: rows 24 pixels apart.
#include "editor/dialogs/settings_dialog_about_layout.h"

namespace pinmark {

AboutPageLayout aboutPageLayout(const Rect& page) {
  AboutPageLayout l;
  l.card = Rect{page.x, page.y, page.w, 146};
  int64_t y = page.y + 16;
  for (AboutPageLayout::Row& row : l.rows) {
    row = {Point{page.x + 16, y}, Point{page.x + 110, y}};
    y += 24;
  }
  l.valueW = page.right() - 10 - l.rows[0].value.x;  // up to the card's right edge
  return l;
}

}  // namespace pinmark
