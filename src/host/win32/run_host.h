// The Windows host: single instance, the two windows, the tray icon, the hotkey poll and the
// message loop, driving the portable runner.
#pragma once

#include <functional>

#include "base/result.h"
#include "base/task_runner.h"
#include "config/crosshair_config.h"
#include "host/host_editor.h"

namespace pinmark {

class CrosshairRenderer;

struct HostRunDeps {
  HostEditor& editor;
  AppState& state;
  CrosshairRenderer& renderer;
  TaskRunner& tasks;
  std::function<Status(const AppState&)> save;
  // Started with --tray (at login): the editor window starts hidden.
  bool startHidden = false;
};

// Runs until the user quits (or the editor window is destroyed). When another instance is
// running, shows its editor and returns at once. Errors: "RegisterClassExW overlay failed: ...",
// "CreateWindowExW overlay failed", "RegisterClassExW editor failed: ...", "CreateWindowExW
// editor failed".
Status runHost(const HostRunDeps& deps);

}  // namespace pinmark
