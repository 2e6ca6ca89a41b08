// The animation repaint: after a frame that still animates, one repaint request follows 14 ms
// later. At most one such timer is armed at a time, so frames caused by input while it waits
// do not add more.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "base/task_runner.h"
#include "base/timer_handle.h"

namespace pinmark {

inline constexpr Clock::Duration kAnimationRepaintDelay = std::chrono::milliseconds(14);

class RepaintTimer {
 public:
  // requestRepaint runs on a runner thread when the timer fires, never after stop() returned.
  RepaintTimer(TaskRunner& tasks, std::function<void()> requestRepaint);
  ~RepaintTimer();
  RepaintTimer(const RepaintTimer&) = delete;
  RepaintTimer& operator=(const RepaintTimer&) = delete;

  // After each frame: arms the timer when the frame still animates and none is armed.
  void afterFrame(bool animating);
  // Cancels an armed timer (the program is ending).
  void stop();

 private:
  // Shared with the timer's task, which may still be running when the timer object is gone.
  struct Core {
    std::function<void()> requestRepaint;
    std::mutex mutex;  // guards the fields below
    bool armed = false;
    bool stopped = false;
    TimerHandle timer;
  };

  TaskRunner& tasks_;
  std::shared_ptr<Core> core_;
};

}  // namespace pinmark
