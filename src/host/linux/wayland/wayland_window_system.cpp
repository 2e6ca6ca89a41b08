// The Wayland window system: the overlay's pictures handed to the layer surface as offsets
// from the output's centre, the editor window shown and hidden, and the tray.
#include "host/linux/wayland/wayland_window_system.h"

#include "base/log.h"
#include "host/linux/wayland/layer_geometry.h"
#include "host/linux/wayland/wayland_editor_window.h"
#include "host/linux/wayland/wayland_overlay.h"

namespace pinmark::linux_host {

// Turns the runner's window requests into calls on the overlay, the editor window and the tray.
// Editor and tray may be null: their calls then do nothing, except that the first request to show
// a missing editor is logged, while hiding one stays silent. Overlay positions are converted to
// centre offsets with the output size read anew for each picture.
void WaylandWindowSystem::showEditor(EditorShow how) {
  if (editor_) {
    if (how == EditorShow::Hide) {
      editor_->withdraw();
    } else {
      editor_->map();
    }
    return;
  }
  if (how == EditorShow::Hide || editorNoted_) return;
  editorNoted_ = true;
  logLine(
      "[Wayland] there is no editor window: the compositor offers no xdg-shell and DISPLAY "
      "(XWayland) is not set");
}

void WaylandWindowSystem::invalidateEditor() {
  if (editor_) editor_->requestPaint();
}

std::string WaylandWindowSystem::clipboardText() {
  return editor_ ? editor_->clipboardText() : std::string();
}

void WaylandWindowSystem::setClipboardText(std::string_view utf8) {
  if (editor_) editor_->setClipboardText(utf8);
}

ScreenSize WaylandWindowSystem::screenSize() {
  return overlay_.outputSize();
}

void WaylandWindowSystem::presentOverlay(const std::function<void(uint8_t*)>& draw, int32_t x,
                                         int32_t y) {
  const CentreOffset offset = offsetFromCentre(screenSize(), x, y);
  overlay_.present(draw, offset.x, offset.y);
}

void WaylandWindowSystem::addTrayIcon() {
  if (!tray_ || trayAdded_) return;
  // The label goes in before add(), so the icon starts with the current text.
  if (!trayToggleLabel_.empty()) tray_->setToggleLabel(trayToggleLabel_);
  tray_->add();
  trayAdded_ = true;
}

void WaylandWindowSystem::setTrayToggleLabel(std::string_view label) {
  // Kept even without a tray, so that a label set early still reaches a tray attached later.
  trayToggleLabel_.assign(label);
  if (tray_) tray_->setToggleLabel(label);
}

void WaylandWindowSystem::removeTrayIcon() {
  if (!tray_ || !trayAdded_) return;
  tray_->remove();
  trayAdded_ = false;
}

}  // namespace pinmark::linux_host
