// What the editor calls on its host: one struct, installed by the host right after creating the
// editor. Each may be empty; the editor checks before calling. All but onResultsQueued are called
// on the editor's thread, from inside a call the host made into the editor.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "config/crosshair_config.h"
#include "platform/start_at_login.h"

namespace pinmark {

struct EditorCallbacks {
  // The state changed: it is saved.
  std::function<void()> onConfigChanged;
  // The active crosshair changed (or another preset became active): the overlay is redrawn
  // from the crosshair given, and the state saved.
  std::function<void(const CrosshairConfig& crosshair)> onCrosshairChanged;
  std::function<void(bool visible)> onToggleOverlay;
  std::function<void()> onHideEditor;
  std::function<void()> onRequestRepaint;
  std::function<void()> onBringToFront;
  // Puts the text on the system clipboard.
  std::function<void(std::string_view text)> onCopyText;
  // The height in pixels of the monitor the overlay is on; 0 (or no callback) when unknown.
  std::function<int64_t()> overlayMonitorHeight;
  // The system's start-at-login entry for this program: what it says now (read each time: the
  // user may change it by hand) and switching it. No callback: the system offers none.
  std::function<LoginStart()> loginStartNow;
  std::function<Status(bool on)> switchLoginStart;
  // The executable file names of the programs with a window open now, and the monitors' names
  // (read each time: programs start and end, monitors come and go). No callback: the host cannot
  // tell them, and the Games page or the monitor choice is not offered.
  std::function<std::vector<std::string>()> openPrograms;
  std::function<std::vector<std::string>()> monitorNames;
  // Any thread: a background task handed a result back; the host calls runResults soon.
  std::function<void()> onResultsQueued;
};

}  // namespace pinmark
