// The tray menu's toggle item, named for its key.
#include "host/tray_menu.h"

#include "config/hotkey_combo.h"

namespace pinmark {

std::string trayToggleLabel(const HotkeySettings& keys) {
  std::string label = "Toggle Overlay";
  const HotkeyCombo& combo = comboOf(keys, HotkeyAction::ToggleOverlay);
  if (!combo.none()) label += " (" + formatHotkeyCombo(combo) + ")";
  return label;
}

}  // namespace pinmark
