// The host's private window messages, tray menu commands and the key and mouse codes it acts
// on. Message numbers are offsets from the window system's first application message.
#pragma once

#include <cstdint>

namespace pinmark {

// Posted to the editor window; the value is added to the first application message number.
enum class HostMessage : uint32_t {
  ToggleEditor = 1,   // the hotkey, F2 by default
  ToggleOverlay = 2,  // the hotkey, F3 by default
  CyclePreset = 3,    // the hotkey, F4 by default
  Repaint = 4,        // a repaint request or the animation timer
  TrayCallback = 5,   // the shell, for the tray icon
  ShowEditor = 6,     // bring the editor to the front (also from a second start)
  EditorChanged = 7,  // work the editor asked for from another thread (overlay, save, hide)
  // 8 is kFramesDrawnQuery.
  AimHide = 9,             // the aiming button hides the crosshair
  AimShow = 10,            // ... and shows it again
  ForegroundChanged = 11,  // another window came to the foreground
};
inline constexpr uint32_t kLastHostMessage = 11;

// Sent (never posted) to the editor window by another process, such as a test's probe: the
// reply is the number of editor frames drawn since the start. Its number lies in the range of
// the messages above, which leave it out.
inline constexpr uint32_t kFramesDrawnQuery = 8;

// Tray menu command ids.
inline constexpr int kIdTrayOpen = 1001;
inline constexpr int kIdTrayToggle = 1002;
inline constexpr int kIdTrayQuit = 1003;

// Virtual-key codes.
inline constexpr int kVkF2 = 0x71, kVkF3 = 0x72, kVkF4 = 0x73;
inline constexpr int kVkEscapeKey = 0x1B;
inline constexpr int kVkLetterV = 'V';

// Mouse messages the shell reports for the tray icon.
inline constexpr uint32_t kMouseLeftUp = 0x0202;
inline constexpr uint32_t kMouseLeftDoubleClick = 0x0203;
inline constexpr uint32_t kMouseRightUp = 0x0205;

}  // namespace pinmark
