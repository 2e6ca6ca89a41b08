// Attaching a waiter to its clock, and the wake-up a jumping clock sends.
#include "base/clock_waiter.h"

namespace pinmark {

ClockWaiter::ClockWaiter(const Clock& clock) : clock_(clock) {
  clock_.attach(*this);
}

ClockWaiter::~ClockWaiter() {
  clock_.detach(*this);
}

void ClockWaiter::timeChanged() {
  // A waiter holds the mutex from reading the time until it sleeps, so taking it here means the
  // waiter either saw the new time or is asleep and gets this notification.
  { std::lock_guard<std::mutex> lock(mutex_); }
  cv_.notify_all();
}

}  // namespace pinmark
