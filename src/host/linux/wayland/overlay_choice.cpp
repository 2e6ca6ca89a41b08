// The start-up choice between the layer-shell overlay and the X11 overlay window.
#include "host/linux/wayland/overlay_choice.h"

namespace pinmark::linux_host {

// Looks at the forced kind first and, when none is given, prefers the layer surface to the X11
// window. A forced kind that the session cannot show is an error; it does not fall back to the
// other kind. The error text is written only on the paths that return nothing, so it means nothing
// after a success.
std::optional<OverlayChoice> chooseOverlay(const OverlaySession& s, std::string& error) {
  const OverlayChoice layer{OverlayKind::WaylandLayer,
                            "a Wayland layer surface (the compositor offers zwlr_layer_shell_v1)"};
  if (s.forced == "wayland") {
    if (s.layerShellOffered) return layer;
    error = s.waylandDisplay ? "PINMARK_OVERLAY=wayland, but the compositor offers no layer shell"
                             : "PINMARK_OVERLAY=wayland, but there is no Wayland display";
    return std::nullopt;
  }
  if (s.forced == "x11") {
    if (s.x11Display)
      return OverlayChoice{OverlayKind::X11Window, "an X11 window (PINMARK_OVERLAY=x11)"};
    error = "PINMARK_OVERLAY=x11, but DISPLAY is not set";
    return std::nullopt;
  }
  // The comparison is exact: "X11" in capitals ends here as an error instead of being ignored.
  if (!s.forced.empty()) {
    error = "PINMARK_OVERLAY must be x11 or wayland";
    return std::nullopt;
  }
  if (s.layerShellOffered) return layer;
  if (s.x11Display) {
    return OverlayChoice{
        OverlayKind::X11Window,
        s.waylandDisplay ? "an X11 window through XWayland (the compositor offers no layer shell)"
                         : "an X11 window"};
  }
  error = s.waylandDisplay
              ? "the Wayland compositor offers no layer shell and DISPLAY is not set (XWayland)"
              : "neither WAYLAND_DISPLAY nor DISPLAY is set";
  return std::nullopt;
}

}  // namespace pinmark::linux_host
