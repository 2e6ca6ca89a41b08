// The tray menu's texts: its toggle item names the key combination bound to toggling the
// crosshair, so the menu says what the keyboard does.
#pragma once

#include <string>

#include "config/game_settings.h"

namespace pinmark {

// "Toggle Overlay (F3)", "Toggle Overlay (Ctrl+Shift+F9)", or "Toggle Overlay" with no key.
std::string trayToggleLabel(const HotkeySettings& keys);

}  // namespace pinmark
