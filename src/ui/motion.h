// Generic per-frame motion: values eased toward a target, position-and-length pairs eased
// together, a fade-in that restarts when what it shows changes, and a timed show-and-fade.
// Each piece is a plain struct to hold as a field and step once per frame; step() says
// whether it still moves, and stepAll steps several and says whether any does.
#pragma once

#include <string>
#include <string_view>

namespace pinmark {

// How a value approaches its target: each step covers fraction of the remaining distance, and
// a value within snap of its target lands on it (and no longer moves).
struct Easing {
  double fraction = 0.25;
  double snap = 0.3;
};

// A value eased toward its target.
struct Eased {
  Easing easing;
  // When set, the first step that sees a target above 0 jumps there instead of sliding in from
  // 0, and that step is not motion (an indicator placed for the first time).
  bool snapOnFirstTarget = false;
  double value = 0, target = 0;
  bool placed = false;

  bool step();
};

// A position and a length eased together (a sliding indicator): both move while either is
// farther than snap from its target, and both land together.
struct EasedSpan {
  Easing easing;
  // As for Eased, keyed on the length's target.
  bool snapOnFirstTarget = false;
  double pos = 0, len = 0;
  double targetPos = 0, targetLen = 0;
  bool placed = false;

  bool step();
};

// An opacity that fades in whatever key names: a key other than the last starts again from 0,
// an empty key hides at once (opacity 0).
struct KeyedFade {
  Easing easing{0.26, 0.01};
  double alpha = 0;
  std::string key;  // what the running fade shows; empty when nothing

  bool step(std::string_view shown);
};

// Something shown for a fixed time: it fades in (eased toward 1) until fadeOutSeconds remain,
// then loses fadeOutFraction of its opacity per step, then is gone (alpha and remaining 0).
// The time counts only while shown; a change of what is shown keeps the running time.
struct TimedFade {
  double seconds = 3.2;
  double fadeOutSeconds = 0.6;
  Easing fadeIn{0.25, 0.01};
  double fadeOutFraction = 0.2;
  double alpha = 0;
  double remaining = 0;  // seconds of display left

  // showing: whether there is something to show this frame; dt: the frame's seconds.
  // Moving while on display, also while held at full opacity (its time runs only in frames).
  bool step(bool showing, double dt);
};

// Steps every piece given (in order) and reports whether any still moves.
template <class... Steppable>
bool stepAll(Steppable&... pieces) {
  bool moving = false;
  ((moving = pieces.step() || moving), ...);
  return moving;
}

}  // namespace pinmark
