// The dialogs' layout functions over a table of dialogs and window sizes: each panel centred in
// the window, every part inside its panel and below the title row, and no two controls (the
// parts a press goes to) on top of each other.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/dialogs/detail_dialog_layout.h"
#include "editor/dialogs/game_code_dialog_layout.h"
#include "editor/dialogs/login_dialog_layout.h"
#include "editor/dialogs/modal_frame_layout.h"
#include "editor/dialogs/profile_dialog_layout.h"
#include "editor/dialogs/rename_dialog_layout.h"
#include "editor/dialogs/settings_dialog_about_layout.h"
#include "editor/dialogs/settings_dialog_account_layout.h"
#include "editor/dialogs/settings_dialog_hotkeys_layout.h"
#include "editor/dialogs/settings_dialog_layout.h"
#include "editor/dialogs/settings_dialog_overlay_layout.h"
#include "editor/dialogs/share_dialog_layout.h"
#include "editor/editor.h"
#include "render/pixels.h"

namespace pinmark {
namespace {

// A dialog's frame, its controls and its other parts in one window size; on the settings
// dialog, also the parts of one page and the area they keep to.
struct DialogParts {
  ModalFrameLayout frame;
  std::vector<Rect> controls;
  std::vector<Rect> others;
  std::vector<Rect> pageParts;  // (also listed among the controls or the others)
  Rect pageArea;
};

DialogParts makeParts(const ModalFrameLayout& frame, std::vector<Rect> controls,
                      std::vector<Rect> others) {
  DialogParts p;
  p.frame = frame;
  p.controls = std::move(controls);
  p.others = std::move(others);
  return p;
}

struct DialogCase {
  const char* name;
  std::function<DialogParts(int64_t, int64_t)> parts;
};

DialogParts loginParts(int64_t w, int64_t h, bool createAccount) {
  const LoginDialogLayout l = loginDialogLayout(w, h, createAccount, 14);
  DialogParts p = makeParts(
      l.frame, {l.tabs[0], l.tabs[1], l.ident.box, l.password.box, l.mainButton, l.google},
      {l.tabLine, l.orLabel, l.separatorLeft, l.separatorRight});
  if (createAccount) p.controls.push_back(l.email.box);
  return p;
}

// The settings dialog showing one page: the navigation items, Close and the page's controls as
// controls; the navigation column and the page's cards as other parts.
DialogParts settingsParts(int64_t w, int64_t h,
                          const std::function<void(const Rect&, DialogParts&)>& page) {
  const SettingsDialogLayout l = settingsDialogLayout(w, h, kNavPageCount);
  DialogParts p =
      makeParts(l.frame, l.navItems, {l.column, l.columnFoot, l.columnCorner, l.columnEdge});
  p.controls.push_back(l.close);
  p.pageArea = l.page;
  const size_t controls = p.controls.size(), others = p.others.size();
  page(l.page, p);
  p.pageParts.assign(p.controls.begin() + static_cast<std::ptrdiff_t>(controls), p.controls.end());
  p.pageParts.insert(p.pageParts.end(), p.others.begin() + static_cast<std::ptrdiff_t>(others),
                     p.others.end());
  // The items stay in the navigation column, the page right of it and above Close.
  for (const Rect& item : l.navItems) {
    EXPECT_TRUE(item.x >= l.column.x && item.right() <= l.columnEdge.x &&
                item.bottom() <= l.columnFoot.bottom())
        << item.y;
  }
  EXPECT_GE(l.page.x, l.columnEdge.right());
  EXPECT_LE(l.page.bottom(), l.close.y);
  return p;
}

const DialogCase kDialogs[] = {
    {"rename",
     [](int64_t w, int64_t h) {
       const RenameDialogLayout l = renameDialogLayout(w, h);
       return makeParts(l.frame, {l.field, l.cancel, l.save}, {l.footerDivider});
     }},
    {"login, Sign In", [](int64_t w, int64_t h) { return loginParts(w, h, false); }},
    {"login, Create Account", [](int64_t w, int64_t h) { return loginParts(w, h, true); }},
    {"share",
     [](int64_t w, int64_t h) {
       const ShareDialogLayout l = shareDialogLayout(w, h);
       DialogParts p = makeParts(l.frame, {l.nameField, l.descBox, l.cancel, l.publish},
                                 {l.card, l.thumbnail, l.footerDivider});
       p.controls.insert(p.controls.end(), l.games.begin(), l.games.end());
       return p;
     }},
    {"detail",
     [](int64_t w, int64_t h) {
       const DetailDialogLayout l = detailDialogLayout(w, h);
       return makeParts(l.frame, {l.like, l.import}, {l.preview, l.descCard, l.footerDivider});
     }},
    {"profile",
     [](int64_t w, int64_t h) {
       const ProfileDialogLayout l = profileDialogLayout(w, h);
       DialogParts p = makeParts(l.frame, {l.viewUploads}, {l.avatar});
       for (const ProfileDialogLayout::StatCard& s : l.stats)
         p.controls.push_back(s.card);  // the cards take no press, but must not overlap either
       return p;
     }},
    {"settings, Overlay",
     [](int64_t w, int64_t h) {
       return settingsParts(w, h, [](const Rect& page, DialogParts& p) {
         const OverlayPageLayout l = overlayPageLayout(page);
         p.controls.insert(p.controls.end(), {l.sliders[0], l.sliders[1], l.reset});
         p.others.push_back(l.note);
       });
     }},
    {"settings, Hotkeys",
     [](int64_t w, int64_t h) {
       return settingsParts(w, h, [](const Rect& page, DialogParts& p) {
         const HotkeysPageLayout l = hotkeysPageLayout(page);
         p.controls.insert(p.controls.end(), l.actions.begin(), l.actions.end());
         p.controls.insert(p.controls.end(), {l.aimButton, l.aimMode});
         p.others.push_back(l.aim);
         EXPECT_TRUE(l.aimButton.x >= l.aim.x && l.aimMode.right() <= l.aim.right());
       });
     }},
    {"settings, Account",
     [](int64_t w, int64_t h) {
       return settingsParts(w, h, [](const Rect& page, DialogParts& p) {
         const AccountPageLayout l = accountPageLayout(page);
         p.controls.insert(p.controls.end(), {l.sync, l.signOut});
         p.others.insert(p.others.end(), {l.userCard, l.guestCard, l.signIn});
         EXPECT_GE(l.sync.y, l.userCard.bottom());
         EXPECT_GE(l.signIn.y, l.guestCard.bottom());
       });
     }},
    {"settings, About",
     [](int64_t w, int64_t h) {
       return settingsParts(w, h, [](const Rect& page, DialogParts& p) {
         p.others.push_back(aboutPageLayout(page).card);
       });
     }},
    {"game code",
     [](int64_t w, int64_t h) {
       const GameCodeDialogLayout l = gameCodeDialogLayout(w, h);
       DialogParts p = makeParts(l.frame, {}, {l.footerDivider});
       for (const GameCodeDialogLayout::Section& s : l.sections) {
         p.controls.push_back(s.box);  // a box that grew into the next section shows here
         p.controls.push_back(s.copy);
       }
       return p;
     }},
};

bool inside(const Rect& r, const Rect& outer) {
  return r.x >= outer.x && r.y >= outer.y && r.right() <= outer.right() &&
         r.bottom() <= outer.bottom();
}

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST(DialogLayouts, PanelsAreCentredAndTheirPartsStayInsideWithoutOverlapping) {
  const std::pair<int64_t, int64_t> sizes[] = {{960, 620}, {961, 621}, {1280, 720}, {1919, 1079}};
  for (const DialogCase& d : kDialogs) {
    for (const auto& [w, h] : sizes) {
      SCOPED_TRACE(std::string(d.name) + " in " + std::to_string(w) + "x" + std::to_string(h));
      const DialogParts p = d.parts(w, h);
      const Rect& panel = p.frame.panel;
      // Centred: the room left over is split evenly, the odd pixel going right and down.
      const int64_t left = panel.x, right = w - panel.right();
      const int64_t top = panel.y, bottom = h - panel.bottom();
      EXPECT_TRUE(right == left || right == left + 1) << left << " " << right;
      EXPECT_TRUE(bottom == top || bottom == top + 1) << top << " " << bottom;

      // The close button sits in the title row, everything else below it inside the outline.
      const Rect inner = panel.inset(1);
      const int64_t below = p.frame.titleDivider.bottom();
      EXPECT_TRUE(inside(p.frame.close, inner));
      EXPECT_LE(p.frame.close.bottom(), p.frame.titleDivider.y);
      EXPECT_TRUE(inside(p.frame.titleDivider, inner));
      for (const std::vector<Rect>* parts : {&p.controls, &p.others}) {
        for (const Rect& r : *parts) {
          EXPECT_TRUE(inside(r, inner)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
          EXPECT_GE(r.y, below) << r.x << "," << r.y;
        }
      }
      for (const Rect& r : p.pageParts) {
        EXPECT_TRUE(inside(r, p.pageArea)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
      }
      for (size_t i = 0; i < p.controls.size(); ++i) {
        EXPECT_GT(p.controls[i].w, 0) << i;
        EXPECT_GT(p.controls[i].h, 0) << i;
        for (size_t j = i + 1; j < p.controls.size(); ++j) {
          EXPECT_FALSE(overlap(p.controls[i], p.controls[j])) << i << " and " << j;
        }
      }
    }
  }
}

}  // namespace
}  // namespace pinmark
