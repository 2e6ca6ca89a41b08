// What the portable host asks of the window system: posting to the editor window, showing and
// painting it, handing over the overlay bitmap, the tray, the mouse capture and the message
// loop. The Windows implementation lives in win32/; tests use a fake.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "host/host_messages.h"
#include "host/monitor_choice.h"
#include "platform/start_at_login.h"

namespace pinmark {

struct ScreenSize {
  int32_t width = 0, height = 0;
};

enum class EditorShow { Show, Hide, Restore };

class WindowSystem {
 public:
  WindowSystem() = default;
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;
  virtual ~WindowSystem() = default;

  // Posts a private message to the editor window. Safe from any thread; does nothing before the
  // editor window exists.
  virtual void post(HostMessage message) = 0;

  // The rest runs on the window thread.
  virtual void showEditor(EditorShow how) = 0;
  virtual void bringEditorToFront() = 0;
  // Asks for a paint of the whole editor window.
  virtual void invalidateEditor() = 0;
  virtual ScreenSize screenSize() = 0;
  // Shows a 256 x 256 premultiplied top-down BGRA bitmap as the overlay with its top-left at
  // (x, y): draw writes the bitmap's bytes straight into the window system's bitmap (it is not
  // called when no bitmap could be made).
  virtual void presentOverlay(const std::function<void(uint8_t* bgra)>& draw, int32_t x,
                              int32_t y) = 0;
  virtual void captureMouse() = 0;
  virtual void releaseMouse() = 0;
  virtual void addTrayIcon() = 0;
  virtual void removeTrayIcon() = 0;
  virtual void showTrayMenu() = 0;
  // The text of the tray menu's toggle item from now on (it names the key bound to it).
  virtual void setTrayToggleLabel(std::string_view /*label*/) {}
  // The clipboard's text as UTF-8; empty when it holds none.
  virtual std::string clipboardText() = 0;
  // Puts UTF-8 text on the clipboard (nothing happens when the clipboard cannot be had).
  virtual void setClipboardText(std::string_view utf8) = 0;
  // Ends the message loop once the current message is handled; from this call on the program
  // counts as quitting.
  virtual void quitLoop() = 0;

  // Window systems that know more: the monitors with their device names and rectangles in
  // physical pixels (none: the screen is one monitor), the executable file name of the
  // foreground window's program ("" when unknown), and putting the overlay back on top of the
  // other windows without activating it.
  virtual std::vector<MonitorRect> monitors() { return {}; }
  virtual std::string foregroundProgram() { return {}; }
  // The foreground window is one of this program's own (the editor, the tray menu).
  virtual bool ownWindowInFront() { return false; }
  // The executable file names of the programs with a visible window, each once, sorted. Only
  // window systems that can tell them and the foreground program offer the per-game presets;
  // only those that list the monitors offer the monitor choice.
  virtual std::vector<std::string> openPrograms() { return {}; }
  virtual bool offersGamePresets() const { return false; }
  virtual bool offersMonitorChoice() const { return false; }
  virtual void raiseOverlay() {}
  // The system's start-at-login entry for this program, and switching it (where it has none:
  // Unsupported, and switching fails).
  virtual LoginStart loginStart() { return LoginStart::Unsupported; }
  virtual Status setLoginStart(bool /*on*/) { return Status::fail("not offered on this system"); }
};

}  // namespace pinmark
