// The hand-moved clock: an atomic tick count and the list of waiters to wake when it moves.
#include "base/manual_clock.h"

#include <algorithm>

#include "base/clock_waiter.h"

namespace pinmark {

ManualClock::ManualClock(TimePoint start) : ticks_(start.time_since_epoch().count()) {}

Clock::TimePoint ManualClock::now() const {
  return TimePoint(Duration(ticks_.load()));
}

void ManualClock::advance(Duration delta) {
  if (delta <= Duration::zero()) return;
  Duration::rep current = ticks_.load();
  for (;;) {
    const Duration::rep target =
        timeAfter(TimePoint(Duration(current)), delta).time_since_epoch().count();
    if (target == current || ticks_.compare_exchange_weak(current, target)) break;
  }
  wakeWaiters();
}

void ManualClock::advanceTo(TimePoint t) {
  const Duration::rep target = t.time_since_epoch().count();
  Duration::rep current = ticks_.load();
  while (target > current && !ticks_.compare_exchange_weak(current, target)) {
  }
  wakeWaiters();
}

void ManualClock::sleepUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                             TimePoint /*deadline*/) const {
  cv.wait(lock);  // woken by wakeWaiters through ClockWaiter::timeChanged
}

void ManualClock::attach(ClockWaiter& waiter) const {
  std::lock_guard<std::mutex> lock(waitersMutex_);
  waiters_.push_back(&waiter);
}

void ManualClock::detach(ClockWaiter& waiter) const {
  std::unique_lock<std::mutex> lock(waitersMutex_);
  notifyDone_.wait(lock, [&] {
    return std::find(notifying_.begin(), notifying_.end(), &waiter) == notifying_.end();
  });
  waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &waiter));
}

void ManualClock::wakeWaiters() const {
  // Each waiter is woken without holding waitersMutex_, so a thread that holds one waiter's mutex
  // while it creates or destroys another waiter never deadlocks with a clock move.
  std::unique_lock<std::mutex> lock(waitersMutex_);
  const std::vector<ClockWaiter*> snapshot = waiters_;
  for (ClockWaiter* waiter : snapshot) {
    if (std::find(waiters_.begin(), waiters_.end(), waiter) == waiters_.end()) continue;
    notifying_.push_back(waiter);
    lock.unlock();
    waiter->timeChanged();
    lock.lock();
    notifying_.erase(std::find(notifying_.begin(), notifying_.end(), waiter));
    notifyDone_.notify_all();
  }
}

}  // namespace pinmark
