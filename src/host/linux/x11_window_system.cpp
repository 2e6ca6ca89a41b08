// The X11 window system: the runner's requests carried out on the two windows, and posted
// messages queued for the event loop behind an eventfd.
#include "host/linux/x11_window_system.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

#include "host/linux/wayland/layer_geometry.h"
//
#include "host/linux/x11_host.h"

namespace pinmark::linux_host {

X11WindowSystem::X11WindowSystem(X11Connection& x, OverlayWindow& overlay, EditorWindow& editor)
    : x_(x), overlay_(overlay), editor_(editor) {
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

X11WindowSystem::~X11WindowSystem() {
  if (wakeFd_ >= 0) close(wakeFd_);
}

void X11WindowSystem::post(HostMessage message) {
  {
    std::lock_guard lock(mutex_);
    posted_.push_back(message);
  }
  const uint64_t one = 1;
  if (wakeFd_ >= 0) (void)!write(wakeFd_, &one, sizeof(one));
}

std::deque<HostMessage> X11WindowSystem::takePosted() {
  uint64_t count = 0;
  if (wakeFd_ >= 0) (void)!read(wakeFd_, &count, sizeof(count));
  std::lock_guard lock(mutex_);
  return std::exchange(posted_, {});
}

void X11WindowSystem::showEditor(EditorShow how) {
  if (how == EditorShow::Hide) {
    editor_.withdraw();
    return;
  }
  editor_.map();
  overlay_.raise();
}

void X11WindowSystem::bringEditorToFront() {
  editor_.activate(userTime_);
  overlay_.raise();
}

void X11WindowSystem::invalidateEditor() {
  paintWanted_ = true;
}

ScreenSize X11WindowSystem::screenSize() {
  return {monitor_.width, monitor_.height};
}

void X11WindowSystem::presentOverlay(const std::function<void(uint8_t*)>& draw, int32_t x,
                                     int32_t y) {
  if (centred_) {
    const CentreOffset offset = offsetFromCentre(screenSize(), x, y);
    centred_->present(draw, offset.x, offset.y);
    return;
  }
  // The runner centres on a screen of the monitor's size; the monitor may not start at 0, 0.
  const auto shift = [](int32_t v, int32_t by) {
    return static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(by));
  };
  overlay_.present(draw, shift(x, monitor_.x), shift(y, monitor_.y));
}

void X11WindowSystem::addTrayIcon() {
  if (!tray_ || trayAdded_) return;
  if (!trayToggleLabel_.empty()) tray_->setToggleLabel(trayToggleLabel_);
  tray_->add();
  trayAdded_ = true;
}

void X11WindowSystem::setTrayToggleLabel(std::string_view label) {
  trayToggleLabel_.assign(label);
  if (tray_) tray_->setToggleLabel(label);
}

void X11WindowSystem::removeTrayIcon() {
  if (!tray_ || !trayAdded_) return;
  tray_->remove();
  trayAdded_ = false;
}

std::string X11WindowSystem::clipboardText() {
  // Asking ourselves would wait for an answer only this thread can give.
  if (!copied_.empty() && XGetSelectionOwner(x_.dpy, x_.atoms.clipboard) == editor_.id()) {
    return copied_;
  }
  return readClipboard(x_, editor_.id());
}

void X11WindowSystem::setClipboardText(std::string_view utf8) {
  copied_ = utf8;
  takeClipboard(x_, editor_.id());
}

}  // namespace pinmark::linux_host
