// The window system of a script run: there are no windows, only what the runner asked of them,
// kept for the script session to act on like a message loop would (the messages posted to the
// editor window, a paint that is due, the editor shown or hidden, the last overlay bitmap), and
// the clipboard text the script set.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/overlay_painter.h"
#include "host/window_system.h"

namespace pinmark {

class ScriptWindowSystem final : public WindowSystem {
 public:
  // Any thread.
  void post(HostMessage message) override;
  // The messages posted since the last call, oldest first.
  std::vector<HostMessage> takePosted();

  void showEditor(EditorShow how) override { editorShown = how != EditorShow::Hide; }
  void bringEditorToFront() override {}
  // A hidden window is not painted: the paint waits until it is shown again.
  void invalidateEditor() override { paintDue = true; }
  ScreenSize screenSize() override { return screen; }
  void presentOverlay(const std::function<void(uint8_t* bgra)>& draw, int32_t x,
                      int32_t y) override;
  void captureMouse() override {}
  void releaseMouse() override {}
  void addTrayIcon() override {}
  void removeTrayIcon() override {}
  void showTrayMenu() override {}
  std::string clipboardText() override { return clipboard; }
  void setClipboardText(std::string_view utf8) override { clipboard = utf8; }
  void quitLoop() override { quitAsked = true; }

  ScreenSize screen{1920, 1080};
  std::string clipboard;
  bool editorShown = true;
  bool paintDue = false;
  bool quitAsked = false;
  // The overlay's last bitmap (premultiplied BGRA, 256 x 256) and its place on the screen.
  std::vector<uint8_t> overlay;
  OverlayPosition overlayPos;
  // Called after each overlay update.
  std::function<void()> onOverlay;

 private:
  std::mutex mutex_;  // guards posted_
  std::vector<HostMessage> posted_;
};

}  // namespace pinmark
