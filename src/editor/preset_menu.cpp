// The preset menu that drops from the command bar: the built-in presets in their fixed order,
// then the user's own presets sorted by name, each with rename and delete buttons. A menu
// taller than the window shows what fits and scrolls with the wheel.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/checked_math.h"
#include "editor/editor.h"
#include "editor/fitted_text.h"
#include "editor/frame_parts.h"
#include "ui/icons.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

constexpr int64_t kMinMenuWidth = 260;
constexpr int64_t kRowPitch = 34, kRowHeight = 32;
constexpr int64_t kFirstRowOffset = 30;  // from the menu's top to the first row's top
constexpr int64_t kBottomMargin = 10;    // kept free below a menu cut by the window's bottom
constexpr int64_t kMinVisibleHeight = 72;
constexpr int64_t kScrollInset = 4;  // a scrolled list is cut this far inside the menu's edges
constexpr int64_t kBuiltInCount = static_cast<int64_t>(DefaultPresetOrder.size());

int64_t ownCount(const Editor& ed) {
  return static_cast<int64_t>(std::min<size_t>(ed.State.CustomPresets.size(), INT32_MAX));
}

// The height of the whole list, shown or not.
int64_t fullHeight(const Editor& ed) {
  const int64_t n = ownCount(ed);
  if (n == 0) return kBuiltInCount * kRowPitch + 38;
  return SaturatingAdd(SaturatingMul(kBuiltInCount + n, kRowPitch), 64);
}

int64_t menuWidth(int64_t triggerW) {
  return std::max(triggerW, kMinMenuWidth);
}

// What a press on the menu asked for; carried out once the rows are drawn, so the list is not
// changed while it is being walked.
enum class MenuAction { None, LoadBuiltIn, LoadOwn, Rename, Delete };

struct RowPlace {
  Rect row;       // the row's fill and hover area
  bool hovered;   // the mouse is on the row and on the visible part of the menu
  bool isActive;  // the row shows the active preset
};

RowPlace placeRow(const Editor& ed, const Ui& ui, const Rect& view, int64_t x, int64_t m,
                  int64_t top, std::string_view name) {
  const Rect row{x + 6, top, m - 12, kRowHeight};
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
void drawOwnRowButtons(const Ui& ui, const Rect& view, int64_t x, int64_t m, int64_t top,
                       bool rowHovered, MenuAction& action) {
  const Rect rename{x + m - 58, top + 4, 22, 24};
  const Rect del{x + m - 32, top + 4, 22, 24};
  const bool renameHover = isHover(ui.in, rename) && isHover(ui.in, view);
  const bool deleteHover = isHover(ui.in, del) && isHover(ui.in, view);

  if (renameHover) {
    fillRoundedRect(ui.dst, rename.X, rename.Y, rename.W, rename.H, 6, ColorWarnSoft);
    drawPencilIcon(ui.dst, x + m - 47, top + 16, ColorWarn);
    if (ui.in.JustPressed) action = MenuAction::Rename;
  } else if (rowHovered) {
    drawPencilIcon(ui.dst, x + m - 47, top + 16, ColorTextDim);
  }

  if (deleteHover) {
    fillRoundedRect(ui.dst, del.X, del.Y, del.W, del.H, 6, ColorDangerSoft);
    ui.fm.DrawTextCentered(ui.dst, "x", 11, true, del.X, del.Y, del.W, del.H, ColorDanger);
    if (ui.in.JustPressed) action = MenuAction::Delete;
  } else if (rowHovered) {
    ui.fm.DrawTextCentered(ui.dst, "x", 11, false, del.X, del.Y, del.W, del.H, ColorTextDim);
  }
}

void drawScrollBar(const Ui& ui, const Rect& view, int64_t full, int64_t scroll,
                   int64_t maxScroll) {
  const int64_t trackY = view.Y + 2, trackH = view.H - 4;
  if (trackH <= 0 || maxScroll <= 0 || full <= 0) return;
  const int64_t x = view.right() - 5;
  fillRoundedRect(ui.dst, x, trackY, 3, trackH, 1, Color{255, 255, 255, 10});
  const int64_t thumbH = std::max<int64_t>(24, SaturatingMul(trackH, view.H) / full);
  const int64_t thumbY =
      trackY + static_cast<int64_t>(static_cast<double>(std::max<int64_t>(trackH - thumbH, 0)) *
                                    static_cast<double>(scroll) / static_cast<double>(maxScroll));
  fillRoundedRect(ui.dst, x, thumbY, 3, std::min(thumbH, trackH), 1, Color{255, 255, 255, 60});
}

}  // namespace

Rect presetMenuRect(const Editor& ed, int64_t x, int64_t y, int64_t triggerW, int64_t winH) {
  const int64_t full = fullHeight(ed);
  const int64_t room = SaturatingSub(SaturatingSub(winH, y), kBottomMargin);
  const int64_t shown = std::min(full, std::max(room, kMinVisibleHeight));
  return Rect{x, y, menuWidth(triggerW), shown};
}

bool drawPresetDropdownMenu(Editor& ed, const Ui& ui, int64_t x, int64_t y, int64_t triggerW) {
  const Rect menu = presetMenuRect(ed, x, y, triggerW, ui.dst.bounds.Max.Y);
  const int64_t m = menu.W;
  const int64_t full = fullHeight(ed);
  const int64_t maxScroll = full - menu.H;
  ed.presetMenuScroll = std::clamp(ed.presetMenuScroll, 0.0, static_cast<double>(maxScroll));
  const int64_t s = RoundToInt64(ed.presetMenuScroll);
  ed.presetMenuShownRect = menu;

  fillRoundedRect(ui.dst, x + 3, y + 6, m, menu.H, 12, Color{0, 0, 0, 165});
  fillRoundedRect(ui.dst, x, y, m, menu.H, 12, ColorHeaderBg);
  strokeRoundedRect(ui.dst, x, y, m, menu.H, 12, ColorBorderMed);

  // The part of the list on screen: the whole menu, or inside its edges while it scrolls.
  const Rect view = maxScroll > 0 ? menu.inset(0, kScrollInset) : menu;
  const Ui cu = ui.clipped(view);
  const int64_t top0 = y - s;  // where the list's top is, scrolled

  cu.fm.DrawTextMidY(cu.dst, "DEFAULT PRESETS", 10, true, x + 14, top0 + 18, ColorTextDim);

  MenuAction action = MenuAction::None;
  std::string_view actionName;

  const int64_t builtInWidth = m - 32;
  for (int64_t i = 0; i < kBuiltInCount; ++i) {
    const std::string_view name = DefaultPresetOrder[static_cast<size_t>(i)];
    const int64_t top = top0 + kFirstRowOffset + i * kRowPitch;
    const RowPlace p = placeRow(ed, cu, view, x, m, top, name);
    drawRowFill(cu, p);
    const Color c = p.isActive ? ColorAccent : p.hovered ? ColorText : ColorTextSoft;
    drawTextFittedMidY(cu, name, {.size = 12, .bold = p.isActive, .maxWidth = builtInWidth}, x + 16,
                       top + 16, c);
    if (p.hovered && ui.in.JustPressed) {
      action = MenuAction::LoadBuiltIn;
      actionName = name;
    }
  }

  if (ownCount(ed) > 0) {
    const int64_t y1 = top0 + kFirstRowOffset + kBuiltInCount * kRowPitch;
    cu.fm.DrawTextMidY(cu.dst, "MY PRESETS", 10, true, x + 14, y1 + 14, ColorTextDim);
    const int64_t ownWidth = m - 82;  // clear of the row's two buttons
    int64_t top = y1 + 26;
    for (const auto& [name, cfg] : ed.State.CustomPresets) {
      // Rows wholly outside the visible part are neither drawn nor pressed.
      if (top + kRowHeight >= view.Y && top <= view.bottom()) {
        const RowPlace p = placeRow(ed, cu, view, x, m, top, name);
        drawRowFill(cu, p);
        drawTextFittedMidY(cu, name, {.size = 12, .bold = p.isActive, .maxWidth = ownWidth}, x + 16,
                           top + 16, p.isActive ? ColorAccent : ColorTextSoft);
        MenuAction rowAction = MenuAction::None;
        drawOwnRowButtons(cu, view, x, m, top, p.hovered, rowAction);
        if (rowAction == MenuAction::None && p.hovered && ui.in.JustPressed) {
          rowAction = MenuAction::LoadOwn;
        }
        if (rowAction != MenuAction::None) {
          action = rowAction;
          actionName = name;
        }
      }
      top = SaturatingAdd(top, kRowPitch);
    }
  }
  if (maxScroll > 0) drawScrollBar(ui, view, full, s, maxScroll);

  bool changed = false;
  if (action != MenuAction::None) {
    ui.in.JustPressed = false;
    const std::string name(actionName);  // the list may change below
    switch (action) {
      case MenuAction::LoadBuiltIn:
      case MenuAction::LoadOwn:
        changed = loadPreset(ed, name, action == MenuAction::LoadBuiltIn);
        ed.PresetMenuOpen = false;
        break;
      case MenuAction::Rename:
        openRenameModal(ed, name);  // closes the menu
        break;
      case MenuAction::Delete:
        deletePreset(ed, name);  // the menu stays open
        changed = true;
        break;
      case MenuAction::None:
        break;
    }
  }

  // A press that nothing took closes the menu when it lies outside it.
  if (ui.in.JustPressed && !isHover(ui.in, menu)) ed.PresetMenuOpen = false;
  return changed;
}

bool scrollPresetMenu(Editor& ed, int64_t delta) {
  if (!ed.PresetMenuOpen || ed.ActivePage != kPageEditor) return false;
  const Rect& shown = ed.presetMenuShownRect;
  if (shown.W <= 0 || !isHover(ed.Input, shown)) return false;
  const double maxScroll = static_cast<double>(std::max<int64_t>(fullHeight(ed) - shown.H, 0));
  // 48 pixels for one notch, as the settings body scrolls.
  const double next = ed.presetMenuScroll - 0.4 * static_cast<double>(delta);
  ed.presetMenuScroll = std::clamp(next, 0.0, maxScroll);
  return true;
}

}  // namespace pinmark
