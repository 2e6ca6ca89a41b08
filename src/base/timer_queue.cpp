// Timers ordered by (deadline, order of adding), and the periodic timer rhythm.
#include "base/timer_queue.h"

namespace pinmark {

// Keeps armed timers in a map whose key pairs the deadline with a growing sequence number, so
// equal deadlines do not collide. A cancelled entry stays until a sweep, a pop or takeAll moves it
// out to the caller, which lets the runner destroy tasks after releasing its mutex. After a
// periodic run the runner computes the next deadline here and adds the entry again.
void TimerQueue::add(TimerEntry entry) {
  const auto key = std::make_pair(entry.deadline, nextSequence_++);
  entries_.emplace(key, std::move(entry));
}

std::optional<Clock::TimePoint> TimerQueue::nextDeadline() const {
  for (const auto& [key, entry] : entries_) {
    if (!entry.signal.stopped()) return key.first;
  }
  return std::nullopt;
}

std::optional<TimerEntry> TimerQueue::popDue(Clock::TimePoint now) {
  if (entries_.empty() || entries_.begin()->first.first > now) return std::nullopt;
  const auto first = entries_.begin();
  std::optional<TimerEntry> due(std::move(first->second));
  entries_.erase(first);
  return due;
}

void TimerQueue::takeCancelled(std::vector<TimerEntry>& out) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.signal.stopped()) {
      out.push_back(std::move(it->second));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TimerQueue::takeAll(std::vector<TimerEntry>& out) {
  for (auto& [key, entry] : entries_)
    out.push_back(std::move(entry));
  entries_.clear();
}

Clock::TimePoint nextPeriodicDeadline(Clock::TimePoint deadline, Clock::Duration interval,
                                      Clock::TimePoint started, Clock::TimePoint ended) {
  if (ended < deadline) return timeAfter(deadline, interval);
  // The last tick at or before `ended`; the product never exceeds ended - deadline.
  const Clock::TimePoint lastTick = deadline + ((ended - deadline) / interval) * interval;
  // With deadline 100, interval 10 and end 127 the last tick is 120: a run started at 103 gets
  // 120, one started at 121 gets 130.
  if (lastTick > started) return lastTick;
  return timeAfter(lastTick, interval);
}

}  // namespace pinmark
