// The editor as the host drives it: frames, input, the results of background work, and the
// callbacks the editor calls back with (EditorCallbacks, the one struct both sides share). The
// program adapts the real Editor to this; tests use a fake.
//
// Everything here runs on the window thread; the editor has no lock. Only the callback
// onResultsQueued comes from other threads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "editor/editor_callbacks.h"
#include "render/pixels.h"
#include "ui/input_state.h"

namespace pinmark {

class HostEditor {
 public:
  HostEditor() = default;
  HostEditor(const HostEditor&) = delete;
  HostEditor& operator=(const HostEditor&) = delete;
  virtual ~HostEditor() = default;

  virtual void installCallbacks(EditorCallbacks callbacks) = 0;
  // Starts the editor's background work (the first cloud download).
  virtual void start() = 0;
  virtual void render(const RgbaView& dst) = 0;
  virtual bool hasActiveAnimations() = 0;
  virtual bool handleKeyDown(int vk) = 0;
  // Whether the editor takes every key as a new hotkey now: then the hotkeys do nothing and
  // Ctrl+V does not paste.
  [[nodiscard]] virtual bool capturesKeys() const { return false; }
  virtual void handleChar(char32_t ch) = 0;
  virtual void handlePaste(std::string_view utf8) = 0;
  virtual void handleScroll(int64_t delta) = 0;
  // Runs the results background tasks handed back; true when any ran.
  virtual bool runResults() = 0;
  // The mouse fields the host writes between frames.
  virtual InputState& input() = 0;
  // A preset chosen outside the editor (by hotkey) becomes the active crosshair; the editor
  // reports it back through onCrosshairChanged like any other change.
  virtual void activatePreset(const std::string& name) = 0;
  // Whether the crosshair is shown: the editor's switch holds the one value.
  [[nodiscard]] virtual bool overlayVisible() const = 0;
  virtual void setOverlayVisible(bool visible) = 0;
  // How the host's last save of the state went (the editor warns while saves fail).
  virtual void noteSaveResult(const Status& saved) = 0;
  // At quit, after the message loop: sends what the editor still has to upload and waits a
  // bounded time for it, running the results that come back meanwhile.
  virtual void finishBackgroundWork() = 0;
};

}  // namespace pinmark
