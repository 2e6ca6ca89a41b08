// The Hotkeys page's rebinding: a clicked row waits for a combination; Escape cancels, Backspace
// leaves the action without a key, a combination another action has is refused with a note.
#pragma once

#include <array>
#include <string_view>

namespace pinmark {

class Editor;

// The actions' titles, in the order of HotkeyAction.
inline constexpr std::array<std::string_view, 3> kHotkeyActionTitles = {
    "Hide / Show Editor", "Toggle Overlay", "Cycle Next Preset"};

// Row `action` waits for a combination.
void startHotkeyCapture(Editor& ed, int action);

// A key went down while a row waits (Input's Ctrl, Alt and Shift fields say what is held);
// always used.
bool captureHotkey(Editor& ed, int vk);

}  // namespace pinmark
