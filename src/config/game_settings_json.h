// The game settings' members of the state file: written only when they differ from their
// defaults (so a state without them keeps its old form), read leniently (a bad value falls back
// to its default with a log line and never makes the file unreadable).
#pragma once

#include <span>
#include <string>

#include "base/json_members.h"
#include "config/crosshair_config.h"

namespace pinmark {

// Appends ",\n  \"hotkeys\": {...}" and the other members that differ from their defaults, in
// the order hotkeys, hideWhileAiming, monitor, gamePresets, onlyWithLinkedGames.
void appendGameSettingsJson(std::string& out, const AppState& state);

// The members' entries for the state file's member table; their readers never fail.
std::span<const JsonMember<AppState>> gameSettingsMembers();

// Gives every action whose combination an earlier action already uses its default when that is
// free, else no key; logs each change.
void resolveHotkeyClashes(HotkeySettings& keys);

}  // namespace pinmark
