// The per-frame step of the editor's indicators, scroll offsets, dialog fade and toast, each
// moved by the toolkit's motion piece of its kind.
#include "editor/editor_anim.h"

#include <utility>

namespace pinmark {

namespace {

// The motion piece is built anew for each call, so the double passed in is the only state kept
// between frames. With kScrollEasing, a scroll from 0 towards 100 reaches 22 after one frame and
// about 39 after two.
bool stepValue(double& value, double target, Easing easing) {
  Eased e{.easing = easing, .value = value, .target = target};
  const bool moving = e.step();
  value = e.value;
  return moving;
}

// An indicator: snaps onto its first target, then eases.
bool stepIndicator(double& value, double target, bool& placed, Easing easing) {
  Eased e{.easing = easing,
          .snapOnFirstTarget = true,
          .value = value,
          .target = target,
          .placed = placed};
  const bool moving = e.step();
  value = e.value;
  // Without this write-back the next frame would count as the first again, and the indicator would
  // jump instead of easing.
  placed = e.placed;
  return moving;
}

// Position and length share one placed flag, so both snap together on the first target.
bool stepSpan(double& pos, double& len, double targetPos, double targetLen, bool& placed,
              Easing easing) {
  EasedSpan s{.easing = easing,
              .snapOnFirstTarget = true,
              .pos = pos,
              .len = len,
              .targetPos = targetPos,
              .targetLen = targetLen,
              .placed = placed};
  const bool moving = s.step();
  pos = s.pos;
  len = s.len;
  placed = s.placed;
  return moving;
}

}  // namespace

bool EditorAnim::update(std::string_view activeModal, std::string_view toastText,
                        double frameSeconds) {
  bool moving = false;
  // The steps are joined with |= because || would skip the later ones while an earlier value still
  // moves.
  moving |= stepSpan(tabX, tabW, targetTabX, targetTabW, tabInited, kTabEasing);
  moving |= stepIndicator(settingsNavY, settingsTargetNavY, settingsNavInited, kSettingsNavEasing);
  moving |= stepSpan(headerNavX, headerNavW, headerTargetNavX, headerTargetNavW, headerNavInited,
                     kHeaderNavEasing);
  moving |= stepValue(settingsScrollY, settingsTargetScrollY, kScrollEasing);
  moving |= stepValue(commScrollY, commTargetScrollY, kScrollEasing);

  KeyedFade modal;
  modal.alpha = modalAlpha;
  // The key is lent to the fade without a copy and must be moved back after the step.
  modal.key = std::move(lastModal);
  moving |= modal.step(activeModal);
  modalAlpha = modal.alpha;
  lastModal = std::move(modal.key);

  TimedFade toast{.seconds = kToastSeconds, .alpha = toastAlpha, .remaining = toastTimer};
  moving |= toast.step(!toastText.empty(), frameSeconds);
  toastAlpha = toast.alpha;
  // Editor::render clears the toast's text once this reaches 0.
  toastTimer = toast.remaining;
  return moving;
}

}  // namespace pinmark
