// AnimManager: the frame clock of the interface's motion and the progress of every animated
// switch. Update, once per frame, measures the frame's time and settles the switches; the
// editor's own moving values (indicators, scrolling, fades) are pieces from ui/motion.h that
// it holds and steps beside it.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace pinmark {

// The monotonic clock the manager reads; tests pass one they step by hand.
using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

class AnimManager {
 public:
  // makeAnimManager: lastTime = now, no switches.
  explicit AnimManager(MonotonicClock clock = [] { return std::chrono::steady_clock::now(); });

  // One frame's step: the time since the last Update becomes frameSeconds() (0.016 when it is
  // above 0.1 s or below 1 ms), and every switch settles toward its nearer end, also when it
  // is not drawn this frame. True while a switch still moves.
  bool update();

  // Seconds of the last frame, as measured by Update (0.016 before the first).
  double frameSeconds() const { return frameSeconds_; }

  // Advances and returns the progress (0 off .. 1 on) of switch id toward active. A switch seen
  // for the first time starts at its final position.
  double getSwitchProgress(std::string_view id, bool active);

  std::chrono::steady_clock::time_point lastTime;
  std::map<std::string, double, std::less<>> switches;

 private:
  MonotonicClock clock_;
  double frameSeconds_ = 0.016;
};

// A new manager on the given clock (the steady clock by default).
inline std::unique_ptr<AnimManager> makeAnimManager(MonotonicClock clock = [] {
  return std::chrono::steady_clock::now();
}) {
  return std::make_unique<AnimManager>(std::move(clock));
}

}  // namespace pinmark
