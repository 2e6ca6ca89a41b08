// The frame clock and the animated switches' progress.
#include "ui/anim_manager.h"

#include <cmath>

namespace pinmark {

// Moves stored progress values toward 0 or 1 by a fixed fraction per call; update() and
// getSwitchProgress() step the same map, so a switch that is also drawn moves twice per frame.
AnimManager::AnimManager(MonotonicClock clock) : clock_(std::move(clock)) {
  lastTime = clock_();
}

bool AnimManager::update() {
  const auto now = clock_();
  double dt = std::chrono::duration<double>(now - lastTime).count();
  lastTime = now;
  if (dt > 0.1 || dt < 0.001) dt = 0.016;
  frameSeconds_ = dt;

  bool moving = false;
  for (auto& [id, p] : switches) {
    // From 0, one active getSwitchProgress() gives 0.28 and this step pulls it back to 0.2016;
    // repeated calls carry it past 0.5.
    const double target = p > 0.5 ? 1 : 0;
    if (std::fabs(target - p) > 0.01) {
      p += (target - p) * 0.28;
      moving = true;
    } else {
      p = target;
    }
  }
  return moving;
}

double AnimManager::getSwitchProgress(std::string_view id, bool active) {
  const double target = active ? 1 : 0;
  auto it = switches.find(id);
  if (it == switches.end()) {
    switches.emplace(std::string(id), target);
    return target;
  }
  double& p = it->second;
  if (std::fabs(target - p) > 0.008) {
    p += (target - p) * 0.28;
  } else {
    p = target;
  }
  return p;
}

}  // namespace pinmark
