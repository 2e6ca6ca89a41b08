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
  return RowPlace{row, isHover(ui.in, row) && isHover(ui.in, view), ed.state.activePreset == name};
}

void drawRowFill(const Ui& ui, const RowPlace& p) {
  if (p.isActive) {
    fillRoundedRect(ui.dst, p.row.x, p.row.y, p.row.w, p.row.h, 7, ColorActiveTabBg);
  } else if (p.hovered) {
    fillRoundedRect(ui.dst, p.row.x, p.row.y, p.row.w, p.row.h, 7, ColorHoverBg);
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
    fillRoundedRect(ui.dst, rename.x, rename.y, rename.w, rename.h, 6, ColorWarnSoft);
    drawPencilIcon(ui.dst, pencil.x, pencil.y, ColorWarn);
    if (ui.in.justPressed) action = MenuAction::Rename;
  } else if (rowHovered) {
    drawPencilIcon(ui.dst, pencil.x, pencil.y, ColorTextDim);
  }

  if (deleteHover) {
    fillRoundedRect(ui.dst, del.x, del.y, del.w, del.h, 6, ColorDangerSoft);
    ui.fm.drawTextCentered(ui.dst, "x", 11, true, del.x, del.y, del.w, del.h, ColorDanger);
    if (ui.in.justPressed) action = MenuAction::Delete;
  } else if (rowHovered) {
    ui.fm.drawTextCentered(ui.dst, "x", 11, false, del.x, del.y, del.w, del.h, ColorTextDim);
  }
}

// The own presets' names in natural order ("Custom 2" before "Custom 10"). The order depends
// on the names alone, so it is kept with a copy of the names it was sorted from and sorted
// again only when they differ; the pointers are taken afresh from the map in every frame.
template <class Presets>
const std::vector<const std::string*>& naturalOrder(const Presets& presets) {
  thread_local std::vector<std::string> sortedFrom;  // the names in the map's order
  thread_local std::vector<size_t> order;            // positions in the map, sorted
  thread_local std::vector<const std::string*> inMapOrder, names;
  inMapOrder.clear();
  for (const auto& entry : presets)
    inMapOrder.push_back(&entry.first);
  const bool same = sortedFrom.size() == inMapOrder.size() &&
                    std::equal(sortedFrom.begin(), sortedFrom.end(), inMapOrder.begin(),
                               [](const std::string& a, const std::string* b) { return a == *b; });
  if (!same) {
    sortedFrom.clear();
    order.clear();
    for (size_t i = 0; i < inMapOrder.size(); ++i) {
      sortedFrom.push_back(*inMapOrder[i]);
      order.push_back(i);
    }
    std::sort(order.begin(), order.end(),
              [](size_t a, size_t b) { return presetNameLess(sortedFrom[a], sortedFrom[b]); });
  }
  names.clear();
  for (const size_t i : order)
    names.push_back(inMapOrder[i]);
  return names;
}

void drawScrollBar(const Ui& ui, const PresetMenuLayout& l) {
  const Rect& track = l.scrollTrack;
  const Rect& thumb = l.scrollThumb;
  if (track.h <= 0) return;
  fillRoundedRect(ui.dst, track.x, track.y, track.w, track.h, 1, Color{255, 255, 255, 10});
  fillRoundedRect(ui.dst, thumb.x, thumb.y, thumb.w, thumb.h, 1, Color{255, 255, 255, 60});
}

}  // namespace

PresetMenuLayout editorPresetMenuLayout(const Editor& ed, const Rect& commandBar, int64_t winH) {
  return presetMenuLayout(commandBar, winH, ed.state.customPresets.size(), ed.presetMenuScroll);
}

void drawPresetDropdownMenu(Editor& ed, const Ui& ui, const PresetMenuLayout& l) {
  const Rect& menu = l.menu;
  ed.presetMenuScroll = l.scroll;
  ed.presetMenuShownRect = menu;

  const Rect& sh = l.shadow;
  fillShadowUnder(ui.dst, sh, 12, Color{0, 0, 0, 165}, menu, 12);
  fillRoundedRect(ui.dst, menu.x, menu.y, menu.w, menu.h, 12, ColorHeaderBg);
  strokeRoundedRect(ui.dst, menu.x, menu.y, menu.w, menu.h, 12, ColorBorderMed);

  const Rect& view = l.view;
  const Ui cu = ui.clipped(view);
  cu.fm.drawTextMidY(cu.dst, "DEFAULT PRESETS", 10, true, l.defaultsLabel.x, l.defaultsLabel.y,
                     ColorTextDim);

  MenuAction action = MenuAction::None;
  std::string_view actionName;

  for (size_t i = 0; i < l.builtInRows.size(); ++i) {
    const std::string_view name = DefaultPresetOrder[i];
    const RowPlace p = placeRow(ed, cu, view, l.builtInRows[i], name);
    drawRowFill(cu, p);
    const Color c = p.isActive ? ColorAccent : p.hovered ? ColorText : ColorTextSoft;
    const Point at = l.nameAt(p.row);
    drawTextFittedMidY(cu, name, {.size = 12, .bold = p.isActive, .maxWidth = l.builtInTextW}, at.x,
                       at.y, c);
    if (p.hovered && ui.in.justPressed) {
      action = MenuAction::LoadBuiltIn;
      actionName = name;
    }
  }

  if (l.ownCount > 0) {
    cu.fm.drawTextMidY(cu.dst, "MY PRESETS", 10, true, l.ownLabel.x, l.ownLabel.y, ColorTextDim);
    const std::vector<const std::string*>& names = naturalOrder(ed.state.customPresets);
    int64_t i = 0;
    for (const std::string* ownName : names) {
      const std::string& name = *ownName;
      const Rect row = l.ownRow(i++);
      // Rows wholly outside the visible part are neither drawn nor pressed.
      if (row.bottom() >= view.y && row.y <= view.bottom()) {
        const RowPlace p = placeRow(ed, cu, view, row, name);
        drawRowFill(cu, p);
        const Point at = l.nameAt(row);
        drawTextFittedMidY(cu, name, {.size = 12, .bold = p.isActive, .maxWidth = l.ownTextW}, at.x,
                           at.y, p.isActive ? ColorAccent : ColorTextSoft);
        MenuAction rowAction = MenuAction::None;
        drawOwnRowButtons(cu, view, row, p.hovered, rowAction);
        if (rowAction == MenuAction::None && p.hovered && ui.in.justPressed) {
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

  fillRectBlend(ui.dst, l.footerLine.x, l.footerLine.y, l.footerLine.w, l.footerLine.h,
                ColorBorderSubtle);
  const bool footerHover = isHover(ui.in, l.footerRow);
  if (footerHover) {
    fillRoundedRect(ui.dst, l.footerRow.x, l.footerRow.y, l.footerRow.w, l.footerRow.h, 7,
                    ColorHoverBg);
  }
  const Point footerAt = l.nameAt(l.footerRow);
  drawTextFittedMidY(ui, "Copy as game code",
                     {.size = 12, .bold = false, .maxWidth = l.builtInTextW}, footerAt.x,
                     footerAt.y, footerHover ? ColorText : ColorTextSoft);
  if (footerHover && ui.in.justPressed) action = MenuAction::CopyGameCode;

  if (action != MenuAction::None) {
    ui.in.justPressed = false;
    const std::string name(actionName);  // the list may change below
    switch (action) {
      case MenuAction::LoadBuiltIn:
      case MenuAction::LoadOwn:
        (void)activatePreset(ed, name, action == MenuAction::LoadBuiltIn);
        ed.presetMenuOpen = false;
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
  if (ui.in.justPressed && !isHover(ui.in, menu)) ed.presetMenuOpen = false;
}

bool scrollPresetMenu(Editor& ed, int64_t delta) {
  if (!ed.presetMenuOpen || ed.activePage != kPageEditor) return false;
  const Rect& shown = ed.presetMenuShownRect;
  if (shown.w <= 0 || !isHover(ed.input, shown)) return false;
  const int64_t own =
      static_cast<int64_t>(std::min<size_t>(ed.state.customPresets.size(), INT32_MAX));
  const double maxScroll =
      static_cast<double>(std::max<int64_t>(presetMenuFullHeight(own) - shown.h, 0));
  // 48 pixels for one notch, as the settings body scrolls.
  const double next = ed.presetMenuScroll - 0.4 * static_cast<double>(delta);
  ed.presetMenuScroll = std::clamp(next, 0.0, maxScroll);
  return true;
}

}  // namespace pinmark
