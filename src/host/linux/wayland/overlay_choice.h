// Which overlay the Linux host shows, decided once at start: a Wayland layer surface where the
// compositor offers the layer shell (it is drawn above fullscreen windows), otherwise the X11
// overlay window (an X11 session, or XWayland under a compositor without a layer shell, such as
// GNOME's, which draws override-redirect windows above the others). PINMARK_OVERLAY=x11 or
// wayland overrides the choice.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pinmark::linux_host {

enum class OverlayKind { X11Window, WaylandLayer };

struct OverlaySession {
  bool waylandDisplay = false;     // WAYLAND_DISPLAY is set
  bool layerShellOffered = false;  // ... and its compositor offers zwlr_layer_shell_v1
  bool x11Display = false;         // DISPLAY is set
  std::string_view forced;         // PINMARK_OVERLAY: "", "x11" or "wayland"
};

struct OverlayChoice {
  OverlayKind kind = OverlayKind::X11Window;
  std::string why;  // one line for the log
};

// Nothing when no overlay can be shown; error then says why.
std::optional<OverlayChoice> chooseOverlay(const OverlaySession& session, std::string& error);

}  // namespace pinmark::linux_host
