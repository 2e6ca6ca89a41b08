// The settings dialog's Hotkeys page: one card per global key with its key cap, title and
// what it does, and a line saying the keys cannot be changed.
#include <array>
#include <cstdint>
#include <string_view>

#include "editor/dialogs/settings_dialog_pages.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

struct HotkeyRow {
  std::string_view key, title, description;
};

constexpr std::array<HotkeyRow, 3> kHotkeys = {{
    {"F2", "Hide / Show Editor", "Toggles the Pinmark editor window"},
    {"F3", "Toggle Overlay", "Shows or hides crosshair on screen"},
    {"F4", "Cycle Next Preset", "Quickly steps to your next crosshair preset"},
}};

constexpr int64_t kTextWidth = 560 - 224 - 10;  // up to the card's right edge

}  // namespace

void drawSettingsHotkeysPage(const Ui& ui, int64_t mx, int64_t my) {
  int64_t y = my + 106;
  for (const HotkeyRow& row : kHotkeys) {
    fillRoundedRect(ui.dst, mx + 164, y, 396, 42, 8, ColorCardBg);
    strokeRoundedRect(ui.dst, mx + 164, y, 396, 42, 8, ColorBorderSubtle);
    fillRoundedRect(ui.dst, mx + 174, y + 8, 40, 26, 6, ColorCapsuleBg);
    strokeRoundedRect(ui.dst, mx + 174, y + 8, 40, 26, 6, ColorBorderStrong);
    ui.fm.DrawTextCentered(ui.dst, row.key, 11, true, mx + 174, y + 8, 40, 26, ColorAccent);
    drawTextWithin(ui, row.title, 12, true, mx + 224, y + 14, kTextWidth, ColorText);
    drawTextWithin(ui, row.description, 10, false, mx + 224, y + 29, kTextWidth, ColorTextDim);
    y += 48;
  }
  drawTextWithin(ui, "These keys are fixed and cannot be changed.", 10, false, mx + 164, my + 262,
                 396, ColorTextDim);
}

}  // namespace pinmark
