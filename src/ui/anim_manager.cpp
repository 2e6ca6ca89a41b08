// Per-frame easing of the editor's animated values.
#include "ui/anim_manager.h"

#include <cmath>

namespace pinmark {

namespace {

// One eased pair (position and width) with its first-placement flag.
bool stepPair(double& x, double& w, double targetX, double targetW, bool& inited, double f) {
  if (!inited && targetW > 0) {
    x = targetX;
    w = targetW;
    inited = true;
    return false;  // placing an indicator is not motion
  }
  const double dx = targetX - x, dw = targetW - w;
  if (std::fabs(dx) > 0.3 || std::fabs(dw) > 0.3) {
    x += dx * f;
    w += dw * f;
    return true;
  }
  x = targetX;
  w = targetW;
  return false;
}

bool stepValue(double& v, double target, double f, double threshold) {
  const double d = target - v;
  if (std::fabs(d) > threshold) {
    v += d * f;
    return true;
  }
  v = target;
  return false;
}

}  // namespace

AnimManager::AnimManager(MonotonicClock clock) : clock_(std::move(clock)) {
  lastTime = clock_();
}

bool AnimManager::Update(std::string_view activeModal, std::string_view toastText) {
  const auto now = clock_();
  double dt = std::chrono::duration<double>(now - lastTime).count();
  lastTime = now;
  if (dt > 0.1 || dt < 0.001) dt = 0.016;

  bool moving = false;
  moving |= stepPair(TabX, TabW, TargetTabX, TargetTabW, TabInited, 0.24);
  if (!SettingsNavInited && SettingsTargetNavY > 0) {
    SettingsNavY = SettingsTargetNavY;
    SettingsNavInited = true;
  } else {
    moving |= stepValue(SettingsNavY, SettingsTargetNavY, 0.26, 0.3);
  }
  moving |=
      stepPair(HeaderNavX, HeaderNavW, HeaderTargetNavX, HeaderTargetNavW, HeaderNavInited, 0.24);
  moving |= stepValue(SettingsScrollY, SettingsTargetScrollY, 0.22, 0.4);
  moving |= stepValue(CommScrollY, CommTargetScrollY, 0.22, 0.4);

  // Dialog fade: a newly named dialog starts from transparent; no dialog shows nothing.
  if (!activeModal.empty()) {
    if (activeModal != LastModal) {
      ModalAlpha = 0;
      LastModal.assign(activeModal);
    }
    if (1 - ModalAlpha > 0.01) {
      ModalAlpha += (1 - ModalAlpha) * 0.26;
      moving = true;
    } else {
      ModalAlpha = 1;
    }
  } else {
    LastModal.clear();
    ModalAlpha = 0;
  }

  // Toast: 3.2 s of display, fading in until 0.6 s remain and out during the last 0.6 s.
  // A toast on display counts as moving also while it is held at full opacity: its timer
  // only runs in frames, so without them an idle editor would show it for ever.
  if (!toastText.empty()) {
    if (ToastTimer <= 0) ToastTimer = 3.2;
    ToastTimer -= dt;
    if (ToastTimer > 0.6) {
      if (1 - ToastAlpha > 0.01) {
        ToastAlpha += (1 - ToastAlpha) * 0.25;
      } else {
        ToastAlpha = 1;
      }
      moving = true;
    } else if (ToastTimer > 0) {
      ToastAlpha -= ToastAlpha * 0.2;
      moving = true;
    } else {
      ToastAlpha = 0;
      ToastTimer = 0;
    }
  } else {
    ToastAlpha = 0;
    ToastTimer = 0;
  }

  // Every switch settles toward its nearer end, also when it is not drawn this frame.
  for (auto& [id, p] : Switches) {
    const double target = p > 0.5 ? 1 : 0;
    if (std::fabs(target - p) > 0.01) {
      p += (target - p) * 0.28;
      moving = true;
    } else {
      p = target;
    }
  }
  return moving;
}

double AnimManager::GetSwitchProgress(std::string_view id, bool active) {
  const double target = active ? 1 : 0;
  auto it = Switches.find(id);
  if (it == Switches.end()) {
    Switches.emplace(std::string(id), target);
    return target;
  }
  double& p = it->second;
  if (std::fabs(target - p) > 0.008) {
    p += (target - p) * 0.28;
  } else {
    p = target;
  }
  return p;
}

}  // namespace pinmark
