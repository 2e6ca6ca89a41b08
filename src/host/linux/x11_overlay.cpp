// The overlay window: override-redirect (no window manager places, decorates or focuses it),
// a 32-bit ARGB visual with its own colormap, an empty input shape so that every click goes to
// the window beneath, and the premultiplied bitmap uploaded with PutImage.
#include <cstring>

#include "host/linux/x11_host.h"
#include "host/overlay_painter.h"

namespace pinmark::linux_host {

OverlayWindow::~OverlayWindow() {
  if (image_) {
    image_->data = nullptr;  // the pixels belong to pixels_
    XDestroyImage(image_);
  }
  if (gc_) XFreeGC(x_.dpy, gc_);
  if (window_) XDestroyWindow(x_.dpy, window_);
  if (colormap_) XFreeColormap(x_.dpy, colormap_);
}

bool OverlayWindow::create(int32_t x, int32_t y, std::string& error) {
  Display* dpy = x_.dpy;
  XVisualInfo vi{};
  if (!XMatchVisualInfo(dpy, x_.screen, 32, TrueColor, &vi)) {
    error = "the X server has no 32-bit TrueColor visual";
    return false;
  }
  colormap_ = XCreateColormap(dpy, x_.root, vi.visual, AllocNone);
  XSetWindowAttributes attrs{};
  attrs.override_redirect = True;
  attrs.colormap = colormap_;
  attrs.border_pixel = 0;  // a visual of another depth than the parent's needs both set
  attrs.background_pixel = 0;
  attrs.event_mask = ExposureMask;
  window_ = XCreateWindow(
      dpy, x_.root, x, y, kOverlaySize, kOverlaySize, 0, 32, InputOutput, vi.visual,
      CWOverrideRedirect | CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &attrs);
  xPos_ = x;
  yPos_ = y;
  XStoreName(dpy, window_, "Pinmark Overlay");
  XClassHint hint{const_cast<char*>("pinmark-overlay"), const_cast<char*>("pinmark")};
  XSetClassHint(dpy, window_, &hint);
  // Clicks pass through: the input region is empty.
  XShapeCombineRectangles(dpy, window_, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);

  gc_ = XCreateGC(dpy, window_, 0, nullptr);
  pixels_.assign(static_cast<size_t>(kOverlayBytes), 0);
  image_ = XCreateImage(dpy, vi.visual, 32, ZPixmap, 0, reinterpret_cast<char*>(pixels_.data()),
                        kOverlaySize, kOverlaySize, 32, kOverlaySize * 4);
  if (!image_) {
    error = "XCreateImage failed for the overlay";
    return false;
  }
  // The bytes are B, G, R, A in memory: little-endian 32-bit words 0xAARRGGBB.
  image_->byte_order = LSBFirst;
  compositing_ = compositorRunning(x_);
  applyBoundingShape();
  XMapRaised(dpy, window_);
  return true;
}

void OverlayWindow::present(const std::function<void(uint8_t*)>& draw, int32_t x, int32_t y) {
  if (!window_) return;
  draw(pixels_.data());
  if (x != xPos_ || y != yPos_) {
    XMoveWindow(x_.dpy, window_, x, y);
    xPos_ = x;
    yPos_ = y;
  }
  applyBoundingShape();
  repaint();
  presented_ = true;
}

void OverlayWindow::repaint() {
  if (!image_) return;
  XPutImage(x_.dpy, window_, gc_, image_, 0, 0, 0, 0, kOverlaySize, kOverlaySize);
}

void OverlayWindow::setCompositing(bool on) {
  if (on == compositing_) return;
  compositing_ = on;
  applyBoundingShape();
  repaint();
}

void OverlayWindow::raise() {
  if (window_) XRaiseWindow(x_.dpy, window_);
}

void OverlayWindow::applyBoundingShape() {
  if (!window_) return;
  if (compositing_) {
    // The compositor blends by alpha: the whole square may show.
    XShapeCombineMask(x_.dpy, window_, ShapeBounding, 0, 0, None, ShapeSet);
    return;
  }
  // Without a compositor alpha is ignored: only pixels with alpha > 0 stay in the shape.
  constexpr int kRowBytes = (kOverlaySize + 7) / 8;
  std::vector<char> bits(static_cast<size_t>(kRowBytes) * kOverlaySize, 0);
  for (int y = 0; y < kOverlaySize; ++y) {
    const uint8_t* row = pixels_.data() + static_cast<size_t>(y) * kOverlaySize * 4;
    for (int x = 0; x < kOverlaySize; ++x) {
      if (row[x * 4 + 3] != 0)
        bits[static_cast<size_t>(y * kRowBytes + x / 8)] |= static_cast<char>(1 << (x % 8));
    }
  }
  Pixmap mask = XCreateBitmapFromData(x_.dpy, window_, bits.data(), kOverlaySize, kOverlaySize);
  XShapeCombineMask(x_.dpy, window_, ShapeBounding, 0, 0, mask, ShapeSet);
  XFreePixmap(x_.dpy, mask);
}

}  // namespace pinmark::linux_host
