// The global hotkeys F2, F3 and F4, found by polling the keyboard every 25 ms on a periodic
// timer: a key fires once when it is first seen down and not again until it was seen up.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "base/task_runner.h"
#include "base/timer_handle.h"
#include "host/host_messages.h"

namespace pinmark {

inline constexpr Clock::Duration kHotkeyPollInterval = std::chrono::milliseconds(25);

// The keys in the order they are looked at, and what each posts.
struct Hotkey {
  int vk;
  HostMessage message;
};
inline constexpr std::array<Hotkey, 3> kHotkeys = {{{kVkF2, HostMessage::ToggleEditor},
                                                    {kVkF3, HostMessage::ToggleOverlay},
                                                    {kVkF4, HostMessage::CyclePreset}}};

// The edge detector: fed the down state of each key of kHotkeys at one tick, reports which went
// down since the previous tick.
class HotkeyEdges {
 public:
  std::array<bool, kHotkeys.size()> tick(const std::array<bool, kHotkeys.size()>& down);

 private:
  std::array<bool, kHotkeys.size()> wasDown_{};
};

class HotkeyPoller {
 public:
  // isDown(vk) reads whether a key is held now; post sends a message to the editor window.
  // Both are called from the runner's threads; post never after stop() has returned.
  HotkeyPoller(TaskRunner& tasks, std::function<bool(int vk)> isDown,
               std::function<void(HostMessage)> post);
  ~HotkeyPoller();
  HotkeyPoller(const HotkeyPoller&) = delete;
  HotkeyPoller& operator=(const HotkeyPoller&) = delete;

  void start();
  // Cancels the timer; a tick under way finishes without posting.
  void stop();

 private:
  // Shared with the timer's task, which may still be running when the poller is gone.
  struct Core {
    std::function<bool(int)> isDown;
    std::function<void(HostMessage)> post;
    std::mutex mutex;  // guards the fields below
    HotkeyEdges edges;
    bool stopped = false;
  };
  static void tick(Core& core, const StopToken& stop);

  TaskRunner& tasks_;
  std::shared_ptr<Core> core_;
  TimerHandle timer_;  // guarded by core_->mutex
};

}  // namespace pinmark
