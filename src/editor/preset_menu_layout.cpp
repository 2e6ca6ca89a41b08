// The preset menu's rectangles for a selector, a window height, a list length and a scroll.
#include "editor/preset_menu_layout.h"

#include <algorithm>

#include "base/checked_math.h"
#include "editor/header_layout.h"

namespace pinmark {

namespace {

constexpr int64_t kMinMenuWidth = 260;
constexpr int64_t kRowPitch = 34, kRowHeight = 32;
constexpr int64_t kFirstRowOffset = 30;  // from the list's top to the first row's top
constexpr int64_t kBottomMargin = 10;    // kept free below a menu cut by the window's bottom
constexpr int64_t kMinVisibleHeight = 72;
constexpr int64_t kScrollInset = 4;    // a scrolled list is cut this far inside the menu's edges
constexpr int64_t kFooterHeight = 40;  // the divider, the footer row and the margins around it

Rect rowAt(const Rect& menu, int64_t top) {
  return Rect{menu.x + 6, top, menu.w - 12, kRowHeight};
}

}  // namespace

Rect PresetMenuLayout::ownRow(int64_t i) const {
  return rowAt(menu, saturatingAdd(ownTop, saturatingMul(i, kRowPitch)));
}

Rect PresetMenuLayout::renameButton(const Rect& row) {
  return Rect{row.right() - 52, row.y + 4, 22, 24};
}

Rect PresetMenuLayout::deleteButton(const Rect& row) {
  return Rect{row.right() - 26, row.y + 4, 22, 24};
}

int64_t presetMenuFullHeight(int64_t ownCount) {
  if (ownCount == 0) return kPresetMenuBuiltInRows * kRowPitch + 38 + kFooterHeight;
  return saturatingAdd(saturatingMul(kPresetMenuBuiltInRows + ownCount, kRowPitch),
                       64 + kFooterHeight);
}

PresetMenuLayout presetMenuLayout(const Rect& commandBar, int64_t winH, size_t ownCount,
                                  double scroll) {
  PresetMenuLayout l;
  l.ownCount = static_cast<int64_t>(std::min<size_t>(ownCount, INT32_MAX));
  l.fullHeight = presetMenuFullHeight(l.ownCount);
  const int64_t x = commandBar.x, y = kMenuTop;
  const int64_t room = saturatingSub(saturatingSub(winH, y), kBottomMargin);
  const int64_t shown = std::min(l.fullHeight, std::max(room, kMinVisibleHeight + kFooterHeight));
  const int64_t m = std::max(commandBar.w, kMinMenuWidth);
  l.menu = Rect{x, y, m, shown};
  l.shadow = Rect{x + 3, y + 6, m, shown};
  l.maxScroll = l.fullHeight - shown;
  l.scroll = std::clamp(scroll, 0.0, static_cast<double>(l.maxScroll));
  l.scrollY = roundToInt64(l.scroll);
  // The list scrolls above the footer, which stays at the menu's bottom.
  const int64_t listShown = shown - kFooterHeight;
  const Rect list{x, y, m, listShown};
  l.view = l.maxScroll > 0 ? list.inset(0, kScrollInset) : list;
  l.footerLine = Rect{x + 10, y + listShown, m - 20, 1};
  l.footerRow = rowAt(l.menu, y + listShown + 4);
  const int64_t trackH = l.view.h - 4;
  if (l.maxScroll > 0 && trackH > 0) {
    l.scrollTrack = Rect{l.view.right() - 5, l.view.y + 2, 3, trackH};
    const int64_t thumbH = std::max<int64_t>(24, saturatingMul(trackH, l.view.h) / l.fullHeight);
    const double travel = static_cast<double>(std::max<int64_t>(trackH - thumbH, 0));
    const int64_t thumbY =
        l.scrollTrack.y + static_cast<int64_t>(travel * static_cast<double>(l.scrollY) /
                                               static_cast<double>(l.maxScroll));
    l.scrollThumb = Rect{l.scrollTrack.x, thumbY, 3, std::min(thumbH, trackH)};
  }

  const int64_t top0 = y - l.scrollY;  // where the list's top is, scrolled
  l.defaultsLabel = Point{x + 14, top0 + 18};
  for (int64_t i = 0; i < kPresetMenuBuiltInRows; ++i) {
    l.builtInRows[static_cast<size_t>(i)] = rowAt(l.menu, top0 + kFirstRowOffset + i * kRowPitch);
  }
  const int64_t ownSection = top0 + kFirstRowOffset + kPresetMenuBuiltInRows * kRowPitch;
  l.ownLabel = Point{x + 14, ownSection + 14};
  l.ownTop = ownSection + 26;
  l.builtInTextW = m - 32;
  l.ownTextW = m - 82;  // clear of the row's two buttons
  return l;
}

}  // namespace pinmark
