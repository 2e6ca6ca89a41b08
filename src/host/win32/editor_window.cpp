// The editor window: its class, its creation at the centre of the screen, and its procedure,
// which turns each message into one call of the runner and paints the runner's frames.
#include <windowsx.h>

#include "host/editor_frame.h"
#include "host/win32/host_windows.h"

namespace pinmark::win32 {

namespace {

// Messages go from the window procedure to the Runner held in activeRunner, and a paint comes back
// as a frame copied to the window. Cases that return have settled their message; those that break
// fall through to DefWindowProcW. registerEditorClass must succeed before createEditorWindow,
// which looks the class up by name.
constexpr DWORD kEditorStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr LONG kMinTrackWidth = 780, kMinTrackHeight = 540;

// "TaskbarCreated": the shell (re)started and lost every tray icon.
UINT taskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

// BeginPaint also clears the window's update region; without it Windows would keep sending
// WM_PAINT.
void paintEditor(HWND hwnd, Runner& runner) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  runner.paint([&](const EditorFrame& frame) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = static_cast<LONG>(frame.width());
    // A negative height marks the rows as top-down; a positive one would show the frame upside
    // down.
    bi.bmiHeader.biHeight = -static_cast<LONG>(frame.height());
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    const DWORD w = static_cast<DWORD>(frame.width()), h = static_cast<DWORD>(frame.height());
    SetDIBitsToDevice(hdc, 0, 0, w, h, 0, 0, 0, h, frame.windowBytes(), &bi, DIB_RGB_COLORS);
  });
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK editorWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Runner* runner = activeRunner.load();
  // CreateWindowExW already sends messages before it returns, so the procedure must cope with
  // having no runner.
  if (!runner) return DefWindowProcW(hwnd, msg, wParam, lParam);
  Runner& r = *runner;
  switch (msg) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      r.onSize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_PAINT:
      paintEditor(hwnd, r);
      return 0;
    case WM_CLOSE:
      r.onClose();
      return 0;
    case WM_ERASEBKGND:
      // Nonzero reports the background as erased, so nothing is cleared before the frame is
      // painted, which would flicker.
      return 1;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize = POINT{kMinTrackWidth, kMinTrackHeight};
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {  // Alt combinations and F10 come as system keys
      const auto held = [](int vk) {
        return (static_cast<unsigned short>(GetKeyState(vk)) & 0x8000u) != 0;
      };
      if (msg == WM_SYSKEYDOWN && !r.capturesKeys()) break;  // Alt+F4 and the system menu
      if (r.onKeyDown(static_cast<int>(wParam), held(VK_CONTROL), held(VK_SHIFT), held(VK_MENU)))
        return 0;
      break;
    }
    case WM_CHAR:
      // Clamped rather than cut: 0x100000041 would be cut to 0x41, a plain "A", while 0xFFFFFFFF
      // is no UTF-16 unit and Utf16CharJoiner drops it.
      r.onChar(static_cast<uint32_t>(wParam <= 0xFFFFFFFFu ? wParam : 0xFFFFFFFFu));
      return 0;
    case WM_COMMAND:
      r.onCommand(LOWORD(wParam));
      return 0;
    case WM_MOUSEMOVE:
      // The coordinates are signed: in a captured drag 5 pixels left of the window x is -5, which
      // LOWORD would turn into 65531.
      r.onMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      r.onLeftButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONUP:
      r.onLeftButtonUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      // lParam is the window gaining the capture, null on a plain release, so a release counts as
      // a loss too.
      if (reinterpret_cast<HWND>(lParam) != hwnd) r.onCaptureLost();
      return 0;
    case WM_MOUSEWHEEL:
      r.onMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_DISPLAYCHANGE:
      r.onDisplayChange();
      break;
    default:
      if (msg == WM_APP + kFramesDrawnQuery) return static_cast<LRESULT>(r.framesDrawn());
      // Undoes messageNumber: WM_APP + n becomes HostMessage n again.
      if (msg >= WM_APP + 1 && msg <= WM_APP + kLastHostMessage) {
        r.onHostMessage(static_cast<HostMessage>(msg - WM_APP), LOWORD(lParam));
        return 0;
      }
      // Registration yields 0 on failure, which would otherwise match WM_NULL.
      if (msg == taskbarCreatedMessage() && msg != 0) {
        r.onTaskbarCreated();
        return 0;
      }
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

bool registerEditorClass(HINSTANCE instance, HICON icon, HCURSOR cursor) {
  taskbarCreatedMessage();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = editorWndProc;
  wc.hInstance = instance;
  wc.hIcon = icon;
  wc.hIconSm = icon;
  wc.hCursor = cursor;
  wc.lpszClassName = kEditorClass;
  return RegisterClassExW(&wc) != 0;
}

HWND createEditorWindow(HINSTANCE instance, int screenW, int screenH, bool visible) {
  RECT rc{0, 0, static_cast<LONG>(kEditorStartWidth), static_cast<LONG>(kEditorStartHeight)};
  // Grows the wanted client size by borders and caption; left and top turn negative, hence the
  // differences below.
  AdjustWindowRectEx(&rc, kEditorStyle, FALSE, 0);
  const int winW = rc.right - rc.left, winH = rc.bottom - rc.top;
  int x = (screenW - winW) / 2, y = (screenH - winH) / 2;
  // Only a negative position is replaced: a 1000 pixel window on an 800 pixel screen gives -100,
  // so 40, keeping the caption's left end reachable.
  if (x < 0) x = 40;
  if (y < 0) y = 40;
  const DWORD style = visible ? kEditorStyle : kEditorStyle & ~DWORD{WS_VISIBLE};
  return CreateWindowExW(0, kEditorClass, kEditorTitle, style, x, y, winW, winH, nullptr, nullptr,
                         instance, nullptr);
}

}  // namespace pinmark::win32
