// Watching the foreground window: a window-event hook for foreground changes (out of context, so
// nothing is loaded into other processes), the foreground window for the key poll's check, the
// foreground program's file name, and the display monitors with their device names.
#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "config/game_settings.h"

#include "host/foreground_preset.h"
#include "host/win32/host_windows.h"
#include "platform/win32/utf16.h"

namespace pinmark::win32 {

namespace {

// The window system the hook reports to; set while the hook is installed.
std::atomic<Win32WindowSystem*> hookTarget{nullptr};

void CALLBACK onForegroundEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
  if (Win32WindowSystem* windows = hookTarget.load()) windows->post(HostMessage::ForegroundChanged);
}

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM out) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  const RECT& r = info.rcMonitor;
  auto& list = *reinterpret_cast<std::vector<MonitorRect>*>(out);
  list.push_back({utf16ToUtf8(info.szDevice), r.left, r.top, r.right - r.left, r.bottom - r.top,
                  (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  return list.size() < 64;  // more than any desk holds
}

// The executable file name of a window's process ("" when it cannot be read).
std::string programOfWindow(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == 0) return {};
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return {};
  wchar_t path[MAX_PATH * 2];
  DWORD size = static_cast<DWORD>(std::size(path));
  const BOOL ok = QueryFullProcessImageNameW(process, 0, path, &size);
  CloseHandle(process);
  if (!ok) return {};
  return std::string(programFileName(utf16ToUtf8(std::wstring_view(path, size))));
}

struct OpenWindows {
  DWORD ownProcess = 0;
  std::vector<HWND> windows;
};

BOOL CALLBACK addOpenWindow(HWND window, LPARAM out) {
  auto& open = *reinterpret_cast<OpenWindows*>(out);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  // What a player would call a program's window: visible, unowned, not a tool window.
  if (pid != open.ownProcess && IsWindowVisible(window) && !GetWindow(window, GW_OWNER) &&
      !(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
    open.windows.push_back(window);
  }
  return open.windows.size() < 4096;
}

}  // namespace

ForegroundHook::ForegroundHook(Win32WindowSystem& windows) {
  hookTarget.store(&windows);
  hook_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                          onForegroundEvent, 0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
}

ForegroundHook::~ForegroundHook() {
  if (hook_) UnhookWinEvent(hook_);
  hookTarget.store(nullptr);
}

uintptr_t foregroundWindowId() {
  return reinterpret_cast<uintptr_t>(GetForegroundWindow());
}

uintptr_t windowsAboveOverlay(HWND overlay) {
  if (!overlay) return 0;
  // Invisible windows above it do not cover it, nor do our own (the tray's menu); a few dozen
  // at most are looked at. Every window counts, not just the nearest: one that stays above the
  // overlay must not hide another that comes up above it.
  const DWORD own = GetCurrentProcessId();
  uintptr_t windows = 0;
  HWND window = overlay;
  for (int i = 0; i < 64; ++i) {
    window = GetWindow(window, GW_HWNDPREV);
    if (!window) break;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != own && IsWindowVisible(window)) {
      windows = windows * 1000003u + reinterpret_cast<uintptr_t>(window) + 1;  // wraps
    }
  }
  return windows;
}

std::string foregroundProgramName() {
  HWND window = GetForegroundWindow();
  return window ? programOfWindow(window) : std::string();
}

std::vector<std::string> listOpenPrograms() {
  OpenWindows open;
  open.ownProcess = GetCurrentProcessId();
  EnumWindows(addOpenWindow, reinterpret_cast<LPARAM>(&open));
  std::vector<std::string> names;
  for (HWND window : open.windows) {
    std::string name = programOfWindow(window);
    if (name.empty()) continue;
    const bool known = std::any_of(names.begin(), names.end(),
                                   [&](const std::string& n) { return sameProgram(n, name); });
    if (!known) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return upperAscii(a) < upperAscii(b);
  });
  return names;
}

std::vector<MonitorRect> listMonitors() {
  std::vector<MonitorRect> list;
  EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&list));
  return list;
}

}  // namespace pinmark::win32
