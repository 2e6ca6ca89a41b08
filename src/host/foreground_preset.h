// What the overlay shows for the program in the foreground: the preset linked to it, else the
// crosshair the user chose, or nothing when the crosshair shows only with linked games. Pinmark's
// own windows in front (the editor, its tray menu) are no other program: they show the crosshair
// being edited, whatever the links and the switch say.
#pragma once

#include <string_view>

#include "config/crosshair_config.h"

namespace pinmark {

struct ForegroundChoice {
  // The linked preset's crosshair (in the state's preset dictionaries); null: the user's own.
  const CrosshairConfig* linked = nullptr;
  // False while only linked games show the crosshair and this program is not one of them.
  bool show = true;
  bool operator==(const ForegroundChoice&) const = default;
};

// program is the foreground window's executable file name ("" when unknown); ownWindow: the
// foreground window is one of Pinmark's own. A link whose preset exists neither among the
// built-in nor the own presets counts as no link.
ForegroundChoice chooseForForeground(const AppState& state, std::string_view program,
                                     bool ownWindow = false);

// The file name at the end of a path ("C:\Games\game.exe" -> "game.exe"); either slash divides.
std::string_view programFileName(std::string_view path);

}  // namespace pinmark
