// AnimManager: the editor's eased values (indicators, scrolling, dialog and toast fades,
// animated switches). Drawing code sets targets; Update moves every value a fixed fraction of
// the way once per frame and reports whether anything still moves.
#pragma once

#include <chrono>
#include <cstdint>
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
  // NewAnimManager: lastTime = now, every value zero, no switches.
  explicit AnimManager(MonotonicClock clock = [] { return std::chrono::steady_clock::now(); });

  // One frame's step: activeModal is the open dialog's name, toastText the toast (both empty
  // when none). True while anything is still moving.
  bool Update(std::string_view activeModal, std::string_view toastText);

  // Advances and returns the progress (0 off .. 1 on) of switch id toward active. A switch seen
  // for the first time starts at its final position.
  double GetSwitchProgress(std::string_view id, bool active);

  std::chrono::steady_clock::time_point lastTime;
  double SettingsScrollY = 0, SettingsTargetScrollY = 0;
  double CommScrollY = 0, CommTargetScrollY = 0;
  double TabX = 0, TabW = 0;
  double TargetTabX = 0, TargetTabW = 0;
  bool TabInited = false;
  double SettingsNavY = 0, SettingsTargetNavY = 0;
  bool SettingsNavInited = false;
  double HeaderNavX = 0, HeaderNavW = 0;
  double HeaderTargetNavX = 0, HeaderTargetNavW = 0;
  bool HeaderNavInited = false;
  double ModalAlpha = 0;
  std::string LastModal;
  double ToastAlpha = 0;
  double ToastTimer = 0;  // seconds of display left
  std::map<std::string, double, std::less<>> Switches;

 private:
  MonotonicClock clock_;
};

// A new manager on the given clock (the steady clock by default).
inline std::unique_ptr<AnimManager> NewAnimManager(MonotonicClock clock = [] {
  return std::chrono::steady_clock::now();
}) {
  return std::make_unique<AnimManager>(std::move(clock));
}

}  // namespace pinmark
