// The editor window: a managed top-level window with title, class, icon, minimum size and the
// close button reported to us, and the upload of the editor's frames to it.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "host/editor_frame.h"
#include "host/linux/x11_errors.h"
#include "host/linux/x11_host.h"

namespace pinmark::linux_host {

namespace {

// Creates the editor's X window and copies BGRA frames into it. create() sets the properties the
// window manager reads, then makes the graphics context and decides whether to try shared memory;
// it must succeed before the other calls. show() rebuilds the shared image whenever the frame size
// changes, and falls back to sending pixels over the connection once that fails. The window, its
// graphics context and the shared segment belong to this object.
constexpr int kMinWidth = 780, kMinHeight = 540;
constexpr char kWindowTitle[] = "Pinmark";

}  // namespace

EditorWindow::~EditorWindow() {
  // The image goes first, while the connection can still tell the server to detach. The null
  // checks let a window whose create() failed be destroyed too.
  dropShmImage();
  if (gc_) XFreeGC(x_.dpy, gc_);
  if (window_) XDestroyWindow(x_.dpy, window_);
}

bool EditorWindow::create(const MonitorRect& monitor, const std::vector<uint32_t>& icon,
                          int32_t iconEdge, std::string& error) {
  Display* dpy = x_.dpy;
  // Frames have four bytes per pixel, and depths 24 and 32 are the ones accepted for them.
  if (DefaultDepth(dpy, x_.screen) != 24 && DefaultDepth(dpy, x_.screen) != 32) {
    error = "the X screen's default depth is not 24 bits";
    return false;
  }
  const auto w = static_cast<int32_t>(kEditorStartWidth);
  const auto h = static_cast<int32_t>(kEditorStartHeight);
  const WindowOrigin at = centredOn(monitor, w, h, 40);
  XSetWindowAttributes attrs{};
  attrs.background_pixel = BlackPixel(dpy, x_.screen);
  // Keeps the old contents at the top left during a resize instead of having the server discard
  // them before the next frame arrives.
  attrs.bit_gravity = NorthWestGravity;
  attrs.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask | FocusChangeMask;
  window_ = XCreateWindow(dpy, x_.root, at.x, at.y, static_cast<unsigned>(w),
                          static_cast<unsigned>(h), 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWBackPixel | CWBitGravity | CWEventMask, &attrs);

  XStoreName(dpy, window_, kWindowTitle);
  // The UTF-8 title beside the older WM_NAME; the length leaves out the terminating zero, so
  // "Pinmark" is 7 bytes.
  XChangeProperty(dpy, window_, x_.atoms.netWmName, x_.atoms.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(kWindowTitle), sizeof(kWindowTitle) - 1);
  XClassHint cls{const_cast<char*>("pinmark"), const_cast<char*>("pinmark")};
  XSetClassHint(dpy, window_, &cls);
  // With this protocol set, the close button arrives as a ClientMessage; without it the window
  // manager may simply cut the connection.
  XSetWMProtocols(dpy, window_, &x_.atoms.wmDeleteWindow, 1);
  XSizeHints size{};
  size.flags = PPosition | PMinSize;
  size.x = at.x;
  size.y = at.y;
  size.min_width = kMinWidth;
  size.min_height = kMinHeight;
  XSetWMNormalHints(dpy, window_, &size);
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(dpy, window_, &hints);
  const long pid = static_cast<long>(getpid());
  XChangeProperty(dpy, window_, x_.atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  // An icon whose pixel count does not fit its edge is left out. The property is width, height,
  // then the pixels: an edge of 48 needs 2304 pixels and makes 2306 longs.
  if (iconEdge > 0 && icon.size() == static_cast<size_t>(iconEdge) * iconEdge) {
    // Format-32 properties are passed as longs, whatever their size.
    std::vector<long> data;
    data.reserve(icon.size() + 2);
    data.push_back(iconEdge);
    data.push_back(iconEdge);
    for (uint32_t px : icon)
      data.push_back(static_cast<long>(px));
    XChangeProperty(dpy, window_, x_.atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
  }
  gc_ = XCreateGC(dpy, window_, 0, nullptr);
  useShm_ = x_.shmCompletionEvent >= 0;
  return true;
}

void EditorWindow::map() {
  XMapRaised(x_.dpy, window_);
}

void EditorWindow::withdraw() {
  // Unlike a plain unmap, this also sends the root window the notice by which a window manager
  // learns that the window is withdrawn, even if it was iconified.
  XWithdrawWindow(x_.dpy, window_, x_.screen);
}

void EditorWindow::activate(Time time) {
  XRaiseWindow(x_.dpy, window_);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window_;
  ev.xclient.message_type = x_.atoms.netActiveWindow;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = 1;  // from an application
  ev.xclient.data.l[1] = static_cast<long>(time);
  // Sent to the root with these masks, the request reaches the window manager, which can use the
  // timestamp to decide whether to grant focus.
  XSendEvent(x_.dpy, x_.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

bool EditorWindow::makeShmImage(int64_t width, int64_t height) {
  dropShmImage();
  Display* dpy = x_.dpy;
  shmImage_ =
      XShmCreateImage(dpy, DefaultVisual(dpy, x_.screen), DefaultDepth(dpy, x_.screen), ZPixmap,
                      nullptr, &shm_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!shmImage_ || shmImage_->bits_per_pixel != 32) {
    dropShmImage();
    return false;
  }
  // The size comes from the image's own stride, which may be wider than width * 4.
  const size_t bytes = static_cast<size_t>(shmImage_->bytes_per_line) * shmImage_->height;
  shm_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (shm_.shmid < 0) {
    dropShmImage();
    return false;
  }
  shm_.shmaddr = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
  // Marked for removal at once so that a crash cannot leave the segment behind; Linux still lets
  // the server attach while our mapping exists.
  shmctl(shm_.shmid, IPC_RMID, nullptr);  // goes away once both sides detach
  if (shm_.shmaddr == reinterpret_cast<char*>(-1)) {
    shm_.shmaddr = nullptr;
    dropShmImage();
    return false;
  }
  shmImage_->data = shm_.shmaddr;
  shm_.readOnly = False;
  // A remote server cannot attach our memory: it answers with an error.
  const bool attached = withXErrorsCaught(dpy, [&] { XShmAttach(dpy, &shm_); });
  // The server never attached, so this path cleans up by itself: dropShmImage() would send a
  // detach for an unknown segment.
  if (!attached) {
    shmImage_->data = nullptr;
    XDestroyImage(shmImage_);
    shmImage_ = nullptr;
    shmdt(shm_.shmaddr);
    shm_ = {};
    return false;
  }
  return true;
}

void EditorWindow::dropShmImage() {
  if (!shmImage_) return;
  if (shm_.shmaddr) {
    XShmDetach(x_.dpy, &shm_);
    // Waits until the server has handled earlier uploads and the detach before the memory is
    // unmapped.
    XSync(x_.dpy, False);
  }
  // The pixels are shared memory, not heap memory, so XDestroyImage must not free them.
  shmImage_->data = nullptr;
  XDestroyImage(shmImage_);
  shmImage_ = nullptr;
  if (shm_.shmaddr) shmdt(shm_.shmaddr);
  shm_ = {};
  uploading_ = false;
}

void EditorWindow::show(const uint8_t* bgra, int64_t width, int64_t height) {
  Display* dpy = x_.dpy;
  const auto w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
  if (useShm_ && (!shmImage_ || shmImage_->width != static_cast<int>(w) ||
                  shmImage_->height != static_cast<int>(h))) {
    if (!makeShmImage(width, height)) {
      logLine("[X11] shared-memory images are not available; frames go by PutImage");
      // Not tried again for later frames, so the message appears once.
      useShm_ = false;
    }
  }
  if (useShm_ && shmImage_) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (unsigned y = 0; y < h; ++y) {
      std::memcpy(shm_.shmaddr + static_cast<size_t>(y) * shmImage_->bytes_per_line,
                  bgra + y * rowBytes, rowBytes);
    }
    // The final True asks for a completion event, which the dispatcher passes to uploadDone();
    // until it comes the server may still be reading the segment.
    XShmPutImage(dpy, window_, gc_, shmImage_, 0, 0, 0, 0, w, h, True);
    uploading_ = true;
    return;
  }
  XImage* img = XCreateImage(dpy, DefaultVisual(dpy, x_.screen), DefaultDepth(dpy, x_.screen),
                             ZPixmap, 0, const_cast<char*>(reinterpret_cast<const char*>(bgra)), w,
                             h, 32, static_cast<int>(width * 4));
  if (!img) return;
  // BGRA bytes in memory are little-endian pixels: 10 20 30 FF reads as 0xFF302010. Xlib swaps
  // them if the server's order differs.
  img->byte_order = LSBFirst;
  XPutImage(dpy, window_, gc_, img, 0, 0, 0, 0, w, h);
  // The pixels belong to the caller; XPutImage has already copied them.
  img->data = nullptr;
  XDestroyImage(img);
}

}  // namespace pinmark::linux_host
