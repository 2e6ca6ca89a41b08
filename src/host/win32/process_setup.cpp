// Process-wide pieces of the start: the single-instance hand-over, DPI awareness, the dark
// title bar, the application icon, the hotkey key state and the clipboard (read and written).
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "host/win32/host_windows.h"
#include "platform/executable_path.h"
#include "platform/file_system.h"
#include "platform/win32/system_library.h"
#include "platform/win32/utf16.h"

namespace pinmark::win32 {

namespace {

// Clipboard text beyond this many UTF-16 units is cut off.
constexpr size_t kMaxClipboardUnits = 1 << 20;

}  // namespace

bool passToRunningInstance() {
  // A few rounds at most: each waits for one quitting instance to end.
  for (int round = 0; round < 4; ++round) {
    HWND running = FindWindowW(kEditorClass, nullptr);
    if (!running) return false;
    DWORD pid = 0;
    GetWindowThreadProcessId(running, &pid);
    if (GetPropW(running, kQuittingProp)) {
      // Handed over, the start would be lost with the instance that is quitting.
      HANDLE process = pid ? OpenProcess(SYNCHRONIZE, FALSE, pid) : nullptr;
      if (!process) return false;
      const DWORD waited = WaitForSingleObject(process, kQuittingWaitMs);
      CloseHandle(process);
      if (waited != WAIT_OBJECT_0) return false;
      continue;
    }
    // We were started by the user and may pass on the right to take the foreground.
    if (pid) AllowSetForegroundWindow(pid);
    PostMessageW(running, messageNumber(HostMessage::ShowEditor), 0, 0);
    return true;
  }
  return false;
}

void becomeDpiAware() {
  using SetContextFn = BOOL(WINAPI*)(HANDLE);
  const auto setContext =
      procAddress<SetContextFn>(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext");
  if (setContext) {
    setContext(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)));  // per monitor v2
  } else {
    SetProcessDPIAware();
  }
}

void useDarkTitleBar(HWND window) {
  using SetAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  HMODULE dwm = systemLibrary(L"dwmapi.dll");
  const auto setAttribute = procAddress<SetAttributeFn>(dwm, "DwmSetWindowAttribute");
  if (!setAttribute) return;
  const BOOL on = TRUE;
  setAttribute(window, 20, &on, sizeof(on));  // immersive dark mode
  setAttribute(window, 19, &on, sizeof(on));  // its number before Windows 10 20H1
}

HICON loadAppIcon() {
  std::vector<FilePath> candidates;
  if (const auto exe = executablePath()) {
    const FilePath dir = exe->parent() / "assets";
    candidates.push_back(dir / "pinmark.ico");
    candidates.push_back(dir / "icon.ico");
  }
  candidates.emplace_back("assets\\pinmark.ico");
  candidates.emplace_back("assets\\icon.ico");
  for (const FilePath& p : candidates) {
    if (!pathExists(p)) continue;
    const std::optional<std::wstring> wide = utf8ToUtf16(p.utf8());
    if (!wide) continue;
    HANDLE icon =
        LoadImageW(nullptr, wide->c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
    if (icon) return static_cast<HICON>(icon);
  }
  return nullptr;
}

bool isKeyDown(int vk) {
  return (static_cast<unsigned short>(GetAsyncKeyState(vk)) & 0x8000u) != 0;
}

std::string readClipboardText(HWND owner) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return {};
  std::string out;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      const size_t capacity = GlobalSize(data) / sizeof(wchar_t);
      size_t n = 0;
      while (n < capacity && n < kMaxClipboardUnits && text[n] != 0)
        ++n;
      out = utf16ToUtf8(std::wstring_view(text, n));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return out;
}

void writeClipboardText(HWND owner, std::string_view utf8) {
  const std::optional<std::wstring> wide = utf8ToUtf16(utf8);
  if (!wide || wide->size() >= kMaxClipboardUnits || !OpenClipboard(owner)) return;
  const std::wstring& text = *wide;
  if (EmptyClipboard()) {
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
      if (void* p = GlobalLock(data)) {
        std::memcpy(p, text.c_str(), bytes);
        GlobalUnlock(data);
        // The clipboard owns the memory once it took it.
        if (!SetClipboardData(CF_UNICODETEXT, data)) GlobalFree(data);
      } else {
        GlobalFree(data);
      }
    }
  }
  CloseClipboard();
}

}  // namespace pinmark::win32
