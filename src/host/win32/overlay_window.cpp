// The overlay window: a top-most, click-through, never-activated layered popup whose picture
// is handed over with UpdateLayeredWindow; its procedure leaves everything to the default.
#include "host/overlay_painter.h"
#include "host/win32/host_windows.h"

namespace pinmark::win32 {

namespace {

// Registering the class and creating the window come first, then presentLayeredBitmap supplies
// position, size and picture together in one call. Because the window is layered, it takes no part
// in WM_PAINT drawing, and nothing shows until that first call. The GDI objects are made anew for
// a call and released before it returns.
LRESULT CALLBACK overlayWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

bool registerOverlayClass(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  // 80 bytes is the structure's 64-bit size, so a 32-bit build stops here.
  static_assert(sizeof(wc) == 80);
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = overlayWndProc;
  wc.hInstance = instance;
  wc.lpszClassName = kOverlayClass;
  return RegisterClassExW(&wc) != 0;
}

HWND createOverlayWindow(HINSTANCE instance, int32_t x, int32_t y) {
  return CreateWindowExW(
      WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_LAYERED | WS_EX_NOACTIVATE,
      kOverlayClass, kOverlayTitle, WS_POPUP | WS_VISIBLE, x, y, kOverlaySize, kOverlaySize,
      nullptr, nullptr, instance, nullptr);
}

void presentLayeredBitmap(HWND overlay, const std::function<void(uint8_t*)>& draw, int32_t x,
                          int32_t y) {
  HDC screenDC = GetDC(nullptr);
  HDC memDC = CreateCompatibleDC(screenDC);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = kOverlaySize;
  bi.bmiHeader.biHeight = -kOverlaySize;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memDC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memDC);
    ReleaseDC(nullptr, screenDC);
    return;  // the window keeps its previous picture
  }
  // The caller writes straight into the bitmap's memory, kOverlaySize rows of kOverlaySize
  // four-byte pixels, top row first.
  draw(static_cast<uint8_t*>(bits));
  HGDIOBJ old = SelectObject(memDC, bitmap);
  POINT pos{x, y};
  SIZE size{kOverlaySize, kOverlaySize};
  POINT source{0, 0};
  // The constant 255 leaves the per-pixel alpha unscaled; AC_SRC_ALPHA expects colours already
  // multiplied by it.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(overlay, screenDC, &pos, &size, memDC, &source, 0, &blend, ULW_ALPHA);
  // The bitmap must leave the DC first, as GDI does not delete one still selected.
  SelectObject(memDC, old);
  DeleteObject(bitmap);
  DeleteDC(memDC);
  ReleaseDC(nullptr, screenDC);
}

}  // namespace pinmark::win32
