// The window system the portable runner drives on a Wayland compositor without XWayland: the
// layer-shell overlay, the editor as a Wayland window (where the compositor offers xdg-shell;
// without it, asking for the editor says once in the log that there is none), the tray and the
// posted messages.
#pragma once

#include <string>
#include <string_view>

#include "host/linux/posted_messages.h"
#include "host/linux/tray.h"
#include "host/window_system.h"

namespace pinmark::linux_host {

class WaylandOverlay;
class WaylandEditorWindow;

class WaylandWindowSystem final : public WindowSystem {
 public:
  // editor may be null.
  WaylandWindowSystem(WaylandOverlay& overlay, WaylandEditorWindow* editor)
      : overlay_(overlay), editor_(editor) {}

  void post(HostMessage message) override { posted_.post(message); }
  void showEditor(EditorShow how) override;
  void bringEditorToFront() override { showEditor(EditorShow::Show); }
  void invalidateEditor() override;
  ScreenSize screenSize() override;
  void presentOverlay(const std::function<void(uint8_t*)>& draw, int32_t x, int32_t y) override;
  void captureMouse() override {}
  void releaseMouse() override {}
  void addTrayIcon() override;
  void removeTrayIcon() override;
  void showTrayMenu() override {}
  void setTrayToggleLabel(std::string_view label) override;
  std::string clipboardText() override;
  void setClipboardText(std::string_view utf8) override;
  void quitLoop() override { quit_ = true; }

  PostedMessages& posted() { return posted_; }
  bool quitRequested() const { return quit_; }
  void setTray(Tray* tray) { tray_ = tray; }

 private:
  WaylandOverlay& overlay_;
  WaylandEditorWindow* editor_;
  PostedMessages posted_;
  Tray* tray_ = nullptr;
  bool trayAdded_ = false;
  std::string trayToggleLabel_;  // given to the tray when it is added
  bool quit_ = false;
  bool editorNoted_ = false;
};

}  // namespace pinmark::linux_host
