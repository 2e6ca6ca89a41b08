// pinmark-baseline.exe: the least a program with pinmark.exe's two windows costs under Wine (an
// empty layered overlay and an empty editor window, the same window classes), measured beside
// pinmark.exe by scripts/bench-report.sh with pinmark-probe.exe. Quits on the tray menu's Quit
// command (WM_COMMAND 1003) as pinmark.exe does.
#include <windows.h>

namespace {

constexpr wchar_t kOverlayClass[] = L"KovraOverlayClass";
constexpr wchar_t kEditorClass[] = L"PinmarkEditorClass";
constexpr UINT kIdTrayQuit = 1003;

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if ((msg == WM_COMMAND && LOWORD(wParam) == kIdTrayQuit) || msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSW overlayClass{};
  overlayClass.lpfnWndProc = windowProc;
  overlayClass.hInstance = instance;
  overlayClass.lpszClassName = kOverlayClass;
  WNDCLASSW editorClass = overlayClass;
  editorClass.lpszClassName = kEditorClass;
  editorClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  RegisterClassW(&overlayClass);
  RegisterClassW(&editorClass);

  HWND overlay = CreateWindowExW(
      WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kOverlayClass,
      L"Baseline Overlay", WS_POPUP, 832, 412, 256, 256, nullptr, nullptr, instance, nullptr);
  SetLayeredWindowAttributes(overlay, 0, 255, LWA_ALPHA);
  ShowWindow(overlay, SW_SHOWNOACTIVATE);
  HWND editor = CreateWindowExW(0, kEditorClass, L"Baseline", WS_OVERLAPPEDWINDOW, 100, 100, 960,
                                620, nullptr, nullptr, instance, nullptr);
  ShowWindow(editor, SW_SHOW);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
