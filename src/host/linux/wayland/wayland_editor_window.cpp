// The Wayland editor window: its connection and globals, the toplevel and its configure
// handshake, the frames' buffers, and the seat's pointer and keyboard turned into runner calls.
#include "host/linux/wayland/wayland_editor_window.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>

#include "base/log.h"
#include "editor/editor.h"
#include "host/editor_frame.h"
#include "host/host_messages.h"
#include "host/linux/editor_keys.h"
#include "host/linux/wayland/wayland_clipboard.h"
#include "host/runner.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace pinmark::linux_host {

namespace {

// Turns Wayland events into runner calls and the runner's frames into commits of shared memory
// buffers. connect() binds the globals, and map() creates the toplevel, which can show nothing
// until the compositor's configure has been acknowledged. That configure settles the size and sets
// paintWanted_, the cue for the host loop to have a frame painted and handed to show(). The
// listeners only convert arguments and forward to the window given as their user data, so the
// window must outlive the objects they are attached to.
constexpr char kTitle[] = "Pinmark";
constexpr char kAppId[] = "pinmark";
// Upper limits for binding, tied to the listeners below: libwayland aborts when an event arrives
// whose listener field is null. Version 5 of the seat, for instance, adds the pointer's frame
// event, which kPointerListener leaves empty, so raising a limit means filling in the new events
// first.
constexpr uint32_t kCompositorVersion = 4, kSeatVersion = 4, kWmBaseVersion = 1;
constexpr uint32_t kDataDeviceVersion = 3;
constexpr int32_t kCursorSize = 24;
// The largest window edge taken from the compositor (beyond 8K screens: a nonsense size must not
// make the editor draw gigabyte frames).
constexpr int64_t kMaxFrameEdge = 8192;
// A keymap larger than this is refused (real ones are some tens of kilobytes).
constexpr uint32_t kMaxKeymapBytes = 4u << 20;
// Axis units per wheel notch (libinput's 15 degrees of a wheel click are 10 units).
constexpr double kAxisPerNotch = 10;
constexpr int64_t kWheelNotch = 120;

WaylandEditorWindow& self(void* data) {
  return *static_cast<WaylandEditorWindow*>(data);
}

// --- Listeners -----------------------------------------------------------------------------------
// Filled field by field: headers of newer libwayland versions add events, left empty here.

const wl_registry_listener kRegistryListener = [] {
  wl_registry_listener l{};
  l.global = [](void* data, wl_registry* registry, uint32_t name, const char* interface,
                uint32_t version) { self(data).onGlobal(registry, name, interface, version); };
  l.global_remove = [](void*, wl_registry*, uint32_t) {};
  return l;
}();

const xdg_wm_base_listener kWmBaseListener = [] {
  xdg_wm_base_listener l{};
  l.ping = [](void* data, xdg_wm_base*, uint32_t serial) { self(data).onPing(serial); };
  return l;
}();

const xdg_surface_listener kXdgSurfaceListener = [] {
  xdg_surface_listener l{};
  l.configure = [](void* data, xdg_surface*, uint32_t serial) {
    self(data).onSurfaceConfigure(serial);
  };
  return l;
}();

const xdg_toplevel_listener kToplevelListener = [] {
  xdg_toplevel_listener l{};
  l.configure = [](void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    self(data).onToplevelConfigure(width, height);
  };
  l.close = [](void* data, xdg_toplevel*) { self(data).onClose(); };
  return l;
}();

const wl_seat_listener kSeatListener = [] {
  wl_seat_listener l{};
  l.capabilities = [](void* data, wl_seat*, uint32_t caps) { self(data).onSeatCapabilities(caps); };
  l.name = [](void*, wl_seat*, const char*) {};
  return l;
}();

const wl_pointer_listener kPointerListener = [] {
  wl_pointer_listener l{};
  l.enter = [](void* data, wl_pointer*, uint32_t serial, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
    self(data).onPointerEnter(serial, wl_fixed_to_double(x), wl_fixed_to_double(y));
  };
  l.leave = [](void*, wl_pointer*, uint32_t, wl_surface*) {};
  l.motion = [](void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    self(data).onPointerMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
  };
  l.button = [](void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t button,
                uint32_t state) {
    self(data).onPointerButton(serial, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
  };
  l.axis = [](void* data, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value) {
    self(data).onPointerAxis(axis, wl_fixed_to_double(value));
  };
  return l;
}();

const wl_keyboard_listener kKeyboardListener = [] {
  wl_keyboard_listener l{};
  l.keymap = [](void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    self(data).onKeymap(format, fd, size);
  };
  l.enter = [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {};
  l.leave = [](void* data, wl_keyboard*, uint32_t, wl_surface*) { self(data).onKeyboardLeave(); };
  l.key = [](void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t key, uint32_t state) {
    self(data).onKey(serial, key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
  };
  l.modifiers = [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                   uint32_t locked,
                   uint32_t group) { self(data).onModifiers(depressed, latched, locked, group); };
  // Sent from version 4 of the seat on, the version bound here, so the field has to be filled
  // although the values go unused.
  l.repeat_info = [](void*, wl_keyboard*, int32_t, int32_t) {};
  return l;
}();

const wl_buffer_listener kBufferListener = [] {
  wl_buffer_listener l{};
  l.release = [](void* data, wl_buffer* buffer) { self(data).onRelease(buffer); };
  return l;
}();

// Pointer positions as the runner takes them: whole pixels, saturated.
int64_t pixelOf(double v) {
  // Casting a NaN or an infinity to an integer is undefined, hence the early 0. Rounding is
  // downwards, so -0.5 becomes -1 and not pixel 0, which is inside the window.
  if (!std::isfinite(v)) return 0;
  return static_cast<int64_t>(std::clamp(std::floor(v), -1e9, 1e9));
}

}  // namespace

// --- Connection ----------------------------------------------------------------------------------

std::unique_ptr<WaylandEditorWindow> WaylandEditorWindow::connect(std::string& error) {
  // Owned from the start, so each early return below runs the destructor on a half-built window;
  // that is why the destructor checks its members for null.
  std::unique_ptr<WaylandEditorWindow> w(new WaylandEditorWindow());
  w->display_ = wl_display_connect(nullptr);
  if (!w->display_) {
    error = "cannot connect to the Wayland display";
    return nullptr;
  }
  w->registry_ = wl_display_get_registry(w->display_);
  wl_registry_add_listener(w->registry_, &kRegistryListener, w.get());
  // The registry announces the globals as events, and this round trip waits until they have been
  // delivered to onGlobal(). Before it returns, the members checked next are still null.
  if (wl_display_roundtrip(w->display_) < 0) {
    error = "the Wayland display did not answer";
    return nullptr;
  }
  if (!w->compositor_ || !w->shm_ || !w->wmBase_) {
    error = "the compositor lacks wl_compositor, wl_shm or xdg_wm_base";
    return nullptr;
  }
  // Made only now because the two globals may be announced in either order. Without one of them
  // the clipboard stays null: reading gives empty text and copying does nothing.
  if (w->dataManager_ && w->seat_)
    w->clipboard_ = std::make_unique<WaylandClipboard>(w->display_, w->dataManager_, w->seat_);
  w->xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  // A missing theme is tolerated; onPointerEnter() then sets no cursor.
  w->cursorTheme_ = wl_cursor_theme_load(nullptr, kCursorSize, w->shm_);
  if (w->cursorTheme_) w->cursorSurface_ = wl_compositor_create_surface(w->compositor_);
  return w;
}

WaylandEditorWindow::~WaylandEditorWindow() {
  // The order matters from here on: objects go before those they were made from, and the
  // connection goes last, since every destroy call needs it. The toplevel's objects therefore
  // precede xdg_wm_base, and the clipboard precedes its manager.
  link_.cancelRead(display_);
  withdraw();
  for (Buffer& b : buffers_) {
    wl_buffer_destroy(b.buffer);
    munmap(b.pixels, b.size);
  }
  if (cursorSurface_) wl_surface_destroy(cursorSurface_);
  if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
  if (keyState_) xkb_state_unref(keyState_);
  if (keymap_) xkb_keymap_unref(keymap_);
  if (xkb_) xkb_context_unref(xkb_);
  runner_ = nullptr;  // gone before the window
  if (pointer_) releasePointer();
  if (keyboard_) releaseKeyboard();
  if (seat_) wl_seat_destroy(seat_);
  clipboard_.reset();
  if (dataManager_) wl_data_device_manager_destroy(dataManager_);  // no request: ours alone
  if (decorations_) zxdg_decoration_manager_v1_destroy(decorations_);
  if (wmBase_) xdg_wm_base_destroy(wmBase_);
  if (shm_) wl_shm_destroy(shm_);
  if (compositor_) wl_compositor_destroy(compositor_);
  if (registry_) wl_registry_destroy(registry_);
  if (display_) {
    wl_display_flush(display_);
    wl_display_disconnect(display_);
  }
}

void WaylandEditorWindow::onGlobal(wl_registry* registry, uint32_t name, const char* interface,
                                   uint32_t version) {
  const std::string_view iface = interface;
  // Binding above the advertised version is a protocol error, so the lower of the two is used: a
  // compositor offering version 6 with 4 wanted gets 4, one offering 3 gets 3.
  const auto bind = [&](const wl_interface* type, uint32_t want) {
    return wl_registry_bind(registry, name, type, std::min(version, want));
  };
  // Only the first global of each kind is taken; a second seat, for example, is ignored because
  // seat_ is already set.
  if (iface == wl_compositor_interface.name && !compositor_) {
    compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, kCompositorVersion));
  } else if (iface == wl_shm_interface.name && !shm_) {
    shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (iface == xdg_wm_base_interface.name && !wmBase_) {
    wmBase_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, kWmBaseVersion));
    xdg_wm_base_add_listener(wmBase_, &kWmBaseListener, this);
  } else if (iface == zxdg_decoration_manager_v1_interface.name && !decorations_) {
    decorations_ =
        static_cast<zxdg_decoration_manager_v1*>(bind(&zxdg_decoration_manager_v1_interface, 1));
  } else if (iface == wl_data_device_manager_interface.name && !dataManager_) {
    dataManager_ = static_cast<wl_data_device_manager*>(
        bind(&wl_data_device_manager_interface, kDataDeviceVersion));
  } else if (iface == wl_seat_interface.name && !seat_ && version >= 2) {
    seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, kSeatVersion));
    wl_seat_add_listener(seat_, &kSeatListener, this);
  }
}

void WaylandEditorWindow::onPing(uint32_t serial) {
  // A compositor may treat a client that leaves its pings unanswered as hung, so the answer goes
  // out at once with the same serial.
  xdg_wm_base_pong(wmBase_, serial);
}

// --- The toplevel --------------------------------------------------------------------------------

void WaylandEditorWindow::map() {
  // Calling this while the window is already mapped changes nothing, and after withdraw() it
  // builds a fresh set of objects.
  if (toplevel_ || link_.lost()) return;
  surface_ = wl_compositor_create_surface(compositor_);
  xdgSurface_ = xdg_wm_base_get_xdg_surface(wmBase_, surface_);
  xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
  toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
  xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
  xdg_toplevel_set_title(toplevel_, kTitle);
  xdg_toplevel_set_app_id(toplevel_, kAppId);
  if (decorations_) {
    decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(decorations_, toplevel_);
    zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
  // Left over from an earlier mapping, this state would let a frame be attached before the new
  // surface is configured, which xdg-shell treats as an error. The commit below carries no buffer
  // for the same reason.
  configured_ = false;
  pendingWidth_ = pendingHeight_ = 0;
  wl_surface_commit(surface_);  // the compositor answers with a configure
}

void WaylandEditorWindow::withdraw() {
  // The role objects are destroyed from the outside in: decoration, toplevel, xdg_surface, and the
  // plain surface last, as the protocols demand. The frame buffers, width_ and height_ are kept,
  // so a later map() can come back at the same size.
  if (decoration_) zxdg_toplevel_decoration_v1_destroy(decoration_);
  if (toplevel_) xdg_toplevel_destroy(toplevel_);
  if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
  if (surface_) wl_surface_destroy(surface_);
  decoration_ = nullptr;
  toplevel_ = nullptr;
  xdgSurface_ = nullptr;
  surface_ = nullptr;
  configured_ = false;
  paintWanted_ = false;
}

void WaylandEditorWindow::onToplevelConfigure(int32_t width, int32_t height) {
  // Only noted here. The size counts once the xdg_surface configure that closes the sequence
  // arrives, and onSurfaceConfigure() applies it.
  pendingWidth_ = width;
  pendingHeight_ = height;
}

void WaylandEditorWindow::onSurfaceConfigure(uint32_t serial) {
  // The acknowledgement must precede the commit of the frame that answers this configure; show()
  // makes that commit later.
  xdg_surface_ack_configure(xdgSurface_, serial);
  // 0 leaves the size to us: the editor's own, or the one it has.
  int64_t w = pendingWidth_ > 0 ? pendingWidth_ : (width_ > 0 ? width_ : kEditorStartWidth);
  // With a pending 0 and no earlier size this gives the start height; with a pending 0 and 700
  // already in use it stays 700; a pending 9000 is cut to 8192 below.
  int64_t h = pendingHeight_ > 0 ? pendingHeight_ : (height_ > 0 ? height_ : kEditorStartHeight);
  w = std::min(w, kMaxFrameEdge);
  h = std::min(h, kMaxFrameEdge);
  configured_ = true;
  // The runner hears of real changes only, while the repaint below is wanted either way: a newly
  // mapped surface has no content even when its size is the old one.
  if (w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    if (runner_) runner_->onSize(w, h);
  }
  paintWanted_ = true;
}

void WaylandEditorWindow::onClose() {
  if (runner_) runner_->onClose();  // hides it to the tray
}

// --- Frames --------------------------------------------------------------------------------------

WaylandEditorWindow::Buffer* WaylandEditorWindow::freeBuffer(int64_t width, int64_t height) {
  for (Buffer& b : buffers_) {
    if (!b.busy && b.width == width && b.height == height) return &b;
  }
  // None of this size is free: one that is free (or a new one, while fewer than two) is made
  // at the new size.
  auto it = std::find_if(buffers_.begin(), buffers_.end(), [](const Buffer& b) { return !b.busy; });
  // Both buffers are still with the compositor, so the caller has to wait for a release.
  if (it == buffers_.end() && buffers_.size() >= 2) return nullptr;
  // A free buffer of the wrong size is given up here, which keeps the count at two or fewer. A
  // busy one is never touched, as the compositor may still be reading it.
  if (it != buffers_.end()) {
    wl_buffer_destroy(it->buffer);
    munmap(it->pixels, it->size);
    buffers_.erase(it);
  }
  // Four bytes a pixel. At the largest edge, 8192, the stride is 32768 and the whole buffer
  // 268435456 bytes, which still fits the int32_t the pool takes; raising kMaxFrameEdge has to
  // keep that true.
  const int32_t stride = static_cast<int32_t>(width * 4);
  const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
  const int fd = memfd_create("pinmark-editor", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    close(fd);
    return nullptr;
  }
  void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(size));
  // The descriptor is no longer needed: the mapping keeps the memory alive on this side, and
  // libwayland has duplicated the descriptor for the compositor.
  close(fd);
  Buffer b;
  b.pixels = static_cast<uint8_t*>(map);
  b.size = size;
  b.width = width;
  b.height = height;
  // The frame's opaque B, G, R, A bytes are little-endian 0x??RRGGBB words.
  b.buffer =
      wl_shm_pool_create_buffer(pool, 0, static_cast<int32_t>(width), static_cast<int32_t>(height),
                                stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory in use on the compositor's side, so the pool object itself
  // can go at once.
  wl_shm_pool_destroy(pool);
  wl_buffer_add_listener(b.buffer, &kBufferListener, this);
  buffers_.push_back(b);
  // Points into the vector, so it holds only until the next call that adds or erases a buffer.
  return &buffers_.back();
}

bool WaylandEditorWindow::canShow() const {
  if (!configured_ || !surface_ || link_.lost()) return false;
  // Matches the cases in which freeBuffer() has something to work with: room for another buffer,
  // or one that is not busy, whatever its size.
  return buffers_.size() < 2 ||
         std::any_of(buffers_.begin(), buffers_.end(), [](const Buffer& b) { return !b.busy; });
}

void WaylandEditorWindow::show(const uint8_t* bgra, int64_t width, int64_t height) {
  // Cleared before the checks, so a frame refused for its size or for lack of a surface is not
  // asked for again in a loop; the next configure asks anew.
  paintWanted_ = false;
  if (!canShow() || width <= 0 || height <= 0 || width > kMaxFrameEdge || height > kMaxFrameEdge)
    return;
  Buffer* b = freeBuffer(width, height);
  if (!b) {
    paintWanted_ = true;  // shown when a buffer comes back
    return;
  }
  // Copies the full buffer, so bgra must hold height rows of width * 4 bytes with no padding
  // between them.
  std::memcpy(b->pixels, bgra, b->size);
  wl_surface_attach(surface_, b->buffer, 0, 0);
  wl_surface_damage(surface_, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
  wl_surface_commit(surface_);
  // From the commit on the pixels belong to the compositor, until onRelease() clears the flag.
  b->busy = true;
}

void WaylandEditorWindow::onRelease(wl_buffer* buffer) {
  for (Buffer& b : buffers_) {
    if (b.buffer == buffer) b.busy = false;
  }
}

// --- Clipboard -----------------------------------------------------------------------------------

std::string WaylandEditorWindow::clipboardText() {
  // On a lost connection the clipboard is not asked at all, and the caller gets empty text as if
  // nothing had been copied.
  return clipboard_ && !link_.lost() ? clipboard_->text() : std::string();
}

void WaylandEditorWindow::setClipboardText(std::string_view utf8) {
  if (clipboard_ && !link_.lost()) clipboard_->setText(utf8, inputSerial_);
}

// --- Pointer -------------------------------------------------------------------------------------

void WaylandEditorWindow::onSeatCapabilities(uint32_t caps) {
  // Devices come and go (a virtual keyboard lives as long as its program): the objects of a
  // capability that went are released, and made again when it comes back.
  const bool pointer = caps & WL_SEAT_CAPABILITY_POINTER;
  const bool keyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
  if (pointer && !pointer_) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &kPointerListener, this);
  } else if (!pointer && pointer_) {
    releasePointer();
  }
  if (keyboard && !keyboard_) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
  } else if (!keyboard && keyboard_) {
    releaseKeyboard();
  }
}

void WaylandEditorWindow::releasePointer() {
  // The release request exists from version 3 on and tells the compositor that the object is gone.
  // On an older seat only the local proxy can be destroyed.
  if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(pointer_);
  } else {
    wl_pointer_destroy(pointer_);
  }
  pointer_ = nullptr;
  // A pointer that vanishes in the middle of a drag sends no button release, so the runner is told
  // to give the drag up.
  if (buttonHeld_ && runner_) runner_->onCaptureLost();
  buttonHeld_ = false;
}

void WaylandEditorWindow::releaseKeyboard() {
  if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(keyboard_);
  } else {
    wl_keyboard_destroy(keyboard_);
  }
  keyboard_ = nullptr;
}

void WaylandEditorWindow::onPointerEnter(uint32_t serial, double x, double y) {
  // The protocol leaves the cursor undefined after each enter until the client sets one, so the
  // image is attached every time, with the serial of this very enter.
  if (cursorTheme_ && cursorSurface_) {
    wl_cursor* arrow = wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr");
    if (arrow && arrow->image_count > 0) {
      wl_cursor_image* image = arrow->images[0];
      // The buffer belongs to the cursor theme and must not be destroyed here.
      wl_buffer* buffer = wl_cursor_image_get_buffer(image);
      if (buffer) {
        wl_surface_attach(cursorSurface_, buffer, 0, 0);
        wl_surface_damage(cursorSurface_, 0, 0, static_cast<int32_t>(image->width),
                          static_cast<int32_t>(image->height));
        wl_surface_commit(cursorSurface_);
        wl_pointer_set_cursor(pointer_, serial, cursorSurface_,
                              static_cast<int32_t>(image->hotspot_x),
                              static_cast<int32_t>(image->hotspot_y));
      }
    }
  }
  onPointerMotion(x, y);
}

void WaylandEditorWindow::onPointerMotion(double x, double y) {
  pointerX_ = pixelOf(x);
  pointerY_ = pixelOf(y);
  if (runner_) runner_->onMouseMove(pointerX_, pointerY_);
}

void WaylandEditorWindow::onPointerButton(uint32_t serial, uint32_t button, bool pressed) {
  // Kept for any button, before the early return, because setClipboardText() has to name the input
  // event behind a copy.
  if (pressed) inputSerial_ = serial;
  if (!runner_ || button != BTN_LEFT) return;
  // The button event carries no place: the pointer's last one.
  buttonHeld_ = pressed;
  if (pressed) {
    runner_->onLeftButtonDown(pointerX_, pointerY_);
  } else {
    runner_->onLeftButtonUp(pointerX_, pointerY_);
  }
}

void WaylandEditorWindow::onPointerAxis(uint32_t axis, double value) {
  if (!runner_ || axis != WL_POINTER_AXIS_VERTICAL_SCROLL || !std::isfinite(value)) return;
  // Down is positive here and negative for the runner, as on the other systems.
  wheel_ = std::clamp(wheel_ + value, -1e6, 1e6);
  // Small steps add up until they make a notch, and the remainder is kept. A value of 15 sends one
  // notch and leaves 5; another 5 then completes the second. Scrolling back first uses up what is
  // left over.
  while (std::abs(wheel_) >= kAxisPerNotch) {
    const bool down = wheel_ > 0;
    wheel_ += down ? -kAxisPerNotch : kAxisPerNotch;
    runner_->onMouseWheel(down ? -kWheelNotch : kWheelNotch);
  }
}

// --- Keyboard ------------------------------------------------------------------------------------

void WaylandEditorWindow::onKeymap(uint32_t format, int fd, uint32_t size) {
  // The descriptor is ours from the moment the event arrives, so every way out closes it, this
  // refusal included.
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0 || size > kMaxKeymapBytes || !xkb_) {
    close(fd);
    return;
  }
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (map == MAP_FAILED) return;
  // The text ends with a NUL inside size bytes; copied so that it surely does.
  const std::string text(static_cast<const char*>(map),
                         strnlen(static_cast<const char*>(map), size));
  munmap(map, size);
  // The new keymap and its state are both built before the old pair is let go, so a keymap that
  // fails to compile leaves the keyboard working with the previous one.
  xkb_keymap* keymap = xkb_keymap_new_from_string(xkb_, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return;
  xkb_state* state = xkb_state_new(keymap);
  if (!state) {
    xkb_keymap_unref(keymap);
    return;
  }
  if (keyState_) xkb_state_unref(keyState_);
  if (keymap_) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  keyState_ = state;
}

void WaylandEditorWindow::onModifiers(uint32_t depressed, uint32_t latched, uint32_t locked,
                                      uint32_t group) {
  // The compositor works out the modifiers and sends the complete masks, so they replace the
  // state's own; key presses are not fed into it in onKey().
  if (keyState_) xkb_state_update_mask(keyState_, depressed, latched, locked, 0, 0, group);
}

void WaylandEditorWindow::onKeyboardLeave() {
  // Losing the keyboard focus ends a drag in progress, just as losing the pointer does.
  if (buttonHeld_ && runner_) runner_->onCaptureLost();
  buttonHeld_ = false;
}

void WaylandEditorWindow::onKey(uint32_t serial, uint32_t key, bool pressed) {
  if (pressed) inputSerial_ = serial;
  // Releases mean nothing to the runner, and until a keymap has arrived a key code cannot be
  // interpreted. The upper limit also keeps the addition below from wrapping around.
  if (!pressed || !keyState_ || !runner_ || key > 0xFFFF) return;
  // The fixed offset between the two numberings: evdev's 30, the A key, is 38 for XKB.
  const xkb_keycode_t code = key + 8;  // evdev codes to XKB's
  const uint32_t keysym = xkb_state_key_get_one_sym(keyState_, code);
  const auto active = [&](const char* mod) {
    return xkb_state_mod_name_is_active(keyState_, mod, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  const bool ctrl = active(XKB_MOD_NAME_CTRL), shift = active(XKB_MOD_NAME_SHIFT);
  const bool alt = active(XKB_MOD_NAME_ALT);
  const int vk = runnerKeyFor(keysym);
  const bool letter = vk == kVkLetterV || vk == kVkLetterA || vk == kVkLetterC || vk == kVkLetterX;
  // Ctrl+V goes to the runner as a key. V alone maps to the same key code but falls through to
  // become text, as does a key that maps to 0.
  if (vk != 0 && !(letter && !ctrl)) {
    runner_->onKeyDown(vk, ctrl, shift);
    return;
  }
  // A plain letter is text; Ctrl and Alt combinations type nothing.
  if (ctrl || alt) return;
  char buf[64] = {};
  const int n = xkb_state_key_get_utf8(keyState_, code, buf, sizeof(buf));
  if (n <= 0) return;
  // xkbcommon returns the length the text needs, which may exceed the buffer it was cut to. Only
  // the bytes before the terminating NUL are taken, 63 at most.
  const std::string_view text(buf, static_cast<size_t>(std::min<int>(n, sizeof(buf) - 1)));
  // Characters outside the basic plane need two UTF-16 units, so one key press can lead to several
  // onChar() calls.
  for (uint32_t unit : utf16UnitsOfTypedText(text))
    runner_->onChar(unit);
}

// --- Event loop ----------------------------------------------------------------------------------

int WaylandEditorWindow::fd() const {
  return link_.fd(display_);
}

void WaylandEditorWindow::beforePoll() {
  // The host loop calls this right before its poll() and afterPoll() right after it, with the
  // events found for fd().
  link_.beforePoll(display_);
}

void WaylandEditorWindow::afterPoll(short revents) {
  link_.afterPoll(display_, revents);
}

}  // namespace pinmark::linux_host
