// The crosshair detail dialog's content: a large preview of a community crosshair with its game
// tag, author, share code and counts, its description, and the like and import buttons. Every
// text comes from the service, so each is bounded and kept inside the dialog.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "api/catalog.h"
#include "base/text.h"
#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/service_text.h"
#include "editor/editor.h"
#include "editor/fitted_text.h"
#include "editor/ops/community_ops.h"
#include "render/crosshair_renderer.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/text_fit.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

constexpr int64_t kDetailDialogW = 460;
constexpr int64_t kInfoX = 174;  // the column beside the preview
constexpr int64_t kInfoW = 262;  // ... and its width, up to 24 pixels from the right edge
constexpr int64_t kDescW = 388;  // the description's wrapping width

void drawGameBadge(const Ui& ui, std::string_view gameTag, int64_t mx, int64_t my) {
  const std::string tag = GameBadge(boundedServiceText(gameTag, kServiceLineBytes));
  // An overlong tag is shortened so that the badge ends inside the dialog.
  const std::string shown = truncateText(ui.fm, tag, 10, true, kInfoW - 16);
  const int64_t t = ui.fm.MeasureStyled(shown, 10, true).w;
  const Rect box{mx + kInfoX, my + 70, t + 16, 20};
  fillRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 6, ColorPurpleSoft);
  strokeRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 6, ColorPurpleOutline);
  ui.fm.DrawTextCentered(ui.dst, shown, 10, true, box.X, box.Y, box.W, box.H, ColorPurple);
}

void drawDescriptionCard(const Ui& ui, std::string_view description, int64_t mx, int64_t my) {
  const Rect card{mx + 24, my + 216, 412, 86};
  fillRoundedRect(ui.dst, card.X, card.Y, card.W, card.H, 10, ColorCardBg);
  strokeRoundedRect(ui.dst, card.X, card.Y, card.W, card.H, 10, ColorBorderSubtle);
  ui.fm.DrawTextMidY(ui.dst, "DESCRIPTION", 10, true, mx + 36, my + 232, ColorTextDim);

  const std::string text =
      boundedServiceText(TrimUnicodeSpace(description), kServiceParagraphBytes);
  const std::string_view trimmed = TrimUnicodeSpace(text);
  if (trimmed.empty()) {
    ui.fm.DrawTextMidY(ui.dst, "No description provided.", 12, false, mx + 36, my + 256,
                       ColorNoDescription);
    return;
  }
  // A single word wider than the card is cut at the card's edge.
  const Ui inside = ui.clipped(card.inset(1));
  const std::vector<std::string> lines = wrapTextLines(ui.fm, trimmed, 12, kDescW, 3);
  for (size_t k = 0; k < lines.size(); ++k) {
    ui.fm.DrawTextMidY(inside.dst, lines[k], 12, false, mx + 36,
                       my + 254 + 17 * static_cast<int64_t>(k), ColorTextSoft);
  }
}

}  // namespace

void drawDetailDialog(Editor& ed, const Ui& ui, int64_t mx, int64_t my) {
  if (!ed.detailItem) return;
  const CommunityCrosshair& item = *ed.detailItem;

  const Rect preview{mx + 24, my + 68, 132, 132};
  drawCrosshairPreviewBg(ui, preview, 12);
  // A large crosshair stays inside its preview.
  ed.Renderer.DrawCrosshair(ui.clipped(preview).dst, item.ParsedConfig, mx + 90, my + 134, 1.5);

  if (!item.GameTag.empty()) drawGameBadge(ui, item.GameTag, mx, my);
  drawTextFittedMidY(ui, "Author: " + boundedServiceText(item.Author, kServiceLineBytes),
                     {.size = 12, .bold = false, .maxWidth = kInfoW}, mx + kInfoX, my + 110,
                     ColorTextSoft);
  // The share code is never shortened; one longer than any real code ends at the panel's edge.
  const Ui panel = ui.clipped(Rect{mx + 1, my + 1, kDetailDialogW - 2, 388});
  ui.fm.DrawTextMidY(panel.dst, "Share Code: " + boundedServiceText(item.ShareCode, 256), 12, true,
                     mx + kInfoX, my + 134, ColorAccent);
  // Counts no real crosshair reaches are shortened like the author.
  drawTextFittedMidY(
      ui,
      "\xE2\x99\xA5 " + std::to_string(item.LikesCount) + " likes   \xE2\x80\xA2   " +
          std::to_string(item.DownloadsCount) + " imports",
      {.size = 11, .bold = false, .maxWidth = kInfoW}, mx + kInfoX, my + 160, ColorTextDim);

  drawDescriptionCard(ui, item.Description, mx, my);
  FillRectBlend(ui.dst, mx + 1, my + 328, kDetailDialogW - 2, 1, ColorBorderSubtle);

  // The pill's label is bold while liked; a count too long for the pill is shortened.
  const std::string like =
      truncateText(ui.fm, "\xE2\x99\xA5 Like (" + std::to_string(item.LikesCount) + ")", 12,
                   item.LikedByMe, 118 - 12);
  if (drawPillButton(ui, Rect{mx + 24, my + 342, 118, 34}, like,
                     {.radius = 8,
                      .active = item.LikedByMe,
                      .accent = item.LikedByMe ? ColorDanger : ColorTextSoft})) {
    ui.in.JustPressed = false;
    toggleLike(ed, item.ID, ed.detailIdx);  // signed out, this opens the account dialog
    return;
  }
  if (drawGradientButton(ui, Rect{mx + 264, my + 342, 172, 34}, 8, "Import Crosshair", 12)) {
    ui.in.JustPressed = false;
    const CommunityCrosshair chosen = item;
    applyImportedCrosshair(ed, chosen);
    ed.closeModal();
    ed.ActivePage = kPageEditor;
  }
}

}  // namespace pinmark
