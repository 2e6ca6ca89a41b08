// The crosshair being edited and the presets it comes from, changed in one place. The controls
// edit State.Config directly; everything that changes which crosshair is active, or its
// settings, comes through here. The own preset the crosshair belongs to follows at once, and one
// CrosshairChange tells the listeners what follows: the editor's colour fields, cloud sync (which
// uploads a changed own preset) and the host (which redraws the overlay from the crosshair it
// receives and saves the state).
#pragma once

#include <string>
#include <string_view>

#include "config/crosshair_config.h"

namespace pinmark {

class Editor;

// One change of the active crosshair, as its listeners receive it.
struct CrosshairChange {
  const CrosshairConfig& crosshair;  // the active crosshair afterwards
  std::string_view preset;           // the active preset's name afterwards
  bool ownPresetChanged = false;     // the own preset of that name took new settings
  bool presetActivated = false;      // another preset became the active one
};

// The controls changed the active crosshair's settings: its own preset (when the active preset
// is one) takes them too.
void crosshairEdited(Editor& ed);
// The controls changed only the overlay's placement (its offsets): the preset stays as it is.
void placementEdited(Editor& ed);
// Makes a stored preset the active crosshair; false (and nothing changes) when there is none of
// that name among the built-in presets (builtIn) or the own ones.
bool activatePreset(Editor& ed, const std::string& name, bool builtIn);
// Makes cfg the active crosshair as the own preset name, made or replaced.
void activateOwnPreset(Editor& ed, const std::string& name, const CrosshairConfig& cfg);
// The active preset was removed: the default crosshair becomes the active one.
void activateDefaultCrosshair(Editor& ed);

}  // namespace pinmark
