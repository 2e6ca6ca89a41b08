// EditorAnim: the editor's own animated values: the settings and community scroll offsets, the
// settings tab indicator, the settings dialog's navigation indicator, the header's page
// indicator, the dialog backdrop fade and the toast's fade and display timer. Drawing code sets
// the targets and reads the eased values; Update, once at the start of every frame (beside the
// toolkit's AnimManager, which measures the frame's time), moves each value with the toolkit's
// motion pieces and reports whether anything is still moving.
#pragma once

#include <string>
#include <string_view>

#include "ui/motion.h"

namespace pinmark {

struct EditorAnim {
  // How each value moves (fraction of the remaining distance per frame, snap distance).
  static constexpr Easing kTabEasing{0.24, 0.3};
  static constexpr Easing kSettingsNavEasing{0.26, 0.3};
  static constexpr Easing kHeaderNavEasing{0.24, 0.3};
  static constexpr Easing kScrollEasing{0.22, 0.4};
  // How long a toast stays on screen.
  static constexpr double kToastSeconds = 3.2;

  // One frame's step. activeModal is the open dialog's name and toastText the toast's text,
  // each empty when there is none; frameSeconds the frame's time (AnimManager::frameSeconds).
  // True while anything is still moving.
  bool update(std::string_view activeModal, std::string_view toastText, double frameSeconds);

  // Scrolling of the settings card body and the community list, eased and target (pixels).
  double settingsScrollY = 0, settingsTargetScrollY = 0;
  double commScrollY = 0, commTargetScrollY = 0;
  // The settings tab indicator; placed at once the first time it has a width, eased after.
  double tabX = 0, tabW = 0, targetTabX = 0, targetTabW = 0;
  bool tabInited = false;
  // The settings dialog's navigation indicator, likewise.
  double settingsNavY = 0, settingsTargetNavY = 0;
  bool settingsNavInited = false;
  // The header's page indicator, likewise.
  double headerNavX = 0, headerNavW = 0, headerTargetNavX = 0, headerTargetNavW = 0;
  bool headerNavInited = false;
  // The dialog backdrop's fade: every newly named dialog fades in from 0; the backdrop is black
  // at alpha truncate(175 * modalAlpha).
  double modalAlpha = 0;
  std::string lastModal;  // the dialog whose fade is running
  // The toast: fades in, shows, fades out over its last 0.6 s.
  double toastAlpha = 0;
  double toastTimer = 0;  // seconds of display left
};

}  // namespace pinmark
