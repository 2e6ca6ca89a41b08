// The preset menu that drops from the command bar: the built-in presets in their fixed order,
// then the user's own presets sorted by name, each with rename and delete buttons, and below them
// the "Copy as game code" row. A menu taller than the window shows what fits of the list and
// scrolls it with the wheel; the footer row stays in place.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/checked_math.h"
#include "editor/editor.h"
#include "editor/fitted_text.h"
#include "editor/frame_parts.h"
#include "editor/game_codes.h"
#include "editor/preset_menu_layout.h"
#include "editor/preset_names.h"
#include "editor/preset_store.h"
#include "ui/icons.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

// What a press on the menu asked for; carried out once the rows are drawn, so the list is not
// changed while it is being walked.
enum class MenuAction { None, LoadBuiltIn, LoadOwn, Rename, Delete, CopyGameCode };

struct RowPlace {
  Rect row;       // the row's fill and hover area
  bool hovered;   // the mouse is on the row and on the visible part of the menu
  bool isActive;  // the row shows the active preset
};

RowPlace placeRow(const Editor& ed, const Ui& ui, const Rect& view, const Rect& row,
                  std::string_view name) {
  return RowPlace{row, isHover(ui.in, row) && isHover(ui.in, view), ed.State.ActivePreset == name};
}

void drawRowFill(const Ui& ui, const RowPlace& p) {
  if (p.isActive) {
    fillRoundedRect(ui.dst, p.row.X, p.row.Y, p.row.W, p.row.H, 7, ColorActiveTabBg);
  } else if (p.hovered) {
    fillRoundedRect(ui.dst, p.row.X, p.row.Y, p.row.W, p.row.H, 7, ColorHoverBg);
  }
}

// The rename and delete buttons of an own row; sets action on a press of either.
void drawOwnRowButtons(const Ui& ui, const Rect& view, const Rect& row, bool rowHovered,
                       MenuAction& action) {
  const Rect rename = PresetMenuLayout::renameButton(row);
  const Rect del = PresetMenuLayout::deleteButton(row);
  const bool renameHover = isHover(ui.in, rename) && isHover(ui.in, view);
  const bool deleteHover = isHover(ui.in, del) && isHover(ui.in, view);
  const Point pencil = rename.center();

  if (renameHover) {
    fillRoundedRect(ui.dst, rename.X, rename.Y, rename.W, rename.H, 6, ColorWarnSoft);
    drawPencilIcon(ui.dst, pencil.X, pencil.Y, ColorWarn);
    if (ui.in.JustPressed) action = MenuAction::Rename;
  } else if (rowHovered) {
    drawPencilIcon(ui.dst, pencil.X, pencil.Y, ColorTextDim);
  }

  if (deleteHover) {
    fillRoundedRect(ui.dst, del.X, del.Y, del.W, del.H, 6, ColorDangerSoft);
    ui.fm.DrawTextCentered(ui.dst, "x", 11, true, del.X, del.Y, del.W, del.H, ColorDanger);
    if (ui.in.JustPressed) action = MenuAction::Delete;
  } else if (rowHovered) {
    ui.fm.DrawTextCentered(ui.dst, "x", 11, false, del.X, del.Y, del.W, del.H, ColorTextDim);
  }
}

void drawScrollBar(const Ui& ui, const PresetMenuLayout& l) {
  const Rect& track = l.scrollTrack;
  const Rect& thumb = l.scrollThumb;
  if (track.H <= 0) return;
  fillRoundedRect(ui.dst, track.X, track.Y, track.W, track.H, 1, Color{255, 255, 255, 10});
  fillRoundedRect(ui.dst, thumb.X, thumb.Y, thumb.W, thumb.H, 1, Color{255, 255, 255, 60});
}

}  // namespace

PresetMenuLayout editorPresetMenuLayout(const Editor& ed, const Rect& commandBar, int64_t winH) {
  return presetMenuLayout(commandBar, winH, ed.State.CustomPresets.size(), ed.presetMenuScroll);
}

void drawPresetDropdownMenu(Editor& ed, const Ui& ui, const PresetMenuLayout& l) {
  const Rect& menu = l.menu;
  ed.presetMenuScroll = l.scroll;
  ed.presetMenuShownRect = menu;

  const Rect& sh = l.shadow;
  fillShadowUnder(ui.dst, sh, 12, Color{0, 0, 0, 165}, menu, 12);
  fillRoundedRect(ui.dst, menu.X, menu.Y, menu.W, menu.H, 12, ColorHeaderBg);
  strokeRoundedRect(ui.dst, menu.X, menu.Y, menu.W, menu.H, 12, ColorBorderMed);

  const Rect& view = l.view;
  const Ui cu = ui.clipped(view);
  cu.fm.DrawTextMidY(cu.dst, "DEFAULT PRESETS", 10, true, l.defaultsLabel.X, l.defaultsLabel.Y,
                     ColorTextDim);

  MenuAction action = MenuAction::None;
  std::string_view actionName;

  for (size_t i = 0; i < l.builtInRows.size(); ++i) {
    const std::string_view name = DefaultPresetOrder[i];
    const RowPlace p = placeRow(ed, cu, view, l.builtInRows[i], name);
    drawRowFill(cu, p);
    const Color c = p.isActive ? ColorAccent : p.hovered ? ColorText : ColorTextSoft;
    const Point at = l.nameAt(p.row);
    drawTextFittedMidY(cu, name, {.size = 12, .bold = p.isActive, .maxWidth = l.builtInTextW}, at.X,
                       at.Y, c);
    if (p.hovered && ui.in.JustPressed) {
      action = MenuAction::LoadBuiltIn;
      actionName = name;
    }
  }

  if (l.ownCount > 0) {
    cu.fm.DrawTextMidY(cu.dst, "MY PRESETS", 10, true, l.ownLabel.X, l.ownLabel.Y, ColorTextDim);
    // In natural order ("Custom 2" before "Custom 10"); the list is kept between frames.
    thread_local std::vector<const std::string*> names;
    names.clear();
    for (const auto& entry : ed.State.CustomPresets)
      names.push_back(&entry.first);
    std::sort(names.begin(), names.end(),
              [](const std::string* a, const std::string* b) { return presetNameLess(*a, *b); });
    int64_t i = 0;
    for (const std::string* ownName : names) {
      const std::string& name = *ownName;
      const Rect row = l.ownRow(i++);
      // Rows wholly outside the visible part are neither drawn nor pressed.
      if (row.bottom() >= view.Y && row.Y <= view.bottom()) {
        const RowPlace p = placeRow(ed, cu, view, row, name);
        drawRowFill(cu, p);
        const Point at = l.nameAt(row);
        drawTextFittedMidY(cu, name, {.size = 12, .bold = p.isActive, .maxWidth = l.ownTextW}, at.X,
                           at.Y, p.isActive ? ColorAccent : ColorTextSoft);
        MenuAction rowAction = MenuAction::None;
        drawOwnRowButtons(cu, view, row, p.hovered, rowAction);
        if (rowAction == MenuAction::None && p.hovered && ui.in.JustPressed) {
          rowAction = MenuAction::LoadOwn;
        }
        if (rowAction != MenuAction::None) {
          action = rowAction;
          actionName = name;
        }
      }
    }
  }
  drawScrollBar(ui, l);

  FillRectBlend(ui.dst, l.footerLine.X, l.footerLine.Y, l.footerLine.W, l.footerLine.H,
                ColorBorderSubtle);
  const bool footerHover = isHover(ui.in, l.footerRow);
  if (footerHover) {
    fillRoundedRect(ui.dst, l.footerRow.X, l.footerRow.Y, l.footerRow.W, l.footerRow.H, 7,
                    ColorHoverBg);
  }
  const Point footerAt = l.nameAt(l.footerRow);
  drawTextFittedMidY(ui, "Copy as game code",
                     {.size = 12, .bold = false, .maxWidth = l.builtInTextW}, footerAt.X,
                     footerAt.Y, footerHover ? ColorText : ColorTextSoft);
  if (footerHover && ui.in.JustPressed) action = MenuAction::CopyGameCode;

  if (action != MenuAction::None) {
    ui.in.JustPressed = false;
    const std::string name(actionName);  // the list may change below
    switch (action) {
      case MenuAction::LoadBuiltIn:
      case MenuAction::LoadOwn:
        (void)activatePreset(ed, name, action == MenuAction::LoadBuiltIn);
        ed.PresetMenuOpen = false;
        break;
      case MenuAction::Rename:
        openRenameModal(ed, name);  // closes the menu
        break;
      case MenuAction::Delete:
        deletePreset(ed, name);  // the menu stays open
        break;
      case MenuAction::CopyGameCode:
        openGameCodeDialog(ed);  // closes the menu
        break;
      case MenuAction::None:
        break;
    }
  }

  // A press that nothing took closes the menu when it lies outside it.
  if (ui.in.JustPressed && !isHover(ui.in, menu)) ed.PresetMenuOpen = false;
}

bool scrollPresetMenu(Editor& ed, int64_t delta) {
  if (!ed.PresetMenuOpen || ed.ActivePage != kPageEditor) return false;
  const Rect& shown = ed.presetMenuShownRect;
  if (shown.W <= 0 || !isHover(ed.Input, shown)) return false;
  const int64_t own =
      static_cast<int64_t>(std::min<size_t>(ed.State.CustomPresets.size(), INT32_MAX));
  const double maxScroll =
      static_cast<double>(std::max<int64_t>(presetMenuFullHeight(own) - shown.H, 0));
  // 48 pixels for one notch, as the settings body scrolls.
  const double next = ed.presetMenuScroll - 0.4 * static_cast<double>(delta);
  ed.presetMenuScroll = std::clamp(next, 0.0, maxScroll);
  return true;
}

}  // namespace pinmark
