// The layer-shell overlay: the connection and its globals, the two surfaces (the centred layer
// surface and the crosshair's sub-surface), the shared-memory buffers and the event handling
// around the host's poll().
#include "host/linux/wayland/wayland_overlay.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/log.h"
#include "host/overlay_painter.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace pinmark::linux_host {

namespace {

// Keeps a picture in the middle of the screen above other windows, letting input through to what
// lies beneath. A transparent layer surface is the centred parent, and the picture sits on its
// sub-surface, moved by the offset. connect() has to come first, then create(). present() stores a
// picture and calls show(), which either puts it up or returns with shown_ still false. Configure,
// buffer release and output events call show() again, so a picture held back goes out once the
// compositor is ready.
constexpr char kNamespace[] = "pinmark";
// The versions spoken: wl_compositor 4 (damage in buffer pixels), wl_output 4 (scale and done
// from 2, the name from 4), the layer shell up to 4.
constexpr uint32_t kCompositorVersion = 4, kOutputVersion = 4, kLayerShellVersion = 4;
// Output names longer than this are cut (they name connectors: "DP-1", "HDMI-A-2").
constexpr size_t kMaxOutputName = 64;
// The transparent buffer of the layer surface, then two for the crosshair used in turn.
constexpr size_t kBufferCount = 3;
// A mode larger than this on either axis is taken as unknown.
constexpr int32_t kMaxOutputEdge = 1 << 16;

// wl_output got its release request in version 3, while onGlobal() binds from version 2 on. For a
// version 2 output only the client's proxy can be destroyed.
void dropOutput(WaylandOverlay::Output& o) {
  if (wl_output_get_version(o.output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(o.output);
  } else {
    wl_output_destroy(o.output);
  }
}

// The pointer is the one given to each add_listener call, so the overlay has to stay at one
// address for as long as its proxies live.
WaylandOverlay& self(void* data) {
  return *static_cast<WaylandOverlay*>(data);
}

// --- Listeners -----------------------------------------------------------------------------------
// Filled field by field: headers of newer libwayland versions add events, left empty here.

const wl_registry_listener kRegistryListener = [] {
  wl_registry_listener l{};
  l.global = [](void* data, wl_registry* registry, uint32_t name, const char* interface,
                uint32_t version) { self(data).onGlobal(registry, name, interface, version); };
  l.global_remove = [](void* data, wl_registry*, uint32_t name) {
    self(data).onGlobalRemove(name);
  };
  return l;
}();

const zwlr_layer_surface_v1_listener kLayerListener = [] {
  zwlr_layer_surface_v1_listener l{};
  // The size the compositor suggests is ignored; the surface's size comes from layerGeometry().
  l.configure = [](void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t, uint32_t) {
    self(data).onConfigure(serial);
  };
  l.closed = [](void* data, zwlr_layer_surface_v1*) { self(data).onClosed(); };
  return l;
}();

const wl_surface_listener kSurfaceListener = [] {
  wl_surface_listener l{};
  l.enter = [](void* data, wl_surface*, wl_output* output) { self(data).onEnter(output); };
  // Empty but present, since libwayland aborts on an event whose handler is null.
  l.leave = [](void*, wl_surface*, wl_output*) {};
  return l;
}();

const wl_buffer_listener kBufferListener = [] {
  wl_buffer_listener l{};
  l.release = [](void* data, wl_buffer* buffer) { self(data).onRelease(buffer); };
  return l;
}();

WaylandOverlay::Output& outputOf(void* data) {
  return *static_cast<WaylandOverlay::Output*>(data);
}

// The output's listener data is the Output; the overlay hears of changes through "done".
const wl_output_listener kOutputListener = [] {
  wl_output_listener l{};
  l.geometry = [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                  const char*, int32_t) {};
  l.mode = [](void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    const bool sane =
        width > 0 && height > 0 && width <= kMaxOutputEdge && height <= kMaxOutputEdge;
    // One bad axis clears both, so a reader sees either a whole mode or 0 by 0. An edge of 65536
    // still passes; 65537 does not.
    outputOf(data).width = sane ? width : 0;
    outputOf(data).height = sane ? height : 0;
  };
  // "done" closes a batch of changes, so mode, scale and name are all stored before the overlay
  // compares the scale.
  l.done = [](void* data, wl_output*) { outputOf(data).owner->onOutputChanged(); };
  l.scale = [](void* data, wl_output*, int32_t factor) {
    // A factor of 0 or below becomes 1.
    outputOf(data).scale = std::clamp(factor, 1, kMaxBufferScale);
  };
  l.name = [](void* data, wl_output*, const char* name) {
    outputOf(data).name = std::string(name ? name : "").substr(0, kMaxOutputName);
  };
  l.description = [](void*, wl_output*, const char*) {};
  return l;
}();

}  // namespace

// --- Connection ----------------------------------------------------------------------------------

std::unique_ptr<WaylandOverlay> WaylandOverlay::connect(std::string& error) {
  // On each early return the destructor tears down whatever was made up to that point.
  std::unique_ptr<WaylandOverlay> w(new WaylandOverlay());
  w->display_ = wl_display_connect(nullptr);
  if (!w->display_) {
    error = "cannot connect to the Wayland display";
    return nullptr;
  }
  w->registry_ = wl_display_get_registry(w->display_);
  // The listener has to be in place before the first roundtrip, which delivers the globals to
  // onGlobal(). The outputs bound there send their mode, scale and name only afterwards, hence the
  // second roundtrip. With one alone, create() might not find an output by its name.
  wl_registry_add_listener(w->registry_, &kRegistryListener, w.get());
  // The globals, then the outputs' first events.
  if (wl_display_roundtrip(w->display_) < 0 || wl_display_roundtrip(w->display_) < 0) {
    error = "the Wayland display did not answer";
    return nullptr;
  }
  if (!w->layerShell_) {
    error = "the compositor offers no zwlr_layer_shell_v1";
  } else if (!w->compositor_ || !w->subcompositor_ || !w->shm_) {
    error = "the compositor lacks wl_compositor 3, wl_subcompositor or wl_shm";
  } else {
    return w;
  }
  return nullptr;
}

WaylandOverlay::~WaylandOverlay() {
  link_.cancelRead(display_);
  dropSurfaces();
  dropBuffers();
  for (auto& o : outputs_)
    dropOutput(*o);
  if (layerShell_) {
    // The layer shell has a destroy request only from version 3; below that, just the client's
    // proxy is freed.
    if (layerShellVersion_ >= 3) {
      zwlr_layer_shell_v1_destroy(layerShell_);
    } else {
      wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layerShell_));
    }
  }
  if (shm_) wl_shm_destroy(shm_);
  if (subcompositor_) wl_subcompositor_destroy(subcompositor_);
  if (compositor_) wl_compositor_destroy(compositor_);
  if (registry_) wl_registry_destroy(registry_);
  if (display_) {
    // The destroy requests above are only buffered until a flush, and disconnecting does not send
    // them.
    wl_display_flush(display_);
    wl_display_disconnect(display_);
  }
}

void WaylandOverlay::onGlobal(wl_registry* registry, uint32_t name, const char* interface,
                              uint32_t version) {
  const std::string_view iface = interface;
  const auto bind = [&](const wl_interface* type, uint32_t want) {
    // Binding a higher version than the compositor announces is a protocol error, so the lower of
    // the two is taken: wl_compositor offered at 6 is bound at 4, offered at 3 it is bound at 3.
    return wl_registry_bind(registry, name, type, std::min(version, want));
  };
  // Version 3 is the least that has wl_surface_set_buffer_scale(), which show() needs. The null
  // check keeps the first global of a kind, so that a second one does not overwrite the pointer.
  if (iface == wl_compositor_interface.name && version >= 3 && !compositor_) {
    compositorVersion_ = std::min(version, kCompositorVersion);
    compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, kCompositorVersion));
  } else if (iface == wl_subcompositor_interface.name && !subcompositor_) {
    subcompositor_ = static_cast<wl_subcompositor*>(bind(&wl_subcompositor_interface, 1));
  } else if (iface == wl_shm_interface.name && !shm_) {
    shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (iface == zwlr_layer_shell_v1_interface.name && !layerShell_) {
    layerShellVersion_ = std::min(version, kLayerShellVersion);
    layerShell_ =
        static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, kLayerShellVersion));
  } else if (iface == wl_output_interface.name && version >= 2) {
    // Each output has its own heap object because its address is the listener's data and may be
    // held in entered_; growth of the vector must not move it.
    auto o = std::make_unique<Output>();
    o->globalName = name;
    o->owner = this;
    o->output = static_cast<wl_output*>(bind(&wl_output_interface, kOutputVersion));
    wl_output_add_listener(o->output, &kOutputListener, o.get());
    outputs_.push_back(std::move(o));
  }
}

void WaylandOverlay::onGlobalRemove(uint32_t name) {
  const auto it = std::find_if(outputs_.begin(), outputs_.end(),
                               [&](const auto& o) { return o->globalName == name; });
  if (it == outputs_.end()) return;
  // Cleared before the Output is freed, or entered_ would dangle. Until the next enter event the
  // scale counts as 1 and outputSize() uses the first output left.
  if (entered_ == it->get()) entered_ = nullptr;
  dropOutput(**it);
  outputs_.erase(it);
}

ScreenSize WaylandOverlay::outputSize() const {
  // Before any enter event the first output stands in. The size is that of the mode, with neither
  // scale nor rotation applied.
  const Output* o = entered_ ? entered_ : (outputs_.empty() ? nullptr : outputs_.front().get());
  if (!o) return {};
  return {o->width, o->height};
}

// --- Surfaces ------------------------------------------------------------------------------------

bool WaylandOverlay::create(const std::string& outputName, std::string& error) {
  // Kept for later, because makeSurfaces() looks the output up again when a closed surface is
  // replaced.
  outputName_ = outputName;
  if (!makeSurfaces()) {
    error = "the layer surface could not be made";
    return false;
  }
  // The configure may take more than one roundtrip to arrive. The limit of four ends the wait if
  // it never comes.
  for (int i = 0; i < 4 && !configured_ && !link_.lost(); ++i) {
    if (wl_display_roundtrip(display_) < 0) fail("waiting for the layer surface's configure");
  }
  if (!configured_) {
    error = "the compositor did not configure the layer surface";
    return false;
  }
  return true;
}

bool WaylandOverlay::makeSurfaces() {
  surface_ = wl_compositor_create_surface(compositor_);
  bitmapSurface_ = wl_compositor_create_surface(compositor_);
  if (!surface_ || !bitmapSurface_) return false;
  wl_surface_add_listener(bitmapSurface_, &kSurfaceListener, this);
  wl_surface_add_listener(surface_, &kSurfaceListener, this);
  // Clicks and touches go to the windows beneath: both input regions are empty.
  wl_region* none = wl_compositor_create_region(compositor_);
  // By default a surface takes input over its whole area, so the empty region has to be set
  // explicitly. The request copies the region, which can be destroyed right after.
  wl_surface_set_input_region(surface_, none);
  wl_surface_set_input_region(bitmapSurface_, none);
  wl_region_destroy(none);

  // A new sub-surface is in synchronized mode: what is committed on it takes effect with the
  // parent's next commit. show() builds on this.
  sub_ = wl_subcompositor_get_subsurface(subcompositor_, bitmapSurface_, surface_);
  Output* on = namedOutput();
  // A null output leaves the choice to the compositor. That happens when no name was asked for or
  // when no output bears it.
  layer_ = zwlr_layer_shell_v1_get_layer_surface(layerShell_, surface_, on ? on->output : nullptr,
                                                 ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, kNamespace);
  zwlr_layer_surface_v1_add_listener(layer_, &kLayerListener, this);
  const LayerGeometry g = layerGeometry(entered_ ? entered_->scale : 1, offsetX_, offsetY_);
  // Both edges have to be non-zero, since only a surface anchored to opposite edges may leave its
  // size to the compositor.
  zwlr_layer_surface_v1_set_size(layer_, static_cast<uint32_t>(g.logicalEdge),
                                 static_cast<uint32_t>(g.logicalEdge));
  zwlr_layer_surface_v1_set_anchor(layer_, 0);  // none: centred
  // With -1 the surface ignores the space that panels reserve. With 0, a bar of 40 units at the
  // top would shift the centre down by 20.
  zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
  zwlr_layer_surface_v1_set_keyboard_interactivity(
      layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
  // The first commit carries no buffer; the compositor answers with a configure.
  wl_surface_commit(bitmapSurface_);
  wl_surface_commit(surface_);
  // Holds show() back until onConfigure(): attaching a buffer before the first configure is
  // acknowledged is a protocol error.
  configured_ = false;
  closed_ = false;
  built_ = {};  // the new surfaces get their buffers afresh
  return true;
}

WaylandOverlay::Output* WaylandOverlay::namedOutput() const {
  if (outputName_.empty()) return nullptr;
  // Outputs below version 4 send no name and so cannot match here.
  for (const auto& o : outputs_) {
    if (o->name == outputName_) return o.get();
  }
  return nullptr;
}

void WaylandOverlay::dropSurfaces() {
  // The role objects go before their wl_surfaces, as the protocol requires. The null checks and
  // resets allow repeated calls.
  if (layer_) zwlr_layer_surface_v1_destroy(layer_);
  if (sub_) wl_subsurface_destroy(sub_);
  if (bitmapSurface_) wl_surface_destroy(bitmapSurface_);
  if (surface_) wl_surface_destroy(surface_);
  layer_ = nullptr;
  sub_ = nullptr;
  bitmapSurface_ = surface_ = nullptr;
  configured_ = false;
}

void WaylandOverlay::onConfigure(uint32_t serial) {
  // The acknowledgement has to precede the commit that show() makes in answer to it.
  zwlr_layer_surface_v1_ack_configure(layer_, serial);
  const bool first = !configured_;
  configured_ = true;
  // Only the first configure of a new surface puts the picture up; later ones are just
  // acknowledged. During create() nothing has been presented yet, so nothing is drawn.
  if (first && presented_) {
    shown_ = false;
    show();
  }
}

void WaylandOverlay::onClosed() {
  // The compositor will not show this surface again (its output went away): a new one is made
  // for the next picture.
  closed_ = true;
  // Only flags change here. The next show() sees closed_, drops the old surfaces and makes new
  // ones.
  configured_ = false;
  if (!closeNoted_)
    logLine("[Wayland] the compositor closed the overlay's layer surface; it is made again");
  closeNoted_ = true;
  shown_ = false;
}

void WaylandOverlay::onEnter(wl_output* output) {
  for (auto& o : outputs_) {
    // The newest enter wins, and leave events are ignored, so entered_ stays set while the surface
    // is on no output.
    if (o->output == output) entered_ = o.get();
  }
  onOutputChanged();
}

void WaylandOverlay::onOutputChanged() {
  if (!presented_) return;
  const int32_t scale = entered_ ? entered_->scale : 1;
  // Only a change of scale calls for a new picture. With buffers built for scale 1, entering an
  // output of scale 2 leads to a rebuild in show(); a new mode at the same scale does nothing.
  if (scale != built_.scale) {
    shown_ = false;
    show();
  }
}

// --- Buffers -------------------------------------------------------------------------------------

bool WaylandOverlay::makeBuffers(const LayerGeometry& g) {
  dropBuffers();
  const int32_t stride = g.bufferEdge * 4;
  // With an edge of 66 the stride is 264 bytes, one buffer takes 17424 and all three take 52272.
  const size_t one = static_cast<size_t>(stride) * static_cast<size_t>(g.bufferEdge);
  const size_t size = one * kBufferCount;
  const int fd = memfd_create("pinmark-overlay", MFD_CLOEXEC);
  if (fd < 0) return false;
  // A new memfd is empty. Without this growth, touching the mapping would raise SIGBUS.
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    close(fd);
    return false;
  }
  void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(size));
  // libwayland has duplicated the descriptor for the request, and the mapping outlives it, so it
  // can be closed already.
  close(fd);
  mapping_ = map;
  mappingSize_ = size;
  for (size_t i = 0; i < kBufferCount; ++i) {
    Buffer b;
    // The same offset is given to the compositor below, so both sides mean the same bytes.
    b.pixels = static_cast<uint8_t*>(map) + i * one;
    // Little-endian 0xAARRGGBB words: the bytes B, G, R, A of the bitmap, premultiplied.
    b.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(i * one), g.bufferEdge,
                                         g.bufferEdge, stride, WL_SHM_FORMAT_ARGB8888);
    wl_buffer_add_listener(b.buffer, &kBufferListener, this);
    buffers_.push_back(b);
  }
  wl_shm_pool_destroy(pool);  // the buffers keep the memory
  built_ = g;
  return true;
}

void WaylandOverlay::dropBuffers() {
  for (Buffer& b : buffers_)
    wl_buffer_destroy(b.buffer);
  buffers_.clear();
  if (mapping_) munmap(mapping_, mappingSize_);
  mapping_ = nullptr;
  mappingSize_ = 0;
  // Forgets the geometry together with the buffers, so that built_ describes only buffers that
  // exist.
  built_ = {};
}

void WaylandOverlay::onRelease(wl_buffer* buffer) {
  for (Buffer& b : buffers_) {
    if (b.buffer == buffer) b.busy = false;
  }
  // Sends out a picture that found both crosshair buffers busy. Only the newest one is left to
  // send, as present() overwrites bitmap_.
  if (!shown_) show();
}

// --- Pictures ------------------------------------------------------------------------------------

void WaylandOverlay::present(const std::function<void(uint8_t*)>& draw, int64_t offsetX,
                             int64_t offsetY) {
  // The bitmap is kept so that show() can copy it again for another scale or a new surface without
  // calling draw. From the second call on, draw finds the previous picture in these bytes.
  bitmap_.resize(static_cast<size_t>(kOverlayBytes));
  draw(bitmap_.data());
  offsetX_ = offsetX;
  offsetY_ = offsetY;
  presented_ = true;
  shown_ = false;
  show();
}

void WaylandOverlay::show() {
  // Each early return below for a state that will pass leaves shown_ false, and the event that
  // ends the wait calls show() again.
  if (link_.lost() || !presented_ || shown_) return;
  if (closed_) {
    dropSurfaces();
    if (!makeSurfaces()) fail("making the layer surface again");
    return;  // shown once configured
  }
  if (!configured_) return;
  const LayerGeometry g = layerGeometry(entered_ ? entered_->scale : 1, offsetX_, offsetY_);
  // The sub-surface's position is not compared: a new place alone needs no new buffers.
  const bool rebuild = g.scale != built_.scale || g.bufferEdge != built_.bufferEdge;
  if (rebuild && !makeBuffers(g)) {
    fail("allocating the overlay's buffers");
    return;
  }
  // The search starts after buffer 0, the parent's transparent one. A busy buffer may still be
  // read by the compositor, so it must not be written.
  const auto free =
      std::find_if(buffers_.begin() + 1, buffers_.end(), [](const Buffer& b) { return !b.busy; });
  if (free == buffers_.end()) return;  // shown when the compositor releases one

  // The bitmap, centred in a buffer that may be a few pixels larger (odd scales).
  const size_t stride = static_cast<size_t>(g.bufferEdge) * 4;
  if (g.pad > 0) std::memset(free->pixels, 0, stride * static_cast<size_t>(g.bufferEdge));
  // Row y of the bitmap goes to row y + pad, pad pixels in. With a pad of 1 and an edge of 66, row
  // 0 starts at byte 264 + 4 = 268.
  for (int32_t y = 0; y < kOverlaySize; ++y) {
    std::memcpy(
        free->pixels + static_cast<size_t>(y + g.pad) * stride + static_cast<size_t>(g.pad) * 4,
        bitmap_.data() + static_cast<size_t>(y) * kOverlaySize * 4,
        static_cast<size_t>(kOverlaySize) * 4);
  }
  // The protocol wants the buffer's edges to be multiples of this scale, which is what the padding
  // is for.
  wl_surface_set_buffer_scale(bitmapSurface_, g.scale);
  wl_surface_attach(bitmapSurface_, free->buffer, 0, 0);
  damageAll(bitmapSurface_, g);
  // Cached for now: the picture and the position set below both wait for the parent's commit, so
  // they change in the same frame.
  wl_surface_commit(bitmapSurface_);
  free->busy = true;
  wl_subsurface_set_position(sub_, g.subX, g.subY);
  if (rebuild) {
    // The layer surface: transparent, of the bitmap's size, so that its centre is the screen's.
    std::memset(buffers_[0].pixels, 0, stride * static_cast<size_t>(g.bufferEdge));
    zwlr_layer_surface_v1_set_size(layer_, static_cast<uint32_t>(g.logicalEdge),
                                   static_cast<uint32_t>(g.logicalEdge));
    // The parent needs a buffer of its own, since a sub-surface is visible only while its parent
    // is mapped. Its content stays the same, so it is attached only after a rebuild.
    wl_surface_set_buffer_scale(surface_, g.scale);
    wl_surface_attach(surface_, buffers_[0].buffer, 0, 0);
    damageAll(surface_, g);
  }
  wl_surface_commit(surface_);  // applies the sub-surface's picture and place
  shown_ = true;
}

void WaylandOverlay::damageAll(wl_surface* surface, const LayerGeometry& g) {
  // Damage in buffer pixels came with wl_compositor 4; before, in surface-local units.
  if (compositorVersion_ >= 4) {
    wl_surface_damage_buffer(surface, 0, 0, g.bufferEdge, g.bufferEdge);
  } else {
    wl_surface_damage(surface, 0, 0, g.logicalEdge, g.logicalEdge);
  }
}

// --- Event loop ----------------------------------------------------------------------------------

int WaylandOverlay::fd() const {
  return link_.fd(display_);
}

void WaylandOverlay::beforePoll() {
  // Belongs before the host's poll() on fd(), with afterPoll() following that same poll().
  link_.beforePoll(display_);
}

void WaylandOverlay::afterPoll(short revents) {
  link_.afterPoll(display_, revents);
}

}  // namespace pinmark::linux_host
