// The global hotkeys, the aiming button and the foreground window, found by polling every 25 ms
// on a periodic timer: a hotkey fires once when its key is first seen down while exactly its
// modifiers are held, and not again until the key was seen up; the aiming button hides the
// crosshair while held (or toggles it); a new foreground window is reported once.
//
// A combination just bound fires only once its key has rested for kRebindRest. It was chosen by
// pressing it in the editor, and the key state this poll reads may show that press only later
// than the editor's key messages did (Wine hands a thread a key state up to 50 ms old while the
// keys it last saw were up): a press first seen after the new bindings arrived must not count as
// a new one.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "base/task_runner.h"
#include "base/timer_handle.h"
#include "config/game_settings.h"
#include "host/host_messages.h"

namespace pinmark {

inline constexpr Clock::Duration kHotkeyPollInterval = std::chrono::milliseconds(25);
inline constexpr int kCoveredRecheckTicks = 10;
inline constexpr Clock::Duration kRebindRest = std::chrono::milliseconds(60);

// What the poll acts on: the three actions' combinations and the aiming button.
struct PollBindings {
  HotkeySettings keys;
  AimHiding aim;
  bool operator==(const PollBindings&) const = default;
};

// The messages one tick posts, in order.
struct PollMessages {
  std::array<HostMessage, 5> items{};
  size_t count = 0;
  void add(HostMessage m) {
    if (count < items.size()) items[count++] = m;
  }
  bool operator==(const PollMessages& o) const {
    return count == o.count && std::equal(items.begin(), items.begin() + count, o.items.begin());
  }
};

// The decisions of the poll, fed one snapshot per tick taken at now: isDown(vk) reads a key or
// mouse button,
// foreground identifies the foreground window (0: unknown), covering the windows above the
// overlay (0: none, or unknown). A new foreground window, or other windows come above the
// overlay, post ForegroundChanged once; while the overlay stays covered, again every
// kCoveredRecheckTicks ticks (its raise may have been undone before a tick saw it on top).
class KeyPoll {
 public:
  // New bindings take effect at the next tick; a changed combination fires only after its key
  // has been seen up for kRebindRest. Turning the aiming button off shows a crosshair it hid.
  void configure(const PollBindings& bindings);
  PollMessages tick(Clock::TimePoint now, const std::function<bool(int vk)>& isDown,
                    uintptr_t foreground, uintptr_t covering = 0);

 private:
  // An action's key as the ticks saw it.
  struct KeyTrack {
    bool held = false;                        // counts as down: a press fires only once it is false
    bool settling = false;                    // newly bound: up counts only after kRebindRest
    std::optional<Clock::TimePoint> upSince;  // seen up from then on (unset: seen down)
  };

  PollBindings bindings_;
  std::array<KeyTrack, kHotkeyActionCount> keys_{};
  bool aimWasDown_ = false;
  bool aimHidden_ = false;
  uintptr_t foreground_ = 0;
  uintptr_t covering_ = 0;
  int coveredTicks_ = 0;  // ticks since the covered overlay was last reported
};

// The modifier keys and mouse buttons by virtual-key code.
inline constexpr int kVkShiftKey = 0x10, kVkControlKey = 0x11, kVkAltKey = 0x12;
inline constexpr int kVkRightButton = 0x02, kVkMiddleButton = 0x04, kVkX1Button = 0x05,
                     kVkX2Button = 0x06;

class HotkeyPoller {
 public:
  // isDown(vk) reads whether a key is held now; foreground (may be empty) names the foreground
  // window, covering (may be empty) the windows above the overlay; post sends a message
  // to the editor window. All are called from the runner's threads; post never after stop() has
  // returned.
  HotkeyPoller(TaskRunner& tasks, std::function<bool(int vk)> isDown,
               std::function<void(HostMessage)> post, std::function<uintptr_t()> foreground = {},
               std::function<uintptr_t()> covering = {});
  ~HotkeyPoller();
  HotkeyPoller(const HotkeyPoller&) = delete;
  HotkeyPoller& operator=(const HotkeyPoller&) = delete;

  void start();
  // Cancels the timer; a tick under way finishes without posting.
  void stop();
  // Any thread.
  void configure(const PollBindings& bindings);

 private:
  // Shared with the timer's task, which may still be running when the poller is gone.
  struct Core {
    std::function<bool(int)> isDown;
    std::function<void(HostMessage)> post;
    std::function<uintptr_t()> foreground, covering;
    std::mutex mutex;  // guards the fields below
    KeyPoll poll;
    bool stopped = false;
  };
  static void tick(Core& core, Clock::TimePoint now, const StopToken& stop);

  TaskRunner& tasks_;
  std::shared_ptr<Core> core_;
  TimerHandle timer_;  // guarded by core_->mutex
};

}  // namespace pinmark
