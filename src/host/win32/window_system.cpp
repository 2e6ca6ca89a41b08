// The window system the portable runner drives, on the two windows' handles.
#include "host/win32/host_windows.h"
//
#include <optional>
#include <string>
#include <utility>

#include "platform/win32/utf16.h"

namespace pinmark::win32 {

// Points at runHost's local Runner, which is stored before either window is created. RunCleanup is
// declared after that Runner and so is destroyed first, putting null back while the Runner still
// exists.
std::atomic<Runner*> activeRunner{nullptr};

// PostMessageW queues the message and returns without waiting, so the hotkey poll is not held up
// by a busy window thread. Until runHost has stored the editor handle, messages are dropped, not
// kept for later.
void Win32WindowSystem::post(HostMessage message) {
  if (HWND hwnd = editorHwnd.load()) PostMessageW(hwnd, messageNumber(message), 0, 0);
}

void Win32WindowSystem::showEditor(EditorShow how) {
  HWND hwnd = editorHwnd.load();
  if (!hwnd) return;
  ShowWindow(hwnd, how == EditorShow::Hide      ? SW_HIDE
                   : how == EditorShow::Restore ? SW_RESTORE
                                                : SW_SHOW);
  if (how != EditorShow::Hide) keepOverlayOnTop();
}

void Win32WindowSystem::bringEditorToFront() {
  if (HWND hwnd = editorHwnd.load()) SetForegroundWindow(hwnd);
  keepOverlayOnTop();
}

void Win32WindowSystem::keepOverlayOnTop() {
  // Windows keeps a top-most window above the others by itself; Wine without a window manager
  // stacks a window shown later above it unless told again.
  if (HWND hwnd = overlayHwnd.load())
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32WindowSystem::invalidateEditor() {
  // Never with a null window: that would invalidate every window of the desktop.
  if (HWND hwnd = editorHwnd.load()) InvalidateRect(hwnd, nullptr, FALSE);
}

ScreenSize Win32WindowSystem::screenSize() {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void Win32WindowSystem::presentOverlay(const std::function<void(uint8_t*)>& draw, int32_t x,
                                       int32_t y) {
  if (HWND hwnd = overlayHwnd.load()) presentLayeredBitmap(hwnd, draw, x, y);
}

std::vector<MonitorRect> Win32WindowSystem::monitors() {
  return listMonitors();
}

std::string Win32WindowSystem::foregroundProgram() {
  return foregroundProgramName();
}

// Compares process ids, not window handles, so that a menu or dialog of this program counts as
// well as the editor. GetForegroundWindow may give null while the activation changes hands, which
// counts as not ours.
bool Win32WindowSystem::ownWindowInFront() {
  HWND window = GetForegroundWindow();
  DWORD pid = 0;
  if (window) GetWindowThreadProcessId(window, &pid);
  return window && pid == GetCurrentProcessId();
}

std::vector<std::string> Win32WindowSystem::openPrograms() {
  return listOpenPrograms();
}

void Win32WindowSystem::captureMouse() {
  if (HWND hwnd = editorHwnd.load()) SetCapture(hwnd);
}

void Win32WindowSystem::releaseMouse() {
  ReleaseCapture();
}

void Win32WindowSystem::addTrayIcon() {
  if (HWND hwnd = editorHwnd.load()) trayAdded = win32::addTrayIcon(hwnd, trayIcon);
}

void Win32WindowSystem::removeTrayIcon() {
  // RunCleanup comes here on every way out of runHost, also when a window failed before there was
  // an icon. The flag turns such a call, or a second one, into nothing.
  if (!trayAdded) return;
  win32::removeTrayIcon(editorHwnd.load());
  trayAdded = false;
}

void Win32WindowSystem::showTrayMenu() {
  if (HWND hwnd = editorHwnd.load()) win32::showTrayMenu(hwnd, trayToggleLabel);
}

void Win32WindowSystem::setTrayToggleLabel(std::string_view label) {
  // A label that does not convert leaves the previous one in place.
  if (std::optional<std::wstring> wide = utf8ToUtf16(label)) trayToggleLabel = std::move(*wide);
}

std::string Win32WindowSystem::clipboardText() {
  return readClipboardText(editorHwnd.load());
}

void Win32WindowSystem::setClipboardText(std::string_view utf8) {
  writeClipboardText(editorHwnd.load(), utf8);
}

void Win32WindowSystem::quitLoop() {
  // The mark has to be set before the loop ends: passToRunningInstance in a second start looks for
  // it and then waits for this process instead of handing over to it. The value only has to be
  // non-null, since GetPropW reports a missing property as null.
  if (HWND editor = editorHwnd.load()) SetPropW(editor, kQuittingProp, editor);
  // Goes to the calling thread's queue, so this must run on the window thread; GetMessageW in
  // runHost then returns 0.
  PostQuitMessage(0);
}

std::string systemMessage(DWORD code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the buffer
  // argument, hence the cast of a pointer to text and the LocalFree below. IGNORE_INSERTS leaves
  // placeholders such as %1 alone, as no arguments are passed for them.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out;
  if (n > 0 && text) {
    std::wstring_view w(text, n);
    // System messages usually end in a line break, which would split the error line they are put
    // into.
    while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L' '))
      w.remove_suffix(1);
    for (wchar_t c : w)
      out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  if (text) LocalFree(text);
  // Without a system text the number still gets through: code 5 gives "error 5".
  if (out.empty()) out = "error " + std::to_string(code);
  return out;
}

}  // namespace pinmark::win32
