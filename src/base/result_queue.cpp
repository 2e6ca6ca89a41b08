// The result queue: pushes from any thread, runs and waits on the owning thread.
#include "base/result_queue.h"

#include <utility>

namespace pinmark {

void ResultQueue::push(Closure closure) {
  if (!closure) return;
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(closure));
    if (arrived_) arrived_->stop();
    // Copied under the lock, since setWake() may replace it at the same time, and called after the
    // unlock so that it may use the queue itself.
    wake = wake_;
  }
  if (wake) wake();
}

void ResultQueue::setWake(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

std::optional<ResultQueue::Closure> ResultQueue::takeOne() {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return std::nullopt;
  Closure c = std::move(queue_.front());
  queue_.pop_front();
  return c;
}

size_t ResultQueue::runAll() {
  size_t ran = 0;
  while (std::optional<Closure> c = takeOne()) {
    (*c)();
    ++ran;
  }
  return ran;
}

bool ResultQueue::waitUntil(Clock::TimePoint deadline) {
  // The signal is set up and the queue checked under one lock: an earlier push is seen in queue_,
  // a later one finds arrived_ and stops it.
  StopToken token = [&] {
    std::lock_guard lock(mutex_);
    arrived_.emplace(clock_);
    if (!queue_.empty()) arrived_->stop();
    return arrived_->token();
  }();
  (void)token.waitUntil(deadline);
  std::lock_guard lock(mutex_);
  arrived_.reset();
  // Read from the queue, so a closure pushed just as the deadline passes still counts.
  return !queue_.empty();
}

bool ResultQueue::empty() const {
  std::lock_guard lock(mutex_);
  return queue_.empty();
}

}  // namespace pinmark
