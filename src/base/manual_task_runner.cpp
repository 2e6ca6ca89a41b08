// The manual task runner: a queue and a timer queue emptied on the driving thread. Tasks are run
// and destroyed outside the mutex, so they may post, start timers and cancel freely.
#include "base/manual_task_runner.h"

#include <utility>
#include <vector>

namespace pinmark {
namespace {

// Marks a run call under way; a nested call sees it and does nothing.
class RunGuard {
 public:
  explicit RunGuard(std::atomic<bool>& running)
      : running_(running), owner_(!running.exchange(true)) {}
  ~RunGuard() {
    // Only the guard that raised the flag lowers it. If a nested guard cleared it too, the outer
    // run would still be going while the next nested call took itself for the owner.
    if (owner_) running_.store(false);
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;
  [[nodiscard]] bool owner() const { return owner_; }

 private:
  std::atomic<bool>& running_;
  const bool owner_;
};

}  // namespace

ManualTaskRunner::ManualTaskRunner(ManualClock& clock) : clock_(clock), stop_(clock) {}

ManualTaskRunner::~ManualTaskRunner() {
  // Declared outside the locked scope so that the tasks are destroyed after the unlock: a
  // destructor that calls post() would otherwise lock mutex_ a second time on the same thread.
  std::deque<Task> tasks;
  std::vector<TimerEntry> timers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    accepting_ = false;
    tasks.swap(queue_);
    timers_.takeAll(timers);
  }
  stop_.stop();
  for (const TimerEntry& entry : timers)
    entry.signal.stop();
}

bool ManualTaskRunner::post(Task task) {
  if (task.empty()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!accepting_) return false;
  queue_.push_back(std::move(task));
  return true;
}

TimerHandle ManualTaskRunner::postDelayed(Clock::Duration delay, Task task) {
  return startTimer(delay, Clock::Duration::zero(), std::move(task));
}

TimerHandle ManualTaskRunner::postPeriodic(Clock::Duration interval, Task task) {
  const Clock::Duration period = periodicInterval(interval);
  return startTimer(period, period, std::move(task));
}

TimerHandle ManualTaskRunner::startTimer(Clock::Duration delay, Clock::Duration interval,
                                         Task task) {
  StopSignal signal(clock_);
  TimerHandle handle(signal, nullptr);  // cancelled entries are dropped when they come due
  bool accepted = false;
  if (!task.empty()) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (accepting_) {
      timers_.add(TimerEntry{timeAfter(clock_.now(), delay), interval, std::move(task), signal});
      accepted = true;
    }
  }
  if (!accepted) signal.stop();
  return handle;
}

ManualTaskRunner::Step ManualTaskRunner::runOne() {
  std::optional<Task> task;
  std::optional<TimerEntry> timer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!queue_.empty()) {
      task = std::move(queue_.front());
      queue_.pop_front();
    } else {
      timer = timers_.popDue(clock_.now());
    }
  }
  if (task) {
    (*task)(stop_.token());
    return Step::kRan;
  }
  if (!timer) return Step::kIdle;
  if (timer->signal.stopped()) return Step::kDropped;
  const Clock::TimePoint started = clock_.now();
  timer->task(timer->signal.token());
  if (timer->periodic() && !timer->signal.stopped()) {
    timer->deadline = nextPeriodicDeadline(timer->deadline, timer->interval, started, clock_.now());
    std::lock_guard<std::mutex> lock(mutex_);
    if (accepting_) timers_.add(std::move(*timer));
  }
  return Step::kRan;
}

// Takes no RunGuard: its callers hold one already, and a second would not be the owner.
std::size_t ManualTaskRunner::drain(std::size_t maxRuns) {
  std::size_t runs = 0;
  while (runs < maxRuns) {
    const Step step = runOne();
    if (step == Step::kIdle) break;
    if (step == Step::kRan) ++runs;
  }
  return runs;
}

std::size_t ManualTaskRunner::runPending() {
  const RunGuard guard(running_);
  if (!guard.owner()) return 0;
  std::size_t runs = 0;
  // The count is taken once, up front. With A and B queued and A posting C, left starts at 2, A
  // and B run, and C stays queued.
  for (std::size_t left = pendingTasks(); left > 0; --left) {
    std::optional<Task> task;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (queue_.empty()) break;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    (*task)(stop_.token());
    ++runs;
  }
  return runs;
}

std::size_t ManualTaskRunner::runUntilIdle(std::size_t maxRuns) {
  const RunGuard guard(running_);
  if (!guard.owner()) return 0;
  return drain(maxRuns);
}

std::size_t ManualTaskRunner::advance(Clock::Duration delta, std::size_t maxRuns) {
  const RunGuard guard(running_);
  if (!guard.owner()) return 0;
  const Clock::TimePoint target = timeAfter(clock_.now(), delta);
  std::size_t runs = drain(maxRuns);
  while (runs < maxRuns) {
    const std::optional<Clock::TimePoint> next = nextTimerDeadline();
    if (!next || *next > target) break;
    clock_.advanceTo(*next);
    runs += drain(maxRuns - runs);
  }
  clock_.advanceTo(target);
  return runs;
}

std::size_t ManualTaskRunner::pendingTasks() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

std::optional<Clock::TimePoint> ManualTaskRunner::nextTimerDeadline() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return timers_.nextDeadline();
}

}  // namespace pinmark
