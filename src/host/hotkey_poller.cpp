// Hotkey polling: the per-tick decisions and the periodic timer.
#include "host/hotkey_poller.h"

#include <utility>

namespace pinmark {

namespace {

// Turns polled key and window states into host messages. A periodic task samples the windows,
// KeyPoll::tick compares them and the keys with what it kept from earlier ticks, and the messages
// that result are posted. KeyPoll takes no lock itself; the poller's mutex guards it between
// configure and the task. The table below is indexed by HotkeyAction, so its order must match.
constexpr std::array<HostMessage, kHotkeyActionCount> kActionMessages = {
    HostMessage::ToggleEditor, HostMessage::ToggleOverlay, HostMessage::CyclePreset};

int buttonKey(AimButton button) {
  switch (button) {
    case AimButton::Right:
      return kVkRightButton;
    case AimButton::Middle:
      return kVkMiddleButton;
    case AimButton::X1:
      return kVkX1Button;
    case AimButton::X2:
      return kVkX2Button;
    case AimButton::None:
      break;
  }
  // The tick's down() treats 0 as a key that is not pressed.
  return 0;
}

}  // namespace

void KeyPoll::configure(const PollBindings& bindings) {
  if (bindings == bindings_) return;
  for (int i = 0; i < kHotkeyActionCount; ++i) {
    const auto action = static_cast<HotkeyAction>(i);
    if (comboOf(bindings.keys, action) != comboOf(bindings_.keys, action)) {
      // Starting as held keeps the keys just pressed to choose a hotkey from firing it at once.
      keys_[static_cast<size_t>(i)] = KeyTrack{.held = true, .settling = true, .upSince = {}};
    }
  }
  if (bindings.aim != bindings_.aim) aimWasDown_ = true;  // a press under way does not count
  bindings_ = bindings;
}

PollMessages KeyPoll::tick(Clock::TimePoint now, const std::function<bool(int vk)>& isDown,
                           uintptr_t foreground, uintptr_t covering) {
  PollMessages out;
  const auto down = [&](int vk) { return vk != 0 && isDown(vk); };
  uint8_t mods = 0;
  if (down(kVkControlKey)) mods |= kComboCtrl;
  if (down(kVkAltKey)) mods |= kComboAlt;
  if (down(kVkShiftKey)) mods |= kComboShift;
  for (int i = 0; i < kHotkeyActionCount; ++i) {
    const HotkeyCombo& combo = comboOf(bindings_.keys, static_cast<HotkeyAction>(i));
    const size_t at = static_cast<size_t>(i);
    KeyTrack& key = keys_[at];
    if (down(combo.vk)) {
      // Fires once per press and only on exactly these modifiers: Ctrl+Shift+F2 does not trigger
      // Ctrl+F2. A press with the wrong ones still counts as held, so correcting them needs a new
      // press.
      if (!key.held && mods == combo.modifiers) out.add(kActionMessages[at]);
      key.held = true;
      key.upSince.reset();
      continue;
    }
    if (!key.upSince) key.upSince = now;
    // A rebound key must stay up for kRebindRest, and a press in between restarts the wait;
    // otherwise one tick up is enough.
    if (!key.settling || now - *key.upSince >= kRebindRest) {
      key.held = false;
      key.settling = false;
    }
  }

  const bool aimDown = down(buttonKey(bindings_.aim.button));
  bool hide = aimHidden_;
  if (bindings_.aim.button == AimButton::None) {
    // Unbinding the button while the crosshair is hidden thus sends AimShow below.
    hide = false;
  } else if (bindings_.aim.mode == AimMode::Hold) {
    // Hiding begins on a fresh press and lasts while the button is down.
    hide = aimDown && (aimHidden_ || !aimWasDown_);
  } else if (aimDown && !aimWasDown_) {
    hide = !aimHidden_;
  }
  aimWasDown_ = aimDown;
  if (hide != aimHidden_) {
    aimHidden_ = hide;
    out.add(hide ? HostMessage::AimHide : HostMessage::AimShow);
  }

  // A window raised above the overlay without taking the foreground (another always-on-top
  // window) is reported like a new foreground window: the overlay goes back on top.
  bool covered = false;
  if (covering != 0) {
    // A new covering window is reported at once, one that stays again every kCoveredRecheckTicks
    // ticks.
    covered = covering != covering_ || ++coveredTicks_ >= kCoveredRecheckTicks;
    if (covered) coveredTicks_ = 0;
  } else {
    coveredTicks_ = 0;
  }
  if ((foreground != 0 && foreground != foreground_) || covered) {
    out.add(HostMessage::ForegroundChanged);
  }
  // An unknown foreground (0) is not remembered, so the same window coming back after it is not
  // reported as new.
  if (foreground != 0) foreground_ = foreground;
  covering_ = covering;
  return out;
}

HotkeyPoller::HotkeyPoller(TaskRunner& tasks, std::function<bool(int vk)> isDown,
                           std::function<void(HostMessage)> post,
                           std::function<uintptr_t()> foreground,
                           std::function<uintptr_t()> covering)
    : tasks_(tasks), core_(std::make_shared<Core>()) {
  core_->isDown = std::move(isDown);
  core_->post = std::move(post);
  core_->foreground = std::move(foreground);
  core_->covering = std::move(covering);
}

HotkeyPoller::~HotkeyPoller() {
  stop();
}

void HotkeyPoller::start() {
  std::lock_guard lock(core_->mutex);
  if (!timer_.cancelled()) return;
  core_->stopped = false;
  timer_ = tasks_.postPeriodic(kHotkeyPollInterval,
                               [core = core_, &clock = tasks_.clock()](const StopToken& stop) {
                                 tick(*core, clock.now(), stop);
                               });
}

void HotkeyPoller::stop() {
  std::lock_guard lock(core_->mutex);
  core_->stopped = true;
  timer_.cancel();
}

void HotkeyPoller::configure(const PollBindings& bindings) {
  std::lock_guard lock(core_->mutex);
  core_->poll.configure(bindings);
}

void HotkeyPoller::tick(Core& core, Clock::TimePoint now, const StopToken& stop) {
  // Looked up before locking, so a slow lookup does not hold up configure or stop.
  const uintptr_t foreground = core.foreground ? core.foreground() : 0;
  const uintptr_t covering = core.covering ? core.covering() : 0;
  std::lock_guard lock(core.mutex);
  // stop() sets the flag under this mutex, so after it returns a late tick posts nothing.
  if (stop.stopped() || core.stopped) return;
  const PollMessages messages = core.poll.tick(now, core.isDown, foreground, covering);
  for (size_t i = 0; i < messages.count; ++i)
    core.post(messages.items[i]);
}

}  // namespace pinmark
