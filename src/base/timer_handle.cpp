// Cancelling a timer through its handle.
#include "base/timer_handle.h"

#include <utility>

namespace pinmark {

TimerHandle::TimerHandle(StopSignal signal, std::function<void()> onCancel)
    : state_(std::make_shared<const State>(State{std::move(signal), std::move(onCancel)})) {}

void TimerHandle::cancel() const {
  if (!state_) return;
  // Only the call for which stop() returns true runs onCancel, so a repeated cancel() through
  // another copy skips it; an empty onCancel is allowed.
  if (state_->signal.stop() && state_->onCancel) state_->onCancel();
}

bool TimerHandle::cancelled() const {
  return !state_ || state_->signal.stopped();
}

}  // namespace pinmark
