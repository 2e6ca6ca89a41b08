// Per-frame easing of single values, spans, keyed fades and timed fades.
#include "ui/motion.h"

#include <cmath>

namespace pinmark {

namespace {

// One step of v toward target; true when it moved (it was farther than the snap distance).
bool easeToward(double& v, double target, const Easing& e) {
  const double d = target - v;
  if (std::fabs(d) > e.snap) {
    v += d * e.fraction;
    return true;
  }
  v = target;
  return false;
}

}  // namespace

bool Eased::step() {
  if (snapOnFirstTarget && !placed && target > 0) {
    value = target;
    placed = true;
    return false;
  }
  return easeToward(value, target, easing);
}

bool EasedSpan::step() {
  if (snapOnFirstTarget && !placed && targetLen > 0) {
    pos = targetPos;
    len = targetLen;
    placed = true;
    return false;
  }
  const double dp = targetPos - pos, dl = targetLen - len;
  if (std::fabs(dp) > easing.snap || std::fabs(dl) > easing.snap) {
    pos += dp * easing.fraction;
    len += dl * easing.fraction;
    return true;
  }
  pos = targetPos;
  len = targetLen;
  return false;
}

bool KeyedFade::step(std::string_view shown) {
  if (shown.empty()) {
    key.clear();
    alpha = 0;
    return false;
  }
  if (shown != key) {
    alpha = 0;
    key.assign(shown);
  }
  return easeToward(alpha, 1, easing);
}

bool TimedFade::step(bool showing, double dt) {
  if (!showing) {
    alpha = 0;
    remaining = 0;
    return false;
  }
  if (remaining <= 0) remaining = seconds;
  remaining -= dt;
  if (remaining > fadeOutSeconds) {
    easeToward(alpha, 1, fadeIn);
    return true;
  }
  if (remaining > 0) {
    alpha -= alpha * fadeOutFraction;
    return true;
  }
  alpha = 0;
  remaining = 0;
  return false;
}

}  // namespace pinmark
