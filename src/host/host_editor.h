// The editor as the host drives it: frames, input, the callbacks the editor calls back with,
// and its mutex. The program adapts the real Editor to this; tests use a fake.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>

#include "render/pixels.h"
#include "ui/input_state.h"

namespace pinmark {

// What the editor calls on the host. OnConfigChanged, OnToggleOverlay and OnHideEditor may come
// with the editor's mutex held, from a frame on the window thread or from a background task;
// OnRequestRepaint and OnBringToFront from any thread.
struct HostCallbacks {
  std::function<void()> OnConfigChanged;
  std::function<void(bool visible)> OnToggleOverlay;
  std::function<void()> OnHideEditor;
  std::function<void()> OnRequestRepaint;
  std::function<void()> OnBringToFront;
};

class HostEditor {
 public:
  HostEditor() = default;
  HostEditor(const HostEditor&) = delete;
  HostEditor& operator=(const HostEditor&) = delete;
  virtual ~HostEditor() = default;

  // --- Each of these takes the editor's mutex itself (call without holding it) ---------------
  virtual void installCallbacks(HostCallbacks callbacks) = 0;
  // Starts the editor's background work (the first cloud download).
  virtual void start() = 0;
  virtual void render(const RgbaView& dst) = 0;
  virtual bool hasActiveAnimations() = 0;
  virtual bool handleKeyDown(int vk) = 0;
  virtual void handleChar(char32_t ch) = 0;
  virtual void handlePaste(std::string_view utf8) = 0;
  virtual void handleScroll(int64_t delta) = 0;
  // At quit, after the message loop: sends what the editor still has to upload and waits a
  // bounded time for it.
  virtual void finishBackgroundWork() = 0;

  // --- The editor's mutex, and what may be done only while holding it -------------------------
  virtual std::mutex& mutex() = 0;
  virtual void syncFromConfigLocked() = 0;
  virtual void setOverlayVisibleLocked(bool visible) = 0;
  virtual InputState& inputLocked() = 0;
};

}  // namespace pinmark
