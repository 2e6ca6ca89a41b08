// The editor as a Wayland window, for sessions without XWayland: an xdg-shell toplevel
// ("Pinmark", app id "pinmark"; decorated by the compositor where it offers that) painted with
// the software renderer's frames from shared-memory buffers, with the seat's pointer (moves,
// the left button, the wheel) and keyboard (keysyms and text through xkbcommon), and the
// clipboard. It has a connection of its own to the compositor. Not here: key repeat, composed
// (dead-key) text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/linux/wayland/wayland_poll.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_pointer;
struct wl_keyboard;
struct wl_surface;
struct wl_buffer;
struct wl_cursor_theme;
struct wl_data_device_manager;
struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_decoration_manager_v1;
struct zxdg_toplevel_decoration_v1;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace pinmark {
class Runner;
}

namespace pinmark::linux_host {

class WaylandClipboard;

class WaylandEditorWindow {
 public:
  // Null (error says why) without a compositor offering xdg-shell and a seat-less session's
  // globals (wl_compositor, wl_shm).
  static std::unique_ptr<WaylandEditorWindow> connect(std::string& error);
  ~WaylandEditorWindow();
  WaylandEditorWindow(const WaylandEditorWindow&) = delete;
  WaylandEditorWindow& operator=(const WaylandEditorWindow&) = delete;

  // The runner that hears the window's input; set before the window is mapped.
  void setRunner(Runner& runner) { runner_ = &runner; }
  void map();
  void withdraw();
  bool mapped() const { return toplevel_ != nullptr; }
  // A frame may be shown now: the window is configured and a buffer is free.
  bool canShow() const;
  // Copies opaque BGRA bytes of a frame of the given size to the window.
  void show(const uint8_t* bgra, int64_t width, int64_t height);
  // The clipboard's text (empty without one), and text put on it.
  std::string clipboardText();
  void setClipboardText(std::string_view utf8);

  // --- The event loop's side -----------------------------------------------------------------
  int fd() const;
  void beforePoll();
  void afterPoll(short revents);
  bool lost() const { return link_.lost(); }
  // The window asked for a frame (configured, resized) since the last show().
  bool paintWanted() const { return paintWanted_; }
  void requestPaint() { paintWanted_ = true; }

  // For the listeners.
  struct Buffer {
    wl_buffer* buffer = nullptr;
    uint8_t* pixels = nullptr;
    size_t size = 0;
    int64_t width = 0, height = 0;
    bool busy = false;
  };
  void onGlobal(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  void onPing(uint32_t serial);
  void onToplevelConfigure(int32_t width, int32_t height);
  void onSurfaceConfigure(uint32_t serial);
  void onClose();
  void onSeatCapabilities(uint32_t caps);
  void onPointerEnter(uint32_t serial, double x, double y);
  void onPointerMotion(double x, double y);
  void onPointerButton(uint32_t serial, uint32_t button, bool pressed);
  void onPointerAxis(uint32_t axis, double value);
  void onKeyboardLeave();
  void onKeymap(uint32_t format, int fd, uint32_t size);
  void onKey(uint32_t serial, uint32_t key, bool pressed);
  void onModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
  void onRelease(wl_buffer* buffer);

 private:
  WaylandEditorWindow() = default;
  Buffer* freeBuffer(int64_t width, int64_t height);
  void releasePointer();
  void releaseKeyboard();
  void fail(const char* what) { link_.fail(display_, what); }

  Runner* runner_ = nullptr;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  xdg_wm_base* wmBase_ = nullptr;
  zxdg_decoration_manager_v1* decorations_ = nullptr;
  wl_data_device_manager* dataManager_ = nullptr;
  std::unique_ptr<WaylandClipboard> clipboard_;
  uint32_t inputSerial_ = 0;  // of the newest key or button press, for taking the clipboard
  wl_cursor_theme* cursorTheme_ = nullptr;
  wl_surface* cursorSurface_ = nullptr;

  wl_surface* surface_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  zxdg_toplevel_decoration_v1* decoration_ = nullptr;
  bool configured_ = false;
  int32_t pendingWidth_ = 0, pendingHeight_ = 0;
  int64_t width_ = 0, height_ = 0;
  std::vector<Buffer> buffers_;  // two, used in turn

  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* keyState_ = nullptr;
  int64_t pointerX_ = 0, pointerY_ = 0;  // where the pointer last was in the window
  double wheel_ = 0;                     // axis units not yet turned into notches
  bool buttonHeld_ = false;
  bool paintWanted_ = false;
  WaylandPollLink link_{"the editor window's connection", ""};
};

}  // namespace pinmark::linux_host
