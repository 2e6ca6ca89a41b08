// The armed timers of a task runner in deadline order, and the rhythm of periodic timers. Not
// thread-safe: the runner guards it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/stop_signal.h"
#include "base/task.h"
#include "base/task_runner.h"

namespace pinmark {

struct TimerEntry {
  Clock::TimePoint deadline;
  Clock::Duration interval;  // zero for a one-shot timer
  Task task;
  StopSignal signal;  // stopped by cancel() and shutdown; its token is the task's

  [[nodiscard]] bool periodic() const { return interval > Clock::Duration::zero(); }
};

class TimerQueue {
 public:
  // Entries with equal deadlines come out in the order they were added.
  void add(TimerEntry entry);

  [[nodiscard]] bool empty() const { return entries_.empty(); }
  // The earliest deadline of an entry that was not cancelled.
  [[nodiscard]] std::optional<Clock::TimePoint> nextDeadline() const;

  // Removes and returns the earliest entry, cancelled or not, if it is due at `now`.
  std::optional<TimerEntry> popDue(Clock::TimePoint now);

  // Moves the entries whose signal was stopped to the end of `out`.
  void takeCancelled(std::vector<TimerEntry>& out);
  // Moves every entry to the end of `out`.
  void takeAll(std::vector<TimerEntry>& out);

 private:
  std::map<std::pair<Clock::TimePoint, uint64_t>, TimerEntry> entries_;
  uint64_t nextSequence_ = 0;
};

// The interval a periodic timer runs at when `requested` was asked for.
[[nodiscard]] inline Clock::Duration periodicInterval(Clock::Duration requested) {
  return requested < kMinimumTimerInterval ? kMinimumTimerInterval : requested;
}

// The next deadline of a periodic timer whose run for `deadline` started at `started` and ended
// at `ended`. Ticks fall on deadline + k * interval. When a tick passed during the run, the last
// such tick (due at once: one run follows without delay); otherwise the first tick after `ended`.
// Ticks missed before the run started, or several during it, are dropped.
[[nodiscard]] Clock::TimePoint nextPeriodicDeadline(Clock::TimePoint deadline,
                                                    Clock::Duration interval,
                                                    Clock::TimePoint started,
                                                    Clock::TimePoint ended);

}  // namespace pinmark
