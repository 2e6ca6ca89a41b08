// The one-shot animation repaint timer.
#include "host/repaint_timer.h"

#include <utility>

namespace pinmark {

RepaintTimer::RepaintTimer(TaskRunner& tasks, std::function<void()> requestRepaint)
    : tasks_(tasks), core_(std::make_shared<Core>()) {
  core_->requestRepaint = std::move(requestRepaint);
}

RepaintTimer::~RepaintTimer() {
  stop();
}

void RepaintTimer::afterFrame(bool animating) {
  if (!animating) return;
  std::lock_guard lock(core_->mutex);
  if (core_->armed || core_->stopped) return;
  core_->armed = true;
  // The task keeps its own reference to the core, and it needs the mutex held here, so it sees
  // armed and timer only once both are set.
  core_->timer = tasks_.postDelayed(kAnimationRepaintDelay, [core = core_](const StopToken& stop) {
    std::lock_guard inner(core->mutex);
    if (stop.stopped() || core->stopped) return;
    core->armed = false;
    // Runs with the mutex held, so stop() waits for it; the callback must not call afterFrame() or
    // stop(), which would lock again.
    core->requestRepaint();
  });
  if (core_->timer.cancelled()) core_->armed = false;  // the runner no longer takes work
}

void RepaintTimer::stop() {
  std::lock_guard lock(core_->mutex);
  core_->stopped = true;
  core_->timer.cancel();
}

}  // namespace pinmark
