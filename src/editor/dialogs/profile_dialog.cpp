// The profile dialog's content: the avatar and name of the signed-in user, three statistics
// cards (zeros until the profile request answers), and the button that leads to their uploads
// on the Community page.
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/service_text.h"
#include "editor/editor.h"
#include "editor/fitted_text.h"
#include "editor/ops/community_ops.h"
#include "ui/icons.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/text_fit.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

constexpr int64_t kProfileDialogW = 400;

// One statistics card: its number (shortened if a reply makes it wider than the card) over
// its label.
void drawStatCard(const Ui& ui, int64_t x, int64_t y, int64_t value, std::string_view label) {
  fillRoundedRect(ui.dst, x, y + 136, 110, 64, 10, ColorCardBg);
  strokeRoundedRect(ui.dst, x, y + 136, 110, 64, 10, ColorBorderMed);
  const std::string number = truncateText(ui.fm, std::to_string(value), 18, true, 110 - 8);
  ui.fm.DrawTextCentered(ui.dst, number, 18, true, x, y + 144, 110, 28, ColorAccent);
  ui.fm.DrawTextCentered(ui.dst, label, 11, false, x, y + 172, 110, 20, ColorTextDim);
}

}  // namespace

void drawProfileDialog(Editor& ed, const Ui& ui, int64_t mx, int64_t my) {
  fillRoundedRect(ui.dst, mx + 24, my + 70, 44, 44, 12, ColorAccentSoft);
  strokeRoundedRect(ui.dst, mx + 24, my + 70, 44, 44, 12, ColorAccentBorder);
  drawUserIcon(ui.dst, mx + 46, my + 92, ColorAccent);

  drawTextFittedMidY(ui, boundedServiceText(ed.State.AuthUser, kServiceLineBytes),
                     {.size = 15, .bold = true, .maxWidth = kProfileDialogW - 24 - 82}, mx + 82,
                     my + 84, ColorText);
  ui.fm.DrawTextMidY(ui.dst, "Pinmark Account", 11, false, mx + 82, my + 103, ColorTextDim);

  const UserProfile none;
  const UserProfile& p = ed.profileData ? *ed.profileData : none;
  drawStatCard(ui, mx + 24, my, p.TotalUploads, "Uploads");
  drawStatCard(ui, mx + 144, my, p.TotalLikes, "Likes");
  drawStatCard(ui, mx + 264, my, p.TotalDownloads, "Imports");

  if (drawPillButton(ui, Rect{mx + 24, my + 236, 352, 34}, "View My Uploads",
                     {.radius = 8, .active = true, .accent = ColorAccent})) {
    ui.in.JustPressed = false;
    ed.closeModal();
    ed.ActivePage = kPageCommunity;
    ed.commMode = 1;
    startCommunityFetch(ed);
  }
}

}  // namespace pinmark
