// The window system the portable runner drives on X11: the overlay and editor windows, the
// chosen monitor, the tray and the queue of posted messages that wakes the event loop.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "host/linux/centred_overlay.h"
#include "host/linux/tray.h"
#include "host/monitor_choice.h"
#include "host/window_system.h"

namespace pinmark::linux_host {

struct X11Connection;
class OverlayWindow;
class EditorWindow;

class X11WindowSystem final : public WindowSystem {
 public:
  X11WindowSystem(X11Connection& x, OverlayWindow& overlay, EditorWindow& editor);
  ~X11WindowSystem() override;

  void post(HostMessage message) override;
  void showEditor(EditorShow how) override;
  void bringEditorToFront() override;
  void invalidateEditor() override;
  ScreenSize screenSize() override;
  void presentOverlay(const std::function<void(uint8_t*)>& draw, int32_t x, int32_t y) override;
  void captureMouse() override {}  // X grabs the pointer while a button is held
  void releaseMouse() override {}
  void addTrayIcon() override;
  void removeTrayIcon() override;
  void showTrayMenu() override {}  // the tray host shows the menu itself
  void setTrayToggleLabel(std::string_view label) override;
  std::string clipboardText() override;
  void setClipboardText(std::string_view utf8) override;
  void quitLoop() override { quit_ = true; }

  // --- The event loop's side -----------------------------------------------------------------
  // Becomes readable when a message was posted.
  int wakeFd() const { return wakeFd_; }
  std::deque<HostMessage> takePosted();
  bool quitRequested() const { return quit_; }
  bool paintWanted() const { return paintWanted_; }
  void paintDone() { paintWanted_ = false; }
  void setMonitor(const MonitorRect& monitor) { monitor_ = monitor; }
  const MonitorRect& monitor() const { return monitor_; }
  void setTray(Tray* tray) { tray_ = tray; }
  // From now on the overlay is this one (a Wayland layer surface) instead of the X11 window.
  void setCentredOverlay(CentredOverlay* overlay) { centred_ = overlay; }
  // The text the editor window offers while it owns the clipboard; empty once another owns it.
  const std::string& copiedText() const { return copied_; }
  void clipboardLost() { copied_.clear(); }
  // The time of the last user input, for the window manager's focus rules.
  void setUserTime(unsigned long time) { userTime_ = time; }

 private:
  X11Connection& x_;
  OverlayWindow& overlay_;
  EditorWindow& editor_;
  MonitorRect monitor_;
  Tray* tray_ = nullptr;
  CentredOverlay* centred_ = nullptr;
  bool trayAdded_ = false;
  std::string trayToggleLabel_;  // given to the tray when it is added
  bool quit_ = false;
  bool paintWanted_ = false;
  unsigned long userTime_ = 0;
  std::string copied_;

  int wakeFd_ = -1;
  std::mutex mutex_;  // guards posted_
  std::deque<HostMessage> posted_;
};

}  // namespace pinmark::linux_host
