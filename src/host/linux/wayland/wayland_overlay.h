// The overlay as a Wayland layer surface (zwlr_layer_shell_v1): in the overlay layer, which
// compositors draw above fullscreen windows, unanchored (centred on the output), without
// keyboard focus and with an empty input region so that clicks reach the windows beneath. The
// premultiplied bitmap is shown from ARGB8888 shared-memory buffers at the output's scale.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/linux/centred_overlay.h"
#include "host/linux/wayland/layer_geometry.h"
#include "host/linux/wayland/wayland_poll.h"
#include "host/window_system.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_subcompositor;
struct wl_shm;
struct wl_output;
struct wl_surface;
struct wl_subsurface;
struct wl_buffer;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;

namespace pinmark::linux_host {

class WaylandOverlay final : public CentredOverlay {
 public:
  // Connects to the compositor WAYLAND_DISPLAY names and reads its globals. Null, with error
  // text, when there is none or it lacks what the overlay needs (the layer shell among them).
  static std::unique_ptr<WaylandOverlay> connect(std::string& error);
  ~WaylandOverlay() override;
  WaylandOverlay(const WaylandOverlay&) = delete;
  WaylandOverlay& operator=(const WaylandOverlay&) = delete;

  // Makes the layer surface and waits for its first configure. It goes on the output of that
  // name (wl_output's, such as "DP-1") while there is one, else where the compositor puts it.
  bool create(const std::string& outputName, std::string& error);
  void present(const std::function<void(uint8_t* bgra)>& draw, int64_t offsetX,
               int64_t offsetY) override;

  // --- The event loop's side -----------------------------------------------------------------
  // The connection to poll (-1 once it is lost).
  int fd() const;
  // Before poll(): runs what was queued, sends what waits and starts a read.
  void beforePoll();
  // After poll(), always after beforePoll(): reads the events poll saw and handles them.
  void afterPoll(short revents);
  bool lost() const { return link_.lost(); }

  uint32_t layerShellVersion() const { return layerShellVersion_; }
  // The size in device pixels of the output the overlay is on (else the first one); 0 x 0 while
  // no output told its mode.
  ScreenSize outputSize() const;

  // For the listeners.
  struct Output {
    WaylandOverlay* owner = nullptr;
    wl_output* output = nullptr;
    uint32_t globalName = 0;
    int32_t scale = 1;
    int32_t width = 0, height = 0;
    std::string name;  // from wl_output 4 on
  };
  struct Buffer {
    wl_buffer* buffer = nullptr;
    uint8_t* pixels = nullptr;
    bool busy = false;
  };
  void onGlobal(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  void onGlobalRemove(uint32_t name);
  void onConfigure(uint32_t serial);
  void onClosed();
  void onEnter(wl_output* output);
  void onOutputChanged();
  void onRelease(wl_buffer* buffer);
  std::vector<std::unique_ptr<Output>>& outputs() { return outputs_; }

 private:
  WaylandOverlay() = default;
  bool makeSurfaces();
  Output* namedOutput() const;
  void dropSurfaces();
  bool makeBuffers(const LayerGeometry& geometry);
  void dropBuffers();
  // Shows the newest bitmap when the surface is configured and a buffer is free.
  void show();
  void damageAll(wl_surface* surface, const LayerGeometry& geometry);
  void fail(const char* what) { link_.fail(display_, what); }

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  uint32_t compositorVersion_ = 0;
  wl_subcompositor* subcompositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  uint32_t layerShellVersion_ = 0;
  std::vector<std::unique_ptr<Output>> outputs_;
  Output* entered_ = nullptr;
  std::string outputName_;  // the output asked for; empty: the compositor's choice

  wl_surface* surface_ = nullptr;  // the layer surface: transparent, centred
  zwlr_layer_surface_v1* layer_ = nullptr;
  wl_surface* bitmapSurface_ = nullptr;  // the crosshair, a sub-surface at the offsets
  wl_subsurface* sub_ = nullptr;
  bool configured_ = false;
  bool closed_ = false;
  bool closeNoted_ = false;  // the log said once that the compositor closed it

  // The buffers of the current geometry: [0] the layer surface's transparent one, [1] and [2]
  // the bitmap's, used in turn.
  LayerGeometry built_;
  std::vector<Buffer> buffers_;
  void* mapping_ = nullptr;
  size_t mappingSize_ = 0;

  std::vector<uint8_t> bitmap_;  // the newest bitmap, 256 x 256 BGRA
  int64_t offsetX_ = 0, offsetY_ = 0;
  bool shown_ = true;  // the newest bitmap is on screen
  bool presented_ = false;
  WaylandPollLink link_{"the connection to the compositor", ": the overlay is gone"};
};

}  // namespace pinmark::linux_host
