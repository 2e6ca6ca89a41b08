// Hotkey polling: the edge detector and its periodic timer.
#include "host/hotkey_poller.h"

#include <utility>

namespace pinmark {

std::array<bool, kHotkeys.size()> HotkeyEdges::tick(const std::array<bool, kHotkeys.size()>& down) {
  std::array<bool, kHotkeys.size()> fired{};
  for (size_t i = 0; i < kHotkeys.size(); ++i) {
    fired[i] = down[i] && !wasDown_[i];
    wasDown_[i] = down[i];
  }
  return fired;
}

HotkeyPoller::HotkeyPoller(TaskRunner& tasks, std::function<bool(int vk)> isDown,
                           std::function<void(HostMessage)> post)
    : tasks_(tasks), core_(std::make_shared<Core>()) {
  core_->isDown = std::move(isDown);
  core_->post = std::move(post);
}

HotkeyPoller::~HotkeyPoller() {
  stop();
}

void HotkeyPoller::start() {
  std::lock_guard lock(core_->mutex);
  if (!timer_.cancelled()) return;
  core_->stopped = false;
  timer_ = tasks_.postPeriodic(kHotkeyPollInterval,
                               [core = core_](const StopToken& stop) { tick(*core, stop); });
}

void HotkeyPoller::stop() {
  std::lock_guard lock(core_->mutex);
  core_->stopped = true;
  timer_.cancel();
}

void HotkeyPoller::tick(Core& core, const StopToken& stop) {
  std::array<bool, kHotkeys.size()> down{};
  for (size_t i = 0; i < kHotkeys.size(); ++i)
    down[i] = core.isDown(kHotkeys[i].vk);
  std::lock_guard lock(core.mutex);
  if (stop.stopped() || core.stopped) return;
  const auto fired = core.edges.tick(down);
  for (size_t i = 0; i < kHotkeys.size(); ++i) {
    if (fired[i]) core.post(kHotkeys[i].message);
  }
}

}  // namespace pinmark
