// The Community page's card grid: one card per listed crosshair with its preview, game tag,
// name, author and code, description, like and import buttons. Cards are clipped to the band
// below the toolbar and take presses only there; their texts and previews are laid out once
// per list and card width (community_layout.h).
#include <algorithm>
#include <cstring>
#include <string>

#include "editor/community_layout.h"
#include "editor/community_parts.h"
#include "editor/editor.h"
#include "editor/ops/community_ops.h"
#include "render/crosshair_renderer.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

// Copies an opaque picture to (x, y), within dst's bounds.
void copyInto(const RgbaView& dst, const RgbaImage& img, int64_t x, int64_t y) {
  const Bounds& b = dst.bounds;
  const int64_t x0 = std::max(x, b.min.x), x1 = std::min(x + img.width(), b.max.x);
  const int64_t y0 = std::max(y, b.min.y), y1 = std::min(y + img.height(), b.max.y);
  if (x0 >= x1 || y0 >= y1) return;
  const auto bytes = static_cast<size_t>((x1 - x0) * 4);
  for (int64_t row = y0; row < y1; ++row) {
    const uint8_t* src = img.data() + (row - y) * img.stride() + (x0 - x) * 4;
    std::memcpy(dst.at(x0, row), src, bytes);
  }
}

// One card; false when it switched the page (the grid is not drawn further).
bool drawCard(Editor& ed, const Ui& ui, size_t i, const Rect& card, CardEntry& entry) {
  const RgbaView& dst = ui.dst;
  const CommunityCrosshair& item = ed.commItems[i];
  const int64_t cx = card.x, cy = card.y, cw = card.w;
  const CardLayout l = cardLayout(card);
  const bool hovered = isHover(ui.in, l.opener);

  if (!entry.text) entry.text = layoutCardText(ui.fm, item, cw);
  if (entry.face.width() != cw) entry.face = renderCardFace(ed.renderer, ui, item, *entry.text, cw);
  copyInto(dst, entry.face, cx, cy);
  strokeRoundedRect(dst, cx, cy, cw, kCardHeight, 12, hovered ? ColorAccentBorder : ColorBorderMed);

  if (hovered && ui.in.justPressed) {
    ui.in.justPressed = false;
    ed.detailItem = item;
    ed.detailIdx = static_cast<int64_t>(i);
    ed.openModal(modal::kDetail);
  }

  const std::string likes = "\u2665 " + std::to_string(item.likesCount);
  if (drawPillButton(ui, l.likeButton, likes,
                     {.radius = 7,
                      .active = item.likedByMe,
                      .accent = item.likedByMe ? ColorDanger : ColorTextMuted})) {
    ui.in.justPressed = false;
    toggleLike(ed, item.id, static_cast<int64_t>(i));
  }
  if (drawPillButton(ui, l.importButton, "Import",
                     {.radius = 7, .active = true, .accent = ColorAccent})) {
    ui.in.justPressed = false;
    const CommunityCrosshair chosen = item;
    applyImportedCrosshair(ed, chosen);
    ed.activePage = kPageEditor;
    if (ed.input.focusedId == "comm_search") ed.input.focusedId.clear();
    ed.stillAnimating = true;
    return false;
  }
  return true;
}

// Faces more than two rows away from the shown ones are let go, so a long list scrolled
// through keeps only a few screens of pictures.
void forgetFarFaces(CommunityCards& cards, size_t first, size_t end, size_t columns) {
  const size_t keepFrom = first > 2 * columns ? first - 2 * columns : 0;
  const size_t keepTo = end + 2 * columns;
  for (size_t i = 0; i < cards.entries.size(); ++i) {
    if ((i < keepFrom || i >= keepTo) && cards.entries[i].face.width() > 0) {
      cards.entries[i].face = RgbaImage();
    }
  }
}

}  // namespace

void drawCommunityCards(Editor& ed, const Ui& ui, const Rect& area) {
  const int64_t x = area.x, y = area.y, h = area.h;
  const Rect band = gridBand(area);
  const Ui inBand = ui.clipped(band);
  MouseHidden away(ui.in, !isHover(ui.in, band));

  const CardGrid grid = cardGridFor(area.w);
  CommunityCards& cards = cardsFor(ed.commCards, ed.commListGen, grid.cardW, ed.commItems.size());
  const int64_t scroll = ed.commScrollY;
  // Rows wholly above the band are skipped without a look.
  const int64_t firstRow = std::max<int64_t>(0, (scroll - kCardHeight) / kRowPitch);
  const size_t first = static_cast<size_t>(firstRow * grid.columns);
  size_t end = first;
  for (size_t i = first; i < ed.commItems.size(); ++i, end = i) {
    const Rect card = cardRect(grid, x, y, i, scroll);
    if (card.y > y + h - 8) break;
    if (card.bottom() < band.y) continue;
    if (!drawCard(ed, inBand, i, card, cards.entries[i])) return;
  }
  forgetFarFaces(cards, first, end, static_cast<size_t>(grid.columns));
}

}  // namespace pinmark
