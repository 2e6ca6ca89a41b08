// The script run's window system: posted messages queued for the session, the overlay bitmap kept.
#include "app/script_window_system.h"

#include <utility>

namespace pinmark {

void ScriptWindowSystem::post(HostMessage message) {
  std::lock_guard lock(mutex_);
  posted_.push_back(message);
}

std::vector<HostMessage> ScriptWindowSystem::takePosted() {
  std::lock_guard lock(mutex_);
  return std::exchange(posted_, {});
}

void ScriptWindowSystem::presentOverlay(const std::function<void(uint8_t* bgra)>& draw, int32_t x,
                                        int32_t y) {
  overlay.resize(static_cast<size_t>(kOverlayBytes));
  draw(overlay.data());
  overlayPos = {x, y};
  if (onOverlay) onOverlay();
}

}  // namespace pinmark
