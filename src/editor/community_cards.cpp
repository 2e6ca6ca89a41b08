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

constexpr int64_t kHoverHeight = 186;  // the part of a card that opens it: all but the buttons
constexpr Color kNoDescription{71, 85, 105, 255};

// Copies an opaque picture to (x, y), within dst's bounds.
void copyInto(const RgbaView& dst, const RgbaImage& img, int64_t x, int64_t y) {
  const Bounds& b = dst.bounds;
  const int64_t x0 = std::max(x, b.Min.X), x1 = std::min(x + img.width(), b.Max.X);
  const int64_t y0 = std::max(y, b.Min.Y), y1 = std::min(y + img.height(), b.Max.Y);
  if (x0 >= x1 || y0 >= y1) return;
  const auto bytes = static_cast<size_t>((x1 - x0) * 4);
  for (int64_t row = y0; row < y1; ++row) {
    const uint8_t* src = img.data() + (row - y) * img.stride() + (x0 - x) * 4;
    std::memcpy(dst.at(x0, row), src, bytes);
  }
}

void drawCardTexts(const Ui& ui, const CardText& t, const Rect& card) {
  const RgbaView& dst = ui.dst;
  const int64_t cx = card.X, cy = card.Y, cw = card.W;
  if (!t.tag.empty()) {
    const Rect badge{cx + cw - t.tagW - 22, cy + 14, t.tagW + 10, 16};
    fillRoundedRect(dst, badge.X, badge.Y, badge.W, badge.H, 5, Color{0, 0, 0, 140});
    ui.fm.DrawTextCentered(dst, t.tag, 9, true, badge.X, badge.Y, badge.W, badge.H, ColorTextMuted);
  }
  ui.fm.DrawTextMidY(dst, t.name, 12, true, cx + 12, cy + 107, ColorText);
  ui.fm.DrawTextMidY(dst, t.byline, 10, false, cx + 12, cy + 125, ColorTextDim);
  if (t.desc.empty()) {
    ui.fm.DrawTextMidY(dst, "No description", 10, false, cx + 12, cy + 146, kNoDescription);
  }
  for (size_t k = 0; k < t.desc.size(); ++k) {
    ui.fm.DrawTextMidY(dst, t.desc[k], 10, false, cx + 12, cy + 146 + 14 * static_cast<int64_t>(k),
                       ColorTextMuted);
  }
}

// One card; false when it switched the page (the grid is not drawn further).
bool drawCard(Editor& ed, const Ui& ui, size_t i, const Rect& card, CardEntry& entry) {
  const RgbaView& dst = ui.dst;
  const CommunityCrosshair& item = ed.commItems[i];
  const int64_t cx = card.X, cy = card.Y, cw = card.W;
  const Rect hoverArea{cx, cy, cw, kHoverHeight};
  const bool hovered = isHover(ui.in, hoverArea);

  fillRoundedRect(dst, cx, cy, cw, kCardHeight, 12, ColorCardBg);
  strokeRoundedRect(dst, cx, cy, cw, kCardHeight, 12, hovered ? ColorAccentBorder : ColorBorderMed);

  if (entry.preview.width() != cw - 16) {
    entry.preview = renderCardPreview(ed.Renderer, ui, item.ParsedConfig, cw);
  }
  copyInto(dst, entry.preview, cx + 8, cy + 8);

  if (!entry.text) entry.text = layoutCardText(ui.fm, item, cw);
  drawCardTexts(ui, *entry.text, card);

  if (hovered && ui.in.JustPressed) {
    ui.in.JustPressed = false;
    ed.detailItem = item;
    ed.detailIdx = static_cast<int64_t>(i);
    ed.openModal(modal::kDetail);
  }

  const std::string likes = "\u2665 " + std::to_string(item.LikesCount);
  if (drawPillButton(ui, Rect{cx + 10, cy + 192, 62, 26}, likes,
                     {.radius = 7,
                      .active = item.LikedByMe,
                      .accent = item.LikedByMe ? ColorDanger : ColorTextMuted})) {
    ui.in.JustPressed = false;
    toggleLike(ed, item.ID, static_cast<int64_t>(i));
  }
  if (drawPillButton(ui, Rect{cx + 78, cy + 190, std::max<int64_t>(cw - 88, 0), 26}, "Import",
                     {.radius = 7, .active = true, .accent = ColorAccent})) {
    ui.in.JustPressed = false;
    const CommunityCrosshair chosen = item;
    applyImportedCrosshair(ed, chosen);
    ed.ActivePage = kPageEditor;
    if (ed.Input.FocusedID == "comm_search") ed.Input.FocusedID.clear();
    ed.stillAnimating = true;
    return false;
  }
  return true;
}

}  // namespace

void drawCommunityCards(Editor& ed, const Ui& ui, const Rect& area) {
  const int64_t x = area.X, y = area.Y, h = area.H;
  const Rect band{x, y + kGridTop, area.W, std::max<int64_t>(h - kGridTop, 0)};
  const Ui inBand = ui.clipped(band);
  MouseHidden away(ui.in, !isHover(ui.in, band));

  const CardGrid grid = cardGridFor(area.W);
  CommunityCards& cards = cardsFor(ed.commCards, ed.commListGen, grid.cardW, ed.commItems.size());
  const int64_t scroll = ed.commScrollY;
  // Rows wholly above the band are skipped without a look.
  const int64_t firstRow = std::max<int64_t>(0, (scroll - kCardHeight) / kRowPitch);
  for (size_t i = static_cast<size_t>(firstRow * grid.columns); i < ed.commItems.size(); ++i) {
    const Rect card = cardRect(grid, x, y, i, scroll);
    if (card.Y > y + h - 8) break;
    if (card.Y + kCardHeight < y + kGridTop) continue;
    if (!drawCard(ed, inBand, i, card, cards.entries[i])) break;
  }
}

}  // namespace pinmark
