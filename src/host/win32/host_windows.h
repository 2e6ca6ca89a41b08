// The Windows side of the host, shared by its files: window handles, the window system the
// portable runner talks to, and one function per window, the tray, hotkeys, single instance,
// DPI and icon.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "host/runner.h"
#include "host/window_system.h"

namespace pinmark::win32 {

// Class names and titles.
inline constexpr wchar_t kEditorClass[] = L"PinmarkEditorClass";
inline constexpr wchar_t kOverlayClass[] = L"KovraOverlayClass";
inline constexpr wchar_t kEditorTitle[] = L"Pinmark";
inline constexpr wchar_t kOverlayTitle[] = L"Kovra Overlay";
// Set on the editor window once the program has begun to quit: a new start then waits for the
// quitting one to end instead of handing itself over to it.
inline constexpr wchar_t kQuittingProp[] = L"PinmarkQuitting";
// The longest a new start waits for a quitting instance (its uploads and tasks have bounded
// waits of their own).
inline constexpr DWORD kQuittingWaitMs = 15000;

inline UINT messageNumber(HostMessage m) {
  return WM_APP + static_cast<UINT>(m);
}

// The runner the window procedures hand messages to; null while none runs.
extern std::atomic<Runner*> activeRunner;

// The window system the runner drives.
class Win32WindowSystem final : public WindowSystem {
 public:
  void post(HostMessage message) override;
  void showEditor(EditorShow how) override;
  void bringEditorToFront() override;
  void invalidateEditor() override;
  ScreenSize screenSize() override;
  void presentOverlay(const std::function<void(uint8_t*)>& draw, int32_t x, int32_t y) override;
  void captureMouse() override;
  void releaseMouse() override;
  void addTrayIcon() override;
  void removeTrayIcon() override;
  void showTrayMenu() override;
  void setTrayToggleLabel(std::string_view label) override;
  std::string clipboardText() override;
  void setClipboardText(std::string_view utf8) override;
  void quitLoop() override;
  std::vector<MonitorRect> monitors() override;
  std::string foregroundProgram() override;
  bool ownWindowInFront() override;
  std::vector<std::string> openPrograms() override;
  bool offersGamePresets() const override { return true; }
  bool offersMonitorChoice() const override { return true; }
  void raiseOverlay() override { keepOverlayOnTop(); }
  LoginStart loginStart() override { return readLoginStart(); }
  Status setLoginStart(bool on) override { return pinmark::setLoginStart(on); }
  // Puts the overlay back on top of the other windows.
  void keepOverlayOnTop();

  std::atomic<HWND> overlayHwnd{nullptr};
  std::atomic<HWND> editorHwnd{nullptr};
  HICON trayIcon = nullptr;
  bool trayAdded = false;
  std::wstring trayToggleLabel = L"Toggle Overlay (F3)";  // the window thread's
};

// The system's message for an error code, without the trailing line break.
std::string systemMessage(DWORD code);

// --- Overlay window ------------------------------------------------------------------------------
bool registerOverlayClass(HINSTANCE instance);
HWND createOverlayWindow(HINSTANCE instance, int32_t x, int32_t y);
// Hands a 256 x 256 premultiplied BGRA bitmap, drawn by draw, to the layered window at (x, y).
void presentLayeredBitmap(HWND overlay, const std::function<void(uint8_t*)>& draw, int32_t x,
                          int32_t y);

// --- Editor window -------------------------------------------------------------------------------
bool registerEditorClass(HINSTANCE instance, HICON icon, HCURSOR cursor);
// Centred on a screen of the given size (left and top at least 40 when it does not fit); hidden
// unless visible.
HWND createEditorWindow(HINSTANCE instance, int screenW, int screenH, bool visible);

// --- Foreground and monitors (foreground_watch.cpp) --------------------------------------------
// Reports every change of the foreground window to the window system as ForegroundChanged while
// it lives (one at a time). A hook the system refuses leaves the key poll's check alone.
class ForegroundHook {
 public:
  explicit ForegroundHook(Win32WindowSystem& windows);
  ~ForegroundHook();
  ForegroundHook(const ForegroundHook&) = delete;
  ForegroundHook& operator=(const ForegroundHook&) = delete;

 private:
  HWINEVENTHOOK hook_ = nullptr;
};
// The foreground window as a number (0: none); callable from any thread.
uintptr_t foregroundWindowId();
// Identifies the visible windows of other programs above overlay in the window order (only
// always-on-top windows can be there): another value when they change; 0 when there are none
// or the overlay is not made yet.
uintptr_t windowsAboveOverlay(HWND overlay);
// The executable file name of the foreground window's process ("" when it cannot be read).
std::string foregroundProgramName();
// The display monitors: device name, full rectangle in physical pixels, primary flag.
std::vector<MonitorRect> listMonitors();
// The executable file names of the other processes' visible top-level windows, each once
// (compared without regard to case), sorted.
std::vector<std::string> listOpenPrograms();

// --- Tray ----------------------------------------------------------------------------------------
bool addTrayIcon(HWND editor, HICON icon);
void removeTrayIcon(HWND editor);
// The menu at the pointer; toggleLabel names the toggle item.
void showTrayMenu(HWND editor, const std::wstring& toggleLabel);

// --- Process-wide settings and look-ups --------------------------------------------------------

// Sends the running instance's editor the show message; true when one was found. An instance
// that is quitting is waited for (at most kQuittingWaitMs) and does not count.
bool passToRunningInstance();
void becomeDpiAware();
void useDarkTitleBar(HWND window);
// The icon beside the executable or in the relative "assets" directory; null when none loads.
HICON loadAppIcon();
// Whether a key is held now (bit 15 of the asynchronous key state).
bool isKeyDown(int vk);
// The clipboard's Unicode text as UTF-8; empty when there is none.
std::string readClipboardText(HWND owner);
// Replaces the clipboard's contents with the text (nothing when the clipboard is busy).
void writeClipboardText(HWND owner, std::string_view utf8);

}  // namespace pinmark::win32
