// One X event turned into one call of the portable runner (or of the overlay, for its own
// window and the stacking of others).
#pragma once

#include "base/clock.h"
#include "host/raise_limiter.h"
#include "host/runner.h"

namespace pinmark::linux_host {

struct X11Connection;
class OverlayWindow;
class EditorWindow;
class X11Keyboard;
class X11WindowSystem;

struct X11EventTargets {
  X11Connection& x;
  Runner& runner;
  X11WindowSystem& windows;
  OverlayWindow& overlay;
  EditorWindow& editor;
  X11Keyboard& keyboard;
  RaiseLimiter& raises;
  const Clock& clock;
  const AppState& state;  // its monitor name picks the overlay's monitor
  bool hotkeys = false;   // raw key events selected
};

// Picks the overlay's monitor again and tells the runner.
void refreshMonitor(X11EventTargets& t);

// Handles the events Xlib has queued.
void dispatchQueuedEvents(X11EventTargets& t);

}  // namespace pinmark::linux_host
