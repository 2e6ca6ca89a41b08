// The X11 side of the Linux host, shared by its files: the connection with its atoms and
// extensions, the overlay and editor windows, the raw key input and the clipboard. Include it
// after every other Pinmark header: Xlib's macros (Bool, Status, None) would clash with them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/linux/hotkey_map.h"
#include "host/monitor_choice.h"
#include "host/window_system.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/extensions/shape.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/XInput2.h>
// clang-format on
// Xlib's Status macro would hide Pinmark's Status type.
#undef Status

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace pinmark::linux_host {

// --- Connection ----------------------------------------------------------------------------------

struct X11Atoms {
  Atom wmProtocols = 0, wmDeleteWindow = 0, netWmName = 0, netWmIcon = 0, netWmPid = 0;
  Atom utf8String = 0, clipboard = 0, pasteProperty = 0, netActiveWindow = 0, targets = 0;
  Atom netWmCmSelection = 0;  // _NET_WM_CM_S<screen>: owned while a compositor runs
};

struct X11Connection {
  Display* dpy = nullptr;
  int screen = 0;
  Window root = 0;
  X11Atoms atoms;
  int shapeEventBase = 0;
  int xfixesEventBase = 0;
  int randrEventBase = 0;
  int shmCompletionEvent = -1;  // -1 without MIT-SHM
  int xiOpcode = -1;            // -1 without XInput 2.1
  int xkbEventType = -1;
  ~X11Connection();
};

// Opens the display named by DISPLAY and checks the extensions the overlay needs (SHAPE with
// input shapes, XFixes, RandR 1.5); error text when one is missing.
std::unique_ptr<X11Connection> openX11(std::string& error);

// Whether a compositing manager owns the screen's selection now.
bool compositorRunning(const X11Connection& x);

// The monitors RandR lists and the screen's size.
std::vector<MonitorRect> listMonitors(const X11Connection& x);

// --- Overlay window ------------------------------------------------------------------------------

// An override-redirect 32-bit ARGB window that takes no input; its picture is a 256 x 256
// premultiplied BGRA bitmap. Without a compositor its bounding shape follows the bitmap's
// non-transparent pixels, so the rest shows what lies beneath instead of black.
class OverlayWindow {
 public:
  explicit OverlayWindow(X11Connection& x) : x_(x) {}
  ~OverlayWindow();
  OverlayWindow(const OverlayWindow&) = delete;
  OverlayWindow& operator=(const OverlayWindow&) = delete;

  bool create(int32_t x, int32_t y, std::string& error);
  void present(const std::function<void(uint8_t* bgra)>& draw, int32_t x, int32_t y);
  // Draws the current bitmap again (after an Expose).
  void repaint();
  void setCompositing(bool on);
  void raise();
  Window id() const { return window_; }
  bool hasFrame() const { return presented_; }

 private:
  void applyBoundingShape();

  X11Connection& x_;
  Window window_ = 0;
  Colormap colormap_ = 0;
  GC gc_ = nullptr;
  XImage* image_ = nullptr;
  std::vector<uint8_t> pixels_;
  int32_t xPos_ = INT32_MIN, yPos_ = INT32_MIN;
  bool compositing_ = false;
  bool presented_ = false;
};

// --- Editor window -------------------------------------------------------------------------------

// The editor: an ordinary managed window ("Pinmark", class "pinmark") painted with the frames
// of the software renderer, through MIT-SHM where the server shares memory with us, else
// with PutImage.
class EditorWindow {
 public:
  explicit EditorWindow(X11Connection& x) : x_(x) {}
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // Icon: ARGB pixels (non-premultiplied, 0xAARRGGBB) of a square icon of the given edge.
  bool create(const MonitorRect& monitor, const std::vector<uint32_t>& icon, int32_t iconEdge,
              std::string& error);
  // Copies opaque BGRA bytes of a frame of the given size to the window.
  void show(const uint8_t* bgra, int64_t width, int64_t height);
  // A shared-memory upload finished: the next frame may be written.
  void uploadDone() { uploading_ = false; }
  bool uploading() const { return uploading_; }
  void map();
  void withdraw();
  void activate(Time time);
  bool mapped() const { return mapped_; }
  void setMapped(bool m) { mapped_ = m; }
  Window id() const { return window_; }

 private:
  bool makeShmImage(int64_t width, int64_t height);
  void dropShmImage();

  X11Connection& x_;
  Window window_ = 0;
  GC gc_ = nullptr;
  bool useShm_ = false;
  XShmSegmentInfo shm_{};
  XImage* shmImage_ = nullptr;
  bool uploading_ = false;
  bool mapped_ = false;
};

// --- Raw keys ------------------------------------------------------------------------------------

// The keyboard through xkbcommon: the global hotkeys from XInput2 raw events on the root window
// (they arrive while another program grabs the keyboard, which still gets the keys), and the
// editor window's keysyms and composed text.
class X11Keyboard {
 public:
  explicit X11Keyboard(X11Connection& x);
  ~X11Keyboard();
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  // Loads the keymap and selects raw key events; false (with error text) when XInput 2.1 or
  // the keymap is missing: then no global hotkeys.
  bool start(std::string& error);
  // The keymap changed: loaded again.
  void reloadKeymap();
  // A raw key event; the action of a hotkey that went down.
  std::optional<HostMessage> raw(const XIRawEvent& ev, bool press);
  // The hotkeys from now on.
  void setBindings(std::span<const KeyBinding> bindings) { tracker_.setBindings(bindings); }

  struct EditorKey {
    uint32_t keysym = 0;
    bool ctrl = false;
    bool shift = false;
    std::string text;  // composed UTF-8 text the key typed (none with Ctrl or Alt held)
  };
  // A key press in the editor window, read with the modifiers and group the event carries.
  EditorKey editorKey(const XKeyEvent& ev);

 private:
  uint32_t levelZeroKeysym(uint32_t keycode) const;

  X11Connection& x_;
  RawKeyTracker tracker_;
  xkb_context* ctx_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  xkb_compose_table* composeTable_ = nullptr;
  xkb_compose_state* compose_ = nullptr;
  int32_t deviceId_ = -1;
};

// --- Clipboard -----------------------------------------------------------------------------------

// The CLIPBOARD selection as UTF-8 text, asked for with the editor window as requestor and
// waited for at most a second; empty when nobody owns it or it holds no UTF8_STRING.
std::string readClipboard(X11Connection& x, Window requestor);

// Makes owner the CLIPBOARD selection's owner (it then answers requests for the text it keeps).
void takeClipboard(X11Connection& x, Window owner);

// Answers another client's request for the selection the editor window owns: the list of
// targets, or text as UTF8_STRING or STRING; anything else (or no text) is refused.
void answerSelectionRequest(X11Connection& x, const XSelectionRequestEvent& request,
                            const std::string& text);

}  // namespace pinmark::linux_host
